/*
 * Tests the shipping fee map in zt_sndMap, through its functions and through the TForm_SndMap
 * window, and then the TForm_SndRule window. The map is a flat table of province, city and town,
 * where a city without districts has a single row with no town name. InitSndMap builds it from the
 * local address tables, and SaveSndMap writes a style and fees to a district, a city or a
 * province. Most save checks use the five rows of smallMap and address them by position, so the
 * order of those rows is part of the expectations.
 */
#include "catalogue/SndMap.h"
#include "catalogue/SndRule.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Leaves the style and fee columns unset, so a fee that is not NULL later shows that a save
// reached the row.
void addRow(const QString &province, const QString &city, const QVariant &town)
{
    Db::insertRow(MainConnStr, "zt_sndMap",
                  {{"Province", province}, {"City", city}, {"town", town}});
}

// Two provinces: 甲省 with a city of two districts (the first twice) and a city without,
// 乙省 with one district.
void smallMap()
{
    // The order fixes the positions used with feeRows(): 0 and 1 are the double 东区, 2 is 西区, 3 is
    // 二市 and 4 is 南区.
    addRow("甲省", "一市", "东区");
    addRow("甲省", "一市", "东区");
    addRow("甲省", "一市", "西区");
    addRow("甲省", "二市", "");
    addRow("乙省", "三市", "南区");
}

// The fees stay QVariant so that NULL can be told from 0. The style is plain text, in which NULL
// and an empty string both read as "".
struct FeeRow
{
    QString style;
    QVariant weightFixed, feeFixed, weightExtra, feeExtra;
};

// Sorting by rowid keeps the rows in the order smallMap added them, which the index checks need.
QList<FeeRow> feeRows()
{
    QList<FeeRow> rows;
    for (const QSqlRecord &r :
         Db::select(MainConnStr, "select SndStyle, WeightFixed, FeeFixed, WeightExtra, FeeExtra "
                                 "from zt_sndMap order by rowid"))
        rows.append({r.value(0).toString(), r.value(1), r.value(2), r.value(3), r.value(4)});
    return rows;
}

// The numbers are passed as text; 12.5 is the FeeFixed value that the save checks look for.
const SndMapFees Fees{"顺丰", "1", "12.5", "0.5", "6"};

// Looks at direct children only and returns null when none matches.
QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// Without Qt::MatchRecursive, findItems stays on the top level, so a city or district of the same
// name is not found here.
QTreeWidgetItem *topLevel(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

TEST(SndMapTest, InitialisationBuildsTheMapFromTheAddressTables)
{
    TestProgramFolder folder;
    // This row must be gone afterwards, which shows that initialisation replaces the map instead
    // of adding to it.
    addRow("旧省", "旧市", "旧区");
    int total = -1;
    int steps = 0;
    // The first callback receives the number of cities and the second runs once per city, enough
    // to drive a progress bar. Starting total at -1 exposes a first callback that never runs.
    InitSndMap([&](int cities) { total = cities; }, [&] { ++steps; });

    const int cities = Db::scalar(LocalConnStr, "select count(*) from Adr_city").toInt();
    EXPECT_EQ(total, cities);
    EXPECT_EQ(steps, cities);
    // A city counts once per district but at least once: one with three districts adds 3 rows, one
    // with none adds 1.
    const int expected =
        Db::scalar(LocalConnStr,
                   "select sum(max(1, (select count(*) from Adr_area a where a.father=c.cityID))) "
                   "from Adr_city c")
            .toInt();
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_sndMap").toInt(), expected);
    EXPECT_FALSE(SndMapProvinces().contains("旧省"));
    EXPECT_TRUE(SndMapProvinces().contains("广东省"));
    EXPECT_TRUE(SndMapCities("广东省").contains("广州市"));
    EXPECT_TRUE(SndMapTowns("广东省", "广州市").contains("天河区"));

    // A second run gives the same rows.
    InitSndMap();
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_sndMap").toInt(), expected);
}

TEST(SndMapTest, CityWithoutDistrictsGetsOneRowAndAFailedRunKeepsTheOldMap)
{
    TestProgramFolder folder;
    Db::exec(LocalConnStr, "delete from Adr_city");
    // Neither city has districts. Father '11' is an existing province, while '99' matches none,
    // and that city must still get its row.
    Db::exec(LocalConnStr, "insert into Adr_city(cityID, city, father) values "
                           "('9901', '无区市', '11'), ('9902', '孤市', '99')");
    InitSndMap();
    const Db::Rows rows =
        Db::select(MainConnStr, "select Province, City, town from zt_sndMap order by rowid");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(0).toString(), "北京市");
    EXPECT_EQ(rows[0].value(1).toString(), "无区市");
    // The NULL check is needed beside the text check, because toString() returns "" for NULL as
    // well.
    EXPECT_FALSE(rows[0].value(2).isNull());
    EXPECT_EQ(rows[0].value(2).toString(), "");
    EXPECT_EQ(rows[1].value(0).toString(), ""); // no such province

    // Without the district table the run has to fail. The two rows from before must survive, so a
    // failure may not leave the map emptied or half filled.
    Db::exec(LocalConnStr, "drop table Adr_area");
    EXPECT_THROW(InitSndMap(), std::exception);
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_sndMap").toInt(), 2);
}

TEST(SndMapTest, SaveWritesTheDistrictCityOrProvince)
{
    // An empty town widens the save to the whole city, and an empty city to the whole province. A
    // named district writes only the first of two equal rows, and an unknown one changes nothing
    // and raises no error.
    const struct
    {
        const char *what;
        QString province, city, town;
        QList<bool> written; // per row of smallMap
    } cases[] = {
        {"district: first row only", "甲省", "一市", "东区", {true, false, false, false, false}},
        {"city", "甲省", "一市", "", {true, true, true, false, false}},
        {"province, city without districts too", "甲省", "", "", {true, true, true, true, false}},
        {"missing district", "甲省", "一市", "北区", {false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the rows written by one case out of the next.
        TestProgramFolder folder;
        smallMap();
        SaveSndMap(c.province, c.city, c.town, Fees);
        const QList<FeeRow> rows = feeRows();
        ASSERT_EQ(rows.size(), c.written.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].style, c.written[i] ? "顺丰" : "") << i;
            EXPECT_EQ(rows[i].feeFixed.isNull(), !c.written[i]) << i;
            if (c.written[i])
                EXPECT_EQ(rows[i].feeFixed.toDouble(), 12.5) << i;
        }
    }
}

TEST(SndMapTest, EmptyBoxesClearAndBadNumbersWriteNothing)
{
    TestProgramFolder folder;
    smallMap();
    SaveSndMap("甲省", "", "", Fees);
    // "abc" stands behind a valid style and weight, so the numbers must be checked before anything
    // is written; otherwise 韵达 would already have replaced 顺丰.
    EXPECT_THROW(SaveSndMap("甲省", "", "", {"韵达", "1", "abc", "", ""}), std::runtime_error);
    EXPECT_EQ(feeRows()[3].style, "顺丰");

    // Empty boxes are a valid save: they set the columns back to NULL, here for 二市 only.
    SaveSndMap("甲省", "二市", "", {"", "", "", "", ""});
    const FeeRow cleared = feeRows()[3];
    EXPECT_TRUE(cleared.weightFixed.isNull());
    EXPECT_TRUE(cleared.feeExtra.isNull());
    // 一市 keeps its fees from the first save, returned as text again.
    EXPECT_EQ(SndMapFeesOf("甲省", "一市", "东区")->FeeFixed, "12.5");
    EXPECT_FALSE(SndMapFeesOf("甲省", "一市", "北区").has_value());
}

TEST(SndMapTest, RepairAddsTheTwoCitiesOnce)
{
    TestProgramFolder folder;
    // One of the two cities is already present, so the repair may add only 东莞市, and its second run
    // must add nothing.
    addRow("广东省", "中山市", "");
    RepairSndMapGuangdong();
    RepairSndMapGuangdong();
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_sndMap where City='东莞市'").toInt(),
              1);
    EXPECT_EQ(Db::scalar(MainConnStr, "select count(*) from zt_sndMap where City='中山市'").toInt(),
              1);
    // The repair stores NULL as the town, unlike InitSndMap, which stores an empty string for a
    // city without districts.
    EXPECT_TRUE(Db::scalar(MainConnStr, "select town from zt_sndMap where City='东莞市'").isNull());
}

TEST(SndMapTest, WindowLoadsTheTreeShowsAndSavesFees)
{
    TestProgramFolder folder;
    smallMap();
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "顺丰"}});
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "韵达"}});
    TForm_SndMap map;
    map.show();
    EXPECT_EQ(map.windowTitle(), "国内物流设置");
    ASSERT_EQ(map.TreeView1->topLevelItemCount(), 2);

    // Nothing is selected in the tree yet, so the save button must answer with a message.
    QTest::mouseClick(map.Button1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择要设置的地区！");

    QTreeWidgetItem *province = topLevel(map.TreeView1, "甲省");
    map.TreeView1->setCurrentItem(province);
    // The test calls the click handler itself after setting the current item. A node gets its
    // children when it is clicked, so the province has to be clicked before its cities can be
    // looked up.
    map.TreeView1Click();
    ASSERT_EQ(province->childCount(), 2);
    QTreeWidgetItem *city = child(province, "一市");
    map.TreeView1->setCurrentItem(city);
    map.TreeView1Click();
    // The three rows of 一市 give two nodes, because the repeated 东区 is shown once.
    ASSERT_EQ(city->childCount(), 2);
    QTreeWidgetItem *noDistricts = child(province, "二市");
    map.TreeView1->setCurrentItem(noDistricts);
    map.TreeView1Click();
    // The single row of 二市 has an empty town, which must not turn into a blank child node.
    EXPECT_EQ(noDistricts->childCount(), 0);

    // A district: typed values are saved to its row and shown again on the next click.
    QTreeWidgetItem *district = child(city, "西区");
    map.TreeView1->setCurrentItem(district);
    map.TreeView1Click();
    QTest::mouseClick(map.ComboBox1, Qt::LeftButton);
    EXPECT_EQ(map.ComboBox1->count(), 2);
    map.ComboBox1->setEditText("韵达");
    QTest::keyClicks(map.Edit1, "1");
    QTest::keyClicks(map.Edit2, "10");
    QTest::keyClicks(map.Edit3, "0.5");
    QTest::keyClicks(map.Edit4, "4");
    // Comparing the number of dialogs before and after shows that saving a single district neither
    // asks nor reports.
    const int messages = folder.dialogs().shown().size();
    QTest::mouseClick(map.Button1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().shown().size(), messages);
    // Going to the city empties the boxes, so the values seen on returning to 西区 must come from
    // its row and not from leftover input.
    map.TreeView1->setCurrentItem(city);
    map.TreeView1Click();
    EXPECT_EQ(map.Edit2->text(), "");
    map.TreeView1->setCurrentItem(district);
    map.TreeView1Click();
    EXPECT_EQ(map.ComboBox1->currentText(), "韵达");
    EXPECT_EQ(map.Edit2->text(), "10");
    EXPECT_EQ(map.Edit3->text(), "0.5");

    // A batch on the city asks first; Cancel writes nothing.
    map.TreeView1->setCurrentItem(city);
    map.TreeView1Click();
    map.ComboBox1->setEditText("顺丰");
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(map.Button1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "确定要批量修改‘一市’的物流信息吗？");
    EXPECT_EQ(feeRows()[0].style, "");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(map.Button1, Qt::LeftButton);
    // Confirming writes all of 一市, including row 2, where 顺丰 replaces the 韵达 saved earlier. Row 3
    // belongs to 二市 and stays untouched.
    EXPECT_EQ(feeRows()[0].style, "顺丰");
    EXPECT_EQ(feeRows()[2].style, "顺丰");
    EXPECT_EQ(feeRows()[3].style, "");
}

TEST(SndMapTest, MenuInitialisesAfterConfirmationAndRepairs)
{
    TestProgramFolder folder;
    smallMap();
    TForm_SndMap map;
    map.show();
    // The menu actions are looked up by object name, so renaming N1 or N2 in the window breaks
    // this test.
    auto *init = map.findChild<QAction *>("N1");
    auto *repair = map.findChild<QAction *>("N2");
    ASSERT_TRUE(init && repair);

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    init->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "初始化将清空所有物流相关设置，确认吗？");
    EXPECT_EQ(map.TreeView1->topLevelItemCount(), 2);

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    init->trigger();
    // The tree must be reloaded after the run: the two provinces of smallMap give way to those
    // built from the address tables.
    EXPECT_EQ(map.TreeView1->topLevelItemCount(), SndMapProvinces().size());
    EXPECT_TRUE(topLevel(map.TreeView1, "广东省"));

    repair->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "修复完毕");
}

TEST(SndRuleTest, StyleBoxesListTheStylesAndNothingIsKept)
{
    for (const bool withStyles : {false, true}) {
        SCOPED_TRACE(withStyles);
        TestProgramFolder folder;
        if (withStyles) {
            Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "顺丰"}});
            Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
        }
        // The second opening checks that the key and style entered during the first, followed by a
        // click on Button1, do not come back.
        for (int opening = 0; opening < 2; ++opening) {
            TForm_SndRule rule;
            rule.show();
            EXPECT_EQ(rule.windowTitle(), "发货方式匹配规则");
            ASSERT_EQ(rule.StyleBoxes.size(), 8);
            for (const char *name :
                 {"Rule0", "Rule1_Snd4", "Rule2_Snd5", "Rule3_Snd6", "Rule4_Snd7"}) {
                auto *box = rule.findChild<QComboBox *>(name);
                ASSERT_TRUE(box) << name;
                EXPECT_EQ(box->count(), withStyles ? 2 : 0);
                EXPECT_EQ(box->currentText(), "");
            }
            // Samples of the key boxes, whose numbers run on from rule to rule instead of
            // restarting; 112 is the last, as the check for 113 confirms.
            for (const char *name : {"Rule1_Key1", "Rule2_Key22", "Rule2_Key40", "Rule3_Key76",
                                     "Rule4_Key77", "Rule4_Key112"}) {
                auto *edit = rule.findChild<QLineEdit *>(name);
                ASSERT_TRUE(edit) << name;
                EXPECT_EQ(edit->text(), "");
            }
            EXPECT_FALSE(rule.findChild<QLineEdit *>("Rule4_Key113"));
            rule.Rule1_Keys[0]->setText("加急");
            rule.Rule0->setEditText("顺丰");
            QTest::mouseClick(rule.findChild<QPushButton *>("Button1"), Qt::LeftButton);
            // Button1 must not open a dialog, with or without styles in the table.
            EXPECT_TRUE(folder.dialogs().shown().isEmpty());
        }
    }
}
