#include "core/AppGlobals.h"
#include "core/TextIndexes.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// A search through a text index gives the rows of the LIKE search it stands for, in the same
// order and with the same counts; and a long count does not hold up page 1.
namespace textsearch_detail {

struct Listed
{
    int total = 0;
    QStringList keys; // every page, first to last

    bool operator==(const Listed &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Listed &listed)
{
    return out << listed.total << " rows: " << listed.keys.join(u',').toStdString();
}

Listed listAll(const QString &table, const QString &key, const BoundSql &condition)
{
    PagedList list(table, QStringLiteral("RecID,") + key);
    list.setPageSize(4);
    list.setCondition(condition);
    Listed listed;
    listed.total = list.totalRows();
    const auto take = [&] {
        for (const QSqlRecord &row : list.rows())
            listed.keys << row.value(key).toString();
    };
    take();
    while (list.nextPage())
        take();
    EXPECT_EQ(CountRows(table, condition), listed.total);
    return listed;
}

// Customers and orders whose names, phones and goods hold Chinese and Latin text, letter
// cases, and the characters % and _.
void addShop()
{
    const QStringList names = {"王小明",        "王小",     "小明王",     "Wang Xiaoming",
                               "WANG xiaoming", "wangxiao", "50%王小明",  "王_小明",
                               "王%小明",       "Élodie",   "élodie",     "ÉLODIE",
                               "李四",          "张三丰",   "张三",       "Zhang San",
                               "王小明明",      "王 小明",  "\"王小明\"", "王小明_"};
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i);
        const QString phone = QStringLiteral("139%1").arg(10000000 + i * 7919);
        rows::customer(QStringLiteral("nick%1").arg(i))
            .name(name)
            .tel(phone)
            .email(QStringLiteral("u%1@example.com").arg(i))
            .set("cellphone", i % 3 ? QVariant() : QVariant(QStringLiteral("1380013%1").arg(i)))
            .add();
        rows::order(QStringLiteral("JY%1").arg(i, 3, 10, QLatin1Char('0')))
            .customer(QStringLiteral("nick%1").arg(i % 7))
            .customerName(name)
            .receiver(names.at((i * 7) % names.size()))
            .phone(phone)
            .line(rows::line("G1", 1).name(names.at((i * 3) % names.size()) + "衬衫"))
            .line(rows::line("G2", 1).name(i % 2 ? "格子衬衫" : "Plaid shirt"))
            .add();
    }
}

const QStringList &searchTexts()
{
    static const QStringList texts = {
        "王",      "王小",    "王小明",   "小明王", "xiaoming", "XIAOMING", "Wang X",
        "élodie",  "ÉLO",     "lodie",    "50%",    "%王小",    "王_小",    "_小明",
        "王%小明", "\"王小",  "王小明\"", "139",    "1001",     "138001",   "example.com",
        "nick1",   "NICK",    "衬衫",     "格子衬", "plaid SH", "明_",      "不存在的",
        "o'n",     "王 小明", "明衬衫"};
    return texts;
}

} // namespace textsearch_detail

using namespace textsearch_detail;

TEST(TextSearchTest, IndexedSearchesGiveTheRowsOfTheLikeSearch)
{
    TestProgramFolder folder;
    addShop();
    const QStringList customerColumns = {"customerID", "Name",     "py",        "Tel",
                                         "eMail",      "memberID", "cellphone", "QQ"};
    const QList<QPair<QString, QStringList>> orderSearches = {
        {"V_Trade", {"CustomerName", "SndTo"}},
        {"V_Tradef2", {"CustomerID"}},
        {"zt_Trade", {"phone"}},
        {"V_Trade", {"CustomerID", "CustomerName", "SndTo", "phone"}},
    };
    int indexed = 0;
    for (const QString &text : searchTexts()) {
        SCOPED_TRACE(text.toStdString());
        const BoundSql customers = TextSearchCondition("zt_Customer", customerColumns, text);
        indexed += customers.sql.contains("MATCH") ? 1 : 0;
        EXPECT_EQ(customers.sql.contains("MATCH"), text.size() >= 3);
        EXPECT_EQ(
            listAll("zt_Customer", "customerID", customers),
            listAll("zt_Customer", "customerID", ContainsAnyCondition(customerColumns, text)));
        for (const auto &[table, columns] : orderSearches) {
            SCOPED_TRACE(table.toStdString() + " " + columns.join(u',').toStdString());
            EXPECT_EQ(listAll(table, "ID", TextSearchCondition(table, columns, text)),
                      listAll(table, "ID", ContainsAnyCondition(columns, text)));
        }
        EXPECT_EQ(listAll("V_Trade", "ID", OrderGoodsCondition("V_Trade", text)),
                  listAll("V_Trade", "ID",
                          BoundSql{"ID IN (SELECT TradeID FROM zt_TradeGoods WHERE GoodsName "
                                   "LIKE ? ESCAPE '\\')",
                                   {u'%' + Db::escapeLike(text) + u'%'}}));
    }
    EXPECT_GT(indexed, 15);

    // Columns no index holds, a table without one, and the empty text read the rows as before.
    EXPECT_FALSE(TextSearchCondition("zt_Trade", {"Remark"}, "王小明").sql.contains("MATCH"));
    EXPECT_FALSE(TextSearchCondition("zt_Goods", {"Name"}, "王小明").sql.contains("MATCH"));
    EXPECT_TRUE(TextSearchCondition("zt_Customer", customerColumns, "").isEmpty());
    EXPECT_TRUE(OrderGoodsCondition("V_Trade", "").isEmpty());
}

TEST(TextSearchTest, TheIndexesFollowEveryWriteAndComeToOlderFiles)
{
    TestProgramFolder folder;
    addShop();
    // Changes by the program and by hand, to the rows and to the order lines.
    Db::exec(MainConnStr, "UPDATE zt_Customer SET Name = '赵王小明' WHERE customerID = 'nick13'");
    Db::exec(MainConnStr, "DELETE FROM zt_Customer WHERE customerID = 'nick0'");
    Db::exec(MainConnStr, "UPDATE zt_Trade SET SndTo = 'Xiaoming Lee', CustomerID = 'zzz' "
                          "WHERE ID = 'JY012'");
    Db::exec(MainConnStr, "DELETE FROM zt_Trade WHERE ID = 'JY001'");
    Db::exec(MainConnStr,
             "UPDATE zt_TradeGoods SET GoodsName = '王小明裤' WHERE TradeID = 'JY003'");
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET TradeID = 'JY004' WHERE TradeID = 'JY005'");
    Db::exec(MainConnStr, "DELETE FROM zt_TradeGoods WHERE TradeID = 'JY006'");
    rows::line("G3", 1).name("小明王外套").addTo("JY007");
    Db::exec(MainConnStr, "UPDATE zt_Trade SET ID = 'JY999' WHERE ID = 'JY008'");
    Db::exec(MainConnStr, "UPDATE zt_TradeGoods SET TradeID = 'JY999' WHERE TradeID = 'JY008'");

    const auto same = [](const QString &text) {
        SCOPED_TRACE(text.toStdString());
        for (const QString &column : {"CustomerID", "SndTo"})
            EXPECT_EQ(listAll("V_Trade", "ID", TextSearchCondition("V_Trade", {column}, text)),
                      listAll("V_Trade", "ID", ContainsAnyCondition({column}, text)));
        EXPECT_EQ(listAll("zt_Customer", "customerID",
                          TextSearchCondition("zt_Customer", {"Name"}, text)),
                  listAll("zt_Customer", "customerID", ContainsAnyCondition({"Name"}, text)));
        EXPECT_EQ(listAll("V_Trade", "ID", OrderGoodsCondition("V_Trade", text)),
                  listAll("V_Trade", "ID",
                          BoundSql{"ID IN (SELECT TradeID FROM zt_TradeGoods WHERE GoodsName "
                                   "LIKE ? ESCAPE '\\')",
                                   {u'%' + Db::escapeLike(text) + u'%'}}));
    };
    for (const QString &text : {"王小明", "xiaoming", "zzz", "小明王", "格子衬", "nick1"})
        same(text);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade_search").toInt(),
              Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade").toInt());
    for (const char *check :
         {"INSERT INTO zt_Trade_search(zt_Trade_search) VALUES('integrity-check')",
          "INSERT INTO zt_Customer_search(zt_Customer_search) "
          "VALUES('integrity-check')"})
        EXPECT_NO_THROW(Db::exec(MainConnStr, check));

    // A file without the indexes (or with one of their triggers lost) gets them whole, filled.
    Db::exec(MainConnStr, "DROP TABLE zt_Trade_search");
    Db::exec(MainConnStr, "DROP TRIGGER zt_Customer_search_update");
    EXPECT_FALSE(TextSearchCondition("V_Trade", {"SndTo"}, "王小明").sql.contains("MATCH"));
    same("王小明");
    EnsureKeptTables(MainConnStr);
    EXPECT_TRUE(TextSearchCondition("V_Trade", {"SndTo"}, "王小明").sql.contains("MATCH"));
    EXPECT_TRUE(Db::exists(MainConnStr, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' "
                                        "AND name = 'zt_Customer_search_update'"));
    Db::exec(MainConnStr,
             "UPDATE zt_Customer SET Name = 'wangxiaoming2' WHERE customerID = 'nick2'");
    for (const QString &text : {"王小明", "xiaoming", "小明王", "格子衬"})
        same(text);
    const int triggers =
        Db::scalar(MainConnStr, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")
            .toInt();
    EnsureKeptTables(MainConnStr); // a complete file is left alone
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")
                  .toInt(),
              triggers);
}

// A count that takes long comes after page 1; the page moves and the totals wait for it.
TEST(TextSearchTest, PageOneComesBeforeALongCount)
{
    TestProgramFolder folder;
    Db::exec(MainConnStr,
             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
             "INSERT INTO zt_Customer (customerID, Name) "
             "SELECT 'c' || x, CASE WHEN x % 3 = 0 THEN '王' || x ELSE '李' || x END FROM n");
    const BoundSql condition = ContainsAnyCondition({"Name", "Tel"}, "王");
    const int expected = CountRows("zt_Customer", condition);
    ASSERT_EQ(expected, 10000);

    PagedList list("zt_Customer", "RecID,customerID,Name");
    QSignalSpy counted(&list, &PagedList::counted);
    list.setCondition(condition);
    EXPECT_FALSE(list.isCounted());
    EXPECT_EQ(list.page().rowCount(), 30);
    EXPECT_EQ(list.page().value(0, "customerID").toString(), "c30000");
    EXPECT_EQ(list.totalText(), "总记录：…条");
    EXPECT_EQ(list.pageText(), "总…页，当前第1页");
    ASSERT_TRUE(counted.wait(10000));
    EXPECT_TRUE(list.isCounted());
    EXPECT_EQ(list.totalText(), "总记录：10000条");
    EXPECT_EQ(list.pageText(), "总334页，当前第1页");

    // A page move made before the count is in waits for it.
    list.setCondition(condition);
    EXPECT_FALSE(list.isCounted());
    EXPECT_TRUE(list.lastPage());
    EXPECT_TRUE(list.isCounted());
    EXPECT_EQ(list.currentPage(), 334);
    EXPECT_EQ(list.rows().size(), 10);
    EXPECT_EQ(list.rows().last().value("customerID").toString(), "c3");
    // The background count has gone with its thread; what it sent before is delivered now.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.totalRows(), expected);

    // Inside a writing group the count is made at once: a connection of its own would not see
    // the group's rows.
    {
        Db::Transaction tx(MainConnStr);
        Db::exec(MainConnStr, "INSERT INTO zt_Customer (customerID, Name) VALUES ('new', '王新')");
        list.setCondition(condition);
        EXPECT_TRUE(list.isCounted());
        EXPECT_EQ(list.totalRows(), expected + 1);
    }

    // The bar holds the page buttons while the count is under way, and gives them back as
    // they were.
    PagedList barList("zt_Customer", "RecID,customerID,Name");
    RecordGrid grid;
    grid.setColumns({{"昵称", "customerID"}, {"姓名", "Name"}});
    PagedListBar bar(&barList, &grid);
    bar.SpeedButton15->setEnabled(false);
    bar.loadFirstPage(condition);
    EXPECT_EQ(grid.records()->rowCount(), 30);
    EXPECT_EQ(bar.panelText(0), "总记录：…条");
    EXPECT_FALSE(bar.SpeedButton20->isEnabled());
    EXPECT_FALSE(bar.SpeedButton21->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.panelText(0) == "总记录：10000条"; }, 10000))
        << bar.panelText(0).toStdString();
    EXPECT_EQ(bar.Label5->text(), "总334页，当前第1页");
    EXPECT_FALSE(bar.SpeedButton15->isEnabled());
    EXPECT_TRUE(bar.SpeedButton20->isEnabled());
    EXPECT_TRUE(bar.SpeedButton21->isEnabled());
    EXPECT_EQ(grid.currentRecord().value("customerID").toString(), "c30000");

    // A new condition before the count is in: the old count is dropped, the new one shown.
    bar.loadFirstPage(condition);
    bar.loadFirstPage(ContainsAnyCondition({"Name"}, "李"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.panelText(0) == "总记录：20000条"; }, 10000))
        << bar.panelText(0).toStdString();
    // The old count was sent, if at all, before the new one: nothing of it is left to come.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.panelText(0), "总记录：20000条");
}
