/*
 * Drives the small selection windows by showing a form, acting on its grids, boxes and buttons,
 * and reading the public Sel fields that hold the result for the caller. A choice is made by
 * double click or with BitBtn1; closing the window or using BitBtn2 must leave the result empty.
 * The fixture supplies the same three zip rows in the local database for each test, while rows for
 * the main database are inserted by the tests that need them, before the window concerned is
 * shown.
 */
#include "catalogue/Provide.h"
#include "catalogue/SelCity.h"
#include "catalogue/SelExpressModal.h"
#include "catalogue/SelProvider.h"
#include "catalogue/SelSmsModal.h"
#include "catalogue/SelSndStyle.h"
#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "platform/db/Database.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SmallPickersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is emptied first because the city test relies on exact row counts and
        // positions.
        Db::exec(LocalConnStr, "delete from zip");
        for (const auto &[province, id, area, zip] :
             QList<std::tuple<QString, int, QString, QString>>{{"浙江", 2, "杭州", "310000"},
                                                               {"浙江", 2, "宁波", "315000"},
                                                               {"北京", 1, "东城", "100010"}})
            Db::insertRow(LocalConnStr, "zip",
                          {{"Provice", province}, {"ID", id}, {"Area", area}, {"Zip", zip}});
    }

    // As a member it is constructed before SetUp runs, so the program folder is in place when the
    // zip rows are written. Its dialogs() also records the messages that the windows show.
    TestProgramFolder folder;
};

TEST_F(SmallPickersTest, CityPickerReturnsAreaOrProvinceOnly)
{
    {
        TForm_selCity picker;
        picker.show();
        // Three zip rows give two provinces, because the two rows of 浙江 are merged. 北京 comes first
        // although it was inserted last, so the list does not follow insertion order.
        ASSERT_EQ(picker.DBGrid1->records()->rowCount(), 2);
        EXPECT_EQ(picker.DBGrid1->currentValue("Provice").toString(), "北京");
        // Selecting 浙江 fills the second grid with its two areas, so this step has to come before
        // anything is done in DBGrid2.
        picker.DBGrid1->moveTo(1);
        ASSERT_EQ(picker.DBGrid2->records()->rowCount(), 2);
        picker.DBGrid2->moveTo(1);
        emit picker.DBGrid2->gridDoubleClicked();
        EXPECT_EQ(picker.SelArea, "宁波");
        EXPECT_EQ(picker.SelZip, "315000");
        EXPECT_EQ(picker.SelProvince, "浙江");
    }
    {
        TForm_selCity picker;
        picker.show();
        picker.DBGrid1->moveTo(1);
        // A double click in the province grid ends the selection one level early: the province is
        // returned, while area and zip stay empty.
        emit picker.DBGrid1->gridDoubleClicked();
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(picker.SelProvince, "浙江");
        EXPECT_TRUE(picker.SelArea.isEmpty());
        EXPECT_TRUE(picker.SelZip.isEmpty());
    }
    TForm_selCity picker;
    picker.show();
    picker.close();
    EXPECT_TRUE(picker.SelProvince.isEmpty() && picker.SelArea.isEmpty());
}

TEST_F(SmallPickersTest, ShippingStylePickerReturnsDoubleClickedStyle)
{
    {
        TForm_selSndStyle empty;
        empty.show();
        // With no row to take a style from, the double click must neither set a result nor close
        // the window.
        emit empty.DBGrid1->gridDoubleClicked();
        EXPECT_TRUE(empty.isVisible());
        EXPECT_TRUE(empty.SelSndStyle.isEmpty());
    }
    Db::insertRow(MainConnStr, "zt_SndStyle", {{"Style", "EMS"}});
    TForm_selSndStyle picker;
    picker.show();
    emit picker.DBGrid1->gridDoubleClicked();
    EXPECT_EQ(picker.SelSndStyle, "EMS");
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(SmallPickersTest, WaybillTemplatePickerOffersWaybillStyles)
{
    // Both tables are cleared because the test needs an exact number of templates and, at first,
    // no Report row that would preselect one.
    Db::exec(MainConnStr, "delete from ReportSource");
    Db::exec(MainConnStr, "delete from Report");
    Db::insertRow(MainConnStr, "ReportSource",
                  {{"ReportName", "货运单"}, {"Style", "圆通"}, {"File", "a.fr3"}});
    Db::insertRow(MainConnStr, "ReportSource",
                  {{"ReportName", "出库单"}, {"Style", "标准"}, {"File", "b.fr3"}});
    Db::insertRow(MainConnStr, "ReportSource",
                  {{"ReportName", "货运单"}, {"Style", "申通"}, {"File", "c.fr3"}});
    {
        TForm_selExpressModal picker;
        picker.show();
        // Two of the three templates belong to 货运单; the one for 出库单 must not be offered.
        ASSERT_EQ(picker.ComboBox1->count(), 2);
        EXPECT_EQ(picker.ComboBox1->itemText(1), "申通");
        EXPECT_TRUE(picker.ComboBox1->currentText().isEmpty());
        // The box accepts typed text, and a style that is not in the list is returned unchanged.
        picker.ComboBox1->setEditText("自定义");
        QTest::mouseClick(picker.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(picker.SelTemplateStyle, "自定义");
    }
    Db::insertRow(MainConnStr, "Report", {{"ReportName", "货运单"}, {"Style", "申通"}});
    TForm_selExpressModal picker;
    picker.show();
    EXPECT_EQ(picker.ComboBox1->currentText(), "申通");
    // 申通 is already preselected from the Report row, yet leaving through BitBtn2 must not return
    // it.
    QTest::mouseClick(picker.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(picker.SelTemplateStyle.isEmpty());
}

TEST_F(SmallPickersTest, SmsPickerRemembersItsChoicePerStage)
{
    for (const char *title : {"发货通知", "催款"})
        Db::insertRow(MainConnStr, "zt_sms_title", {{"Title", title}});
    {
        TForm_selSmsModal picker;
        picker.CallerStage = "发货出库";
        picker.show();
        EXPECT_EQ(picker.suiComboBox1->currentIndex(), -1);
        picker.suiComboBox1->setCurrentIndex(1);
        // The index is stored as soon as it changes, before BitBtn1 is clicked.
        EXPECT_EQ(LoadStyleValue("Snd__MMsModal", -1), 1);
        QTest::mouseClick(picker.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(picker.SelSmsTitle, "催款");
    }
    TForm_selSmsModal again;
    again.CallerStage = "发货出库";
    again.show();
    EXPECT_EQ(again.suiComboBox1->currentText(), "催款");
    QTest::mouseClick(again.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(again.SelSmsTitle.isEmpty());

    // A stored index can outlive the list it came from. Only two titles exist, so index 7 must
    // lead to no selection, not to some other title.
    SaveStyleValue("Search_MMsModal", 7, "订单查询-批量短信默认模板");
    TForm_selSmsModal beyond;
    beyond.CallerStage = "订单查询";
    beyond.show();
    EXPECT_EQ(beyond.suiComboBox1->currentIndex(), -1);
}

TEST_F(SmallPickersTest, SupplierPickerSearchesAndReturnsTheName)
{
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "甲厂"}, {"Phone", "123"}});
    Db::insertRow(MainConnStr, "zt_Provider", {{"Name", "乙厂"}, {"Phone", "456"}});
    TForm_selProvider picker;
    picker.show();
    TForm_provide *list = picker.List;
    EXPECT_EQ(list->DBGrid2->records()->rowCount(), 2);

    list->Edit_Find->setEditText("  ");
    QTest::mouseClick(list->BitBtn7, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请输入查询内容后再查询！");
    EXPECT_EQ(list->DBGrid2->records()->rowCount(), 2);

    list->Edit_Find->setEditText("456");
    // Return in the edit line starts the same search as the button. "456" is a phone number, so
    // the search is not limited to the name.
    QTest::keyClick(list->Edit_Find->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(list->DBGrid2->records()->rowCount(), 1);
    // The double click happens in the embedded list, but the name has to arrive in the outer
    // picker, which then closes.
    emit list->DBGrid2->gridDoubleClicked();
    EXPECT_EQ(picker.SelProviderName, "乙厂");
    EXPECT_FALSE(picker.isVisible());

    TForm_selProvider closed;
    closed.show();
    closed.close();
    EXPECT_TRUE(closed.SelProviderName.isEmpty());
}

} // namespace
