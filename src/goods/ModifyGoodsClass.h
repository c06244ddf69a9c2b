#pragma once

#include "goods/ClassNumberingBoxes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "修改分类": changes the name, order and numbering of a goods class. The caller sets the
// level, the old name and the current settings, runs the dialog and reads the results; an
// empty NewClassName means the dialog was closed without a change. The results are set only
// once every check has passed.
class TForm_ModifyGoodsClass : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ModifyGoodsClass(QWidget *owner = nullptr);

    // Inputs.
    int ClassLevel = 0;
    QString OldClassName;

    // Result.
    QString NewClassName;

    // Inputs, and results once the dialog closes with 确定[&O].
    QString DefineNO = QStringLiteral("0"); // "1" or "0"
    QString DefinePre;
    QString DefineLen;
    QString DefinePos;
    QString OrderPos;

    void FormShow();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn4Click(); // 关闭[&C]

    QLineEdit *suiEdit1 = nullptr; // the old name, read only
    QLineEdit *suiEdit2 = nullptr; // the new name
    QLineEdit *suiEdit6 = nullptr; // order
    ClassNumberingBoxes Numbering;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};
