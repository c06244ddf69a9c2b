#include "core/MoneyText.h"
#include "platform/report/ReportRender.h"
#include "platform/report/ReportTemplate.h"
#include "platform/sheet/SheetReader.h"
#include "support/HostileAmounts.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/ExportGridToExcel.h"
#include "ui/RecordGrid.h"

#include <QAbstractItemDelegate>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace exactfigurestest {

// A list over stored amounts (doubles, as a currency column gives them) and exact sums
// (MoneyFigure cells, as the kept totals and ledgers give them), a row per hostile amount: each
// cell is shown, sorted and exported as the figure it holds.
class ExactFiguresTest : public ::testing::Test
{
protected:
    struct Row
    {
        double amount;
        const char *amountText;
        MoneyFigure total;
        const char *totalText;
    };

    static QList<Row> hostileRows()
    {
        const QList<hostile::ShownAmount> &amounts = hostile::shownAmounts();
        // Two sums one ten-thousandth apart that share a double; 1,001 orders of 99999999999.99;
        // a sum beyond what a column keeps, and one beyond every range.
        const MoneyFigure totals[] = {
            MoneyFigure::fromTenThousandths(423955563007484413),
            MoneyFigure::fromTenThousandths(423955563007484414),
            MoneyFigure::fromTenThousandths(__int128(999999999999900) * 1001),
            MoneyFigure::of(0.0001),
            MoneyFigure::fromTenThousandths(-5632184309566563),
            MoneyFigure::of(1e300),
            MoneyFigure::fromTenThousandths(__int128(922337203685477) * 100000000 + 1),
        };
        const char *const totalTexts[] = {"42395556300748.4413",     "42395556300748.4414",
                                          "100099999999989.99",      "0.0001",
                                          "-563218430956.6563",      "超出范围",
                                          "9223372036854770000.0001"};
        QList<Row> rows;
        for (int i = 0; i < amounts.size(); ++i)
            rows.append({amounts.at(i).value, amounts.at(i).text, totals[i], totalTexts[i]});
        return rows;
    }

    static Db::Rows records(const QList<Row> &rows)
    {
        Db::Rows records;
        for (int i = 0; i < rows.size(); ++i) {
            QSqlRecord record;
            record.append(QSqlField(QStringLiteral("Name"), QMetaType(QMetaType::QString)));
            record.append(QSqlField(QStringLiteral("Amount"), QMetaType(QMetaType::Double)));
            record.append(QSqlField(QStringLiteral("Total"), QMetaType::fromType<MoneyFigure>()));
            record.setValue(0, QStringLiteral("r%1").arg(i));
            record.setValue(1, rows.at(i).amount);
            record.setValue(2, QVariant::fromValue(rows.at(i).total));
            records.append(record);
        }
        return records;
    }

    void SetUp() override
    {
        grid.setColumns({{QStringLiteral("名称"), QStringLiteral("Name"), 60},
                         {QStringLiteral("金额"), QStringLiteral("Amount"), 120},
                         {QStringLiteral("合计"), QStringLiteral("Total"), 160}});
        grid.setRows(records(hostileRows()));
    }

    QStringList names() const
    {
        QStringList names;
        for (int row = 0; row < grid.records()->rowCount(); ++row)
            names << grid.records()->text(row, 0);
        return names;
    }

    // The rows' names in the order of their figures in `column`, worked out on the exact texts.
    static QStringList namesByValue(int column)
    {
        QList<Row> rows = hostileRows();
        QList<int> order;
        for (int i = 0; i < rows.size(); ++i)
            order << i;
        const auto figure = [&rows, column](int i) {
            const QString text =
                QString::fromUtf8(column == 1 ? rows.at(i).amountText : rows.at(i).totalText);
            return MoneyFigure::fromText(text).value_or(MoneyFigure::of(1e300));
        };
        std::stable_sort(order.begin(), order.end(),
                         [&figure](int a, int b) { return figure(a) < figure(b); });
        QStringList names;
        for (int i : order)
            names << QStringLiteral("r%1").arg(i);
        return names;
    }

    TestProgramFolder folder;
    RecordGrid grid;
};

TEST_F(ExactFiguresTest, CellsShowTheFiguresTheyHold)
{
    const QList<Row> rows = hostileRows();
    const QAbstractItemDelegate *delegate = grid.itemDelegate();
    const auto *styled = qobject_cast<const QStyledItemDelegate *>(delegate);
    ASSERT_NE(styled, nullptr);
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows.at(row).totalText);
        EXPECT_EQ(grid.records()->text(row, 1), rows.at(row).amountText);
        EXPECT_EQ(grid.records()->text(row, 2), QString::fromUtf8(rows.at(row).totalText));
        for (int column : {1, 2}) {
            const QModelIndex index = grid.model()->index(row, column);
            EXPECT_EQ(styled->displayText(index.data(), QLocale()),
                      grid.records()->text(row, column));
        }
    }
}

// A title sort and a sort by the shown numbers order the figures by value, the two sums that
// share a double among them.
TEST_F(ExactFiguresTest, SortsOrderTheFiguresByValue)
{
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        const QString field = grid.records()->columns().at(column).field;
        grid.records()->sortByField(field);
        EXPECT_EQ(names(), namesByValue(column));
        grid.records()->sortByField(field);
        QStringList descending = namesByValue(column);
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(names(), descending);

        grid.records()->sortByShownNumber(column, Qt::DescendingOrder);
        grid.records()->sortByShownNumber(column, Qt::AscendingOrder);
        QStringList shown = namesByValue(column);
        if (column == 2) // "超出范围" is no number: it counts as 0, between the signs
            shown.move(shown.indexOf("r5"), shown.indexOf("r3"));
        EXPECT_EQ(names(), shown);
    }

    // A total row's figure among the doubles of its column orders exactly too: the double of
    // 42395556300748.4414 is 42395556300748.4375.
    RecordTableModel model;
    QList<QSqlRecord> mixed;
    for (const QVariant &value :
         {QVariant::fromValue(MoneyFigure::fromTenThousandths(423955563007484414)),
          QVariant(42395556300748.4414), QVariant(-1.5), QVariant(qint64(42395556300749))}) {
        QSqlRecord record;
        record.append(QSqlField(QStringLiteral("x")));
        record.setValue(0, value);
        mixed << record;
    }
    model.setColumns({{QStringLiteral("x"), QStringLiteral("x"), 60}});
    model.setRows(mixed);
    model.sortByField(QStringLiteral("x"));
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.text(row, 0);
    EXPECT_EQ(texts, (QStringList{"-1.5", "42395556300748.4375", "42395556300748.4414",
                                  "42395556300749"}));
}

// Both exports write a figure as a number where the sheet's number keeps it (fifteen
// significant digits), and else as its exact text at the right of its cell.
TEST_F(ExactFiguresTest, ExportsHoldTheFiguresAsTheyAre)
{
    OpenedFiles opened;
    QTemporaryDir dir;
    const QList<Row> rows = hostileRows();
    const auto check = [&](const QString &file) {
        Sheet::Table table;
        ASSERT_TRUE(Sheet::readTable(file, "导出资料", &table));
        ASSERT_EQ(table.rows.size(), rows.size());
        const QString sheet =
            QString::fromUtf8(sheetlook::zipPart(file, "xl/worksheets/sheet1.xml"));
        for (int row = 0; row < rows.size(); ++row) {
            for (int column : {1, 2}) {
                const QString expected = QString::fromUtf8(column == 1 ? rows.at(row).amountText
                                                                       : rows.at(row).totalText);
                SCOPED_TRACE(expected.toStdString());
                EXPECT_EQ(table.rows.at(row).at(column), expected);
                const QString cell = QStringLiteral("%1%2").arg(QChar(u'A' + column)).arg(row + 2);
                const bool number =
                    QRegularExpression(QStringLiteral(R"(<c r="%1" s="\d+"><v>)").arg(cell))
                        .match(sheet)
                        .hasMatch();
                EXPECT_EQ(number, QStringList({"922337203685477", "0.0001", "0.333333333333333"})
                                      .contains(expected));
                EXPECT_EQ(sheetlook::lookOf(file, cell).align, number ? "" : "right");
            }
        }
    };

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(dir.filePath("grid.xlsx"));
    ExportGridToExcel(nullptr, &grid);
    check(dir.filePath("grid.xlsx"));

    ListExportStyle style;
    style.textColumn = [](int) { return false; };
    folder.dialogs().answerText(dir.filePath("list.xlsx"));
    ExportListViewToExcel(&grid, style);
    check(dir.filePath("list.xlsx"));
    EXPECT_EQ(opened.paths.size(), 2);
}

// A printout shows each figure as it is held and totals a column on the exact figures; a
// template's places round the exact figure.
TEST_F(ExactFiguresTest, PrintoutsShowAndTotalTheFiguresExactly)
{
    const Report::ReportTemplate tpl = *Report::parseTemplate(R"(<report size="9">
      <page width="200" height="200"/>
      <band type="master" dataset="D1" height="5">
        <text x="0" y="0" w="190" h="5">[D1."Amount"]|[D1."Total"]</text>
      </band>
      <band type="summary" height="10">
        <text x="0" y="0" w="190" h="5">[SUM(D1."Amount")]|[SUM(D1."Total")]</text>
        <text x="0" y="5" w="190" h="5" decimals="2">[SUM(D1."Amount")]|[SUM(D1."Total")]</text>
      </band></report>)");
    const QList<Row> rows = hostileRows();
    QStringList lines;
    for (const Row &row : rows)
        lines << QStringLiteral("%1|%2").arg(row.amountText, QString::fromUtf8(row.totalText));

    Report::ReportData data;
    const auto printed = [&tpl, &data] {
        return Report::renderReport(tpl, data).pages.value(0).texts().join(u'\n').toStdString();
    };
    data.setRows("D1", records(rows));
    EXPECT_EQ(printed(), (lines + QStringList({"1845272956997179.702833333333333|超出范围",
                                               "1845272956997179.70|超出范围"}))
                             .join(u'\n')
                             .toStdString());

    Db::Rows kept = records(rows);
    kept.removeAt(5); // the row of the figure beyond every range
    lines.removeAt(5);
    data.setRows("D1", kept);
    EXPECT_EQ(printed(),
              (lines + QStringList({"1845149500208167.357233333333333|9223556364748940530.2166",
                                    "1845149500208167.36|9223556364748940530.22"}))
                  .join(u'\n')
                  .toStdString());
}

} // namespace exactfigurestest
