#pragma once

#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickLists.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// Which pick list each drop-down box of an order window holds, and when it is filled. A window
// creates its boxes as OrderPickBox children with the objectNames of its table and then sets
// all of them up in one call:
//
//     // in the manual order window, after its controls are built
//     InstallPickBoxes(this, QuilldeskPickBoxes(),
//                      {.receiverNames = [this] { return ReceiverNamesOf(Edit6->text()); }});
//
//     // in the cash sale window; the price type resets the member discount
//     InstallPickBoxes(this, SellPickBoxes());
//     connect(suiComboBox2, &OrderPickBox::userTextChanged, this, [this](const QString &t) {
//         GradeDiscount = GradeDiscountAfterPriceTypeChange(t, GradeDiscount);
//     });
//
// The windows keep their own handling of the chosen texts (remembering, the member grade's
// price type, binding to a held row) on OrderPickBox::userTextChanged and setText().
struct PickBoxSpec
{
    QString box; // objectName of the OrderPickBox
    PickList list;
    OrderPickBox::Trigger trigger = OrderPickBox::Trigger::DropDown;
    bool resetOnDoubleClick = false;
    bool completion = true;
    // City and area lists: the boxes of the same address group they read from.
    QString provinceBox;
    QString cityBox;
};

// The manual order window TForm_Quilldesk (订单登记).
const QList<PickBoxSpec> &QuilldeskPickBoxes();
// The companion's registration window TForm_Reg: the manual order window's boxes, each of the
// drop-down boxes emptied by a double click for a fresh fill.
const QList<PickBoxSpec> &RegPickBoxes();
// The cash sale window TForm_sell (现款销售).
const QList<PickBoxSpec> &SellPickBoxes();
// The order amendment dialog TForm_addinfo ([补充/变更]订单信息).
const QList<PickBoxSpec> &AddinfoPickBoxes();
// The order detail window TForm_tradedetail (订单明细).
const QList<PickBoxSpec> &TradeDetailPickBoxes();

// Lists that only the window can give.
struct PickListProviders
{
    // The receiver names of the customer's earlier orders (PickList::ReceiverName).
    std::function<QStringList()> receiverNames;
};

// Sets up every box of `specs` among the children of `window` (found by objectName): its list,
// trigger, fill rule, double-click reset and completion. Throws std::logic_error when the
// window lacks a box of the table, or a list needs a provider that was not given.
void InstallPickBoxes(QWidget *window, const QList<PickBoxSpec> &specs,
                      const PickListProviders &providers = {});

// The cash sale's member discount after the user changed the price type to `priceType`: it
// stays `gradeDiscount` for "折扣价" and becomes 1 (none) for any other price type.
double GradeDiscountAfterPriceTypeChange(const QString &priceType, double gradeDiscount);
