/*
 * Shows and saves the settings for extracting goods numbers and matching shipping styles. FormShow
 * reads the stored record into m_stored and spreads its matching values over the widgets;
 * BitBtn1Click gathers them again and saves them together with m_stored. The three matching rules
 * are handled by index through ruleBoxes, so loading and saving share one order. The
 * shipping-style lists are read only when a box is first opened.
 */
#include "companion/Config.h"

#include "companion/ShipStyleMatch.h"
#include "system/BaseSettingsEdit.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// A typing drop-down that tells its owner before its list opens.
class DropDownBox : public QComboBox
{
public:
    DropDownBox(const QString &name, QWidget *parent)
        : QComboBox(parent)
    {
        setObjectName(name);
        setEditable(true);
        // Keeps Enter from adding the typed text as an item. fillStylesOnce takes any item as a
        // sign that the list is loaded, so one such item would keep the styles out.
        setInsertPolicy(QComboBox::NoInsert);
    }
    std::function<void()> onDropDown;

    // The callback runs before the base class opens the list, so items it adds already appear in
    // this first popup.
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

QLineEdit *namedEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TForm_Config::TForm_Config(QWidget *parent)
    : QDialog(parent)
{
    buildUi();
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_Config::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm_Config::BitBtn2Click));
}

void TForm_Config::buildUi()
{
    SetFixedDialogFrame(this, QStringLiteral("Form_Config"), QStringLiteral("设置"));
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("基本设置"));
    auto *column = new QVBoxLayout(page);

    auto *tagRow = new QHBoxLayout;
    suiDBCheckBox19 = new QCheckBox(QStringLiteral("从交易名中提取货品编号，前缀："), page);
    suiDBCheckBox19->setObjectName(QStringLiteral("suiDBCheckBox19"));
    suiDBEdit19 = namedEdit("suiDBEdit19", page);
    suiDBEdit23 = namedEdit("suiDBEdit23", page);
    tagRow->addWidget(suiDBCheckBox19);
    tagRow->addWidget(suiDBEdit19);
    tagRow->addWidget(new QLabel(QStringLiteral("后缀："), page));
    tagRow->addWidget(suiDBEdit23);
    column->addLayout(tagRow);

    column->addWidget(new QLabel(QStringLiteral("货运方式匹配："), page));
    auto *rules = new QGroupBox(page);
    auto *grid = new QGridLayout(rules);
    grid->addWidget(new QLabel(QStringLiteral("客户要求"), rules), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("匹配方式"), rules), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("货运方式"), rules), 0, 2);
    // One grid row: the object names of its three widgets, the members that receive the pointers,
    // and the handler that fills its style box.
    struct RuleNames
    {
        const char *shop, *type, *soft;
        QLineEdit **shopEdit;
        QComboBox **typeBox, **softBox;
        void (TForm_Config::*dropDown)();
    };
    // The rows must stand in the same order as in ruleBoxes, or a rule would appear beside the
    // wrong neighbours. The numbers are no guide: the second row uses DBEdit15 and DBComboBox3,
    // the third DBEdit14 and DBComboBox2.
    const RuleNames ruleNames[] = {
        {"DBEdit13", "DBComboBox1", "DBComboBox4", &DBEdit13, &DBComboBox1, &DBComboBox4,
         &TForm_Config::DBComboBox4DropDown},
        {"DBEdit15", "DBComboBox3", "DBComboBox5", &DBEdit15, &DBComboBox3, &DBComboBox5,
         &TForm_Config::DBComboBox5DropDown},
        {"DBEdit14", "DBComboBox2", "DBComboBox6", &DBEdit14, &DBComboBox2, &DBComboBox6,
         &TForm_Config::DBComboBox6DropDown},
    };
    // Row 0 holds the column headings.
    int row = 1;
    for (const RuleNames &names : ruleNames) {
        *names.shopEdit = namedEdit(names.shop, rules);
        *names.typeBox = NewTypingComboBox(QLatin1String(names.type), rules);
        (*names.typeBox)->addItems({QStringLiteral("替换为"), QStringLiteral("自动匹配")});
        auto *styles = new DropDownBox(QLatin1String(names.soft), rules);
        // The member pointer is copied into the lambda, because `names` refers to a local array
        // that is gone when the box is opened.
        styles->onDropDown = [this, dropDown = names.dropDown] {
            RunGuarded([this, dropDown] { (this->*dropDown)(); });
        };
        *names.softBox = styles;
        grid->addWidget(*names.shopEdit, row, 0);
        grid->addWidget(*names.typeBox, row, 1);
        grid->addWidget(*names.softBox, row, 2);
        ++row;
    }
    column->addWidget(rules);

    suiDBCheckBox7 = new QCheckBox(QStringLiteral("交易名作为订单货品名（不建议勾选）"), page);
    suiDBCheckBox7->setObjectName(QStringLiteral("suiDBCheckBox7"));
    column->addWidget(suiDBCheckBox7);
    column->addStretch();

    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    outer->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));
}

// Position in this array is the rule's index in SndStyleShop, SndStyleType and SndStyleSoft.
// Changing the order here would attach stored values to other rows on the screen.
std::array<TForm_Config::RuleBoxes, 3> TForm_Config::ruleBoxes() const
{
    return {{{DBEdit13, DBComboBox1, DBComboBox4},
             {DBEdit15, DBComboBox3, DBComboBox5},
             {DBEdit14, DBComboBox2, DBComboBox6}}};
}

void TForm_Config::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] {
        CentreOnScreen(this);
        FormShow();
    });
}

void TForm_Config::FormShow()
{
    // Kept for the whole life of the window, since BitBtn1Click hands the same record to
    // SaveMatchingSettings.
    m_stored = ReadBaseInfo();
    const MatchingSettings values = MatchingSettingsOf(m_stored);
    suiDBCheckBox19->setChecked(values.bSearchGoodsNO);
    suiDBEdit19->setText(values.GoodsNOTagHead);
    suiDBEdit23->setText(values.GoodsNOTagTail);
    suiDBCheckBox7->setChecked(values.bTradeNameAsGoodsName);
    const std::array<RuleBoxes, 3> rules = ruleBoxes();
    for (int rule = 0; rule < 3; ++rule) {
        rules[rule].shop->setText(values.SndStyleShop[rule]);
        rules[rule].type->setEditText(values.SndStyleType[rule]);
        // Sets only the text and adds no item, so the list stays empty and the first opening still
        // loads the styles.
        rules[rule].soft->setEditText(values.SndStyleSoft[rule]);
    }
}

// Relies on FormShow having filled m_stored. The window closes only after the save has returned;
// if it throws, accept is not reached and the entries stay on the screen.
void TForm_Config::BitBtn1Click()
{
    MatchingSettings values;
    values.bSearchGoodsNO = suiDBCheckBox19->isChecked();
    values.GoodsNOTagHead = suiDBEdit19->text();
    values.GoodsNOTagTail = suiDBEdit23->text();
    values.bTradeNameAsGoodsName = suiDBCheckBox7->isChecked();
    const std::array<RuleBoxes, 3> rules = ruleBoxes();
    for (int rule = 0; rule < 3; ++rule) {
        values.SndStyleShop[rule] = rules[rule].shop->text();
        values.SndStyleType[rule] = rules[rule].type->currentText();
        values.SndStyleSoft[rule] = rules[rule].soft->currentText();
    }
    SaveMatchingSettings(m_stored, values);
    accept();
}

// Nothing has to be undone, as the widgets are written to the settings only by BitBtn1Click.
void TForm_Config::BitBtn2Click()
{
    reject();
}

// Loads the style names at the first opening and leaves the box alone afterwards. If no names were
// found the count stays 0, so the next opening tries again.
void TForm_Config::fillStylesOnce(QComboBox *box)
{
    if (box->count() > 0)
        return;
    // Adding items must not replace what the box shows.
    const QString shown = box->currentText();
    // Qt makes the first item added to an empty box current, which would overwrite a stored or
    // typed style; hence the text is put back below.
    box->addItems(ShippingStyleNames());
    box->setEditText(shown);
}

// Reached through the dropDown pointer of the first rule row, the one with DBEdit13.
void TForm_Config::DBComboBox4DropDown()
{
    fillStylesOnce(DBComboBox4);
}

// Serves the second rule row, with DBEdit15.
void TForm_Config::DBComboBox5DropDown()
{
    fillStylesOnce(DBComboBox5);
}

// Serves the third rule row, with DBEdit14.
void TForm_Config::DBComboBox6DropDown()
{
    fillStylesOnce(DBComboBox6);
}
