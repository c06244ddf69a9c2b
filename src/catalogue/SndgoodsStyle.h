#pragma once

#include "ui/CatalogueEditState.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordGrid;

// "发货方式": the shipping styles with their courier contact, monthly settlement and waybill
// layout.
class TForm_sndgoods_style : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_sndgoods_style(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click(); // 新建[&N] / 保存[&S]
    void BitBtn2Click(); // 修改[&M] / 保存[&S]
    void BitBtn3Click(); // 删除[&D]

    RecordGrid *DBGrid1 = nullptr;
    QLineEdit *DBEdit1 = nullptr; // Style
    QCheckBox *DBCheckBox1 = nullptr;
    QLineEdit *DBEdit2 = nullptr;     // LinkMan
    QLineEdit *DBEdit3 = nullptr;     // LinkStyle
    QComboBox *DBComboBox1 = nullptr; // Reserved
    QPlainTextEdit *DBMemo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr; // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showCurrentRow();
    void rowMoved();
    void save();
    void reload(qint64 recId);

    CatalogueEditState m_state;
    bool m_shown = false;
    bool m_loading = false;
    // A change of the layout, the monthly flag or the remark between edits, stored with the
    // row when another row is chosen.
    bool m_extrasChanged = false;
    qint64 m_shownRecId = 0;
    QString m_originalName;
};
