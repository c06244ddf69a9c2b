#pragma once

#include "catalogue/BaseInfo.h"
#include "core/DataHelpers.h"
#include "goods/GoodsComboBox.h"
#include "goods/GoodsRecord.h"
#include "goods/SelGoodsClass.h"
#include "ui/EnterChain.h"
#include "ui/EntryDialog.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
struct GoodsEntry;

// "编辑货品信息": one goods, new, copied or edited (a changed number is carried into every
// table that holds it). After a save the boxes turn read-only and "新建[&N]" starts the next
// new goods, so several can be entered in one opening. The opener sets the inputs, runs the
// window modally and frees it; nothing is handed back.
//
//     新建     EditGoodsNO empty, PresetClass the class path or empty
//     修改     EditGoodsNO and EditRecID of the row
//     复制     EditGoodsNO and EditRecID empty, CopyRecID of the row to copy
//
// How a program's editor differs: the companion's only creates goods (its opener never sets
// the inputs), checks its number boxes and writes the pinyin code with the companion's helpers
// and opens the companion's class and shelf-place pickers.
struct EditGoodsProfile
{
    NumericTextRule numberRule = NumericTextRule::EditBox;
    PinyinCodeOf pinyinCode = &GetPinyinInitials;
    SelGoodsClassProfile classPicker;
    BaseInfoProfile placePicker;
};

class TForm_EditGoods : public EntryDialog
{
    Q_OBJECT

public:
    explicit TForm_EditGoods(QWidget *owner = nullptr, EditGoodsProfile profile = {});

    // Inputs, set before the modal run.
    QString EditGoodsNO; // number of the edited goods; empty for a new goods or a copy
    QString EditRecID;   // its RecID as decimal text
    QString CopyRecID;   // RecID of the goods whose values prefill a new goods
    QString PresetClass; // class path of a new goods

    void FormShow();
    void Button3Click();       // 保存[&S] / 新建[&N]
    void Button4Click();       // 取消[&C]
    void SpeedButton7Click();  // class picker
    void SpeedButton3Click();  // colour and size combinations
    void SpeedButton12Click(); // place picker
    void Edit1Enter();         // number proposal
    void Edit10Enter();        // cost price from the purchase price
    void ComboBox3DropDown();
    void ComboBox4DropDown();
    void ComboBox5DropDown();
    void ComboBox8Enter();
    void TradeNameEnter(GoodsComboBox *box);
    // The check on leaving a number box; false (message shown, focus sent back) when the
    // box holds a text that is no number.
    bool CheckNumberBox(QLineEdit *box);

    QTabWidget *PageControl1 = nullptr;
    GoodsComboBox *ComboBox1 = nullptr; // 类别
    QToolButton *SpeedButton7 = nullptr;
    QLineEdit *Edit1 = nullptr;         // 编号
    GoodsComboBox *ComboBox2 = nullptr; // 状态
    QLineEdit *Edit2 = nullptr;         // 名称
    GoodsComboBox *ComboBox3 = nullptr; // 规格
    QToolButton *SpeedButton3 = nullptr;
    GoodsComboBox *ComboBox4 = nullptr; // 单位
    QLineEdit *Edit3 = nullptr;         // 进货价
    QLineEdit *Edit4 = nullptr;         // 零售价
    QLineEdit *Edit5 = nullptr;         // 批发价
    QLineEdit *Edit6 = nullptr;         // 会员价
    QLineEdit *Edit7 = nullptr;         // 自定价1
    QLineEdit *Edit8 = nullptr;         // 自定价2
    QLineEdit *Edit9 = nullptr;         // 自定价3
    QLabel *Label33 = nullptr;
    QLabel *Label34 = nullptr;
    QLabel *Label35 = nullptr;
    QLineEdit *Edit10 = nullptr;        // 成本价
    QLineEdit *Edit11 = nullptr;        // 期初库存
    QLineEdit *Edit12 = nullptr;        // 积分
    QLineEdit *Edit13 = nullptr;        // 提成
    QLineEdit *Edit14 = nullptr;        // 警戒库存
    GoodsComboBox *ComboBox5 = nullptr; // 货位
    QToolButton *SpeedButton12 = nullptr;
    GoodsComboBox *ComboBox6 = nullptr; // 产地
    QLineEdit *Edit15 = nullptr;        // 重量
    QLineEdit *Edit16 = nullptr;        // 条码
    GoodsComboBox *ComboBox7 = nullptr; // 保质期
    GoodsComboBox *ComboBox8 = nullptr; // 供应商
    QLineEdit *Edit17 = nullptr;        // 供货商货号
    GoodsComboBox *ComboBox9 = nullptr; // 交易名1
    GoodsComboBox *ComboBox10 = nullptr;
    GoodsComboBox *ComboBox11 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // 描述
    QPlainTextEdit *Memo2 = nullptr; // 备注
    QCheckBox *CheckBox1 = nullptr;  // 代销
    QLabel *Label21 = nullptr;       // stock line
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void showEntry(const GoodsEntry &entry);
    GoodsEntry typedEntry() const;
    bool loadRow(const QString &recId, bool copy);
    void save();
    void startNew();
    void fieldEntered(QWidget *field);
    QWidget *boxOfColumn(const QString &column) const;

    const EditGoodsProfile m_profile;
    EnterChain m_chain{this};
    QHash<QLineEdit *, QString> m_numberMessages; // boxes checked on leaving
    bool m_shown = false;
};

// Runs the goods editor modally over `owner` for the goods numbered `goodsNo`, or for a new
// goods without a preset class when `goodsNo` is empty.
void RunGoodsEditor(QWidget *owner, const QString &goodsNo);

// Makes Openers::goodsEditor() run the goods editor (the goods picker's 新建).
void InstallGoodsEditorOpener();
