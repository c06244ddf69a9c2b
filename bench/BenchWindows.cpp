#include "BarePages.h"
#include "BareSqlite.h"
#include "core/AppGlobals.h"
#include "customer/Customer.h"
#include "customer/CustomerFileData.h"
#include "goods/GoodsList.h"
#include "goods/GoodsListData.h"
#include "order/review/Contact.h"
#include "order/shipping/Gatheringconsigment.h"
#include "order/shipping/StockConfig.h"
#include "platform/db/Database.h"
#include "Timing.h"
#include "ui/LayoutList.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <memory>
#include <stdexcept>

namespace benchwindows_detail {

// A whole read shown in a window against the same rows read by hand.
constexpr double ReadRatioMark = 1.5;

// Reads every row of `sql` as a caller keeps it, the statement prepared once.
class BareRows
{
public:
    BareRows(sqlite3 *db, const BoundSql &sql)
        : m_values(sql.values)
        , m_statement(db, sql.sql.toStdString())
    {}

    std::int64_t readAll()
    {
        m_statement.bindTexts(m_values);
        std::int64_t rows = 0;
        while (m_statement.step()) {
            ++rows;
            for (int c = 0; c < m_statement.columnCount(); ++c)
                (void)m_statement.text(c);
        }
        return rows;
    }

private:
    QVariantList m_values;
    Bare::Statement m_statement;
};

// A stage window opened and shown with its first orders, against the same first orders read by
// hand through the window's own statement (prepared once); the whole stage must be what the
// window holds once it is filled.
template <typename W> BenchRow benchStageWindow(const QString &path, const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BenchRow row;
    row.path = path;
    row.msMark = Timing::FirstRowsMarkMs;
    int shown = 0;
    int total = 0;
    std::unique_ptr<BareRows> bare;
    std::unique_ptr<BareRows> wholeStage;
    const int repeats = qMax(3, options.repeats / 3);
    for (int r = 0; r < repeats; ++r) {
        std::unique_ptr<W> window;
        row.function.add(Timing::measure([&] {
            window = std::make_unique<W>();
            window->show(); // the first show lists the stage
        }));
        shown = window->ListView2->rows()->rowCount();
        window->ListView2->finishFill();
        total = window->ListView2->rows()->rowCount();
        if (shown == 0 || window->ListView2->PageSql().sql.isEmpty())
            throw std::runtime_error("the window lists no orders: " + path.toStdString());
        if (!bare) {
            const BoundSql stage = window->ListView2->PageSql();
            wholeStage = std::make_unique<BareRows>(db, stage);
            bare = std::make_unique<BareRows>(
                db, BoundSql{stage.sql + QStringLiteral(" LIMIT %1").arg(shown), stage.values});
        }
        std::int64_t read = 0;
        row.bare.add(Timing::measure([&] { read = bare->readAll(); }));
        if (read != shown || wholeStage->readAll() != total)
            throw std::runtime_error("the window lists other orders: " + path.toStdString());
        window.reset();
    }
    row.note = QStringLiteral("%1 orders shown first of %2").arg(shown).arg(total);
    return row;
}

// A search of a catalogue list as its search button runs it (LayoutList::ApplyFilter: page 1
// shown, the count in the background) against page 1 by hand, through the same condition.
BenchRow benchLayoutSearch(LayoutList *list, const QString &path, const BoundSql &condition,
                           const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    BarePager bare(db, list->SelectFields(), list->spec().table, condition.sql, condition.values,
                   list->pageSize());
    BenchRow row;
    row.path = path;
    row.msMark = Timing::FirstRowsMarkMs;
    int total = 0;
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { list->ApplyFilter(condition); }));
        total = list->RecordCount(); // the count in before the next round
        std::vector<std::int64_t> keys;
        row.bare.add(Timing::measure([&] { keys = bare.keys(1); }));
        if (int(keys.size()) != qMin(total, list->pageSize()) ||
            list->records()->rowCount() != int(keys.size()))
            throw std::runtime_error("the search finds other rows: " + path.toStdString());
    }
    row.note = QStringLiteral("page 1 shown, count in the background; %1 rows").arg(total);
    return row;
}

// The picking summary as it read every group before it showed any: the reference its parts
// must come to.
const char *const PickingSummaryOfOld =
    "SELECT GoodsNO, GoodsName, Spec, Stock_Place, sum(\"Count\") AS \"Count\" FROM zt_TradeGoods "
    "WHERE TradeID IN (SELECT ID FROM zt_Trade WHERE zt_Trade.TradeStatus = ? AND "
    "zt_Trade.bSnd = 0) GROUP BY GoodsNO, GoodsName, Spec, Stock_Place";

// A picking summary row as one text: the four group columns (a missing place told from an empty
// one) and the quantity.
QString pickingRowText(const QStringList &texts, bool placeMissing, double count)
{
    return texts.join(u'|') + (placeMissing ? QStringLiteral("|<null>|") : QStringLiteral("||")) +
           QString::number(count, 'g', 15);
}

// The picking summary of every order waiting to be shipped, as its 确定 button shows it (the
// first groups at once, the rest while the window is idle), against the same first part
// prepared once by hand; the whole list filled must be the statement of old, row for row.
BenchRow benchPickingSummary(const BenchOptions &options)
{
    sqlite3 *db = Bare::handleOf(MainConnStr);
    const QString anyMark = PickingMarkChoices().constLast(); // "不限"
    const BoundSql whole = OrderedPartedQuery(PickingSummaryQuery(anyMark, BaseSettings.SndBillOrder));
    TForm_StockConfig window;
    window.show();
    window.LoadPickingSummary(anyMark);
    const int shown = window.DBGrid1->records()->rowCount();
    BareRows bare(db, {whole.sql + QStringLiteral(" LIMIT %1").arg(shown), whole.values});
    BenchRow row;
    row.path = QStringLiteral("picking summary, every mark");
    row.ratioMark = ReadRatioMark;
    row.msMark = Timing::FirstRowsMarkMs;
    for (int r = 0; r < options.repeats; ++r) {
        row.function.add(Timing::measure([&] { window.LoadPickingSummary(anyMark); }));
        std::int64_t read = 0;
        row.bare.add(Timing::measure([&] { read = bare.readAll(); }));
        if (read != window.DBGrid1->records()->rowCount() || read == 0)
            throw std::runtime_error("the picking summary shows other first rows");
    }

    window.DBGrid1->finishFill();
    const RecordTableModel *rows = window.DBGrid1->records();
    QStringList filled;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList texts;
        for (const char *field : {"GoodsNO", "GoodsName", "Spec", "Stock_Place"})
            texts << rows->value(r, QLatin1String(field)).toString();
        filled << pickingRowText(texts, rows->value(r, QStringLiteral("Stock_Place")).isNull(),
                                 rows->value(r, QStringLiteral("Count")).toDouble());
    }
    std::string old = PickingSummaryOfOld;
    if (BaseSettings.SndBillOrder == QStringLiteral("货品仓位"))
        old += " ORDER BY Stock_Place";
    else if (BaseSettings.SndBillOrder == QStringLiteral("货品编号"))
        old += " ORDER BY GoodsNO";
    Bare::Statement reference(db, old);
    reference.bind(1, QStringLiteral("收款发货"));
    QStringList read;
    while (reference.step())
        read << pickingRowText({reference.qtext(0), reference.qtext(1), reference.qtext(2),
                                reference.qtext(3)},
                               reference.isNull(3), reference.real(4));
    if (filled != read)
        throw std::runtime_error("the picking summary filled in parts is not the whole statement");
    row.note = QStringLiteral("%1 of %2 goods rows first").arg(shown).arg(filled.size());
    return row;
}

} // namespace benchwindows_detail

QList<BenchRow> BenchWindows(const BenchOptions &options)
{
    using namespace benchwindows_detail;
    QList<BenchRow> rows;
    rows << benchStageWindow<TForm_contact>(QStringLiteral("open, review window (确认订单)"),
                                            options);
    rows << benchStageWindow<TForm_gatheringconsigment>(
        QStringLiteral("open, shipping window (收款发货)"), options);

    const QString nickname =
        Db::scalar(MainConnStr, QStringLiteral("SELECT substr(customerID, 1, 6) FROM zt_Customer "
                                               "WHERE length(customerID) >= 6 AND RecID >= "
                                               "(SELECT max(RecID) / 2 FROM zt_Customer) "
                                               "ORDER BY RecID LIMIT 1"))
            .toString();
    {
        TForm_Customer customers;
        customers.show();
        const QString wang = QStringLiteral("王");
        rows << benchLayoutSearch(customers.ListView1, QStringLiteral("customer file, name 王"),
                                  CustomerSearchCondition(CustomerByName, wang), options);
        rows << benchLayoutSearch(customers.ListView1,
                                  QStringLiteral("customer file, nickname ") + nickname,
                                  CustomerSearchCondition(CustomerByNickname, nickname), options);
        rows << benchLayoutSearch(customers.ListView1, QStringLiteral("customer file, fuzzy 王"),
                                  CustomerSearchCondition(CustomerFuzzy, wang), options);
    }
    {
        TForm_GoodsList goods;
        goods.show();
        rows << benchLayoutSearch(goods.ListView2, QStringLiteral("goods list, fuzzy 王"),
                                  GoodsSearchCondition(GoodsFuzzy, QStringLiteral("王")), options);
    }
    rows << benchPickingSummary(options);
    return rows;
}
