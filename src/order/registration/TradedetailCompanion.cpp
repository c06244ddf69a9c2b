// The companion's order detail window: its own lists, flags and closing.

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickLists.h"
#include "order/registration/Tradedetail.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tradedetailcompanion_detail {

// Compared with a country box's text exactly as it stands, and also put at the head of the country
// list, so the entry picked there is one that keeps the domestic provinces.
const QString homeCountry = QStringLiteral("中国");

QStringList CountryPickList()
{
    using namespace tradedetailcompanion_detail;
    // "中国" leads even when the table lists it as well.
    return QStringList{homeCountry} +
           FirstColumnTexts(Db::select(
               MainConnStr, QStringLiteral("SELECT Country FROM zt_P_Country ORDER BY rowid")));
}

QStringList ProvincePickListFor(const QString &country)
{
    if (!country.isEmpty() && country != homeCountry)
        return {};
    return LoadPickList(PickList::Province);
}

QStringList ReceivingAccountPickList()
{
    QStringList accounts = FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("SELECT Name FROM zt_Accounts ORDER BY RecID")));
    // The fixed entry only follows real accounts: two accounts give a list of three, while an
    // empty table gives an empty list and not this entry alone.
    if (!accounts.isEmpty())
        accounts.append(QStringLiteral("客户预存款"));
    return accounts;
}

QStringList CurrencyPickList()
{
    return FirstColumnTexts(
        Db::select(MainConnStr, QStringLiteral("SELECT currency FROM zt_currency ORDER BY rowid")));
}

} // namespace tradedetailcompanion_detail

// The member pointer says which field of the held order the box writes; the same pair goes into
// m_editableFlags. The box has no parent here and gets one from the layout it is added to.
QCheckBox *TForm_tradedetail::addFlag(const char *name, const QString &caption,
                                      QString TradeDetailOrder::*flag)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &QCheckBox::toggled, this, [this, flag](bool checked) {
        // toggled also fires when code sets the tick, so without this guard showing an order would
        // write its flags back.
        if (m_showingValues)
            return;
        // Ticked back as it was read: the value as read, so a flag read empty stays empty.
        const QString loaded = m_loadedOrder ? (*m_loadedOrder).*flag : QString();
        // A flag read as "-1" counts as ticked: clearing it holds "0", and ticking it again
        // restores "-1" instead of "1", so the order does not count as changed.
        if (checked == (Text::trim(loaded).toDouble() != 0))
            m_order.*flag = loaded;
        else
            m_order.*flag = checked ? QStringLiteral("1") : QStringLiteral("0");
    });
    m_editableFlags.append({box, flag});
    return box;
}

// Finds the boxes by object name and uses them unchecked, so both tabs must be built first, with
// extraFields on: four of these six boxes exist only then.
void TForm_tradedetail::buildCompanionParts()
{
    using namespace tradedetailcompanion_detail;
    using Trigger = OrderPickBox::Trigger;
    using Rule = OrderPickBox::Rule;
    auto box = [this](const char *name) {
        return findChild<OrderPickBox *>(QString::fromLatin1(name));
    };
    for (const auto &[country, province] : {std::pair{"suiDBComboBox12", "suiDBComboBox13"},
                                            std::pair{"suiDBComboBox16", "suiDBComboBox17"}}) {
        OrderPickBox *countryBox = box(country);
        countryBox->setSource(Trigger::DropDown, Rule::Rebuild, &CountryPickList);
        // Filled once: a list of provinces stays whatever the country becomes later.
        box(province)->setSource(Trigger::DropDown, Rule::Once, [countryBox] {
            // The country is read when the province list is dropped down, not when the window is
            // built.
            return ProvincePickListFor(countryBox->text());
        });
    }
    box("suiDBComboBox3")->setSource(Trigger::DropDown, Rule::Once, &ReceivingAccountPickList);
    box("suiDBComboBox11")->setSource(Trigger::DropDown, Rule::Once, &CurrencyPickList);
}

void TForm_tradedetail::TabSheet3Show()
{
    if (m_followUpRead || !DBGrid3)
        return;
    // Set before the query, so a read that fails is not repeated at the next showing.
    m_followUpRead = true;
    DBGrid3->setRows(Db::select(
        MainConnStr,
        QStringLiteral("SELECT * FROM zt_TradeExchange WHERE TradeID = ? ORDER BY RecID"),
        {TradeID}));
}

void TForm_tradedetail::companionClose()
{
    // A view-only window closes without comparing or asking.
    if (!ViewOnly && hasChanges() &&
        dialogs().ask(QStringLiteral("交易内容已经改变，保存更改吗？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::OkCancel) == UserDialogs::Answer::Ok) {
        // The save closes the window; a value it refuses keeps it open with the changes.
        suitempBitBtn3Click();
        return;
    }
    // Reached without changes and also when the question is declined, which drops the changes. The
    // qualified call goes past this class's own reject() override.
    QDialog::reject();
}
