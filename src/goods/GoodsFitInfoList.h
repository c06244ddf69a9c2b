#pragma once

#include "ui/EntryDialog.h"

class PendingRow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ComponentEntry;

// "包含产品信息": one component of a bundle on a pending row of the bundle list's component
// grid. Mode "Add" enters new components one after another ("新建[&N]" after each save, the
// copy box carrying the last one's values into the next); mode "Edit" changes the current one
// ("编辑[&E]" after a save edits it again). Closing before a save drops the pending input.
class TForm_GoodsFitInfoList : public EntryDialog
{
    Q_OBJECT

public:
    explicit TForm_GoodsFitInfoList(QWidget *owner = nullptr);

    // Set by the opener before the modal run.
    PendingRow *DataSource1 = nullptr; // the component grid's pending row
    QString Mode;                      // "Add" or "Edit"
    QString BundleId;                  // ID of the bundle the component belongs to

    // The number the component had when the dialog opened in "Edit" mode (kept up to date by
    // each save there); empty in "Add" mode.
    QString OpenedGoodsNO;
    // The last component saved with the copy box ticked.
    QString PrevGoodsNO;
    QString PrevName;
    QString PrevSpec;
    QString PrevUnit;
    QString PrevPrice;
    QString PrevCount;

    void FormShow();
    void BitBtn4Click();    // "...": picks the component goods
    void suiButton1Click(); // 保存[&S] / 新建[&N] / 编辑[&E]
    void suiButton2Click(); // 关闭[&C]
    void DBEdit1KeyPress(); // Enter in 规格
    // "ReadOnly": the six fields read-only and the picker button disabled; "Read": editable,
    // the button enabled; anything else changes nothing. Answers its argument.
    QString SetFieldsAccess(const QString &access);

    QLineEdit *suiDBEdit2 = nullptr;     // 编号
    QPushButton *BitBtn4 = nullptr;      // "..."
    QLineEdit *suiDBEdit1 = nullptr;     // 名称
    QLineEdit *DBEdit1 = nullptr;        // 规格
    QComboBox *suiDBComboBox2 = nullptr; // 单位
    QLineEdit *suiDBEdit4 = nullptr;     // 单价
    QLineEdit *suiDBEdit5 = nullptr;     // 数量
    QCheckBox *suiCheckBox1 = nullptr;   // 新记录复制前一记录信息
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    bool isEditMode() const;
    void showEntry(const ComponentEntry &entry);
    ComponentEntry typedEntry() const;
    void save();
    void nextRecord();

    bool m_shown = false;
};
