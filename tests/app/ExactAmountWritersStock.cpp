/*
 * Drives the stock-side operations with amounts at the edge of what a double holds to four places,
 * and works out by decimal text arithmetic what each must leave. A writer function seeds its
 * goods, runs one operation, then gathers the stored figures and shown texts, or the refusal and
 * whether the rows stayed as they were. Its partner computes the same lists in the same order,
 * since they are compared position by position. Goods numbers mostly carry the round, because the
 * rounds of a writer share one database. The table at the end pairs the two sides with their
 * amounts.
 */
#include "ExactAmountWriters.h"

#include "catalogue/BatchLines.h"
#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "platform/db/Database.h"
#include "stock/AssemblyPosting.h"
#include "stock/CountConfirmation.h"
#include "stock/CountSheet.h"
#include "stock/EntryGrid.h"
#include "stock/StockActions.h"
#include "stock/StockIN.h"
#include "stock/StockIN_Bill.h"
#include "stock/StockInGrid.h"
#include "stock/StockOutPosting.h"
#include "stock/Viewstock.h"
#include "support/ExactDecimals.h"
#include "support/RowBuilders.h"
#include "support/ScriptedDialogs.h"
#include "ui/LayoutList.h"
#include "ui/ListFigures.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

namespace exactwriters {
// Apart from the other sides' helpers, which a unity build puts into the same file.
namespace stockside {
namespace {

// The writers of amounts of the stock side: the stock-in window and its bill, the stock-out and
// assembly postings, the moving average cost, the counts, the current stock window's values and
// the batch lines.

ScriptedDialogs &told()
{
    // The cast is unchecked, so the installed dialogs must be a ScriptedDialogs whenever a writer
    // asks for the texts told.
    return static_cast<ScriptedDialogs &>(dialogs());
}

// A figure as the money rule reads a stored value back.
QString stored(const QVariant &value)
{
    // Stored and expected figures meet as text, so the column's double is brought to the money
    // rule's own spelling before it is compared.
    return MoneyFigure::of(value.toDouble()).text();
}

QString storedAt(const QString &sql, const QVariantList &values = {})
{
    return stored(Db::scalar(MainConnStr, sql, values));
}

// Whether a currency column keeps `figure` (worked out by the test's arithmetic) as it is:
// within the range, and the double nearest to it, written out in full and taken to four places
// a half to even, is the figure again.
bool kept(const QString &figure)
{
    // Doubles near 1070417878924.8504 lie about 0.000122 apart. The nearest one is
    // 1070417878924.850341..., which comes back as .8503, so that figure is not kept although it
    // is well within the range.
    if (!exact::withinRange(figure))
        return false;
    return exact::rounded(QString::number(figure.toDouble(), 'f', 24)) == figure;
}

// `number` to two places, a half away from zero, as the average cost is kept.
QString toCents(const QString &number)
{
    // The sign is set aside so that the rounding works on the size alone: -0.125 becomes 0.13 and
    // then -0.13, away from zero.
    const bool negative = number.startsWith(u'-');
    const QString size = negative ? number.mid(1) : number;
    const qsizetype point = size.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : size.mid(point + 1);
    // The fraction is cut to two digits and filled up with zeros, so a whole number such as 5
    // becomes 5.00 and the cent added below lines up with it.
    QString cents =
        (point < 0 ? size : size.left(point)) + u'.' + fraction.left(2).leftJustified(2, u'0');
    // The third digit alone decides: 0.005 goes up and 0.00499 stays down, whatever follows it.
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        cents = exact::sum(cents, QStringLiteral("0.01"));
    cents = exact::rounded(cents, 2);
    // The minus sign is put back only on a result other than "0", so a small negative number does
    // not end as "-0".
    return negative && cents != u"0" ? u'-' + cents : cents;
}

// Writers take this count before posting and again after a refusal; an unchanged count is their
// evidence that no row was added.
qint64 rowsOf(const QString &table)
{
    return rows::countRows(table);
}

// The stored figures and texts stay empty here, as the check of a refusal looks at the message and
// at wroteNothing and leaves the lists alone.
Written refused(const QString &refusal)
{
    Written expected;
    expected.refusal = refusal;
    return expected;
}

// `figures` stored, or a refusal naming `refusal` when a currency column does not keep one of
// them as it is.
Written keptOrRefused(const QStringList &figures, const QString &refusal)
{
    // One figure that is not kept turns the whole expectation into a refusal, because a posting
    // must then write none of them. The texts are left for the caller to add, which does no harm
    // to a refusal.
    for (const QString &figure : figures) {
        if (!kept(figure))
            return refused(refusal);
    }
    Written expected;
    expected.stored = figures;
    return expected;
}

// --- 货品入库 -----------------------------------------------------------------------------

// The stock-in window: each amount the price of one line of quantity `count`, its goods with
// 2 - `count` on hand at an average cost of 10, the amounts shown as the grid works them out,
// posted with 入库, and the bill shown again.
Written postStockIn(const QStringList &prices, const QString &count, int round)
{
    // With 2 - count on hand, the stock after posting is 2 for either count used, so the new
    // average is a division by 2 that decimal arithmetic can do exactly. The round and the index
    // in the number keep the goods of different rounds apart.
    for (int i = 0; i < prices.size(); ++i)
        rows::goods(QStringLiteral("I%1-%2").arg(round).arg(i))
            .stock(exact::difference(QStringLiteral("2"), count).toDouble())
            .averageCost(10)
            .add();
    // Bills and lines are both counted, so that a refusal leaving a bill without lines, or lines
    // without a bill, would show.
    const qint64 bills = rowsOf(QStringLiteral("zt_StockIN"));
    const qint64 lines = rowsOf(QStringLiteral("zt_StockIN_Detail"));

    TForm_StockIN window;
    window.show();
    QApplication::processEvents();
    using namespace StockInGrid;
    EntryGridModel *grid = window.lines();
    for (int i = 0; i < prices.size(); ++i) {
        // The lines of the bill start at grid row 1, which is also the number a refusal names as
        // 第1行.
        const int row = i + 1;
        grid->setCell(row, GoodsNOColumn, QStringLiteral("I%1-%2").arg(round).arg(i));
        grid->setCell(row, NameColumn, QStringLiteral("茶杯"));
        grid->setCell(row, CountColumn, count);
        grid->setCell(row, PriceColumn, prices.at(i));
        window.StringGrid1->selectCell(row, CountColumn);
    }
    // The amounts and the total are read before the posting, so these texts are the window's own
    // working and not figures read back from the database.
    Written written;
    for (int i = 0; i < prices.size(); ++i)
        written.texts << grid->cell(i + 1, AmountColumn);
    written.texts << window.Label4->text();

    // Texts told earlier are dropped first, so the comparison below sees just what this click
    // brings up. Anything other than the single success message counts as a refusal.
    told().clear();
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    if (told().texts() != QStringList{QStringLiteral("入库成功！")}) {
        written.refusal = told().texts().join(u'\n');
        written.wroteNothing = rowsOf(QStringLiteral("zt_StockIN")) == bills &&
                               rowsOf(QStringLiteral("zt_StockIN_Detail")) == lines;
        return written;
    }
    // The highest RecID is the bill just posted, as earlier rounds may have left theirs in the
    // same table. The result is dereferenced without a test, which relies on the success message
    // having been told.
    const QSqlRecord bill = *Db::selectFirst(
        MainConnStr, QStringLiteral("SELECT * FROM zt_StockIN ORDER BY RecID DESC"));
    // Ordering by RecID gives the lines in the order they were written, to be matched with the
    // order of the prices.
    for (const QSqlRecord &line : Db::select(
             MainConnStr,
             QStringLiteral("SELECT money FROM zt_StockIN_Detail WHERE ID = ? ORDER BY RecID"),
             {bill.value(QStringLiteral("ID"))}))
        written.stored << stored(line.value(0));
    written.stored << stored(bill.value(QStringLiteral("Value")));
    // The averages follow the lines and the bill's value, the order in which stockInExpected
    // builds its list.
    for (int i = 0; i < prices.size(); ++i)
        written.stored << storedAt(
            QStringLiteral("SELECT Price_aver FROM zt_Goods WHERE GoodsNO = ?"),
            {QStringLiteral("I%1-%2").arg(round).arg(i)});

    // The bill's ID has to be set before FormShow, which is called directly here without the
    // window being shown.
    TForm_StockIN_Bill view;
    view.StockInID = bill.value(QStringLiteral("ID")).toString();
    view.FormShow();
    written.texts << view.suiEdit5->text();
    for (int row = 0; row < view.DBGrid2->records()->rowCount(); ++row)
        written.texts << view.DBGrid2->records()->text(row, QStringLiteral("money"));
    return written;
}

// What the stock-in must leave: each line quantity × price, the bill their sum, each goods its
// average (10 × (2 - count) + price × count) ÷ 2 in cents; or the refusal of the first figure no
// column keeps, by its row.
Written stockInExpected(const QStringList &prices, const QString &count)
{
    // The figures are tried in the order amounts, total, averages, and the first one not kept
    // names the refusal. At count 1.5 and price 0.0003 the amount 0.00045 is a tie that goes to
    // the even 0.0004, while the average is (5 + 0.00045) × 0.5 = 2.500225, kept as 2.5.
    Written expected;
    QStringList amounts;
    for (int i = 0; i < prices.size(); ++i) {
        const QString amount = exact::amountProduct(prices.at(i), count);
        if (!kept(amount))
            return refused(QStringLiteral("第%1行:金额").arg(i + 1));
        amounts << amount;
    }
    // The bill adds the amounts after their rounding, unlike the count bill further down, which
    // adds unrounded values.
    const QString total = exact::sum(amounts);
    if (!kept(total))
        return refused(QStringLiteral("金额合计"));
    QStringList averages;
    for (int i = 0; i < prices.size(); ++i) {
        const QString held =
            exact::product(QStringLiteral("10"), exact::difference(QStringLiteral("2"), count));
        // The value takes the unrounded product, so the average is rounded once, at the very end.
        // For count 1 and price 98618577451.1223 it is 98618577461.1223 × 0.5 = 49309288730.56115,
        // in cents 49309288730.56.
        const QString value = exact::sum(held, exact::product(prices.at(i), count));
        const QString average = toCents(exact::product(value, QStringLiteral("0.5")));
        if (!kept(average))
            return refused(QStringLiteral("第%1行:由入库数量和单价算出的平均成本价").arg(i + 1));
        averages << average;
    }
    expected.stored << amounts << total << averages;
    // The amounts and the total stand here twice: first as the entry window shows them, then as
    // the reopened bill does, with the total before the lines.
    expected.texts << amounts << QStringLiteral("金额合计：") + total << total << amounts;
    return expected;
}

// --- 货品出库, 组装拆卸 ---------------------------------------------------------------------

Written postStockOut(const QStringList &amounts, int round)
{
    // Ten on hand cover the three taken out, so a refusal can come from the amount and not from a
    // short stock.
    const QString goodsNo = QStringLiteral("O%1").arg(round);
    rows::goods(goodsNo).stock(10).add();
    const qint64 bills = rowsOf(QStringLiteral("zt_StockOut"));
    StockOutBill bill;
    bill.reason = QStringLiteral("报损");
    bill.lines = {
        {1, goodsNo, QStringLiteral("茶杯"), {}, {}, QStringLiteral("3"), amounts.at(0), {}}};
    StockBillCheck check;
    const QString number = PostStockOutBill(bill, &check);
    Written written;
    if (!check.passed()) {
        written.refusal = check.message;
        written.wroteNothing = rowsOf(QStringLiteral("zt_StockOut")) == bills;
        return written;
    }
    // The returned bill number leads to the bill, and the bill's ID to its detail line, so rows of
    // earlier rounds are left out.
    written.stored << storedAt(QStringLiteral("SELECT d.Total FROM zt_StockOut_Detail d JOIN "
                                              "zt_StockOut b ON b.ID = d.ID WHERE b.BillID = ?"),
                               {number});
    return written;
}

Written postAssembly(const QStringList &amounts, int round)
{
    // One material out of 5 goes into 2.5 of a product that has 2 on hand at the cost under test.
    // The product's amount and its new average both come from that cost.
    const QString material = QStringLiteral("M%1").arg(round);
    const QString product = QStringLiteral("P%1").arg(round);
    rows::goods(material).stock(5).add();
    rows::goods(product).stock(2).averageCost(amounts.at(0).toDouble()).add();
    const qint64 bills = rowsOf(QStringLiteral("zt_StockIN"));
    Assembly assembly;
    assembly.materials = {
        {1, material, QStringLiteral("配件"), {}, {}, QStringLiteral("1"), {}, {}}};
    assembly.products = {
        {1, product, QStringLiteral("成品"), {}, {}, QStringLiteral("2.5"), {}, {}}};
    StockBillCheck check;
    const AssemblyBills posted = PostAssembly(assembly, &check);
    Written written;
    if (!check.passed()) {
        written.refusal = check.message;
        // An assembly also takes its material out of stock, so a refusal must leave the 5 on hand
        // as well as the number of stock-in bills.
        written.wroteNothing =
            rowsOf(QStringLiteral("zt_StockIN")) == bills &&
            Db::scalar(MainConnStr, QStringLiteral("SELECT Stock FROM zt_Goods WHERE GoodsNO = ?"),
                       {material})
                    .toDouble() == 5;
        return written;
    }
    written.stored << storedAt(QStringLiteral("SELECT d.money FROM zt_StockIN_Detail d JOIN "
                                              "zt_StockIN b ON b.ID = d.ID WHERE b.BillID = ?"),
                               {posted.inBill})
                   << storedAt(QStringLiteral("SELECT Price_aver FROM zt_Goods WHERE GoodsNO = ?"),
                               {product});
    return written;
}

// --- 库存盘点 -------------------------------------------------------------------------------

// Two goods at the amounts as average costs, each counted 1.5 above its stock of 1.
Written confirmCount(const QStringList &amounts, int round)
{
    for (int i = 0; i < amounts.size(); ++i)
        rows::goods(QStringLiteral("C%1-%2").arg(round).arg(i))
            .stock(1)
            .averageCost(amounts.at(i).toDouble())
            .set(QStringLiteral("StockCheck"), QStringLiteral("2.5"))
            .add();
    CountSheetSql listing;
    // The dash in the pattern keeps rounds apart: C1-% matches C1-0 but not C10-0.
    listing.condition = {QStringLiteral("GoodsNO LIKE ?"), {QStringLiteral("C%1-%").arg(round)}};
    const qint64 bills = rowsOf(QStringLiteral("zt_StockCheck"));
    // The sheet is read and confirmed under the same listing, so both steps work on this round's
    // two goods.
    const CountConfirmOutcome outcome = ConfirmStockCount(ReadCountSheet(listing), listing,
                                                          QStringLiteral("2012-03-19"), QString());
    Written written;
    if (!outcome.posted) {
        written.refusal = CountConfirmMessage(outcome);
        written.wroteNothing = rowsOf(QStringLiteral("zt_StockCheck")) == bills;
        return written;
    }
    for (const QSqlRecord &line :
         Db::select(MainConnStr,
                    QStringLiteral(
                        "SELECT Money FROM zt_StockCheck_Detail WHERE BillID = ? ORDER BY RecID"),
                    {outcome.billNo}))
        written.stored << stored(line.value(0));
    // The bill's own sum is read besides its lines because the two may differ: two lines of 0.0002
    // stand under a bill of 0.0003.
    written.stored << storedAt(QStringLiteral("SELECT Money FROM zt_StockCheck WHERE ID = ?"),
                               {outcome.billNo});
    written.texts << CountConfirmMessage(outcome);
    return written;
}

QString countMessage(const QString &quantity, const QString &money)
{
    // The whole message is compared, so the rule of 22 dashes and the line breaks have to match
    // exactly.
    const QString rule(22, u'-');
    return QStringLiteral("库存盘点完毕！\n") + rule + QStringLiteral("\n盈亏数量:") + quantity +
           QStringLiteral("\n盈亏金额:") + money + u'\n' + rule;
}

Written countOneGoods(const QStringList &amounts, int round)
{
    const QString goodsNo = QStringLiteral("S%1").arg(round);
    // Counting 5.5 against 3 on hand gives a gain of 2.5, the factor the expected money is worked
    // out with.
    rows::goods(goodsNo).stock(3).averageCost(amounts.at(0).toDouble()).add();
    const qint64 bills = rowsOf(QStringLiteral("zt_StockCheck"));
    const GoodsCountOutcome outcome = CountGoodsStock(goodsNo, QStringLiteral("5.5"));
    Written written;
    if (outcome.outcome != GoodsCountOutcome::Outcome::Counted) {
        written.refusal = GoodsCountMessage(outcome);
        written.wroteNothing = rowsOf(QStringLiteral("zt_StockCheck")) == bills;
        return written;
    }
    // The bill has a single line, so its money and the line's must be the same figure.
    written.stored << storedAt(
                          QStringLiteral("SELECT Money FROM zt_StockCheck_Detail WHERE BillID = ?"),
                          {outcome.billNo})
                   << storedAt(QStringLiteral("SELECT Money FROM zt_StockCheck WHERE ID = ?"),
                               {outcome.billNo});
    written.texts << GoodsCountMessage(outcome);
    return written;
}

// --- 当前库存 -------------------------------------------------------------------------------

// Two goods at the amounts as average costs, with 3 and 0.5 on hand, alone in the catalogue,
// in a window of their own.
Written showStockValues(const QStringList &amounts, int /*round*/)
{
    // The total covers the whole catalogue, so goods of earlier rounds have to go before the two
    // new ones are added.
    Db::exec(MainConnStr, QStringLiteral("DELETE FROM zt_Goods"));
    rows::goods(QStringLiteral("V1")).stock(3).averageCost(amounts.at(0).toDouble()).add();
    rows::goods(QStringLiteral("V2")).stock(0.5).averageCost(amounts.at(1).toDouble()).add();
    TForm_viewstock window;
    window.resize(1200, 700);
    window.show();
    Written written;
    // The figures come in after the window is shown, so the texts are read once they have arrived.
    // A wait of ten seconds without them is put down as a refusal, which fails the check because
    // none is expected.
    if (!QTest::qWaitFor([&window] { return window.stockFigures()->isIn(); }, 10000))
        written.refusal = QStringLiteral("the figures never came in");
    written.texts << window.panelText(3) << window.panelText(2);
    return written;
}

// --- 批量选择 -------------------------------------------------------------------------------

Written editBatchLine(const QStringList &amounts, int /*round*/)
{
    // Goods B must already be in the catalogue, since the record found is dereferenced at once;
    // the table entry adds it in round 0.
    const qint64 line = AddBatchLine(
        *Db::selectFirst(MainConnStr, QStringLiteral("SELECT * FROM zt_Goods WHERE GoodsNO = 'B'")),
        false, QStringLiteral("零售价"));
    Written written;
    QString refusal;
    // The price goes in last, so the line already has its count and discount when the large figure
    // arrives, and a refusal at that step must leave the starting price of 8.
    for (const auto &[value, text] : {std::pair{BatchValue::Count, QStringLiteral("3")},
                                      std::pair{BatchValue::Dis, QStringLiteral("0.9")},
                                      std::pair{BatchValue::Price, amounts.at(0)}}) {
        if (!SetBatchLineValue(line, value, text, &refusal)) {
            written.refusal = refusal;
            written.wroteNothing = Db::scalar(LocalConnStr,
                                              QStringLiteral("SELECT Price FROM Quilldesk_batch "
                                                             "WHERE rowid = ?"),
                                              {line})
                                       .toDouble() == 8;
            return written;
        }
    }
    const QSqlRecord stored = *Db::selectFirst(
        LocalConnStr, QStringLiteral("SELECT Price, Total FROM Quilldesk_batch WHERE rowid = ?"),
        {line});
    // The local record named stored hides the function of that name, hence the namespace in front
    // of the calls.
    written.stored << stockside::stored(stored.value(0)) << stockside::stored(stored.value(1));
    return written;
}

// An entry gives the name, the number of amounts in a set, the writer, its expectation and the
// fixed cases. The two flags say whether random amounts may be negative and whether the rounds
// share one folder.
const AddAmountWriters stockWriters({
    {QStringLiteral("货品入库: 三行的金额、入库单金额与平均成本价"),
     3,
     [](const QStringList &a, int round) { return postStockIn(a, QStringLiteral("1"), round); },
     [](const QStringList &a) { return stockInExpected(a, QStringLiteral("1")); },
     {{"98618577451.1223", "310228573556.6566", "62613875904.1757"}},
     false,
     true},
    {QStringLiteral("货品入库: 1.5 × 单价的金额与平均成本价"),
     1,
     [](const QStringList &a, int round) { return postStockIn(a, QStringLiteral("1.5"), round); },
     [](const QStringList &a) { return stockInExpected(a, QStringLiteral("1.5")); },
     {{"123456789012.3457"}, {"0.0003"}},
     false,
     true},
    {QStringLiteral("货品出库: 3 × 单价的金额"),
     1,
     postStockOut,
     [](const QStringList &a) {
         return keptOrRefused({exact::amountProduct(QStringLiteral("3"), a.at(0))},
                              QStringLiteral("由数量和单价算出的金额"));
     },
     {{"249822260190.8144"}},
     true,
     true},
    {QStringLiteral("组装拆卸: 新产品 2.5 × 成本价的金额与平均成本价"),
     1,
     postAssembly,
     [](const QStringList &a) {
         // For 123456789012.3457 the product 308641972530.86425 is a tie and goes to the even
         // 308641972530.8642, while the average goes away from zero to 123456789012.35.
         const QString amount = exact::amountProduct(QStringLiteral("2.5"), a.at(0));
         if (!kept(amount))
             return refused(QStringLiteral("由数量和单价算出的金额"));
         // (a × 2 + a × 2.5) ÷ 4.5 is the cost itself, kept to two places.
         return keptOrRefused({amount, toCents(a.at(0))},
                              QStringLiteral("由入库数量和单价算出的平均成本价"));
     },
     {{"123456789012.3457"}},
     false,
     true},
    {QStringLiteral("盘点确认: 两行盈亏金额与盘点单金额"),
     2,
     confirmCount,
     [](const QStringList &a) {
         // With 713611919283.2336 the first line comes to 1070417878924.8504, which a double does
         // not keep, so the second set expects a refusal.
         const QString first = exact::amountProduct(a.at(0), QStringLiteral("1.5"));
         const QString second = exact::amountProduct(a.at(1), QStringLiteral("1.5"));
         // The bill adds the lines' values before either is rounded.
         const QString total = exact::rounded(
             exact::sum(exact::product(a.at(0), "1.5"), exact::product(a.at(1), "1.5")));
         Written expected =
             keptOrRefused({first, second, total}, QStringLiteral("盘点数量或盈亏金额"));
         expected.texts << countMessage(QStringLiteral("3"), total);
         return expected;
     },
     // 0.0001 × 1.5 is kept as 0.0002 on each line; the bill adds 0.00015 twice.
     {{"0.0001", "0.0001"}, {"713611919283.2336", "675083850500.4435"}},
     true,
     true},
    {QStringLiteral("盘点此货品: 盈亏金额"),
     1,
     countOneGoods,
     [](const QStringList &a) {
         const QString money = exact::amountProduct(a.at(0), QStringLiteral("2.5"));
         Written expected = keptOrRefused({money, money}, QStringLiteral("盘点数量或盈亏金额"));
         expected.texts << countMessage(QStringLiteral("2.5"), money);
         return expected;
     },
     {{"123456789012.3457"}},
     true,
     true},
    {QStringLiteral("当前库存: 库存总价值与当前货品价值"),
     2,
     showStockValues,
     [](const QStringList &a) {
         // These values are worked out for showing and not stored, so no refusal is expected for
         // them. The two products are added before the single rounding.
         Written expected;
         expected.texts << QStringLiteral("库存总价值：") +
                               exact::rounded(exact::sum(exact::product(a.at(0), "3"),
                                                         exact::product(a.at(1), "0.5")))
                        << QStringLiteral("当前货品价值：") + exact::amountProduct(a.at(0), "3");
         return expected;
     },
     {{"249822260190.8144", "0.0001"}},
     true,
     true},
    {QStringLiteral("批量选择: (3 × 单价) × 0.9 的金额"),
     1,
     [](const QStringList &a, int round) {
         // The later rounds use the same database, so the goods are added in the first round
         // alone.
         if (round == 0)
             rows::goods(QStringLiteral("B")).set(QStringLiteral("Price_detail"), 8).add();
         return editBatchLine(a, round);
     },
     [](const QStringList &a) {
         // 3 × 3606131897838.2749 × 0.9 is kept to four places as 9736556124163.3422. Doubles
         // there lie about 0.002 apart and the nearest reads back as .3418, so a refusal is
         // expected; the second case gives 674520102515.1989, which is kept.
         const QString amount = exact::amountProduct(
             exact::amountProduct(QStringLiteral("3"), a.at(0)), QStringLiteral("0.9"));
         return keptOrRefused({a.at(0), amount}, QStringLiteral("由数量、单价和折扣算出的金额"));
     },
     {{"3606131897838.2749"}, {"249822260190.8144"}},
     false,
     true},
});

} // namespace
} // namespace stockside
} // namespace exactwriters
