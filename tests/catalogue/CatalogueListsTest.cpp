/*
 * Drives the catalogue windows by clicks and direct calls and compares tables, button captions and
 * dialog texts. In the editing windows one button both starts an entry and, while its caption
 * reads 保存, saves it; a refused save leaves that caption in place, and closing the window drops
 * the unsaved row. The test folder supplies the database, records the dialogs shown and gives the
 * prepared answers to them. The last test reaches the windows through the menu commands instead.
 */
#include "catalogue/BaseInfo.h"
#include "catalogue/BaseInfoEdit.h"
#include "catalogue/CatalogueLists.h"
#include "catalogue/PackageList.h"
#include "catalogue/Provide.h"
#include "catalogue/ProviderEdit.h"
#include "catalogue/SndgoodsStyle.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class CatalogueListsTest : public ::testing::Test
{
protected:
    // Reads the first column as text, so numbers and flags compare as strings, such as "1.5" for a
    // cost and "1" for a ticked box. The order of the values is fixed only where the query has an
    // order by.
    static QStringList column(const QString &sql)
    {
        QStringList values;
        for (const QSqlRecord &row : Db::select(MainConnStr, sql))
            values.append(row.value(0).toString());
        return values;
    }

    // googletest builds a new fixture object for each test, so no rows or dialog answers carry
    // over from one to the next.
    TestProgramFolder folder;
};

TEST_F(CatalogueListsTest, UnitEditRefusesEmptyAndDuplicateValues)
{
    // Units already in the table would upset the exact comparisons below, so it is emptied first.
    Db::exec(MainConnStr, "delete from zt_Unit");
    Db::insertRow(MainConnStr, "zt_Unit", {{"Unit", "Box"}});
    TForm_baseInfo list;
    list.show();
    TForm_baseInfoEdit edit(&list);
    edit.ListTable = "zt_Unit";
    edit.ListField = "Unit";
    edit.show();
    EXPECT_EQ(edit.BitBtn1->text(), "保存[&S]");

    // The editor opens ready to save, so this first click already tries to store the empty text.
    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "不能为空！");
    EXPECT_EQ(edit.BitBtn1->text(), "保存[&S]");

    // It differs from the stored Box only in case and still has to count as a duplicate.
    edit.Edit1->setText("box");
    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "不能建立重复的值！");
    EXPECT_EQ(column("select Unit from zt_Unit"), QStringList{"Box"});

    // Quote and percent sign must be stored as typed: the first may not end an SQL text, the
    // second may not work as a wildcard in the duplicate check.
    edit.Edit1->setText("个'%");
    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(column("select Unit from zt_Unit order by rowid"), (QStringList{"Box", "个'%"}));
    // After a save the same button offers a new entry, and the field stays locked with the saved
    // text until it is clicked.
    EXPECT_EQ(edit.BitBtn1->text(), "新建[&N]");
    EXPECT_TRUE(edit.Edit1->isReadOnly());
    EXPECT_EQ(edit.Edit1->text(), "个'%");

    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(edit.Edit1->text().isEmpty());
    EXPECT_FALSE(edit.Edit1->isReadOnly());
    EXPECT_EQ(edit.BitBtn1->text(), "保存[&S]");
}

TEST_F(CatalogueListsTest, CodeListsAcceptOnlyTheirOwnTables)
{
    // zt_Trade is a table of the shop but no code list, and Hot is not the field of the unit list;
    // either mismatch throws.
    EXPECT_THROW(LoadCodeList("zt_Trade"), std::invalid_argument);
    EXPECT_THROW(AddCodeListValue("zt_Unit", "Hot", "x"), std::invalid_argument);
}

TEST_F(CatalogueListsTest, PlacePickerShowsOnlyPlacesAndReturnsTheDoubleClickedOne)
{
    Db::insertRow(MainConnStr, "zt_place", {{"Place", "货柜A"}});
    TForm_baseInfo picker;
    // In pick mode the tree offers the places alone, and a double-click stores the current value
    // in PickedValue and closes the window.
    picker.PickMode = 1;
    picker.ListTable = "zt_place";
    picker.show();
    ASSERT_EQ(picker.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(picker.TreeView1->topLevelItem(0)->text(0), "货架仓位");
    emit picker.DBGrid8->gridDoubleClicked();
    EXPECT_EQ(picker.PickedValue, "货柜A");
    EXPECT_FALSE(picker.isVisible());

    // Without PickMode all six lists are offered, starting with the units, and a double-click
    // neither picks a value nor closes the window.
    TForm_baseInfo maintenance;
    maintenance.show();
    EXPECT_EQ(maintenance.TreeView1->topLevelItemCount(), 6);
    EXPECT_EQ(maintenance.ListTable, "zt_Unit");
    emit maintenance.DBGrid8->gridDoubleClicked();
    EXPECT_TRUE(maintenance.isVisible());
    EXPECT_TRUE(maintenance.PickedValue.isEmpty());
}

TEST_F(CatalogueListsTest, ShippingStyleChecksNamesAndDropsUnsavedRows)
{
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "顺丰"}});
    // Noted before the window opens, so the comparison also covers rows the table held already.
    const QStringList before = column("select Style from zt_SndStyle order by RecID");
    {
        TForm_sndgoods_style window;
        window.show();
        EXPECT_TRUE(window.DBEdit1->isReadOnly());
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
        // While a new row is pending the other two buttons are off, so no second edit can begin
        // beside it.
        EXPECT_FALSE(window.BitBtn2->isEnabled());
        EXPECT_FALSE(window.BitBtn3->isEnabled());
        EXPECT_FALSE(window.DBCheckBox1->isChecked());

        // Blanks alone count as empty.
        window.DBEdit1->setText("   ");
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "发货方式不能为空！");

        // Outer blanks and case are ignored, so this equals the stored EMS. The save is refused,
        // and the entry stays open to be corrected.
        window.DBEdit1->setText(" ems ");
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "发货方式重复，添加失败！");
        EXPECT_EQ(window.BitBtn1->text(), "保存[&S]");
        window.close(); // the pending row is dropped
    }
    EXPECT_EQ(column("select Style from zt_SndStyle order by RecID"), before);

    TForm_sndgoods_style window;
    window.show();
    // Rows count from 0, so this selects 顺丰, the second one.
    window.DBGrid1->moveTo(1);
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn2->text(), "保存[&S]");
    window.DBEdit1->setText("EMS");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "发货方式重复，修改失败！");
    // A row's own name is no duplicate of itself: 顺丰 can be saved unchanged together with a new
    // contact.
    window.DBEdit1->setText("顺丰");
    window.DBEdit2->setText("李四");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn2->text(), "修改[&M]");
    EXPECT_EQ(column("select LinkMan from zt_SndStyle where Style='顺丰'"), QStringList{"李四"});

    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    window.DBEdit1->setText("中通");
    window.DBCheckBox1->setChecked(true);
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn1->text(), "新建[&N]");
    EXPECT_EQ(column("select bMonth from zt_SndStyle where Style='中通'"), QStringList{"1"});
}

TEST_F(CatalogueListsTest, PackageListRefusesEmptyNameAndDropsPendingRow)
{
    {
        TForm_packageList window;
        window.show();
        // With no row in the list the button has nothing to work on and has to say so.
        QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "目录为空，操作失败！");
        // The first click starts a row, the second tries to save it while the name is still empty.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "包装不能为空！!");
        // Typing a name is not enough to keep the row; without a save it goes when the window
        // closes.
        window.DBEdit1->setText("纸箱");
        window.close();
    }
    EXPECT_TRUE(column("select package from zt_packageList").isEmpty());

    TForm_packageList window;
    window.show();
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    window.DBEdit1->setText("纸箱");
    window.DBEdit2->setText("1.5");
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(window.BitBtn1->text(), "新建[&N]");
    EXPECT_TRUE(window.DBEdit1->isReadOnly());
    EXPECT_EQ(column("select cost from zt_packageList where package='纸箱'"), QStringList{"1.5"});
}

TEST_F(CatalogueListsTest, SupplierSearchBindsTextAndSkipsNamelessRows)
{
    // Each row stands for one rule: 甲厂 should be found, 乙厂 would match only if the percent sign
    // acted as a wildcard, and the third matches by its range but has no name.
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲厂"}, {"Range", "100%棉"}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "乙厂"}, {"Range", "1000棉"}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", ""}, {"Range", "100%棉"}});
    const auto names = [](const Db::Rows &rows) {
        QStringList list;
        for (const QSqlRecord &row : rows)
            list.append(row.value("Name").toString());
        return list;
    };
    EXPECT_EQ(names(LoadProviders(ProviderSearchCondition(ProviderFuzzy, "0%"))),
              QStringList{"甲厂"});
    // A lone quote must be treated as plain search text that matches no name, not break the
    // statement.
    EXPECT_EQ(names(LoadProviders(ProviderSearchCondition(ProviderByName, "'"))), QStringList{});
    EXPECT_TRUE(ProviderSearchCondition(ProviderShowAll, "x").isEmpty());
    // The latest supplier comes first, and the nameless row is not offered.
    EXPECT_EQ(RecentProviderValues(ProviderByName), (QStringList{"乙厂", "甲厂"}));
}

TEST_F(CatalogueListsTest, RenamingSupplierLeavesStockBillsAlone)
{
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲厂"}});
    // The bill holds the supplier's name as text, so a rename could reach it only through an
    // update of its own.
    rows::stockBill("RKD1").provider("甲厂").add();
    TForm_provide list;
    list.OpenMode = "编辑";
    list.show();
    // With false the editor opens on the supplier selected in the list, not on a new one.
    TForm_ProviderEdit edit(&list, false);
    edit.show();
    EXPECT_EQ(edit.DBEdit1->text(), "甲厂");
    edit.DBEdit1->setText("丙厂");
    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(edit.BitBtn1->text(), "新建[&N]");
    EXPECT_EQ(column("select Name from zt_Provider"), QStringList{"丙厂"});
    EXPECT_EQ(column("select Provider from zt_StockIN"), QStringList{"甲厂"});

    // 新建 in the editor, closed without saving, leaves no row.
    QTest::mouseClick(edit.BitBtn1, Qt::LeftButton);
    edit.DBEdit1->setText("丁厂");
    edit.close();
    EXPECT_EQ(column("select Name from zt_Provider"), QStringList{"丙厂"});
}

TEST_F(CatalogueListsTest, CodeListWindowSwitchesListsModifiesAndDeletes)
{
    Db::insertRow(MainConnStr, "zt_ColorList", {{"Color", "红"}});
    Db::insertRow(MainConnStr, "zt_ColorList", {{"Color", "蓝"}});
    TForm_baseInfo window;
    window.show();
    EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());
    const QList<QTreeWidgetItem *> found =
        window.TreeView1->findItems("货品颜色", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    window.TreeView1->setCurrentItem(found.first());
    // Selecting the item from code is not a click, so the handler that loads the chosen list is
    // called directly.
    window.TreeView1Click();
    EXPECT_EQ(window.ListTable, "zt_ColorList");
    EXPECT_TRUE(window.Memo1->toPlainText().startsWith("对于服装类货品"));
    ASSERT_EQ(window.DBGrid8->records()->rowCount(), 2);

    window.DBGrid8->moveTo(1);
    // The answer has to be prepared before the click, because the dialog asks for the new text
    // while the click is being handled.
    folder.dialogs().answerText("绿");
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    // The row is changed in place: by rowid 绿 still stands second, where 蓝 was.
    EXPECT_EQ(column("select Color from zt_ColorList order by rowid"), (QStringList{"红", "绿"}));

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window.DBGrid8->moveTo(0);
    QTest::mouseClick(window.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "确定删除吗？");
    EXPECT_EQ(column("select Color from zt_ColorList"), QStringList{"绿"});
}

TEST_F(CatalogueListsTest, SupplierModesFillTheDropDownOrReloadTheList)
{
    // The second supplier gets an empty contact, which the drop-down must leave out: 人3 and 人1
    // remain, latest first.
    for (int i = 1; i <= 3; ++i)
        Db::insertRow(
            MainConnStr, "zt_Provider",
            {{"Name", QString("厂%1").arg(i)}, {"LinkMan", i == 2 ? "" : QString("人%1").arg(i)}});
    TForm_provide list;
    list.OpenMode = "编辑";
    list.show();
    list.Edit_Find->setEditText("厂1");
    QTest::mouseClick(list.BitBtn7, Qt::LeftButton);
    ASSERT_EQ(list.DBGrid2->records()->rowCount(), 1);

    list.ComboBox1->setCurrentIndex(ProviderByLinkman);
    list.ComboBox1Change();
    // Choosing a field to search by fills the drop-down only; the grid keeps the single row of the
    // earlier search.
    EXPECT_EQ(list.DBGrid2->records()->rowCount(), 1);
    QStringList offered;
    for (int i = 0; i < list.Edit_Find->count(); ++i)
        offered.append(list.Edit_Find->itemText(i));
    EXPECT_EQ(offered, (QStringList{"人3", "人1"}));

    // Showing all reloads the grid at once, and in this mode the search text has no effect, so all
    // three suppliers stay listed.
    list.ComboBox1->setCurrentIndex(ProviderShowAll);
    list.ComboBox1Change();
    EXPECT_EQ(list.DBGrid2->records()->rowCount(), 3);
    list.Edit_Find->setEditText("厂1");
    QTest::mouseClick(list.BitBtn7, Qt::LeftButton);
    EXPECT_EQ(list.DBGrid2->records()->rowCount(), 3);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}
} // namespace

#include "catalogue/CatalogueCommands.h"
#include "shell/Main.h"

namespace {

TEST(CatalogueMenuTest, CatalogueCommandsAreEnabled)
{
    TestProgramFolder folder;
    TForm_main main;
    RegisterCatalogueCommands(main);
    for (const char *item : {"N19", "N124", "N160", "N30"})
        EXPECT_TRUE(main.commandReady(QString::fromLatin1(item))) << item;

    main.runMenuCommand("N19");
    // qobject_cast gives null for a window of another type, so the pointer is checked before its
    // members are read.
    auto *list = qobject_cast<TForm_provide *>(main.activeChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->OpenMode, "编辑");
    EXPECT_EQ(list->windowTitle(), "供应商目录");
}

} // namespace
