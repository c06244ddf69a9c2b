/*
 * Fills the customer part of an order form from stored data, in two variants: manual order and
 * cash sale. A customer is found either by typing a nickname and pressing Enter or through the
 * picker dialog; both ways end in filling fields, showing the number of earlier orders, offering
 * to settle from a pre-deposit and applying the prices of the member grade. The form is reached
 * only through the CustomerEntryFields interface, which also serves as the shared state: the
 * grade, for instance, is written to its field and read back from there. Free functions supply
 * grade pricing, earlier receivers and shop names.
 */
#include "order/registration/OrderCustomerEntry.h"

#include "catalogue/SelCity.h"
#include "catalogue/SelCustomer.h"
#include "catalogue/ShopRecord.h"
#include "catalogue/ShowTradeList.h"
#include "core/AppGlobals.h"
#include "operations/CustomerTotals.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/TradeRecord.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QKeyEvent>
#include <QSqlRecord>

namespace ordercustomerentry_detail {

// Counted in GBK bytes, where a Chinese character takes two: 25 Chinese characters or 50 ASCII
// letters just fit.
constexpr int CashSaleNicknameMaxBytes = 50;

QStringList firstColumnOf(const Db::Rows &rows)
{
    QStringList texts;
    for (const QSqlRecord &row : rows)
        texts.append(row.value(0).toString());
    return texts;
}

} // namespace ordercustomerentry_detail

// The customer row as a find copies it.
struct OrderCustomerEntry::Found
{
    QString customerID;
    QString name;
    QString email;
    QString tel;
    QString address;
    QString zip;
    QString customerClass;
    QString memberGrade;
    QString province;
    QString city;
    QString area;
    QString qq;
    QString remark;
    // The remark pops up only when this flag is set and the remark is not empty.
    bool hintRemark = false;
    // Leads to a warning in the manual order; the look-up still goes on and fills the fields.
    bool blacklist = false;
    double preDeposit = 0;
};

// When several rows share a grade, the one with the lowest rowid decides. An unknown or empty
// grade without a row is no error: the result keeps the defaults of GradePricing.
GradePricing LookupGradePricing(const QString &grade)
{
    GradePricing pricing;
    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT Style, Dis FROM zt_member_Grade WHERE Grade = ? ORDER BY rowid "
                       "LIMIT 1"),
        {grade});
    if (!rows.isEmpty()) {
        pricing.priceType = rows.first().value(0).toString();
        pricing.discount = rows.first().value(1).toDouble();
    }
    return pricing;
}

// Grouping yields each receiver once, ordered by first appearance: with A in orders 3 and 9 and B
// in order 5, the result is A, B.
QStringList ReceiverNamesOf(const QString &nickname)
{
    QStringList names;
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT SndTo FROM zt_Trade WHERE CustomerID = ? GROUP BY SndTo "
                                  "ORDER BY min(RecID)"),
                   {nickname});
    // Orders without a receiver form a group of their own, which would show up as a blank entry.
    for (const QString &name : ordercustomerentry_detail::firstColumnOf(rows))
        if (!name.isEmpty())
            names.append(name);
    return names;
}

// The oldest matching order supplies the address, not the latest one. Both names must match
// exactly as stored; nullopt means there is no such order.
std::optional<ReceiverAddress> ReceiverFromHistory(const QString &nickname, const QString &receiver)
{
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT phone, province, City, Area, Adr, Zip FROM zt_Trade "
                                  "WHERE CustomerID = ? AND SndTo = ? ORDER BY RecID LIMIT 1"),
                   {nickname, receiver});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    // Filled by position, so the column order in the query and the member order of ReceiverAddress
    // have to change together.
    return ReceiverAddress{row.value(0).toString(), row.value(1).toString(),
                           row.value(2).toString(), row.value(3).toString(),
                           row.value(4).toString(), row.value(5).toString()};
}

// With no shops set up, the platform type itself serves as the name. A single shop is taken
// whatever its type. With several, the first shop of the given type wins, and the result is empty
// when none has that type.
QString ShopNameForPlatformType(const QString &platformType)
{
    const QStringList shops = ReadShopNames();
    if (shops.isEmpty())
        return platformType;
    if (shops.size() == 1)
        return shops.first();
    return ReadShopNames({platformType}).value(0);
}

// Drops thousands separators so the text can be read as a number: "1,234,567" becomes "1234567".
QString StripCommas(const QString &text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char(','));
    return stripped;
}

OrderCustomerEntry::OrderCustomerEntry(Variant variant, CustomerEntryFields &fields)
    : m_variant(variant)
    , m_fields(fields)
{}

// Returns true when the key was used up here, and false when the caller should handle it as usual.
bool OrderCustomerEntry::nicknameKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lookUp();
        return true;
    }
    // The picker opens with Ctrl+D in the manual order and with Ctrl+S in the cash sale.
    const int pickerKey = m_variant == Variant::ManualOrder ? Qt::Key_D : Qt::Key_S;
    if (event->key() == pickerKey && (event->modifiers() & Qt::ControlModifier)) {
        pick();
        return true;
    }
    return false;
}

// Finds the customer by nickname. Only the cash sale complains about an empty or overlong entry;
// the manual order silently does nothing when the trimmed text is empty.
void OrderCustomerEntry::lookUp()
{
    const QString typed = m_fields.fieldText(CustomerField::Nickname);
    if (m_variant == Variant::CashSale) {
        if (typed.isEmpty()) {
            dialogs().message(QStringLiteral("编号/网名不能为空！"));
            m_fields.focusField(CustomerField::Nickname);
            return;
        }
        if (Text::gbkLength(typed) > ordercustomerentry_detail::CashSaleNicknameMaxBytes) {
            dialogs().message(QStringLiteral("编号/网名太长，请简写！"));
            m_fields.focusField(CustomerField::Nickname);
            return;
        }
    }
    // The query uses the trimmed key, but the text as typed is passed on as well, since
    // foundByLookUp needs both.
    const QString key = Text::trim(typed);
    if (m_variant == Variant::ManualOrder && key.isEmpty())
        return;

    const Db::Rows rows = Db::select(
        MainConnStr,
        QStringLiteral("SELECT * FROM zt_Customer WHERE customerID = ? ORDER BY RecID LIMIT 1"),
        {key});
    // An unknown nickname is treated as a new customer: nothing is cleared, and the cursor moves
    // on to the name.
    if (rows.isEmpty()) {
        m_fields.focusField(CustomerField::Name);
        return;
    }
    const QSqlRecord &row = rows.first();
    const auto text = [&row](const char *column) {
        return row.value(QString::fromLatin1(column)).toString();
    };
    Found found;
    found.customerID = text("customerID");
    found.name = text("Name");
    found.email = text("eMail");
    found.tel = text("Tel");
    found.address = text("Adr");
    found.zip = text("Zip");
    found.customerClass = text("Class");
    found.memberGrade = text("memberGrade");
    found.province = text("province");
    found.city = text("City");
    found.area = text("Area");
    found.qq = text("QQ");
    found.remark = text("Remark");
    found.hintRemark = row.value(QStringLiteral("HintRemark")).toInt() != 0;
    found.blacklist = row.value(QStringLiteral("blacklist")).toInt() != 0;
    found.preDeposit = row.value(QStringLiteral("preDeposit")).toDouble();
    foundByLookUp(found, key, typed);
}

// The variants differ in more than the set of fields. The cash sale overwrites what is there and
// moves the focus before pricing and questions; the manual order keeps typed entries, shows
// warnings first and moves the focus at the very end.
void OrderCustomerEntry::foundByLookUp(const Found &customer, const QString &key,
                                       const QString &typed)
{
    const QString amount = Text::generalNumber(Db::ToCurrency(customer.preDeposit));
    if (m_variant == Variant::CashSale) {
        m_fields.setFieldText(CustomerField::Name, customer.name);
        m_fields.setFieldText(CustomerField::Tel, customer.tel);
        m_fields.setFieldText(CustomerField::Email, customer.email);
        m_fields.setFieldText(CustomerField::Address, customer.address);
        m_fields.setFieldText(CustomerField::Zip, customer.zip);
        m_fields.setFieldText(CustomerField::MemberGrade, customer.memberGrade);
        m_fields.focusField(CustomerField::AfterCustomer);
        // Must follow the MemberGrade assignment, because applyGrade takes the grade from the
        // field and not from the customer row.
        applyGrade();
        showOrderCount(typed);
        if (customer.preDeposit > 0)
            offerPreDeposit(amount);
        return;
    }

    if (customer.blacklist)
        dialogs().message(QStringLiteral("该客户是黑名单客户，请注意！"));
    // What the user typed before the look-up stays.
    fillIfEmpty(CustomerField::Name, customer.name);
    fillIfEmpty(CustomerField::Email, customer.email);
    fillIfEmpty(CustomerField::Tel, customer.tel);
    fillIfEmpty(CustomerField::Address, customer.address);
    fillIfEmpty(CustomerField::Zip, customer.zip);
    fillIfEmpty(CustomerField::CustomerClass, customer.customerClass);
    // A grade the user typed beforehand stays, and applyGrade below then prices by that one
    // instead of the stored grade.
    fillIfEmpty(CustomerField::MemberGrade, customer.memberGrade);
    fillIfEmpty(CustomerField::Province, customer.province);
    fillIfEmpty(CustomerField::City, customer.city);
    fillIfEmpty(CustomerField::Area, customer.area);
    // The exception among these fields: the stored QQ replaces whatever was typed, even when it is
    // empty.
    m_fields.setFieldText(CustomerField::QQ, customer.qq);
    if (customer.hintRemark && !customer.remark.isEmpty())
        dialogs().message(customer.remark);
    showOrderCount(key);
    // A zero or negative balance brings no question.
    if (customer.preDeposit > 0)
        offerPreDeposit(amount);
    applyGrade();
    m_fields.focusField(CustomerField::AfterCustomer);
}

// Only a truly empty field is filled; one holding just spaces counts as typed and is kept.
void OrderCustomerEntry::fillIfEmpty(CustomerField field, const QString &value)
{
    if (m_fields.fieldText(field).isEmpty())
        m_fields.setFieldText(field, value);
}

// Takes over the customer chosen in the dialog. In contrast to the manual look-up, a deliberate
// choice replaces existing entries, including with empty values.
void OrderCustomerEntry::pick()
{
    TForm_selCustomer picker(m_fields.entryWindow());
    picker.exec();
    // No customer ID means nothing was chosen, so the form stays as it was.
    if (picker.SelCustomerID.isEmpty())
        return;

    const bool manual = m_variant == Variant::ManualOrder;
    m_fields.setFieldText(CustomerField::Nickname, picker.SelCustomerID);
    m_fields.setFieldText(CustomerField::Name, picker.SelCustomerName);
    m_fields.setFieldText(CustomerField::Email, picker.SelEmail);
    m_fields.setFieldText(CustomerField::Tel, picker.SelTel);
    m_fields.setFieldText(CustomerField::Address, picker.SelAdr);
    m_fields.setFieldText(CustomerField::Zip, picker.SelZip);
    // Customer class, province, city and area are set for the manual order only; the cash sale
    // look-up leaves them out too.
    if (manual)
        m_fields.setFieldText(CustomerField::CustomerClass, picker.SelCustomerClass);
    m_fields.setFieldText(CustomerField::MemberGrade, picker.SelMemberGrade);
    if (manual) {
        m_fields.setFieldText(CustomerField::Province, picker.SelProvince);
        m_fields.setFieldText(CustomerField::City, picker.SelCity);
        m_fields.setFieldText(CustomerField::Area, picker.SelArea);
    }
    m_fields.setFieldText(CustomerField::QQ, picker.SelQQ);
    if (picker.SelHintRemark && !picker.SelRemark.isEmpty())
        dialogs().message(picker.SelRemark);

    showOrderCount(picker.SelCustomerID);
    if (picker.SelPreDeposit > 0)
        offerPreDeposit(Text::generalNumber(picker.SelPreDeposit));
    // Both branches do the same two steps in the order their variant uses after a look-up: the
    // cash sale moves the focus before pricing, the manual order after it.
    if (manual) {
        applyGrade();
        m_fields.focusField(CustomerField::AfterCustomer);
    } else {
        m_fields.focusField(CustomerField::AfterCustomer);
        applyGrade();
    }
}

// Expects the balance already formatted for display. Any answer other than OK leaves the charge
// type as it is.
void OrderCustomerEntry::offerPreDeposit(const QString &amount)
{
    const QString question = QStringLiteral("该客户存在预存款，金额为：") + amount +
                             QStringLiteral("，采用预存款结算吗？");
    if (dialogs().ask(question, QStringLiteral("请确认"), UserDialogs::Buttons::OkCancel) !=
        UserDialogs::Answer::Ok)
        return;
    // The charge type is in place before the form is notified, so its handler can already read the
    // new value.
    m_fields.setFieldText(CustomerField::ChargeType, ChargeType::PreDeposit);
    m_fields.preDepositChosen();
}

// Turns the grade in the field into a price type and a discount. A grade without a row still sets
// both, to the defaults of LookupGradePricing, so values of a previous customer do not linger.
void OrderCustomerEntry::applyGrade()
{
    const QString grade = m_fields.fieldText(CustomerField::MemberGrade);
    if (m_variant == Variant::CashSale)
        m_lastGrade = grade;
    const GradePricing pricing = LookupGradePricing(grade);
    m_fields.setFieldText(CustomerField::PriceType, pricing.priceType);
    m_fields.setGradeDiscount(pricing.discount);
}

// Three orders show as "3笔订单"; the flag tells the form whether there are any orders at all, so it
// is false for "0笔订单".
void OrderCustomerEntry::showOrderCount(const QString &customerId)
{
    const int count = CountCustomerTrades(customerId);
    m_fields.showOrderCount(QString::number(count) + QStringLiteral("笔订单"), count > 0);
}

void OrderCustomerEntry::listOrders()
{
    const QString nickname = m_fields.fieldText(CustomerField::Nickname);
    if (nickname.isEmpty())
        return;
    TForm_ShowTradeList list(m_fields.entryWindow(), m_tradeList);
    // The dialog needs the customer and the sort direction before exec, which blocks until it is
    // closed.
    list.TradeListCustomerID = nickname;
    list.TradeListNewestFirst = true;
    list.exec();
}

// A match replaces all six receiver fields, clearing those that were empty in the old order.
// Without a match nothing changes, so a typed address survives a new receiver name.
void OrderCustomerEntry::fillReceiverFromHistory(const QString &nickname, const QString &receiver)
{
    const std::optional<ReceiverAddress> earlier = ReceiverFromHistory(nickname, receiver);
    if (!earlier)
        return;
    m_fields.setFieldText(CustomerField::ReceiverTel, earlier->phone);
    m_fields.setFieldText(CustomerField::ReceiverProvince, earlier->province);
    m_fields.setFieldText(CustomerField::ReceiverCity, earlier->city);
    m_fields.setFieldText(CustomerField::ReceiverArea, earlier->area);
    m_fields.setFieldText(CustomerField::ReceiverAddress, earlier->address);
    m_fields.setFieldText(CustomerField::ReceiverZip, earlier->zip);
}

void OrderCustomerEntry::pickCustomerArea()
{
    pickArea(CustomerField::Province, CustomerField::City, CustomerField::Zip);
}

void OrderCustomerEntry::pickReceiverArea()
{
    pickArea(CustomerField::ReceiverProvince, CustomerField::ReceiverCity,
             CustomerField::ReceiverZip);
}

// Shared by the customer and receiver blocks, which differ only in the fields passed in. City and
// province are replaced whenever the picker returns one, while the zip code is only filled in when
// its field is empty. Closing the picker without a choice leaves empty texts and so changes
// nothing.
void OrderCustomerEntry::pickArea(CustomerField province, CustomerField city, CustomerField zip)
{
    TForm_selCity picker(m_fields.entryWindow());
    picker.exec();
    // The district is not touched: the picker knows none.
    if (!picker.SelArea.isEmpty())
        m_fields.setFieldText(city, picker.SelArea);
    if (!picker.SelProvince.isEmpty())
        m_fields.setFieldText(province, picker.SelProvince);
    if (!picker.SelZip.isEmpty() && m_fields.fieldText(zip).isEmpty())
        m_fields.setFieldText(zip, picker.SelZip);
}

// These methods carry out the field interface on real widgets: customerWidget names the widget for
// a field, and the orderwindow helpers read or set its text.
QString WidgetCustomerFields::fieldText(CustomerField field) const
{
    return orderwindow::textOf(customerWidget(field));
}

void WidgetCustomerFields::setFieldText(CustomerField field, const QString &text)
{
    orderwindow::setTextOf(customerWidget(field), text);
}

void WidgetCustomerFields::focusField(CustomerField field)
{
    // A form need not have a widget for every field. If it is missing or cannot take the focus at
    // the moment, the focus stays where it is.
    if (QWidget *widget = customerWidget(field); widget && orderwindow::canTakeFocus(widget))
        widget->setFocus(Qt::OtherFocusReason);
}
