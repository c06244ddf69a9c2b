/*
 * Drives the three-page TForm_InToData_Excel1 wizard, which reads counted quantities from a
 * workbook into the StockCheck field of goods found by barcode. Page one takes a file and a sheet,
 * page two pairs the sheet's titles with the system fields 条码 and 数量, and page three shows
 * accepted rows beside refused ones with their reasons. Counts are written only by the finish
 * button, after which Imported tells the opener that the import ran. The fixture helpers carry a
 * wizard to a given page, and the tests check buttons, messages, lists and stored counts from
 * there.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetWriter.h"
#include "stock/InToData_Excel1.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "WizardLists.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ExcelWizard = TForm_InToData_Excel1;

// Order is kept, since the tests check that a field taken back lands at the end of its list.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Supplies workbooks and wizards at a chosen stage. chosen() stops on page one with everything
// filled in, and matching() goes one step further, so a test starts at the page it is about.
class CountImportExcelTest : public testkit::WindowTest<ExcelWizard>
{
protected:
    // A workbook with one sheet "盘点" of `titles` and `rows`, cells as text.
    QString workbook(const QStringList &titles, const QList<QStringList> &rows,
                     const QString &name = "count.xlsx")
    {
        // Calls that keep the default name write to the same path, so a test that needs two
        // workbooks side by side has to pass a name.
        const QString path = folder.filePath(name);
        Sheet::WorkbookWriter writer(path);
        writer.addSheet("盘点");
        for (int c = 0; c < titles.size(); ++c)
            writer.writeText(0, c, titles.at(c));
        // Row 0 holds the titles, so data row r goes to sheet row r + 1. Empty texts are not
        // written at all, which leaves those cells truly blank.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isEmpty())
                    writer.writeText(r + 1, c, rows.at(r).at(c));
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(writer.save());
        return path;
    }

    // The wizard with `path` browsed and the sheet chosen, on page 1.
    std::unique_ptr<ExcelWizard> chosen(const QString &path, const QString &mode = "Cover")
    {
        auto wizard = open();
        wizard->ImportMode = mode;
        // The path is queued first, because the click opens the file choice and needs its answer
        // while it runs.
        folder.dialogs().answerText(path);
        QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
        // Browsing lists the sheets but selects none, so the first has to be chosen or the next
        // step is refused.
        wizard->ComboBox1->setCurrentIndex(0);
        return wizard;
    }

    // The wizard on page 2 for a sheet of `titles` and `rows`.
    std::unique_ptr<ExcelWizard> matching(const QStringList &titles, const QList<QStringList> &rows,
                                          const QString &mode = "Cover")
    {
        auto wizard = chosen(workbook(titles, rows), mode);
        // The first press of BitBtn2 reads the titles and pairs those that equal a system field. A
        // second press, left to the tests, runs the check of the rows.
        QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(wizard->PageControl1->currentIndex(), 1);
        return wizard;
    }

    static void select(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // The text must name exactly one item. A failure here ends only this helper, and the
        // calling test goes on without the selection.
        ASSERT_EQ(found.size(), 1) << qPrintable(text);
        list->setCurrentItem(found.first());
    }

    // The row counts from the top of the match list as it stands. Taking a match back moves the
    // later ones up, so row 0 twice empties a list of two.
    static void doubleClickMatch(ExcelWizard &wizard, int row)
    {
        // The view takes a double click on the item its press went to.
        const QPoint at =
            wizard.ListView1->visualItemRect(wizard.ListView1->topLevelItem(row)).center();
        QTest::mouseClick(wizard.ListView1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(wizard.ListView1->viewport(), Qt::LeftButton, {}, at);
    }

    // The messages shown, without the file choices.
    QStringList messages()
    {
        QStringList texts;
        // Queued file paths are recorded as dialogs too, so only those of kind Message are kept.
        for (const ScriptedDialogs::Shown &shown : folder.dialogs().shown())
            if (shown.kind == ScriptedDialogs::Kind::Message)
                texts.append(shown.text);
        return texts;
    }

    static QString countOf(const QString &goodsNo)
    {
        // Compared as text, so an empty count, "0" and a value that is no number stay distinct.
        return rows::goodsValue(goodsNo, "StockCheck").toString();
    }
};

TEST_F(CountImportExcelTest, TitlesExactlyLikeTheSystemFieldsMatchThemselves)
{
    auto wizard = matching({"条码", "数量", "备注"}, {{"A01", "5", "x"}});
    // Both system fields find their title, so nothing is left to pair by hand, and 备注 stays over
    // because no system field has that name.
    EXPECT_EQ(wizardRowTexts(wizard->ListView1), QStringList({"条码|条码", "数量|数量"}));
    EXPECT_EQ(itemTexts(wizard->ListBox1), QStringList{"备注"});
    EXPECT_TRUE(itemTexts(wizard->ListBox2).isEmpty());
    EXPECT_EQ(wizardButtons(*wizard), "++-");
    EXPECT_TRUE(messages().isEmpty());

    // Only an exact title counts: neither the longer "商品条码" nor "条码 " with its trailing blank is
    // paired, so 条码 stays open on the system side.
    auto near = matching({"商品条码", "条码 ", "数量"}, {});
    EXPECT_EQ(wizardRowTexts(near->ListView1), QStringList{"数量|数量"});
    EXPECT_EQ(itemTexts(near->ListBox1), QStringList({"商品条码", "条码 "}));
    EXPECT_EQ(itemTexts(near->ListBox2), QStringList{"条码"});
}

TEST_F(CountImportExcelTest, MatchesAreAddedAndTakenBackToTheListsEnds)
{
    auto wizard = matching({"编码", "数量", "备注"}, {});
    // 数量 has already been paired on entry, so it is missing from both lists.
    EXPECT_EQ(itemTexts(wizard->ListBox1), QStringList({"编码", "备注"}));
    EXPECT_EQ(itemTexts(wizard->ListBox2), QStringList{"条码"});

    // With nothing selected on either side the file field is asked for first. Only when that is
    // chosen does the missing system field get its message.
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择文件字段！");
    select(wizard->ListBox1, "编码");
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择系统字段！");
    EXPECT_EQ(folder.dialogs().shown().last().title, "错误");
    EXPECT_EQ(folder.dialogs().shown().last().icon, UserDialogs::Icon::Error);
    // The refused attempts have added nothing, and the one match is still the automatic one.
    EXPECT_EQ(wizard->ListView1->topLevelItemCount(), 1);

    select(wizard->ListBox2, "条码");
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    // The new match goes below the existing one, and both of its halves leave their lists.
    EXPECT_EQ(wizardRowTexts(wizard->ListView1), QStringList({"数量|数量", "编码|条码"}));
    EXPECT_EQ(itemTexts(wizard->ListBox1), QStringList{"备注"});
    EXPECT_TRUE(itemTexts(wizard->ListBox2).isEmpty());
    // What is left is not chosen by itself: a second 添加 asks again.
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择文件字段！");

    doubleClickMatch(*wizard, 0);
    EXPECT_EQ(wizardRowTexts(wizard->ListView1), QStringList{"编码|条码"});
    // Taking 数量 back appends each half to its list. The sheet's own order, with 数量 before 备注, is
    // not restored.
    EXPECT_EQ(itemTexts(wizard->ListBox1), QStringList({"备注", "数量"}));
    EXPECT_EQ(itemTexts(wizard->ListBox2), QStringList{"数量"});
    doubleClickMatch(*wizard, 0);
    EXPECT_TRUE(wizardRowTexts(wizard->ListView1).isEmpty());
    EXPECT_EQ(itemTexts(wizard->ListBox1), QStringList({"备注", "数量", "编码"}));
    EXPECT_EQ(itemTexts(wizard->ListBox2), QStringList({"数量", "条码"}));

    // A double click with no match selected does nothing.
    wizard->ListView1DblClick();
    // The match list is empty by now, so the direct call has no row to take back and both fields
    // stay as they were.
    EXPECT_EQ(itemTexts(wizard->ListBox2), QStringList({"数量", "条码"}));
}

TEST_F(CountImportExcelTest, MatchedColumnsAreReadByPosition)
{
    rows::goods("G1").barcode("A01").add();
    // Two titles alike but for letter case stay two columns.
    auto wizard = matching({"Code", "code", "Qty"}, {{"NOPE", "A01", "4"}});
    // The column "Code" holds NOPE and "code" holds A01. A lookup by title that ignored case could
    // read the first one and report an unknown barcode.
    select(wizard->ListBox1, "code");
    select(wizard->ListBox2, "条码");
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    select(wizard->ListBox1, "Qty");
    select(wizard->ListBox2, "数量");
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    // Reading the second and third columns gives A01 with 4, which shows that each match remembers
    // its own column.
    EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList{"A01|4"});
}

TEST_F(CountImportExcelTest, PageOneRefusesWhatCannotBeRead)
{
    const QString good = workbook({"条码", "数量"}, {{"A01", "1"}});
    // Plain text under a workbook's extension: the file exists, so it passes that check and fails
    // only when it is opened.
    const QString damaged = folder.filePath("damaged.xls");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no workbook");
    file.close();

    struct Case
    {
        const char *name;
        QString browsed; // answered to the file choice; empty: no browsing
        QString typed;   // typed into the path field afterwards; empty: left as browsed
        bool chooseSheet;
        QStringList messages;
    };
    // Browsing to a bad file gives two messages, one at once and one on pressing next. After a
    // missing file the wizard again asks for a file, while after a damaged one it asks for a
    // sheet. Typing a valid path passes the file check but lists no sheets, because only browsing
    // fills that box.
    const QList<Case> cases = {
        {"nothing chosen", "", "", false, {"请选择您要导入的文件！"}},
        {"a typed path to no file",
         "",
         folder.filePath("none.xls"),
         false,
         {"您要导入的文件不存在，请重新选择！"}},
        {"a browsed file that is gone",
         folder.filePath("gone.xls"),
         "",
         false,
         {"您要导入的文件不存在，请重新选择！", "请选择您要导入的文件！"}},
        {"a damaged workbook",
         damaged,
         "",
         false,
         {"您要导入的文件错误，请重新选择！", "请选择您要导入的工作表，请重新选择！"}},
        {"a typed path lists no sheets", "", good, false, {"请选择您要导入的工作表，请重新选择！"}},
        {"no sheet chosen", good, "", false, {"请选择您要导入的工作表，请重新选择！"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded dialogs outlive a wizard, so they are cleared or the messages of earlier
        // cases would count again.
        folder.dialogs().clear();
        auto wizard = open();
        if (!c.browsed.isEmpty()) {
            folder.dialogs().answerText(c.browsed);
            QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
        }
        if (!c.typed.isEmpty())
            testkit::typeText(wizard->Edit1, c.typed);
        QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(messages(), c.messages);
        // Every refusal leaves the wizard on its first page with the buttons as they were.
        EXPECT_EQ(wizard->PageControl1->currentIndex(), 0);
        EXPECT_EQ(wizardButtons(*wizard), "-+-");
    }

    // Browsing a workbook lists its sheets, none chosen yet.
    auto wizard = open();
    folder.dialogs().answerText(good);
    QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(wizard->Edit1->text(), good);
    EXPECT_EQ(wizard->ComboBox1->count(), 1);
    EXPECT_EQ(wizard->ComboBox1->itemText(0), "盘点");
    EXPECT_EQ(wizard->ComboBox1->currentIndex(), -1);
    // Cancelling the file choice changes nothing.
    QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
    // The one queued path was used up by the first click, so this second choice ends as cancelled
    // and both path and sheet list survive.
    EXPECT_EQ(wizard->Edit1->text(), good);
    EXPECT_EQ(wizard->ComboBox1->count(), 1);
}

TEST_F(CountImportExcelTest, PageTwoNeedsBothFieldsMatched)
{
    auto wizard = matching({"编码", "数量"}, {{"A01", "1"}});
    // Removes the automatic 数量 match, the only one, so that the empty list is met before the short
    // one.
    doubleClickMatch(*wizard, 0);
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "匹配结果不能为空，请重新添加！");
    select(wizard->ListBox1, "数量");
    select(wizard->ListBox2, "数量");
    QTest::mouseClick(wizard->SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    // One pair is no longer empty but still too few: the check needs a barcode and a quantity for
    // each row.
    EXPECT_EQ(folder.dialogs().lastText(), "匹配字段太少，请重新添加！");
    EXPECT_EQ(wizard->PageControl1->currentIndex(), 1);
    EXPECT_EQ(wizardButtons(*wizard), "++-");
}

TEST_F(CountImportExcelTest, TheCheckListsRowsAndFinishWritesTheCounts)
{
    // The goods start at 9 so that a written count differs from an untouched one, and two goods
    // share the barcode DUP to make it ambiguous.
    rows::goods("G1").barcode("A01").set("StockCheck", "9").add();
    rows::goods("G2").barcode("B01").set("StockCheck", "9").add();
    rows::goods("G3").barcode("C01").set("StockCheck", "9").add();
    rows::goods("G4").barcode("DUP").add();
    rows::goods("G5").barcode("DUP").add();
    auto wizard = matching({"条码", "数量"}, {{"A01", " 2.50"},
                                              {"B01", ""},
                                              {"", ""},
                                              {"DUP", "1"},
                                              {"NOPE", "1"},
                                              {"C01", "0"},
                                              {"B01", "-1"}});
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(wizard->PageControl1->currentIndex(), 2);
    EXPECT_EQ(wizardButtons(*wizard), "+-+");
    // The quantity is listed as the cell holds it, with its leading blank and trailing zero. Zero
    // is a valid count and is accepted.
    EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList({"A01| 2.50", "C01|0"}));
    // Refused rows stand in sheet order with their reason. The fully blank row is reported for its
    // barcode, so that is tested before the quantity, and a blank row does not end the reading.
    // B01 is refused twice, once for an empty and once for a negative quantity.
    EXPECT_EQ(
        wizardRowTexts(wizard->ListView3),
        QStringList({"导入产品数量为空(B01,)", "导入产品编号为空(,)", "系统中该条码重复(DUP,1)",
                     "产品条码不存在(NOPE,1)", "导入产品数量为负(B01,-1)"}));
    EXPECT_TRUE(messages().isEmpty());

    // Back to the matching keeps it; the check runs again from there.
    QTest::mouseClick(wizard->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(wizard->PageControl1->currentIndex(), 1);
    EXPECT_EQ(wizardRowTexts(wizard->ListView1), QStringList({"条码|条码", "数量|数量"}));
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList({"A01| 2.50", "C01|0"}));
    // Still five and not ten, so the lists are emptied before each check.
    EXPECT_EQ(wizard->ListView3->topLevelItemCount(), 5);

    QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(wizard->Imported);
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    // " 2.50" is stored as the number 2.5. G2 keeps its 9 because both of its rows were refused,
    // and G3 is really set to 0.
    EXPECT_EQ(countOf("G1"), "2.5");
    EXPECT_EQ(countOf("G2"), "9");
    EXPECT_EQ(countOf("G3"), "0");
}

TEST_F(CountImportExcelTest, ANonNumericQuantityStopsOnPageTwo)
{
    rows::goods("G1").barcode("A01").add();
    auto first = matching({"条码", "数量"}, {{"A01", "abc"}});
    QTest::mouseClick(first->BitBtn2, Qt::LeftButton);
    // The row number is the sheet's own, counting the title row, so the first data row is row 2.
    EXPECT_EQ(folder.dialogs().lastText(), "导入产品第【2】行的数量只能为数字，请重新修改！");
    EXPECT_EQ(first->PageControl1->currentIndex(), 1);
    EXPECT_EQ(wizardButtons(*first), "++-");

    // A quantity that is not a number stops the whole check, unlike an empty or negative one,
    // which is listed as refused while reading goes on. Here the third data row, sheet row 4, is
    // the one named.
    auto later = matching({"条码", "数量"}, {{"A01", "1"}, {"NOPE", "2"}, {"A01", "x"}});
    QTest::mouseClick(later->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "导入产品第【4】行的数量只能为数字，请重新修改！");
    EXPECT_EQ(later->PageControl1->currentIndex(), 1);
    // The rows before the bad one have already been sorted into the two lists, but the wizard does
    // not move on to show them.
    EXPECT_EQ(wizardRowTexts(later->ListView2), QStringList{"A01|1"});
    EXPECT_EQ(wizardRowTexts(later->ListView3), QStringList{"产品条码不存在(NOPE,2)"});
}

// Each quantity is taken as its cell holds it, a number cell by its number and not by the
// fifteen digits a spreadsheet shows of it: listed and stored as the count kept, or the check
// stops at its row saying why, and nothing is stored.
TEST_F(CountImportExcelTest, QuantitiesAreCountedAsTheSheetHoldsThem)
{
    rows::goods("G1").barcode("A01").set("StockCheck", "9").add();
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::sheetAmounts()) {
        SCOPED_TRACE(c.describe().toStdString());
        // Each case gets a file of its own, h1.xlsx, h2.xlsx and so on.
        const QString path = folder.filePath(QStringLiteral("h%1.xlsx").arg(++n));
        ASSERT_TRUE(hostile::writeBook(path, "盘点", {"条码", "数量"}, {"A01", c.cell}));
        folder.dialogs().clear();
        auto wizard = chosen(path);
        // The first press pairs the titles, which equal the system fields, and the second runs the
        // check.
        QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
        QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
        // An empty kept value marks an amount that must be refused. The message then names row 2
        // with the wording for that fault, and the stored count stays 9.
        if (c.kept.isEmpty()) {
            const QString fault = c.faultWords("只能为数字");
            EXPECT_EQ(
                messages(),
                QStringList{QStringLiteral("导入产品第【2】行的数量%1，请重新修改！").arg(fault)});
            EXPECT_EQ(wizard->PageControl1->currentIndex(), 1);
            EXPECT_EQ(countOf("G1"), "9");
            continue;
        }
        EXPECT_TRUE(messages().isEmpty());
        EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList{"A01|" + c.kept});
        QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
        EXPECT_TRUE(wizard->Imported);
        EXPECT_EQ(countOf("G1"), c.kept);
        // All cases share G1, so the count is put back to 9 for the next refused case to be tested
        // against.
        Db::exec(MainConnStr, "UPDATE zt_Goods SET StockCheck = '9'");
    }
}

TEST_F(CountImportExcelTest, TheOpenerReadsImportedAfterTheModalRun)
{
    rows::goods("G1").barcode("A01").set("StockCheck", "3").add();
    rows::goods("G2").barcode("B01").add();
    // A01 appears twice, with 2 and then 1, which separates the modes: adding sums both rows onto
    // the stored count, while replacing lets the last one win.
    const QString sheet = workbook({"条码", "数量"}, {{"A01", "2"}, {"B01", "4"}, {"A01", "1"}});
    struct Case
    {
        const char *name;
        QString mode;
        bool finish;
        bool imported;
        QString a01;
        QString b01;
    };
    // The cases build on each other because the counts are not reset. Cancelling leaves 3 and an
    // empty count, adding gives 3 + 2 + 1 = 6 and turns the empty one into 4, and replacing then
    // sets 1 and 4.
    const QList<Case> cases = {
        {"cancelled", "Add", false, false, "3", ""},
        {"added", "Add", true, true, "6", "4"},
        {"replaced", "Cover", true, true, "1", "4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExcelWizard wizard;
        wizard.setWindowTitle("从excel追加导入库存数量");
        wizard.ImportMode = c.mode;
        // The steps are registered before exec(), which does not return until the dialog is
        // closed.
        testkit::onNextDialog<ExcelWizard>([&](ExcelWizard &shown) {
            EXPECT_FALSE(shown.Imported);
            EXPECT_EQ(shown.windowTitle(), "从excel追加导入库存数量");
            folder.dialogs().answerText(sheet);
            QTest::mouseClick(shown.SpeedButton1, Qt::LeftButton);
            shown.ComboBox1->setCurrentIndex(0);
            QTest::mouseClick(shown.BitBtn2, Qt::LeftButton);
            QTest::mouseClick(shown.BitBtn2, Qt::LeftButton);
            // The cancelled case leaves from the last page, after the check has run, so the check
            // alone must write nothing.
            QTest::mouseClick(c.finish ? shown.BitBtn3 : shown.BitBtn4, Qt::LeftButton);
        });
        wizard.exec();
        // The wizard is a local of the caller and outlives its modal run, so the flag can still be
        // read here.
        EXPECT_EQ(wizard.Imported, c.imported);
        EXPECT_EQ(countOf("G1"), c.a01);
        EXPECT_EQ(countOf("G2"), c.b01);
    }

    // Closing by the close box imports nothing.
    ExcelWizard closed;
    closed.ImportMode = "Cover";
    testkit::onNextDialog<ExcelWizard>([](ExcelWizard &shown) { shown.close(); });
    closed.exec();
    EXPECT_FALSE(closed.Imported);
}

// Imported says that the finish step went through, not that a count changed. The only row has an
// unknown barcode, the accepted list is empty, and G1 keeps its 3.
TEST_F(CountImportExcelTest, FinishWithoutAcceptedRowsStillReportsAnImport)
{
    rows::goods("G1").barcode("A01").set("StockCheck", "3").add();
    auto wizard = matching({"条码", "数量"}, {{"NOPE", "2"}}, "Add");
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(wizardRowTexts(wizard->ListView2).isEmpty());
    QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(wizard->Imported);
    EXPECT_EQ(countOf("G1"), "3");
}

TEST_F(CountImportExcelTest, AFailedImportIsShownAndChangesNothing)
{
    rows::goods("G1").barcode("A01").set("StockCheck", "3").add();
    rows::goods("G2").barcode("B01").set("StockCheck", "4").add();
    rows::goods("G3").barcode("C01").set("StockCheck", "几个").add();
    // The trigger makes the update of B01 fail, after A01 in sheet order. RAISE(ABORT) undoes only
    // its own statement, so a count already written for A01 has to be taken back by the import
    // itself.
    Db::exec(MainConnStr, "CREATE TRIGGER refuse_b01 BEFORE UPDATE OF StockCheck ON zt_Goods "
                          "WHEN NEW.barCode = 'B01' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    auto wizard = matching({"条码", "数量"}, {{"A01", "1"}, {"B01", "1"}});
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(folder.dialogs().lastText().startsWith("导入失败，所有货品的盘点数量都没有改变。"));
    // The database's own error text is passed on within the message.
    EXPECT_TRUE(folder.dialogs().lastText().contains("disk full"));
    EXPECT_FALSE(wizard->Imported);
    // After a failure the wizard stays open and Imported stays false, so the opener cannot take it
    // for a finished import.
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(countOf("G1"), "3");
    EXPECT_EQ(countOf("G2"), "4");

    // Adding to a stored count that is no number names its barcode and writes nothing.
    auto adding = matching({"条码", "数量"}, {{"A01", "1"}, {"C01", "1"}}, "Add");
    QTest::mouseClick(adding->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(adding->BitBtn3, Qt::LeftButton);
    // Adding needs the old count as a number, and "几个" is none. A01 comes first in the sheet and
    // could be added, yet it stays at 3, as the import is all or nothing. The trigger plays no
    // part here, since B01 is not in this sheet.
    EXPECT_TRUE(folder.dialogs().lastText().contains("“C01”"));
    EXPECT_FALSE(adding->Imported);
    EXPECT_EQ(countOf("G1"), "3");
    EXPECT_EQ(countOf("G3"), "几个");
}

} // namespace
