#pragma once

#include "catalogue/ShowTradeList.h"

#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;
class QWidget;

// Finding the buyer in an order window: the nickname typed and confirmed with Enter, or chosen
// in the customer picker; the customer's data copied into the window, special customers
// warned about, the order count shown (a button that lists the orders), the member grade's
// price type and discount applied, and the pre-deposit offered for settlement.
//
// The manual order window (TForm_Quilldesk), the cash sale (TForm_sell) and the companion's
// registration window share one controller; each window implements CustomerEntryFields over its
// own controls and picks the variant whose differences it has:
//
//     // in the window's constructor
//     m_customer = std::make_unique<OrderCustomerEntry>(OrderCustomerEntry::Variant::CashSale,
//                                                       *this);
//     // Enter, Ctrl+S in 客户网名
//     if (m_customer->nicknameKey(event)) return true;
//     // the picker button, the grade box, the count button
//     connect(Button1, &QPushButton::clicked, this, [this] { m_customer->pick(); });
//     connect(suiComboBox1, &OrderPickBox::userTextChanged, this,
//             [this] { m_customer->applyGrade(); });
//     connect(SpeedButton5, &QToolButton::clicked, this, [this] { m_customer->listOrders(); });
//
// Messages and questions go through dialogs(); database errors are thrown (Db::SqlError).

// The window fields customer entry reads and writes. The cash sale has no class, address
// boxes or receiver.
enum class CustomerField {
    Nickname,
    Name,
    Tel,
    Email,
    Address,
    Zip,
    QQ,
    CustomerClass,
    Province,
    City,
    Area,
    MemberGrade,
    PriceType,
    ChargeType,
    // Where the focus goes once a customer was found: 应收邮资, or 实际结算 in the cash sale.
    AfterCustomer,
    ReceiverName,
    ReceiverTel,
    ReceiverProvince,
    ReceiverCity,
    ReceiverArea,
    ReceiverAddress,
    ReceiverZip,
};

// What the window gives customer entry.
class CustomerEntryFields
{
public:
    virtual ~CustomerEntryFields() = default;

    virtual QString fieldText(CustomerField field) const = 0;
    // Writes a field as the program does: a drop-down box's own change handling (remembering,
    // the grade rule) does not run.
    virtual void setFieldText(CustomerField field, const QString &text) = 0;
    virtual void focusField(CustomerField field) = 0;
    // The order-count button: `caption` ("3笔订单"), grey for no order, red from one.
    virtual void showOrderCount(const QString &caption, bool anyOrder) = 0;
    // The member grade's discount factor for new goods lines (1: none).
    virtual void setGradeDiscount(double factor) = 0;
    // The settlement box after an accepted pre-deposit offer; the manual order window turns its
    // text red.
    virtual void preDepositChosen() {}
    // The owner of the pickers and the order list.
    virtual QWidget *entryWindow() = 0;
};

// The fields as one widget each (a pick box or an edit; none where the window has no such
// field): texts read and written as the widget holds them, the focus given only where the
// widget can take it.
class WidgetCustomerFields : public CustomerEntryFields
{
public:
    QString fieldText(CustomerField field) const override;
    void setFieldText(CustomerField field, const QString &text) override;
    void focusField(CustomerField field) override;

protected:
    virtual QWidget *customerWidget(CustomerField field) const = 0;
};

// The price type and discount a member grade gives; "零售价" and 1 for an unknown grade.
struct GradePricing
{
    QString priceType = QStringLiteral("零售价");
    double discount = 1;
};
GradePricing LookupGradePricing(const QString &grade);

// A receiver of the customer's earlier orders, as the first such order holds it.
struct ReceiverAddress
{
    QString phone;
    QString province;
    QString city;
    QString area;
    QString address;
    QString zip;
};
// The distinct non-empty receiver names (SndTo) of the orders of `nickname`.
QStringList ReceiverNamesOf(const QString &nickname);
// The address of an order of `nickname` shipped to `receiver`; nullopt when there is none.
std::optional<ReceiverAddress> ReceiverFromHistory(const QString &nickname,
                                                   const QString &receiver);

// The shop to fill in for an order of a platform (the pasted-order analyses): the only shop
// whatever its type, else the first shop of that type (empty when none); with no shop at all,
// the platform text itself.
QString ShopNameForPlatformType(const QString &platformType);

// The text with every "," removed (a unit price "1,280.00" read from a page).
QString StripCommas(const QString &text);

class OrderCustomerEntry
{
public:
    // The manual order window (the companion's registration window behaves alike) or the cash
    // sale: they differ in the checks of the nickname, which fields a look-up fills, the order
    // of the steps after a find, the picker's shortcut and the manual order's extras (receiver
    // history and area pickers).
    enum class Variant { ManualOrder, CashSale };

    OrderCustomerEntry(Variant variant, CustomerEntryFields &fields);

    Variant variant() const { return m_variant; }

    // A key in the nickname box: Enter looks up, Ctrl+D (the cash sale: Ctrl+S) runs the
    // picker. Answers whether the key was taken.
    bool nicknameKey(const QKeyEvent *event);

    // Enter in the nickname box.
    void lookUp();
    // The picker "..." (and its shortcut).
    void pick();
    // The grade rule on the grade box as it stands: price type and discount factor. Runs on
    // every change the user makes to the grade box, and after every find.
    void applyGrade();
    // The order-count button for the customer `customerId`.
    void showOrderCount(const QString &customerId);
    // A click on the order-count button: the customer's orders, newest first (nothing while the
    // nickname box is empty).
    void listOrders();
    // The trade list the order-count button opens (Kelvo's by default).
    void setTradeListProfile(const ShowTradeListProfile &profile) { m_tradeList = profile; }

    // Manual order window only.
    // A change of the receiver name by the user: the receiver fields from an earlier order of
    // the customer to that receiver, when there is one.
    void fillReceiverFromHistory(const QString &nickname, const QString &receiver);
    // The area pickers "..." of the customer's and the receiver's address.
    void pickCustomerArea();
    void pickReceiverArea();

private:
    struct Found;
    void foundByLookUp(const Found &customer, const QString &key, const QString &typed);
    void offerPreDeposit(const QString &amount);
    void pickArea(CustomerField province, CustomerField city, CustomerField zip);
    void fillIfEmpty(CustomerField field, const QString &value);

    ShowTradeListProfile m_tradeList;
    Variant m_variant;
    CustomerEntryFields &m_fields;
    QString m_lastGrade; // the cash sale's grade last looked up
};
