/*
 * Drives the base settings dialog through its controls and checks what an action leaves in the
 * widgets, in the zt_baseInfo table and in the global BaseSettings. A test typically prepares the
 * row with SQL, opens the dialog through the fixture, edits, presses a button and reads the column
 * back with stored(). Messages and file choices go to the scripted dialogs, so an answer must be
 * queued before the click that asks for it. Several tests also tick an unrelated check box:
 * whether that edit was saved shows if the rest of the dialog was written.
 */
#include "core/AppGlobals.h"
#include "core/SettingsRecord.h"
#include "customer/Customer.h"
#include "goods/GoodsList.h"
#include "order/review/OrderList.h"
#include "order/review/Tradesearch.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "system/BaseSet.h"
#include "system/BaseSettingsEdit.h"
#include "ui/DropDownComboBox.h"
#include "ui/LayoutList.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

class BaseSetTest : public testkit::WindowTest<TForm_baseSet>
{
protected:
    void TearDown() override
    {
        // Saving changes this global, so it goes back to its defaults and the next test does not
        // start from values saved here.
        BaseSettings = TBaseSettings();
        testkit::WindowTest<TForm_baseSet>::TearDown();
    }

    // Reads the column from the database itself, so a check does not lean on the dialog or on
    // BaseSettings. The row with the lowest RecID is the one the dialog edits. The column name is
    // put into the SQL text, as a name cannot be bound like a value, so pass literal column names.
    static QVariant stored(const char *column)
    {
        return Db::scalar(MainConnStr,
                          QStringLiteral("SELECT %1 FROM zt_baseInfo ORDER BY RecID LIMIT 1")
                              .arg(QLatin1String(column)));
    }

    // Presses the button that saves. The click is handled before mouseClick() returns, so the
    // message, the stored columns and the dialog's visibility can be checked straight after.
    static void confirm(TForm_baseSet &dialog)
    {
        QTest::mouseClick(dialog.suitempBitBtn1, Qt::LeftButton);
    }
};

TEST_F(BaseSetTest, ShowsTheFirstRowAndSavesOnlyIt)
{
    // Has no WHERE and therefore must run before the insert below, or the second row would get
    // these values too.
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bakPath = '/first/', bScore_Value = 2.5, "
                          "ScoreStyle = 1, GoodsNOTagHead = '[', sSpecDel9 = '颜色'");
    Db::exec(MainConnStr, "INSERT INTO zt_baseInfo (flag, bakPath, nPageSize, negativeStock) "
                          "VALUES ('second', '/second/', 77, 0)");
    auto dialog = open();
    EXPECT_EQ(dialog->PageControl1->currentIndex(), 0);
    EXPECT_EQ(dialog->editOf("bakPath")->text(), "/first/");
    EXPECT_EQ(dialog->editOf("nPageSize")->text(), "30");
    EXPECT_EQ(dialog->editOf("bScore_Value")->text(), "2.5");
    EXPECT_EQ(dialog->editOf("GoodsNOTagHead")->text(), "[");
    EXPECT_EQ(dialog->editOf("sSpecDel9")->text(), "颜色");
    EXPECT_EQ(dialog->SndBillOrder->currentText(), "默认");
    EXPECT_TRUE(dialog->checkOf("FoldAdr")->isChecked());
    // ScoreStyle 1 shows as RadioButton2; choosing RadioButton1 further down is stored as 0.
    EXPECT_TRUE(dialog->RadioButton2->isChecked());

    dialog->checkOf("negativeStock")->setChecked(true);
    dialog->RadioButton1->setChecked(true);
    confirm(*dialog);
    EXPECT_EQ(folder.dialogs().lastText(), "设置成功！");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored("negativeStock").toInt(), 1);
    EXPECT_EQ(stored("ScoreStyle").toInt(), 0);
    EXPECT_TRUE(BaseSettings.negativeStock);
    // The second row is the control. Its ScoreStyle was never given, so it must still be null; a
    // save that missed its row condition would leave 0 there and turn negativeStock into 1.
    const QSqlRecord second = *Db::selectFirst(
        MainConnStr, "SELECT flag, negativeStock, ScoreStyle FROM zt_baseInfo WHERE flag = "
                     "'second'");
    EXPECT_EQ(second.value("negativeStock").toInt(), 0);
    EXPECT_TRUE(second.value("ScoreStyle").isNull());
}

TEST_F(BaseSetTest, FolderOfTheChosenFile)
{
    // The limit counts both slashes: 1 + 158 + 1 = 160 characters pass, and one more letter makes
    // 161, which is refused.
    const QString deepest = u'/' + QString(158, u'd') + u'/'; // 160 characters
    const QString tooDeep = u'/' + QString(159, u'd') + u'/';
    const struct
    {
        QString file;
        QString folder;
        QString message;
    } cases[] = {
        {deepest + "MyBAK", deepest, {}},
        {tooDeep + "MyBAK", {}, "路径太深，请重新选择"},
        {"/MyBAK", "/", {}},
        {"/home/卖家/备份/MyBAK", "/home/卖家/备份/", {}},
        {"MyBAK", {}, "路径不能为空，请重新选择"},
        {"   /MyBAK", "/", {}},
    };
    // A refusal gives an empty folder together with a message, and a success the reverse, so both
    // fields are compared in each case. A name without a slash has no folder and is refused, while
    // blanks before the first slash are dropped.
    for (const auto &c : cases) {
        const BackupFolderChoice choice = BackupFolderOfFile(c.file);
        EXPECT_EQ(choice.folder, c.folder) << c.file.toStdString();
        EXPECT_EQ(choice.message, c.message) << c.file.toStdString();
    }
}

TEST_F(BaseSetTest, FolderButtonStoresTheFolderAloneAtOnce)
{
    const QString deepest = u'/' + QString(158, u'd') + u'/';
    auto dialog = open();
    // These two edits stay unsaved throughout the test; they show that the folder button writes
    // its own column and nothing else.
    dialog->checkOf("negativeStock")->setChecked(true);
    dialog->editOf("sSpecDel1")->setText("颜色分类");

    // 161 characters of folder, one over the limit, so the choice is refused and the column stays
    // empty.
    folder.dialogs().answerText(u'/' + QString(159, u'd') + QStringLiteral("/MyBAK"));
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "路径太深，请重新选择");
    EXPECT_TRUE(stored("bakPath").toString().isEmpty());

    folder.dialogs().answerCancel();
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    // The file chooser is still the last thing shown, so cancelling it brought up no message.
    EXPECT_EQ(folder.dialogs().shown().back().kind, ScriptedDialogs::Kind::SaveFile);

    folder.dialogs().answerText(deepest + QStringLiteral("MyBAK"));
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    // The chooser proposes this file name; the name itself is dropped and just the folder part is
    // stored.
    EXPECT_EQ(folder.dialogs().shown().back().initial, "MyBAK");
    EXPECT_EQ(dialog->editOf("bakPath")->text(), deepest);
    EXPECT_EQ(stored("bakPath").toString(), deepest);
    EXPECT_EQ(stored("negativeStock").toInt(), 0);

    // Closing with this button discards the pending edits, but the folder was already written and
    // stays.
    QTest::mouseClick(dialog->suitempBitBtn2, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored("bakPath").toString(), deepest);
    EXPECT_EQ(stored("negativeStock").toInt(), 0);
    EXPECT_TRUE(stored("sSpecDel1").toString().isEmpty());
}

TEST_F(BaseSetTest, FolderThenConfirmSavesTheOtherEdits)
{
    auto dialog = open();
    // Ticked before the folder is stored: that early write must not make the dialog forget that
    // this edit is still waiting for 确定.
    dialog->checkOf("bTradeNameAsGoodsName")->setChecked(true);
    folder.dialogs().answerText(QStringLiteral("/backup/MyBAK"));
    QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
    confirm(*dialog);
    EXPECT_EQ(stored("bakPath").toString(), "/backup/");
    EXPECT_EQ(stored("bTradeNameAsGoodsName").toInt(), 1);
}

// What 确定 makes of the page-size text: a whole number is stored as typed and lists page by it,
// however large, as long as the column holds it; 0 and negative ones are stored too and lists
// then page by 30; one the column cannot hold is refused with what is wrong with it, nothing is
// saved and the other edits stay as typed; a text that is no whole number (empty, letters, a
// fraction) becomes 30 without a word.
TEST_F(BaseSetTest, PageSizeEdit)
{
    const QString tooLarge = QStringLiteral("每页显示的条数太大，无法保存！");
    const QString tooSmall = QStringLiteral("每页显示的条数太小，无法保存！");
    // The cases surround the limits of a 32-bit int: 2147483647 is stored and 2147483648 refused,
    // -2147483648 is stored and -3000000000 refused. The lowest value is written as -2147483647 -
    // 1 because 2147483648 does not fit an int literal.
    const struct
    {
        const char *text;
        const char *shown;
        std::optional<int> column; // nothing: refused, nothing saved
        // The page size the lists use, which differs from the column for 0 and negative numbers:
        // -5 is stored as -5 but lists page by 30.
        int listed;
        const QString *refusal;
    } cases[] = {
        {"1", "1", 1, 1, nullptr},
        {"45", "45", 45, 45, nullptr},
        {" 9999 ", " 9999 ", 9999, 9999, nullptr},
        {"+7", "+7", 7, 7, nullptr},
        {"0", "0", 0, 30, nullptr},
        {"-5", "-5", -5, 30, nullptr},
        {"10000", "10000", 10000, 10000, nullptr},
        {"50000", "50000", 50000, 50000, nullptr},
        {"1000000", "1000000", 1000000, 1000000, nullptr},
        {"2147483647", "2147483647", 2147483647, 2147483647, nullptr},
        {"-2147483648", "-2147483648", -2147483647 - 1, 30, nullptr},
        {"2147483648", "2147483648", std::nullopt, 0, &tooLarge},
        {"3000000000", "3000000000", std::nullopt, 0, &tooLarge},
        {"+3000000000", "+3000000000", std::nullopt, 0, &tooLarge},
        {"99999999999999999999", "99999999999999999999", std::nullopt, 0, &tooLarge},
        {"-3000000000", "-3000000000", std::nullopt, 0, &tooSmall},
        {"abc", "30", 30, 30, nullptr},
        {"", "30", 30, 30, nullptr},
        {"12.5", "30", 30, 30, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Null tells a column left alone after a refusal from one that was written with 30.
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = NULL, bHideTray = 0");
        BaseSettings = TBaseSettings();
        auto dialog = open();
        dialog->checkOf("bHideTray")->setChecked(true);
        // setText() bypasses the filter that typed keys pass through, so texts such as "abc" and
        // "12.5" reach the check made on saving.
        dialog->editOf("nPageSize")->setText(QString::fromUtf8(c.text));
        confirm(*dialog);
        // An accepted number keeps its typed form, blanks and plus sign included, while a text
        // that is no whole number is replaced by 30 in the box.
        EXPECT_EQ(dialog->editOf("nPageSize")->text(), QString::fromUtf8(c.shown));
        if (!c.column) {
            EXPECT_EQ(folder.dialogs().lastText(), *c.refusal);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->checkOf("bHideTray")->isChecked());
            EXPECT_TRUE(stored("nPageSize").isNull());
            EXPECT_EQ(stored("bHideTray").toInt(), 0);
            EXPECT_FALSE(BaseSettings.bHideTray);
            EXPECT_EQ(BaseSettings.nPageSize, 30);
            continue;
        }
        EXPECT_EQ(folder.dialogs().lastText(), "设置成功！");
        EXPECT_EQ(stored("nPageSize").toInt(), *c.column);
        EXPECT_EQ(BaseSettings.nPageSize, c.listed);
        EXPECT_EQ(PagedList::configuredPageSize(), c.listed);
        // The dialog opened again shows the column as stored; the program's next start reads
        // the same page size for its lists.
        auto again = open();
        EXPECT_EQ(again->editOf("nPageSize")->text(), QString::number(*c.column));
        EXPECT_EQ(BaseSettingsOf(ReadBaseInfo()).nPageSize, c.listed);
    }
}

// A page size saved here takes effect at the next read of a list already open: 刷新 of the
// customer file, the goods catalogue and the order search reads pages of the new size, the page
// shown kept where it still exists, its label and links following.
TEST_F(BaseSetTest, ASavedPageSizeTakesEffectAtTheNextReadOfAnOpenList)
{
    // The numbers are padded to two digits so that text order equals number order. 55 rows make
    // pages of 20, 20 and 15 at the old size and of 25, 25 and 5 at the new one.
    for (int i = 1; i <= 55; ++i) {
        rows::customer(QString("C%1").arg(i, 2, 10, QChar('0'))).add();
        rows::goods(QString("G%1").arg(i, 2, 10, QChar('0'))).add();
        rows::order(QString("T%1").arg(i, 2, 10, QChar('0'))).stage("交易完成").add();
    }
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = 20");
    // The SQL above changes just the table; the lists take their page size from the run-time copy,
    // so it is loaded before the windows open.
    LoadBaseSettings();
    auto customers = testkit::openSized<TForm_Customer>(1200, 760);
    auto goods = testkit::openSized<TForm_GoodsList>(1200, 760);
    auto orders = testkit::openSized<TForm_TradeSearch>(1200, 760);
    ASSERT_EQ(customers->ListView1->records()->rowCount(), 20);
    // Moves the goods list to page 3, which holds 55 - 40 = 15 rows. Page 3 also exists at 25 a
    // page, so the reload can stay on it.
    ASSERT_TRUE(goods->ListView2->lastPage());
    ASSERT_EQ(goods->ListView2->records()->rowCount(), 15);
    ASSERT_EQ(orders->ListView2->rows()->rowCount(), 20);

    auto dialog = open();
    dialog->editOf("nPageSize")->setText("25");
    confirm(*dialog);
    // What is on show stays until the list reads again.
    EXPECT_EQ(customers->ListView1->records()->rowCount(), 20);

    QTest::mouseClick(customers->Label7, Qt::LeftButton);
    EXPECT_EQ(customers->ListView1->records()->rowCount(), 25);
    // Customers run from C55 downwards, so row 24 of the first page is 55 - 24 = C31 and the next
    // page starts with C30, the 26th record.
    EXPECT_EQ(customers->ListView1->hiddenValue(24, "customerID"), "C31");
    EXPECT_EQ(customers->ListBar->Label5->text(), "总3页，当前第1页");
    customers->ListView1->nextPage();
    EXPECT_EQ(customers->ListView1->hiddenValue(0, "customerID"), "C30");
    EXPECT_EQ(customers->ListView1->positionText(0), "当前第：26条");

    QTest::mouseClick(goods->Label7, Qt::LeftButton);
    // Goods run upwards and the list stays on page 3: after 2 × 25 = 50 rows, G51 comes first and
    // 5 are left. As this is the last page, one paging button is off and the other on.
    EXPECT_EQ(goods->ListView2->records()->rowCount(), 5);
    EXPECT_EQ(goods->ListView2->hiddenValue(0, "GoodsNO"), "G51");
    EXPECT_EQ(goods->ListBar->Label5->text(), "总3页，当前第3页");
    EXPECT_FALSE(goods->ListBar->SpeedButton20->isEnabled());
    EXPECT_TRUE(goods->ListBar->SpeedButton16->isEnabled());

    QTest::mouseClick(orders->Label7, Qt::LeftButton);
    EXPECT_EQ(orders->ListView2->rows()->rowCount(), 25);
    // Orders run downwards like the customers, so the 25th row is T31.
    EXPECT_EQ(orders->ListView2->rows()->key(24), "T31");
    EXPECT_EQ(orders->Pager->Label5->text(), "总3页，当前第1页");
}

// The page-size edit takes the keys of a whole number, digits and signs, as many as typed; what
// they leave in it is what 确定 then judges.
TEST_F(BaseSetTest, PageSizeTypedKeyByKey)
{
    const struct
    {
        const char *keys;
        const char *shown;
        const char *said;
        // 30 is both the value set beforehand and the one used for a text without a number, so a
        // refused save and "abc" end alike here; the message tells them apart.
        int column;
    } cases[] = {
        {"1", "1", "设置成功！", 1},
        {"9999", "9999", "设置成功！", 9999},
        {"10000", "10000", "设置成功！", 10000},
        {"3000000000", "3000000000", "每页显示的条数太大，无法保存！", 30},
        {"-3000000000", "-3000000000", "每页显示的条数太小，无法保存！", 30},
        {"0", "0", "设置成功！", 0},
        {"-5", "-5", "设置成功！", -5},
        {"a1b2", "12", "设置成功！", 12},
        {"abc", "", "设置成功！", 30},
        {"+-", "+-", "设置成功！", 30},
        {"", "", "设置成功！", 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET nPageSize = 30");
        auto dialog = open();
        QLineEdit *edit = dialog->editOf("nPageSize");
        // The box opens with the stored 30, and the keys would be added to it.
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(c.keys));
        // Compared before saving, since saving may rewrite the text. "a1b2" leaves "12" because
        // letters are dropped; "+-" passes the key filter but is no number, so it is saved as 30.
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        confirm(*dialog);
        EXPECT_EQ(folder.dialogs().lastText(), QString::fromUtf8(c.said));
        EXPECT_EQ(stored("nPageSize").toInt(), c.column);
    }
}

TEST_F(BaseSetTest, PointsAmountAboveTenThousandIsRefused)
{
    auto dialog = open();
    dialog->checkOf("bHideTray")->setChecked(true);
    // The limit itself is allowed: 10000.01 is refused here and 10000 accepted below.
    dialog->editOf("bScore_Value")->setText("10000.01");
    confirm(*dialog);
    EXPECT_EQ(folder.dialogs().lastText(), "积分设置中不能设置大于10000的换算金额");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(stored("bScore_Value").toDouble(), 0);
    EXPECT_EQ(stored("bHideTray").toInt(), 0);
    EXPECT_FALSE(BaseSettings.bHideTray);
    EXPECT_EQ(dialog->editOf("bScore_Value")->text(), "10000.01");

    // The refused dialog is still open and is corrected in place. The check box ticked before the
    // refusal is still pending, so this second save stores it as well.
    dialog->editOf("bScore_Value")->setText("10000");
    confirm(*dialog);
    EXPECT_EQ(folder.dialogs().lastText(), "设置成功！");
    EXPECT_EQ(stored("bScore_Value").toDouble(), 10000);
    EXPECT_TRUE(BaseSettings.bHideTray);
}

// 积分换算金额 is read by the money rule: an amount no currency column keeps as typed, or no
// number at all, is refused naming the box, nothing is saved and the dialog stays open; an
// accepted one is saved as typed, then checked against 10000; an empty box means no amount.
TEST_F(BaseSetTest, PointsAmountIsRefusedNamingItsBoxOrSavedAsTyped)
{
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bScore_Value = 2.5");
    const QString range = "积分换算金额超出了可记的范围（-922337203685477到922337203685477）！";
    const QString above = "积分设置中不能设置大于10000的换算金额";
    // Range comes first, then the number of digits, then the 10000 limit. 922337203685477 is
    // within range and gets the last message, 922337203685478 gets the first, and
    // 99999999999999.99 is in range but has too many digits. 0.00001 is accepted and stored as 0.
    const struct
    {
        const char *typed;
        QString message; // empty: saved as `saved`
        double saved = 0;
    } cases[] = {
        {"1e308", range},
        {"-1e308", range},
        {"1.7976931348623157e308", range},
        {"1e300", range},
        {"1e20", range},
        {"922337203685478", range},
        {"922337203685477.01", range},
        {"NaN", range},
        {"inf", range},
        {"abc", range},
        {".", range},
        {"99999999999999.99", "积分换算金额的位数太多，无法准确记下！"},
        {"922337203685477", above},
        {"0.00001", {}, 0},
        {"12.5", {}, 12.5},
        {"10000", {}, 10000},
        {"", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // 2.5 is a value no case types, so finding it after a refusal proves that the amount was
        // left alone rather than cleared to 0.
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bScore_Value = 2.5, bHideTray = 0");
        BaseSettings = TBaseSettings();
        auto dialog = open();
        dialog->checkOf("bHideTray")->setChecked(true);
        dialog->editOf("bScore_Value")->setText(QString::fromLatin1(c.typed));
        confirm(*dialog);
        if (c.message.isEmpty()) {
            EXPECT_EQ(folder.dialogs().lastText(), "设置成功！");
            // Exact comparison works because 0, 12.5 and 10000 have exact binary forms.
            EXPECT_EQ(stored("bScore_Value").toDouble(), c.saved);
            EXPECT_EQ(stored("bHideTray").toInt(), 1);
            continue;
        }
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(stored("bScore_Value").toDouble(), 2.5);
        EXPECT_EQ(stored("bHideTray").toInt(), 0);
        EXPECT_FALSE(BaseSettings.bHideTray);
    }
}

TEST_F(BaseSetTest, WhatActsAtOnceAndWhatWaitsForARestart)
{
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET bHideTray = 1, SndBillOrder = '默认'");
    // Brings the run-time copy level with the row, so that later differences come from the save
    // alone.
    LoadBaseSettings();
    auto dialog = open();
    dialog->checkOf("bHideTray")->setChecked(false);
    dialog->SndBillOrder->setEditText("货品仓位");
    dialog->checkOf("FoldAdr")->setChecked(false);
    confirm(*dialog);
    // The next minimise asks the run-time copy.
    EXPECT_FALSE(BaseSettings.bHideTray);
    // After saving, the table holds the new values while the run-time copy keeps the old
    // SndBillOrder and FoldAdr; they are taken over by LoadBaseSettings(), as at a start.
    // bHideTray is the one that changes in both at once.
    EXPECT_EQ(BaseSettings.SndBillOrder, "默认");
    EXPECT_TRUE(BaseSettings.FoldAdr);
    EXPECT_EQ(stored("SndBillOrder").toString(), "货品仓位");

    // A new start.
    LoadBaseSettings();
    EXPECT_EQ(BaseSettings.SndBillOrder, "货品仓位");
    EXPECT_FALSE(BaseSettings.FoldAdr);
}

TEST_F(BaseSetTest, AnEmptyTableGivesAPendingRow)
{
    Db::exec(MainConnStr, "DELETE FROM zt_baseInfo");
    auto dialog = open();
    // Without a stored ScoreStyle neither button is chosen, and the other controls stay empty too.
    EXPECT_FALSE(dialog->RadioButton1->isChecked());
    EXPECT_FALSE(dialog->RadioButton2->isChecked());
    EXPECT_TRUE(dialog->editOf("nPageSize")->text().isEmpty());
    EXPECT_FALSE(dialog->checkOf("FoldAdr")->isChecked());
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_baseInfo").toInt(), 0);

    // The new row exists just in the dialog until it is saved, so closing this way leaves the
    // table empty.
    QTest::mouseClick(dialog->suitempBitBtn2, Qt::LeftButton);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_baseInfo").toInt(), 0);

    dialog = open();
    dialog->checkOf("SkipPreView")->setChecked(true);
    confirm(*dialog);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_baseInfo").toInt(), 1);
    const BaseInfoRecord saved = ReadBaseInfo();
    // Controls left untouched still get usable values: no chosen button is saved as 0 and the
    // empty page size as 30.
    EXPECT_EQ(saved.ScoreStyle, 0);
    EXPECT_EQ(saved.nPageSize, 30);
    EXPECT_TRUE(saved.SkipPreView);
}

TEST_F(BaseSetTest, SellerRowIsMadeAtOnceAndKept)
{
    auto dialog = open();
    // Read while the dialog is still open and nothing is saved: opening alone makes this row,
    // unlike the settings row, which waits for 确定.
    const Db::Rows made = Db::select(MainConnStr, "SELECT Country FROM zt_UserInfo");
    // An assertion that stops the test, because first() below needs a row.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().value(0).toString(), "中国");
    QTest::mouseClick(dialog->suitempBitBtn2, Qt::LeftButton);

    // A changed name shows that opening and saving again reuse the row; replacing it would lose
    // the name, and adding one would make the count 2.
    Db::exec(MainConnStr, "UPDATE zt_UserInfo SET name = '张三'");
    dialog = open();
    confirm(*dialog);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_UserInfo").toInt(), 1);
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT name FROM zt_UserInfo").toString(), "张三");
}

TEST_F(BaseSetTest, ShippingStyleListsFillOnceFromTheStyles)
{
    Db::exec(MainConnStr, "DELETE FROM zt_SndStyle");
    auto dialog = open();
    // Calls the drop-down handler directly, so no popup has to open. With no styles the list stays
    // empty, and that does not count as filled: the next call reads the table again.
    dialog->DBComboBox4DropDown();
    EXPECT_EQ(dialog->DBComboBox4->count(), 0);

    Db::exec(MainConnStr, "INSERT INTO zt_SndStyle (Style) VALUES ('顺丰'), ('圆通')");
    // Typed text must survive the filling, which would otherwise be free to select the first
    // style.
    dialog->DBComboBox4->setEditText("手写");
    dialog->DBComboBox4DropDown();
    EXPECT_EQ(dialog->DBComboBox4->count(), 2);
    EXPECT_EQ(dialog->DBComboBox4->itemText(0), "顺丰");
    EXPECT_EQ(dialog->DBComboBox4->currentText(), "手写");

    Db::exec(MainConnStr, "INSERT INTO zt_SndStyle (Style) VALUES ('中通')");
    // This list was filled with two styles and is not read again, so it misses the third. The
    // other box is filled here for the first time and gets all three.
    dialog->DBComboBox4DropDown();
    dialog->DBComboBox6DropDown();
    EXPECT_EQ(dialog->DBComboBox4->count(), 2);
    EXPECT_EQ(dialog->DBComboBox6->count(), 3);

    dialog->editOf("SndStyle1_Shop")->setText("平邮");
    confirm(*dialog);
    EXPECT_EQ(stored("SndStyle1_Shop").toString(), "平邮");
    // Typed by hand and absent from the styles table, yet stored: the boxes are not limited to
    // their lists.
    EXPECT_EQ(stored("SndStyle1_Soft").toString(), "手写");
}

// The dialog opens at the size it was drawn at (587×397), or the least that shows every control
// whole, not stretched over empty room; every tab shows its controls unclipped.
TEST_F(BaseSetTest, EveryTabFitsTheSmallestScreenUnclipped)
{
    auto dialog = open();
    EXPECT_EQ(dialog->size(), dialog->minimumSizeHint().expandedTo(QSize(587, 397)));
    EXPECT_LE(dialog->width(), 700);
    EXPECT_LE(dialog->height(), 500);
    for (int tab = 0; tab < dialog->PageControl1->count(); ++tab) {
        // The controls of a tab are visible, and so measured below, just while it is the current
        // one; the events processed next let its layout settle first.
        dialog->PageControl1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget *page = dialog->PageControl1->widget(tab);
        // A label or button narrower than its size hint would cut its text, so these are held to
        // the full hint.
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->isVisible())
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (QAbstractButton *box : page->findChildren<QAbstractButton *>()) {
            if (box->isVisible())
                EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
        }
        // Fields can scroll their text, so the smaller minimum hint is enough. A plain widget with
        // no layout reports -1 as its minimum width and passes.
        for (QWidget *field : page->findChildren<QWidget *>()) {
            if (field->isVisible())
                EXPECT_GE(field->width(), field->minimumSizeHint().width())
                    << field->objectName().toStdString();
        }
    }
}

} // namespace
