// The goods statistics read a period's line sums from the tables the lines' triggers keep: its
// days where they lie in the day table, its whole months of a year from the month table. Over
// any period that must give what the day table alone gives, and read only those stretches.

#include "core/AppGlobals.h"
#include "core/KeptFigures.h"
#include "core/KeptForm.h"
#include "platform/db/Database.h"
#include "statistics/SummaryStatement.h"
#include "support/QueryPlan.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QMap>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace keptstretchestest {

LedgerPeriod period(const char *from, const char *to)
{
    return {QDate::fromString(QString::fromLatin1(from), Qt::ISODate),
            QDate::fromString(QString::fromLatin1(to), Qt::ISODate)};
}

// "from..to" for days, "year:from..to" for months.
QStringList texts(const QList<KeptStretch> &stretches)
{
    QStringList out;
    for (const KeptStretch &stretch : stretches)
        out << (stretch.year.isEmpty() ? QString() : stretch.year + u':') + stretch.from +
                   QStringLiteral("..") + stretch.to;
    return out;
}

// What the stretches sum, and what the day table alone gives (which holds what the lines give,
// KeptExactTest), per goods number (letter case folded), each measure's exact figure.
QMap<QString, QString> byGoods(const QString &sql, const QVariantList &values,
                               const QStringList &measures)
{
    QMap<QString, QString> rows;
    for (const QSqlRecord &row : Db::select(MainConnStr, sql, values)) {
        QStringList cells;
        for (const QString &measure : measures) {
            const KeptSum sum = KeptSumOf(row, measure);
            cells << (sum.beyond() ? QStringLiteral("beyond") : sum.money().text());
        }
        rows.insert(row.value(0).isNull() ? QStringLiteral("(none)")
                                          : row.value(0).toString().toLower(),
                    cells.join(u'|'));
    }
    return rows;
}

struct Kept
{
    const char *table;
    QStringList measures;
    const char *condition;
};

QMap<QString, QString> fromDays(const Kept &kept, const LedgerPeriod &p)
{
    QString sql = QStringLiteral("SELECT CAST(nullif(k.GoodsNO, x'') AS TEXT)");
    for (const QString &measure : kept.measures)
        sql += QStringLiteral(", ") + KeptSums(measure);
    sql += QStringLiteral(" FROM %1 k WHERE k.\"Day\" >= ? AND k.\"Day\" < ? AND %2 "
                          "GROUP BY k.GoodsNO")
               .arg(QString::fromLatin1(kept.table), QString::fromLatin1(kept.condition));
    return byGoods(sql, {p.startText(), p.endText()}, kept.measures);
}

QMap<QString, QString> fromKeptSums(const Kept &kept, const LedgerPeriod &p)
{
    const BoundSql sums = KeptDaySums(QString::fromLatin1(kept.table), kept.measures, p,
                                      {QString::fromLatin1(kept.condition), {}});
    return byGoods(sums.sql, sums.values, kept.measures);
}

} // namespace keptstretchestest

using namespace keptstretchestest;

TEST(KeptStretchesTest, APeriodIsItsDaysAndTheWholeMonthsOfEachYear)
{
    const struct
    {
        const char *from;
        const char *to;
        QStringList stretches;
    } cases[] = {
        // Within a month, and one whole month: days.
        {"2012-01-01", "2012-01-24", {"2012-01-01..2012-01-25"}},
        {"2011-12-01", "2011-12-31", {"2011-12-01..2012-01-01"}},
        // Two whole months: the month table, and the days around them.
        {"2011-10-01", "2011-11-30", {"2011:2011-10..2011-12"}},
        {"2011-09-20", "2011-12-03",
         {"2011-09-20..2011-10-01", "2011:2011-10..2011-12", "2011-12-01..2011-12-04"}},
        // A year up to a day: each year's whole months, the days at both ends.
        {"2011-01-25", "2012-01-24",
         {"2011-01-25..2011-02-01", "2011:2011-02..2012-01", "2012-01-01..2012-01-25"}},
        {"2009-03-19", "2012-01-24",
         {"2009-03-19..2009-04-01", "2009:2009-04..2010-01", "2010:2010-01..2011-01",
          "2011:2011-01..2012-01", "2012-01-01..2012-01-25"}},
        // Days that follow each other over a year's end are one stretch, a single whole month
        // on either side included; months are read by year.
        {"2011-11-15", "2012-02-10", {"2011-11-15..2012-02-11"}},
        {"2011-11-01", "2012-03-31", {"2011:2011-11..2012-01", "2012:2012-01..2012-04"}},
        // A day, no day, a reversed period, and no dates: days from the start to the end text.
        {"2012-02-29", "2012-02-29", {"2012-02-29..2012-03-01"}},
        {"2012-03-10", "2012-03-09", {"2012-03-10..2012-03-10"}},
        {"2012-03-10", "2012-03-01", {"2012-03-10..2012-03-02"}},
        {"", "", {".."}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(KeptStretchesOf(period(c.from, c.to))), c.stretches)
            << c.from << ".." << c.to;
}

// Lines over two years and a half, in many months and days, of several goods (one in two letter
// cases, one without a number), shops and states; stock bills of two reasons, approved or not. Every period gives per goods number what the lines give, whether it reads days, months
// or both.
TEST(KeptStretchesTest, EveryPeriodSumsWhatItsLinesSum)
{
    TestProgramFolder folder;
    const QStringList goods{"A1", "a1", "B2", "C3", QString()};
    const QStringList stages{"交易完成", "交易取消", "收款发货"};
    int n = 0;
    for (QDate day(2009, 11, 28); day <= QDate(2012, 3, 5); day = day.addDays(11)) {
        ++n;
        const QString time = day.toString(Qt::ISODate) + QStringLiteral(" 1%1:00:00").arg(n % 10);
        auto order = rows::order(QStringLiteral("T%1").arg(n))
                         .stage(stages.at(n % 3))
                         .shop(n % 4 ? QStringLiteral("甲店") : QStringLiteral("乙店"))
                         .set("sndTime", time)
                         .set("overTime", day.addDays(n % 5).toString(Qt::ISODate));
        if (n % 7)
            order.shipped();
        for (int l = 0; l < 1 + n % 3; ++l) {
            rows::Line line = rows::line(goods.at((n + l) % goods.size()), 1 + (n + l) % 4)
                                  .price(0.35 * (1 + n % 9))
                                  .discount(n % 2 ? 1 : 0.85)
                                  .total(1.1 * n)
                                  .returned(l % 2)
                                  .set("Profit", 0.3 * n - 2);
            if (goods.at((n + l) % goods.size()).isEmpty())
                line.set("GoodsNO", QVariant());
            order.line(line);
        }
        order.add();
        rows::stockBill(QStringLiteral("O%1").arg(n), rows::StockBill::Out)
            .date(time)
            .reason(n % 2 ? QStringLiteral("出售") : QStringLiteral("报损"))
            .set("Status", n % 5 ? "已审核" : "未审核")
            .line(goods.at(n % 4), 1 + n % 3, 2.5)
            .line(goods.at((n + 1) % 4), 2, 1.25)
            .add();
        if (n % 3 == 0)
            rows::stockBill(QStringLiteral("I%1").arg(n), rows::StockBill::In)
                .date(time)
                .set("curStatus", n % 2 ? "已审核" : "未审核")
                .line(goods.at(n % 4), 3, 1.5)
                .add();
    }
    const QList<Kept> tables{
        {"zt_TradeGoods_snd_days",
         {"Count", "Total", "Profit", "Count_sellback", "Value_sellback", "Net_Count",
          "Net_Value"},
         "k.Live = 1"},
        {"zt_TradeGoods_snd_days", {"Count"}, "k.Shipped = 1 AND k.Shop = '甲店'"},
        {"zt_TradeGoods_over_days", {"Count", "Total", "Profit"}, "1"},
        {"zt_TradeGoods_over_days", {"Total", "Profit"}, "k.Completed = 1"},
        {"zt_StockOut_Detail_days", {"Count", "Total", "Value"}, "k.Approved = 1"},
        {"zt_StockOut_Detail_days", {"Value"}, "k.Reason = '出售'"},
        {"zt_StockIN_Detail_days", {"Count", "Total"}, "k.Approved = 1"},
    };
    const LedgerPeriod periods[] = {
        period("2012-01-01", "2012-01-24"), period("2011-12-01", "2011-12-31"),
        period("2011-10-01", "2011-11-30"), period("2011-01-25", "2012-01-24"),
        period("2009-11-01", "2012-03-31"), period("2010-02-14", "2011-05-02"),
        period("2010-11-15", "2011-02-10"), period("2012-03-10", "2012-03-09"),
    };
    for (const LedgerPeriod &p : periods) {
        for (const Kept &kept : tables) {
            const QMap<QString, QString> days = fromDays(kept, p);
            EXPECT_EQ(fromKeptSums(kept, p), days)
                << p.startText().toStdString() << ".." << p.endText().toStdString() << " "
                << kept.table << " " << kept.condition;
        }
    }
    // The periods of months did read months, and the lines were there to count.
    EXPECT_GT(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeGoods_snd_months "
                                      "WHERE \"Year\" = '2010'")
                  .toInt(),
              10);
    EXPECT_EQ(fromDays(tables.first(), period("2009-11-01", "2012-03-31")).size(), 4);
}

// A day stretch is a range of the day table's key, a year's months a range of the month table's,
// read in the order they lie; neither table is read whole. Stock-in bills have no month table.
// The names come from an index.
TEST(KeptStretchesTest, EachStretchIsARangeOfItsTablesKey)
{
    TestProgramFolder folder;
    const BoundSql sums =
        KeptDaySums(QStringLiteral("zt_TradeGoods_snd_days"), {QStringLiteral("Count")},
                    period("2011-01-25", "2012-01-24"), {QStringLiteral("k.Live = 1"), {}});
    const QString plan = QueryPlan(MainConnStr, sums);
    EXPECT_TRUE(plan.contains("SEARCH k USING PRIMARY KEY (Day>? AND Day<?)")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("SEARCH k USING PRIMARY KEY (Year=? AND GoodsNO") ||
                plan.contains("SEARCH k USING PRIMARY KEY (Year=?)"))
        << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN k")) << plan.toStdString();
    // The year's months come summed in the order they lie: only the stretches together sort.
    EXPECT_EQ(plan.count("USE TEMP B-TREE FOR GROUP BY"), 1) << plan.toStdString();

    EXPECT_EQ(KeptMonthTable(QStringLiteral("zt_TradeGoods_over_days")),
              "zt_TradeGoods_over_months");
    EXPECT_EQ(KeptMonthTable(QStringLiteral("zt_StockIN_Detail_days")), QString());
    const QString in = QueryPlan(
        MainConnStr, KeptDaySums(QStringLiteral("zt_StockIN_Detail_days"),
                                 {QStringLiteral("Count")}, period("2009-03-19", "2012-01-24")));
    EXPECT_TRUE(in.contains("SEARCH k USING PRIMARY KEY (Day>? AND Day<?)")) << in.toStdString();

    // Each goods number of the sums finds its name in an index that holds it.
    const QString named =
        QueryPlan(MainConnStr, NamedGoodsSummary(sums, {QStringLiteral("Count")}));
    EXPECT_TRUE(named.contains("SEARCH g USING COVERING INDEX zt_Goods_GoodsNO_labels (GoodsNO=?)"))
        << named.toStdString();
}
