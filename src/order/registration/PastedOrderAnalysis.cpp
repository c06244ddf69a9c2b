/*
 * Turns clipboard text into the values an order window shows. AnalyseClipboardOrder pastes and
 * normalises the text, then AnalysePastedOrder has it read by a platform parser or, when no
 * platform is recognised, by a template or labels, and adds the shop and the goods number.
 * WritePastedOrderLine is a separate step for the caller, because it changes the window's grid
 * while the analysis only returns values.
 */
#include "order/registration/PastedOrderAnalysis.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "operations/Prices.h"
#include "operations/StockReservations.h"
#include "order/registration/OrderCustomerEntry.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "order/registration/OrderTextExtraction.h"
#include "order/registration/PlatformOrderPages.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace pastedorderanalysis_detail {

// The fields of the label table, in its order.
const QList<OrderTextField> LabelledFields{
    OrderTextField::CustomerID, OrderTextField::Email,      OrderTextField::RcvName,
    OrderTextField::RcvMS,      OrderTextField::RcvTel,     OrderTextField::RcvZip,
    OrderTextField::RcvAdr,     OrderTextField::RcvCountry, OrderTextField::RcvProvince,
    OrderTextField::RcvCity,    OrderTextField::RcvTown,    OrderTextField::GoodsName,
    OrderTextField::GoodsCount, OrderTextField::GoodsPrice, OrderTextField::Postage,
    OrderTextField::TradeNO,    OrderTextField::Remark,     OrderTextField::GoodsNO,
    OrderTextField::QQ,
};

// Both forms of a miss count: the label reader leaves an empty string, the template reader leaves
// "未知".
bool isFound(const QString &value)
{
    return !value.isEmpty() && value != NotFoundText;
}

void readWithoutPlatform(const QString &orderText, PastedOrderWindow window,
                         OrderTextValues &values)
{
    const QString templateName = FindTemplateByKeyword(orderText);
    // A template replaces the labels completely. Fields it does not name stay empty, with no
    // second attempt by label.
    if (window == PastedOrderWindow::CashSale && !templateName.isEmpty()) {
        ParseOrderTextByTemplate(templateName, orderText, values);
        return;
    }
    for (const OrderTextField field : LabelledFields) {
        // Skipped rather than read and dropped, so RcvCountry keeps its initial empty string for
        // this window.
        if (window == PastedOrderWindow::ManualOrder && field == OrderTextField::RcvCountry)
            continue;
        fieldOf(values, field) = ExtractLabelledValue(orderText, field);
    }
}

// Chooses one reader for the whole text and then evens out its results, so callers need not know
// which one ran. `platform` is written unconditionally and must not be null. A telephone "0101234"
// with the mobile number "139" comes back as "0101234 139" in RcvTel, while RcvMS keeps "139"; if
// neither was found, RcvTel ends up empty.
OrderTextValues analyse(const QString &orderText, PastedOrderWindow window, QString *platform)
{
    const PlatformTextVariant variant = window == PastedOrderWindow::CashSale
                                            ? PlatformTextVariant::CashSale
                                            : PlatformTextVariant::ManualOrder;
    OrderTextValues values;
    *platform = RecognisePlatformText(orderText, variant);
    if (*platform == PlatformTaobao)
        ParseTaobaoOrderText(orderText, variant, values);
    else if (*platform == PlatformPaipai)
        ParsePaipaiOrderText(orderText, values);
    else if (*platform == PlatformYiqu)
        ParseYiquOrderText(orderText, values);
    else
        readWithoutPlatform(orderText, window, values);

    // The mobile number goes after the telephone. Without one the telephone stays as found:
    // nothing of it is replaced by what follows a mobile number inside it.
    if (isFound(values.RcvMS))
        values.RcvTel =
            isFound(values.RcvTel) ? values.RcvTel + QLatin1Char(' ') + values.RcvMS : values.RcvMS;
    else if (values.RcvTel == NotFoundText)
        values.RcvTel.clear();

    // Only these three places lose the marker here; other fields, such as the receiver's name or
    // address, can still leave this function as "未知".
    for (QString *place : {&values.RcvProvince, &values.RcvCity, &values.RcvTown}) {
        if (*place == NotFoundText)
            place->clear();
    }
    return values;
}

} // namespace pastedorderanalysis_detail

QString PasteOrderText(QPlainTextEdit *memo)
{
    const QString pasted = QGuiApplication::clipboard()->text();
    // The memo gets the text as pasted, while the analysis uses the returned copy. Reading the
    // text back from the memo would not do, since QPlainTextEdit gives its lines back with a bare
    // LF and the label search needs CR.
    memo->setPlainText(pasted);
    return ToCrLfLineEnds(pasted);
}

std::optional<PastedOrder> AnalyseClipboardOrder(QPlainTextEdit *memo, PastedOrderWindow window)
{
    const QString text = PasteOrderText(memo);
    // The paste has already happened, so an empty clipboard also clears what the memo held before.
    if (text.isEmpty()) {
        dialogs().message(PastedOrderEmptyMessage);
        return std::nullopt;
    }
    return AnalysePastedOrder(text, window);
}

QString ShopForPastedPlatform(const QString &platform)
{
    const QString shop = ShopNameForPlatformType(platform);
    // A shop found by platform type is final. Other platforms, and text with no platform, leave
    // here with whatever the first lookup gave, which may be empty.
    if (!shop.isEmpty() || (platform != PlatformTaobao && platform != PlatformPaipai))
        return shop;
    if (Db::scalar(MainConnStr, QStringLiteral("SELECT count(*) FROM zt_Shop")).toLongLong() < 2)
        return shop;
    // "淘宝" is looked up as "淘宝网". value(0) gives an empty string when the list has no entry, so no
    // match needs no test of its own.
    return ReadShopNames({platform + QStringLiteral("网")}).value(0);
}

PastedOrder AnalysePastedOrder(const QString &orderText, PastedOrderWindow window)
{
    using Text::trim;
    PastedOrder order;
    // This call also fills order.platform, which the shop lookup below reads, so it has to come
    // first. order.values keeps the texts as analysed; the trimming below goes into the separate
    // fields.
    order.values = pastedorderanalysis_detail::analyse(orderText, window, &order.platform);
    const OrderTextValues &v = order.values;
    order.shop = ShopForPastedPlatform(trim(order.platform));
    order.nickname = trim(v.CustomerID);
    order.name = trim(v.RcvName);
    order.tel = trim(v.RcvTel);
    order.email = trim(v.Email);
    order.qq = trim(v.QQ);
    order.province = trim(v.RcvProvince);
    order.city = trim(v.RcvCity);
    order.town = trim(v.RcvTown);
    order.address = trim(v.RcvAdr);
    order.zip = v.RcvZip;
    order.remark = v.Remark;
    order.buyerName = v.BuyerName;

    order.goodsNO = v.GoodsNO;
    // A number found in the text takes precedence; the name is used only when there is none, and
    // is passed as found, before any trimming.
    if (!v.GoodsName.isEmpty() && v.GoodsNO.isEmpty())
        order.goodsNO = FindGoodsNoByName(v.GoodsName);
    if (window == PastedOrderWindow::ManualOrder) {
        order.goodsName = v.GoodsName;
        order.goodsCount = v.GoodsCount;
        // "1,280.00" becomes "1280.00" for this window, while the cash sale branch below keeps the
        // comma.
        order.goodsPrice = StripCommas(trim(v.GoodsPrice));
    } else {
        order.goodsName = trim(v.GoodsName);
        order.goodsCount = trim(v.GoodsCount);
        order.goodsPrice = trim(v.GoodsPrice);
    }
    return order;
}

void WritePastedOrderLine(OrderGoodsGridModel &lines, const PastedOrder &order)
{
    using Grid = OrderGoodsGridModel;
    const OrderGridTraits &traits = lines.traits();
    // The cash sale takes only these four cells and returns before any stock lookup or total, so
    // other cells of the row keep what they held.
    if (traits.variant == OrderGridVariant::CashSale) {
        const int row = lines.currentRow();
        lines.setCell(row, Grid::GoodsNOColumn, order.goodsNO);
        lines.setCell(row, Grid::NameColumn, order.goodsName);
        lines.setCell(row, Grid::CountColumn, order.goodsCount);
        lines.setCell(row, Grid::PriceColumn, order.goodsPrice);
        return;
    }

    constexpr int row = 1;
    // The row is selected before its cells are written, and the current column is passed back in
    // so that only the row changes.
    lines.StringGrid1SelectCell(row, lines.currentColumn());
    lines.setCell(row, Grid::GoodsNOColumn, order.goodsNO);
    lines.setCell(row, Grid::NameColumn, order.goodsName);
    lines.setCell(row, Grid::SpecColumn, QString());
    lines.setCell(row, Grid::UnitColumn, QString());
    lines.setCell(row, Grid::CountColumn, order.goodsCount);
    lines.setCell(row, Grid::PriceColumn, order.goodsPrice);
    lines.setCell(row, Grid::DisColumn, QStringLiteral("1"));
    // The tick is not written by this function, so it is the row's existing one that decides
    // whether stock is looked up for a bundle or for a single item.
    const bool bundle = lines.cell(row, traits.fitColumn) == Grid::Tick;
    // The number and specification are read back from the grid, so this has to follow the writes
    // above. The specification was just emptied, so the lookup never uses one left by earlier
    // goods.
    lines.setCell(
        row, traits.stockColumn,
        Text::generalNumber(GetAvailableStock(bundle, lines.cell(row, Grid::GoodsNOColumn),
                                              lines.cell(row, Grid::SpecColumn))));
    // The line comes first, after its count, price and discount are in place, so that the goods
    // total that follows works from the new amount and not from the previous one.
    lines.RecalcLine(row);
    lines.UpdateGoodsTotal();
    lines.UpdateWeightTotal();
}
