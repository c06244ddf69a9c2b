/*
 * Lets the user choose which of three trade name columns a batch fills and which texts surround
 * the goods name. 确定 maps the checked radio button to its column, refuses to go on without one and
 * then sets the results together. No goods is written here; the results match what
 * CreateTradeNames reads from its rule.
 */
#include "goods/EditTradeName.h"

#include "goods/GoodsBatch.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace edittradename_detail {

QRadioButton *newChoice(const QString &caption, const QString &name, QWidget *parent)
{
    auto *choice = new QRadioButton(caption, parent);
    choice->setObjectName(name);
    return choice;
}

} // namespace edittradename_detail

TForm_EditTradeName::TForm_EditTradeName(QWidget *owner)
    : QDialog(owner)
{
    using namespace edittradename_detail;
    setObjectName(QStringLiteral("Form_EditTradeName"));
    setWindowTitle(QStringLiteral("生成交易名称"));

    auto *fields = new QGroupBox(QStringLiteral("交易名"), this);
    // The shared parent makes the three buttons exclude one another. None is checked at the start,
    // so the user has to decide.
    RadioButton1 = newChoice(QStringLiteral("交易名1"), QStringLiteral("RadioButton1"), fields);
    RadioButton2 = newChoice(QStringLiteral("交易名2"), QStringLiteral("RadioButton2"), fields);
    RadioButton3 = newChoice(QStringLiteral("交易名3"), QStringLiteral("RadioButton3"), fields);
    auto *fieldLayout = new QHBoxLayout(fields);
    for (QRadioButton *choice : {RadioButton1, RadioButton2, RadioButton3})
        fieldLayout->addWidget(choice);

    auto *texts = new QGroupBox(QStringLiteral("交易名为："), this);
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), texts);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), texts);
    auto *textLayout = new QHBoxLayout(texts);
    textLayout->addWidget(suiEdit1);
    textLayout->addWidget(new QLabel(QStringLiteral("+商品名+"), texts));
    textLayout->addWidget(suiEdit2);

    // Unticked at the start: unless the user ticks it, goods that already have a trade name are
    // rewritten as well.
    suiCheckBox1 = new QCheckBox(QStringLiteral("仅对交易名为空的商品生效"), this);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(texts);
    layout->addWidget(suiCheckBox1);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_EditTradeName::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_EditTradeName::BitBtn2Click);
}

void TForm_EditTradeName::BitBtn1Click()
{
    // These are column names. CreateTradeNames accepts only the names in its own list, so a change
    // here has to be made there too.
    const std::pair<QRadioButton *, QString> choices[] = {
        {RadioButton1, QStringLiteral("Trade_name")},
        {RadioButton2, QStringLiteral("Trade_name2")},
        {RadioButton3, QStringLiteral("Trade_name3")},
    };
    QString field;
    for (const auto &[choice, name] : choices) {
        // At most one button is checked, so the loop sets the field once or leaves it empty.
        if (choice->isChecked())
            field = name;
    }
    // Refused before a result is touched, and the dialog stays open.
    if (field.isEmpty()) {
        dialogs().message(NoTradeNameChosenMessage);
        return;
    }
    TargetField = field;
    ApplyMode = suiCheckBox1->isChecked() ? BatchEmptyOnly : BatchAllGoods;
    // Prefix "A" and suffix "B" turn the goods name "X" into "AXB"; with both empty the trade name
    // equals the goods name.
    Prefix = suiEdit1->text();
    Suffix = suiEdit2->text();
    accept();
}

void TForm_EditTradeName::BitBtn2Click()
{
    // Withdraws the mode of an earlier accepted run; CreateTradeNames returns at once for this
    // value.
    ApplyMode = BatchNotConfirmed;
    reject();
}
