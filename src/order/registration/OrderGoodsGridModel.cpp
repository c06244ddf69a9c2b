/*
 * Holds the cell texts of an order's goods lines and keeps amounts, totals, stock figures and
 * overlay state in step with them, with the variant's traits choosing between rules. Typed text
 * comes in through StringGrid1SetEditText; whole lines come from a goods number lookup, a picker,
 * a barcode scan or a batch. The line-filling methods write their cells first and call RecalcLine
 * last, which sets the amount and pushes the totals to the host. Typing, picking, gift marks and
 * deletion work on m_row, so StringGrid1SelectCell has to have set the right line before. Row 0
 * holds captions, column 0 row numbers, and lines run from 1 to lastRow().
 */
#include "order/registration/OrderGoodsGridModel.h"

#include "catalogue/BatchLines.h"
#include "core/AppGlobals.h"
#include "core/DecimalProduct.h"
#include "core/MoneyText.h"
#include "operations/GoodsLookups.h"
#include "operations/OrderRow.h"
#include "operations/Prices.h"
#include "operations/StockReservations.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/GridLayout.h"
#include "ui/GridWidthMemory.h"

#include <QSqlRecord>

namespace ordergoodsgrid_model_detail {

const QString DuplicateMessage = QStringLiteral("该货品已经存在，请直接修改数量！");
const QString NotNumberMessage = QStringLiteral("该项目应该为数字！");
const QString UnknownBarcodeMessage = QStringLiteral("该条码的商品不存在，请在商品目录增加！");
const QString DeleteQuestion = QStringLiteral("确定删除该行吗？");
const QString BundleKind = QStringLiteral("组合装");

// A cell read as a number where a step needs one.
double number(const QString &text)
{
    double value = 0;
    // recomputeAmountOrZero and deriveDiscountOrZero catch this error and put 0 in the amount;
    // from RecalcLine and UpdateWeightTotal it goes on to the caller.
    if (!Text::parseNumber(text, &value))
        throw OrderGridNumberError(text);
    return value;
}

// A quantity read as a whole number, as the scans raise it.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    // Only a plain integer passes: "3" gives 3, while "2.5" and an empty cell give no value, which
    // makes raiseCount leave the line alone.
    const qint64 value = Text::trim(text).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString numberText(double value)
{
    return Text::generalNumber(value);
}

// Works from the traits alone, because the constructor calls it for the base class before the
// model's own members exist.
StringGridCells::Shape shapeOf(const OrderGridTraits &traits)
{
    StringGridCells::Shape shape;
    shape.captions = traits.captions;
    for (int column = 0; column < traits.designWidths.size(); ++column)
        shape.widths.append(
            FittedSaleLineWidth(traits.designWidths[column], traits.captions.value(column)));
    shape.lineRows = traits.lineRows;
    shape.rowHeight = traits.rowHeight;
    shape.widthsDraggable = traits.widthsDraggable;
    return shape;
}

} // namespace ordergoodsgrid_model_detail

namespace detail = ordergoodsgrid_model_detail;

// The marks are the cell contents themselves: isBundleLine compares with Tick, and the view's
// drop-downs look the cell text up among the two. A mark spelled differently in a cell counts as
// not set.
const QString OrderGoodsGridModel::Tick = QStringLiteral("√");
const QString OrderGoodsGridModel::Cross = QStringLiteral("×");

// std::runtime_error keeps bytes, and toStdString writes UTF-8, so whoever shows what() has to
// read it as UTF-8.
OrderGridNumberError::OrderGridNumberError(const QString &text)
    : std::runtime_error(QStringLiteral("“%1”不是有效的数字。").arg(text).toStdString())
{}

// The traits are fetched twice because the base class needs its shape before m_traits is set.
// m_defaultWidths copies the widths here, before a stored layout can change them.
OrderGoodsGridModel::OrderGoodsGridModel(OrderGridVariant variant, OrderGoodsGridHost *host,
                                         QObject *parent)
    : StringGridCells(detail::shapeOf(OrderGridTraits::of(variant)), parent)
    , m_traits(OrderGridTraits::of(variant))
    , m_host(host)
    , m_defaultWidths(columnWidths())
{
    // As after selecting row 1, column 1, which the windows do when they open.
    m_pickerButton = true;
}

QString OrderGoodsGridModel::priceType() const
{
    return Text::trim(m_host->priceTypeText());
}

QString OrderGoodsGridModel::discountText() const
{
    return detail::numberText(m_host->memberDiscount());
}

bool OrderGoodsGridModel::isBundleLine(int row) const
{
    // This mark is the line's only record of being a bundle, and the price, stock and weight
    // lookups depend on it. It therefore has to be written before RecalcLine, whose weight total
    // asks for it.
    return cell(row, m_traits.fitColumn) == Tick;
}

// ---- amounts and totals

bool OrderGoodsGridModel::computeAmount(int row, QString *amount) const
{
    // The amount is discount times price times count: 0.9, 12.5 and 4 make 45. With one of them
    // empty the result is false and callers leave the amount cell as it was; a text that is no
    // number throws.
    const QString dis = cell(row, DisColumn);
    const QString price = cell(row, PriceColumn);
    const QString count = cell(row, CountColumn);
    if (dis.isEmpty() || price.isEmpty() || count.isEmpty())
        return false;
    // The texts as typed, every digit counted: the amount the order stores is the one shown.
    const double product = detail::number(dis) * detail::number(price) * detail::number(count);
    // The number() calls above have already thrown for an unreadable text, so the fallback serves
    // only products that DecimalProduct gives no usable figure for.
    const std::optional<MoneyFigure> exact = DecimalProduct({dis, price, count});
    // Beyond every range there is no figure to show; the number stays, and the save refuses
    // it naming its line.
    *amount = exact && !exact->beyondReach() ? exact->text() : detail::numberText(product);
    return true;
}

void OrderGoodsGridModel::noteLinesChanged()
{
    if (!m_traits.tracksLinesChanged)
        return;
    m_linesChanged = true;
    emit linesChangedNoted();
}

void OrderGoodsGridModel::RecalcLine(int row)
{
    QString amount;
    // An incomplete line ends here, so the host keeps the totals it was last shown.
    if (!computeAmount(row, &amount))
        return;
    setCell(row, TotalColumn, amount);
    UpdateGoodsTotal();
    UpdateWeightTotal();
}

void OrderGoodsGridModel::recomputeAmountOrZero(int row)
{
    // For typing and selecting, where a half-typed number is normal and must not raise an error.
    // The totals are left to the caller.
    try {
        QString amount;
        if (computeAmount(row, &amount))
            setCell(row, TotalColumn, amount);
    } catch (const OrderGridNumberError &) {
        setCell(row, TotalColumn, QStringLiteral("0"));
    }
}

void OrderGoodsGridModel::deriveDiscountOrZero(int row)
{
    const QString price = cell(row, PriceColumn);
    const QString amount = cell(row, TotalColumn);
    const QString count = cell(row, CountColumn);
    if (price.isEmpty() || amount.isEmpty() || count.isEmpty())
        return;
    try {
        // Works the amount back into a discount: amount 90 with count 2 and price 50 gives 90 /
        // 100 = 0.9. A base of 0 would divide by zero, so the discount then stays; an unreadable
        // text sets the amount to 0 instead.
        const double base = detail::number(count) * detail::number(price);
        if (base != 0)
            setCell(row, DisColumn, detail::numberText(detail::number(amount) / base));
    } catch (const OrderGridNumberError &) {
        setCell(row, TotalColumn, QStringLiteral("0"));
    }
}

void OrderGoodsGridModel::UpdateGoodsTotal()
{
    // The amounts are added exactly, as the order stores them. A text that is no number adds
    // nothing; a number no amount holds leaves no total that could be shown or stored.
    std::optional<MoneyFigure> sum = MoneyFigure();
    // Goes over all rows, not only those isLine accepts, so an amount typed into a row without a
    // goods number counts too. Once the sum is reset the loop ends.
    for (int row = 1; row <= lastRow() && sum; ++row) {
        const TypedMoney amount = ReadTypedMoney(cell(row, TotalColumn));
        if (amount.ok())
            sum = *sum + MoneyFigure::of(amount.value);
        else if (amount.unheld())
            sum.reset();
    }
    // Without a sum the text is empty, and ReceivableText then returns an empty text as well, so
    // the host shows neither figure.
    const QString goods = sum ? sum->text() : QString();
    m_host->showGoodsTotal(goods);
    if (m_traits.receivable)
        m_host->showReceivable(
            ReceivableText(goods, m_host->postageText(), m_host->orderDiscount()));
}

QString OrderGoodsGridModel::ReceivableText(const QString &goodsTotal, const QString &postage,
                                            const MoneyFigure &discount)
{
    const TypedMoney goods = ReadTypedMoney(goodsTotal);
    const TypedMoney charged = ReadTypedMoney(postage);
    // The goods total must be readable, while the postage may also be left empty; an unreadable
    // postage gives an empty result rather than a sum without it.
    if (!goods.ok() || !(charged.ok() || charged.fault == MoneyTextFault::Empty))
        return QString();
    return OrderAmountDue(MoneyFigure::of(goods.value), MoneyFigure::of(charged.value), discount)
        .text();
}

void OrderGoodsGridModel::UpdateWeightTotal()
{
    double total = 0;
    for (int row = 1; row <= lastRow(); ++row) {
        // Rows that are no lines are passed over before the weight lookup, which runs once for
        // each line at every update.
        if (!isLine(row))
            continue;
        const double unitWeight = GetGoodsOrKitWeight(cell(row, GoodsNOColumn), isBundleLine(row));
        const QString count = cell(row, CountColumn);
        double quantity = 0;
        // A lone "-" is the start of a negative count; with minusWeighsZero it weighs nothing,
        // otherwise number() has to read it. An empty count weighs nothing in every variant.
        if (!count.isEmpty() && !(m_traits.minusWeighsZero && count == QLatin1String("-")))
            quantity = detail::number(count);
        total += quantity * unitWeight;
    }
    // As the order stores it: a sum of many lines carries the binary fractions' noise
    // (82.9000000000001), which the stored value has not.
    m_host->showWeight(detail::numberText(Db::ToCurrency(total)));
}

// ---- selection, keys and typing

void OrderGoodsGridModel::StringGrid1SelectCell(int row, int column)
{
    // Captions, row numbers and cells outside the grid cannot become current, so m_row and
    // m_column keep their last valid values.
    if (row < 1 || row > lastRow() || column < 1 || column >= columnCount())
        return;
    m_row = row;
    m_column = column;
    m_pickerButton = column == GoodsNOColumn;
    // The range test, here and in StringGrid1SetEditText, relies on the numeric columns lying side
    // by side from CountColumn to TotalColumn. Only the amount cell is refreshed, not the totals.
    if (column >= CountColumn && column <= TotalColumn)
        recomputeAmountOrZero(row);
    m_giftBox = m_traits.giftBox && column == m_traits.giftColumn;
    m_giftText = m_giftBox ? cell(row, column) : QString();
    m_bundleText = m_traits.bundleBox && column == m_traits.fitColumn ? cell(row, column)
                                                                       : QString();
    m_editing = m_traits.specEditable || column != SpecColumn;
    // The signals come after all state is set, because their receivers may read it back: the
    // view's placeCellWidgets takes button, drop-down and text from these members.
    emit currentCellChanged(row, column);
    emit overlaysChanged();
    // Outside GridOnly the current row has its own fill, so both the row left and the row entered
    // need painting again.
    if (m_traits.drawing != OrderGridTraits::Drawing::GridOnly)
        emit repaintRequested();
}

void OrderGoodsGridModel::StringGrid1KeyPress(QChar key)
{
    // Noted for each key, Enter included, before it is known whether a cell changes.
    noteLinesChanged();
    if (key != QLatin1Char('\r'))
        return;
    if (m_traits.enterRule == OrderGridTraits::EnterRule::CounterWalk) {
        // From the goods number or the amount, Enter goes down to the next line's goods number;
        // from other columns it goes one to the right. In the last row it returns to that row's
        // own goods number.
        if (m_column == GoodsNOColumn || m_column == TotalColumn)
            StringGrid1SelectCell(m_row < lastRow() ? m_row + 1 : m_row, GoodsNOColumn);
        else if (m_column + 1 < columnCount())
            StringGrid1SelectCell(m_row, m_column + 1);
        return;
    }
    // Under the other rule Enter looks up a goods number, or goes from the count to the next line;
    // in the last row and in other columns it does nothing.
    if (m_column == GoodsNOColumn)
        enterInGoodsNumber();
    else if (m_column == CountColumn && m_row < lastRow())
        StringGrid1SelectCell(m_row + 1, GoodsNOColumn);
}

void OrderGoodsGridModel::enterInGoodsNumber()
{
    const int row = m_row;
    const QString goodsNO = cell(row, GoodsNOColumn);
    if (goodsNO.isEmpty())
        return;
    // A table name cannot be a bound parameter, so it is put in with arg(), while the goods number
    // is bound. The column order is fixed: fillFoundGoods reads the fields by position.
    const QString fields = QStringLiteral("SELECT Name, Unit, Spec FROM %1 WHERE GoodsNO = ?");
    bool bundle = false;
    Db::Rows found = Db::select(MainConnStr, fields.arg(QStringLiteral("zt_Goods")), {goodsNO});
    // Goods come before bundles, and exactly one match counts. No match or several in zt_Goods
    // lead on to zt_GoodsFit, and failing there too leaves the line as typed.
    if (found.size() != 1) {
        found = Db::select(MainConnStr, fields.arg(QStringLiteral("zt_GoodsFit")), {goodsNO});
        if (found.size() != 1)
            return;
        bundle = true;
    }
    if (LineExists(goodsNO, cell(row, SpecColumn)))
        return;
    fillFoundGoods(row, found.first(), bundle, goodsNO);
    // Set before the stock and RecalcLine steps, since the weight total reads the mark back from
    // the cell.
    setCell(row, m_traits.fitColumn, bundle ? Tick : Cross);
    showAvailableStock(row, bundle);
    RecalcLine(row);
    StringGrid1SelectCell(row, CountColumn);
}

bool OrderGoodsGridModel::LineExists(const QString &goodsNO, const QString &spec)
{
    for (int row = 1; row <= lastRow(); ++row) {
        // The current row already holds the number being entered and would match itself.
        if (row == m_row)
            continue;
        // Goods number and specification together make a line's identity, so the same goods in
        // another specification is allowed. The message is shown here, and callers need only stop.
        if (cell(row, GoodsNOColumn) == goodsNO && cell(row, SpecColumn) == spec) {
            dialogs().info(detail::DuplicateMessage);
            return true;
        }
    }
    return false;
}

void OrderGoodsGridModel::numberCheck(const QString &text) const
{
    using Check = OrderGridTraits::NumberCheck;
    // This check only tells the user: the text stays in the cell, and the calculation that follows
    // deals with it in its own way. Empty cells pass, and so does a lone "-" under AllowMinus.
    if (m_traits.numberCheck == Check::None || text.isEmpty())
        return;
    if (m_traits.numberCheck == Check::AllowMinus && text == QLatin1String("-"))
        return;
    // Every cell of these columns is stored as currency: a number beyond what it holds is
    // refused too, saying what is wrong with it.
    const TypedMoney typed = ReadTypedMoney(text);
    if (!typed.ok())
        dialogs().info(AmountBoxRefusal(typed, QStringLiteral("该项目"), detail::NotNumberMessage));
}

void OrderGoodsGridModel::StringGrid1SetEditText(int row, int column, const QString &text)
{
    // Stored first, because the steps below read the cells and not `text`, apart from the goods
    // number lookup.
    setCell(row, column, text);
    // In these variants the text goes to the cell named by the caller, but checks and calculation
    // follow the selected cell.
    if (m_traits.editUsesCurrentCell) {
        row = m_row;
        column = m_column;
    }
    if (row < 1 || row > lastRow())
        return;
    if (column == GoodsNOColumn && m_traits.lookupWhileTyping) {
        lookupWhileTyping(row, text);
        return;
    }
    if (column < CountColumn || column > TotalColumn)
        return;
    numberCheck(cell(row, column));
    // With price 50, count 2 and discount 1, typing 90 as the amount is overwritten with 100 under
    // Recompute; otherwise 90 stays and the discount becomes 0.9.
    if (column != TotalColumn || m_traits.amountEdit == OrderGridTraits::AmountEdit::Recompute)
        recomputeAmountOrZero(row);
    else
        deriveDiscountOrZero(row);
    UpdateGoodsTotal();
    UpdateWeightTotal();
}

void OrderGoodsGridModel::fillFoundGoods(int row, const QSqlRecord &goods, bool bundle,
                                         const QString &goodsNO)
{
    // Name and unit follow the catalogue each time, while specification, count, price and discount
    // are filled only where empty, so values already entered survive a lookup.
    setCell(row, NameColumn, goods.value(0).toString());
    setCell(row, UnitColumn, goods.value(1).toString());
    if (cell(row, SpecColumn).isEmpty())
        setCell(row, SpecColumn, goods.value(2).toString());
    if (cell(row, CountColumn).isEmpty())
        setCell(row, CountColumn, QStringLiteral("1"));
    if (cell(row, PriceColumn).isEmpty())
        setCell(row, PriceColumn, detail::numberText(GetGoodsPrice(bundle, priceType(), goodsNO)));
    if (cell(row, DisColumn).isEmpty())
        setCell(row, DisColumn, discountText());
}

void OrderGoodsGridModel::lookupWhileTyping(int row, const QString &text)
{
    // Bundle lines are left out because only zt_Goods is searched here.
    if (text.isEmpty() || isBundleLine(row))
        return;
    const Db::Rows found = Db::select(
        MainConnStr, QStringLiteral("SELECT Name, Unit, Spec FROM zt_Goods WHERE GoodsNO = ?"),
        {text});
    // A half-typed number usually matches nothing, so this returns without a message. Unlike
    // Enter, several matches are accepted and the first is used.
    if (found.isEmpty())
        return;
    fillFoundGoods(row, found.first(), false, text);
    setCell(row, m_traits.fitColumn, Cross);
    showAvailableStock(row, false);
    RecalcLine(row);
}

// ---- adding lines

void OrderGoodsGridModel::BitBtn4Click()
{
    noteLinesChanged();
    if (!m_pickers)
        return;
    const std::optional<PickedGoods> picked = m_pickers->pickGoods();
    if (!picked || picked->goodsNO.isEmpty())
        return;
    // Checked before a cell is written, so a refused duplicate leaves the line as it was.
    if (m_traits.duplicateRule && LineExists(picked->goodsNO, picked->spec))
        return;
    fillPicked(*picked);
}

void OrderGoodsGridModel::fillPicked(const PickedGoods &picked)
{
    using Fill = OrderGridTraits::PickerFill;
    const int row = m_row;
    const bool bundle = picked.kind == detail::BundleKind;
    // With KeepCountAndPrice, count and price already in the line stay and the count is selected
    // next. Otherwise they become 1 and the looked-up price, and the selection moves one line down
    // in the same column, ready for another pick.
    const bool keep = m_traits.pickerFill == Fill::KeepCountAndPrice;
    setCell(row, GoodsNOColumn, picked.goodsNO);
    setCell(row, NameColumn, picked.name);
    setCell(row, SpecColumn, picked.spec);
    setCell(row, UnitColumn, picked.unit);
    if (!keep || cell(row, CountColumn).isEmpty())
        setCell(row, CountColumn, QStringLiteral("1"));
    // The mark has to stand before the stock lookup two steps on, which reads it back through
    // isBundleLine.
    setCell(row, m_traits.fitColumn, bundle ? Tick : Cross);
    if (!keep || cell(row, PriceColumn).isEmpty())
        setCell(row, PriceColumn,
                detail::numberText(GetGoodsPrice(bundle, priceType(), picked.goodsNO)));
    setCell(row, DisColumn, discountText());
    showAvailableStock(row, isBundleLine(row));
    RecalcLine(row);
    if (keep)
        StringGrid1SelectCell(row, CountColumn);
    else if (row < lastRow())
        StringGrid1SelectCell(row + 1, m_column);
}

void OrderGoodsGridModel::showAvailableStock(int row, bool bundle)
{
    // A stock column of 0 means the variant shows no stock. Goods number and specification are
    // read from the cells, so they must be written before the call.
    if (m_traits.stockColumn > 0)
        setCell(row, m_traits.stockColumn,
                detail::numberText(
                    GetAvailableStock(bundle, cell(row, GoodsNOColumn), cell(row, SpecColumn))));
}

bool OrderGoodsGridModel::raiseCount(int row, double step)
{
    const std::optional<qint64> count = detail::wholeNumber(cell(row, CountColumn));
    if (!count)
        return false;
    // The step may be fractional: a count of "3" raised by 1.5 becomes "4.5".
    setCell(row, CountColumn, detail::numberText(double(*count) + step));
    RecalcLine(row);
    return true;
}

bool OrderGoodsGridModel::ScanBarcode(const QString &boxText)
{
    if (!m_traits.barcode)
        return false;
    const QString barcode = Text::trim(boxText);
    if (barcode.isEmpty())
        return false;
    const Db::Rows found = Db::select(
        MainConnStr,
        QStringLiteral("SELECT GoodsNO, Name, Unit, Spec FROM zt_Goods WHERE barCode = ?"),
        {barcode});
    // No match and several matches get the same message, since neither names one item.
    if (found.size() != 1) {
        dialogs().info(detail::UnknownBarcodeMessage);
        return false;
    }
    const QSqlRecord &goods = found.first();
    // This query puts GoodsNO first, so name, unit and specification sit at 1, 2 and 3, one
    // further than in the goods number lookups.
    const QString goodsNO = goods.value(0).toString();
    const QString spec = goods.value(3).toString();
    // rowOf gives 0 when no line has these goods in this specification. A line that exists only
    // grows by 1 and keeps its price and discount.
    if (const int row = rowOf(goodsNO, SpecColumn, spec)) {
        raiseCount(row, 1);
        return true;
    }
    const int row = firstFreeRow();
    if (row == 0) {
        reportFull();
        return false;
    }
    // Written to the first free row, not the current one, so scanning does not depend on the
    // selection and does not move it.
    setCell(row, GoodsNOColumn, goodsNO);
    setCell(row, NameColumn, goods.value(1).toString());
    setCell(row, SpecColumn, spec);
    setCell(row, UnitColumn, goods.value(2).toString());
    setCell(row, CountColumn, QStringLiteral("1"));
    setCell(row, PriceColumn, detail::numberText(GetGoodsPrice(false, priceType(), goodsNO)));
    setCell(row, DisColumn, discountText());
    // As for a typed goods number: a goods item (no bundle) with its available stock.
    if (m_traits.giftColumn > 0)
        setCell(row, m_traits.giftColumn, Cross);
    setCell(row, m_traits.fitColumn, Cross);
    showAvailableStock(row, false);
    RecalcLine(row);
    return true;
}

void OrderGoodsGridModel::SpeedButton6Click()
{
    if (!m_traits.batchAdd || !m_pickers)
        return;
    // The dialog only reports whether it was confirmed; the chosen lines are then read through
    // LoadBatchLines, so the order of the two calls matters.
    if (!m_pickers->pickBatch(m_host->priceTypeText()))
        return;
    int notAdded = 0;
    for (const QSqlRecord &line : LoadBatchLines()) {
        const QString goodsNO = line.value("GoodsNO").toString();
        const QString spec = line.value("Spec").toString();
        const double count =
            m_traits.batchLineCountsOne ? 1.0 : line.value("Count").toDouble();
        // A line already in the grid grows by the quantity counted for the pick.
        if (const int row = rowOf(goodsNO, SpecColumn, spec)) {
            raiseCount(row, count);
            continue;
        }
        const int row = firstFreeRow();
        // A full grid does not end the loop, because a later batch line may match an existing row
        // and can still be added to its count.
        if (row == 0) {
            ++notAdded;
            continue;
        }
        const bool bundle = line.value("bFitGoods").toBool();
        setCell(row, GoodsNOColumn, goodsNO);
        setCell(row, NameColumn, line.value("Name").toString());
        setCell(row, SpecColumn, spec);
        setCell(row, UnitColumn, line.value("Unit").toString());
        setCell(row, CountColumn, detail::numberText(count));
        // The trait decides count and price together: either each line counts 1 and is priced by
        // the price type, or both come from the batch line itself.
        const double price = m_traits.batchLineCountsOne
                                 ? GetGoodsPrice(bundle, priceType(), goodsNO)
                                 : line.value("Price").toDouble();
        setCell(row, PriceColumn, detail::numberText(price));
        setCell(row, DisColumn, discountText());
        setCell(row, m_traits.giftColumn, line.value("bGift").toBool() ? Tick : Cross);
        setCell(row, m_traits.fitColumn, bundle ? Tick : Cross);
        showAvailableStock(row, bundle);
        RecalcLine(row);
    }
    // Lines without room are counted and reported once, after the loop, instead of one message for
    // each.
    if (notAdded > 0)
        dialogs().info(QStringLiteral("货品表格已满（最多%1行），有%2个货品未能添加！")
                           .arg(lastRow())
                           .arg(notAdded));
    // RecalcLine skips the totals for an incomplete line, so they are brought up to date once more
    // at the end.
    UpdateGoodsTotal();
    UpdateWeightTotal();
}

// ---- gift mark, delete, reprice

void OrderGoodsGridModel::suiComboBox18Change(const QString &mark)
{
    if (!m_traits.giftBox)
        return;
    noteLinesChanged();
    setCell(m_row, m_traits.giftColumn, mark);
    m_giftText = mark;
    // Taking the mark away only changes the mark: the discount and amount set to 0 earlier are not
    // brought back.
    if (mark != Tick)
        return;
    // The zero discount keeps the amount at zero: a later recalculation gives 0 times price times
    // count, where clearing the amount alone would let the old figure return.
    setCell(m_row, DisColumn, QStringLiteral("0"));
    setCell(m_row, TotalColumn, QStringLiteral("0"));
    if (m_traits.giftRefreshesTotals)
        UpdateGoodsTotal();
}

void OrderGoodsGridModel::StringGrid1DblClick()
{
    if (!dialogs().confirm(detail::DeleteQuestion))
        return;
    noteLinesChanged();
    if (m_traits.moveRowsOnDelete) {
        // Goes downwards so that each row is read before it is overwritten: deleting row 3 of 5
        // copies 4 to 3 and 5 to 4, then empties row 5. Column 0 stays, as it numbers the rows and
        // not the goods.
        for (int row = m_row; row < lastRow(); ++row)
            for (int column = 1; column < columnCount(); ++column)
                setCell(row, column, cell(row + 1, column));
        for (int column = 1; column < columnCount(); ++column)
            setCell(lastRow(), column, QString());
    } else {
        // In these variants the line is emptied in place, and the lines below keep their row
        // numbers.
        for (int column = 1; column < columnCount(); ++column)
            setCell(m_row, column, QString());
    }
    UpdateGoodsTotal();
    UpdateWeightTotal();
}

void OrderGoodsGridModel::RepriceLines()
{
    if (!m_traits.reprice)
        return;
    // Stops at the first row that is no line, so it relies on the lines standing without gaps from
    // row 1.
    for (int row = 1; row <= lastRow() && isLine(row); ++row) {
        // Replaces a price typed by hand as well; discount and count stay and give the new amount.
        setCell(row, PriceColumn,
                detail::numberText(
                    GetGoodsPrice(isBundleLine(row), priceType(), cell(row, GoodsNOColumn))));
        RecalcLine(row);
    }
}

// ---- painting

OrderGridCellLook OrderGoodsGridModel::cellLook(int row, int column) const
{
    using Drawing = OrderGridTraits::Drawing;
    using Fill = OrderGridCellLook::Fill;
    OrderGridCellLook look;
    if (row < 1 || row > lastRow() || column < 0 || column >= columnCount())
        return look;
    switch (m_traits.drawing) {
    case Drawing::GridOnly:
        return look;
    case Drawing::ButtonFaceAndCurrentRow:
        // The current row wins over the count column. Column 0 is not excluded, so the row number
        // is tinted too.
        if (row == m_row)
            look.fill = Fill::InfoTip;
        else if (column == CountColumn)
            look.fill = Fill::ButtonFace;
        return look;
    case Drawing::StockAndCurrentRow:
        break;
    }
    if (column == 0)
        return look;
    // The order of the tests is the order of precedence: on the current row neither the yellow
    // count nor the red stock mark is shown.
    if (row == m_row) {
        look.fill = Fill::InfoTip;
        return look;
    }
    if (column == CountColumn) {
        look.fill = Fill::Yellow;
        return look;
    }
    // Marks stock that does not cover the count: 2 in stock for a count of 3 turns red with a
    // frame, 3 for 3 does not. Where the stock column is 0 this cannot match, as column 0 has
    // returned above.
    if (column == m_traits.stockColumn && isLine(row)) {
        const QString count = cell(row, CountColumn);
        const QString stock = cell(row, column);
        double countValue = 0;
        double stockValue = 0;
        // Painting cannot report a text that is no number: such a cell is simply not marked.
        if (!count.isEmpty() && count != QLatin1String("-") && !stock.isEmpty() &&
            Text::parseNumber(count, &countValue) && Text::parseNumber(stock, &stockValue) &&
            stockValue < countValue) {
            look.fill = Fill::Red;
            look.frame = true;
        }
    }
    return look;
}

// ---- column widths

GridWidthMemory OrderGoodsGridModel::widthMemory() const
{
    using Widths = OrderGridTraits::Widths;
    GridWidthMemory memory;
    memory.gridName = m_traits.layoutName;
    // Starts at 1, so the width of the row number column is neither stored nor loaded.
    for (int column = 1; column < columnCount(); ++column) {
        const QString &caption = m_traits.captions[column];
        // 组合装 of the cash sale always keeps its default width.
        if (m_traits.widths == Widths::CustomWhenSet && caption == QStringLiteral("组合装"))
            continue;
        memory.keys.append({caption, column});
    }
    memory.loadSwitch = m_traits.widths == Widths::CustomWhenSet
                            ? GridWidthMemory::Switch::WhenCustom
                            : GridWidthMemory::Switch::Always;
    memory.storedAboveZero = {DisColumn, TotalColumn};
    return memory;
}

void OrderGoodsGridModel::LoadGridLayout()
{
    if (m_traits.widths == OrderGridTraits::Widths::Defaults)
        return;
    // The widths are changed in place, and the signal goes out only when LoadGridWidths reports
    // success.
    if (LoadGridWidths(widthMemory(), &m_widths))
        emit columnWidthsChanged();
}

void OrderGoodsGridModel::SaveGridLayout()
{
    // Stricter than loading: a variant may load stored widths and still not be allowed to save
    // them, and the call then does nothing.
    if (m_traits.widths != OrderGridTraits::Widths::StoredAndSavable)
        return;
    SaveGridWidths(widthMemory(), m_widths);
}
