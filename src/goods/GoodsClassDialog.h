#pragma once

#include "goods/ClassNumberingBoxes.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// What the two goods class dialogs (a new class, a changed class) are made of: two text boxes
// under the captions each dialog gives, the order box, the numbering group, then 确定[&O] and
// 关闭[&C] at the right. Enter in a text box moves the focus to 确定[&O].
class GoodsClassDialog : public QDialog
{
    Q_OBJECT

public:
    // Input: the level of the class.
    int ClassLevel = 0;
    // Results once the dialog closes with 确定[&O] (for a changed class also its inputs).
    QString OrderPos;
    QString DefineNO; // "1" when 自定义商品编号 is ticked, else "0"
    QString DefinePre;
    QString DefineLen;
    QString DefinePos;

    QLineEdit *suiEdit1 = nullptr;
    QLineEdit *suiEdit2 = nullptr;
    QLineEdit *suiEdit6 = nullptr; // order
    ClassNumberingBoxes Numbering;
    QPushButton *BitBtn1 = nullptr; // 确定[&O]
    QPushButton *BitBtn4 = nullptr; // 关闭[&C]

protected:
    GoodsClassDialog(QWidget *owner, const QString &caption1, const QString &caption2);
    // Sets OrderPos and the numbering results from the boxes.
    void takeOrderAndNumbering();

    bool eventFilter(QObject *watched, QEvent *event) override;
};
