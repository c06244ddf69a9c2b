/*
 * Drives the wizard that imports counts from a device's text file, through its fields and buttons
 * as a user would. A path typed into Edit4 and a click on BitBtn2 read the file; page 2 then lists
 * accepted rows in ListView2 and refused ones in ListView3, and BitBtn3 writes the counts and sets
 * Imported. A quantity that cannot be counted keeps the wizard on page 1 with a message. The tests
 * watch the list texts, the focus, the recorded dialogs and the stored StockCheck; ImportMode has
 * to be set before the counts are written.
 */
#include "platform/text/TextUtil.h"
#include "stock/InToData_Txt1.h"
#include "support/HostileCells.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"
#include "WizardLists.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using TxtWizard = TForm_InToData_Txt1;

// open() and folder come from the base class; folder also records the message boxes and supplies
// the answers to file dialogs.
class CountImportTxtTest : public testkit::WindowTest<TxtWizard>
{
protected:
    // Writing under the same name replaces the earlier file, so a test that needs two at once
    // passes a name. The QFile closes on return, which flushes the bytes before the wizard reads
    // them.
    QString deviceFile(const QByteArray &bytes, const QString &name = "count.txt")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The wizard with `path` typed, on page 1.
    std::unique_ptr<TxtWizard> withFile(const QString &path, const QString &mode = "Cover")
    {
        auto wizard = open();
        wizard->ImportMode = mode;
        testkit::typeText(wizard->Edit4, path);
        return wizard;
    }

    // Types `text` into `field` and leaves it for `next`, as the user does.
    static void typeAndLeave(QLineEdit *field, const QString &text, QWidget *next)
    {
        // The field needs the focus first, because its check runs when the focus leaves it;
        // setting the text alone would not trigger it.
        field->setFocus();
        testkit::typeText(field, text);
        next->setFocus();
    }

    static QString countOf(const QString &goodsNo)
    {
        return rows::goodsValue(goodsNo, "StockCheck").toString();
    }
};

TEST_F(CountImportTxtTest, OpensOnTheFileWithTheDefaultFormat)
{
    auto wizard = open();
    EXPECT_EQ(wizard->Edit1->text(), "1");
    EXPECT_EQ(wizard->Edit2->text(), "2");
    EXPECT_EQ(wizard->Edit3->text(), ",");
    EXPECT_EQ(QApplication::focusWidget(), wizard->Edit4);
    // Page 1 offers only the way forward; page 2 is expected to show the opposite pattern, "+-+".
    EXPECT_EQ(wizardButtons(*wizard), "-+-");
    EXPECT_FALSE(wizard->Imported);
}

// A position that is no positive number falls back to the field's default, 1 or 2, without a
// message. The clash with the other position is tested after that: "0" as quantity becomes 2, and
// with the barcode already at 2 the message still comes. Numbers are compared, not texts, so "01"
// clashes with "1".
TEST_F(CountImportTxtTest, FormatFieldsAreSetRightWhenLeft)
{
    struct Case
    {
        const char *name;
        int field; // 1 barcode, 2 quantity
        QString typed;
        QString kept;
        QString message;
        QString other = {}; // the other field's text, when not its default
    };
    const QList<Case> cases = {
        {"zero barcode position", 1, "0", "1", ""},
        {"negative barcode position", 1, "-3", "1", ""},
        {"letters as quantity position", 2, "abc", "2", ""},
        {"empty quantity position", 2, "", "2", ""},
        {"another position", 1, "3", "3", ""},
        {"the quantity's position", 1, "2", "2", "条码列位置与数量列位置重复，请重新输入！"},
        {"the same number written otherwise", 2, "01", "01",
         "条码列位置与数量列位置重复，请重新输入！"},
        {"reset onto the other's number", 2, "0", "2", "条码列位置与数量列位置重复，请重新输入！",
         "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives the wizard of a case, and a leftover message would spoil the cases
        // that expect none.
        folder.dialogs().clear();
        auto wizard = open();
        QLineEdit *field = c.field == 1 ? wizard->Edit1 : wizard->Edit2;
        // Sets the other field without moving the focus, so the clash arises only when the tested
        // field is left.
        if (!c.other.isEmpty())
            (c.field == 1 ? wizard->Edit2 : wizard->Edit1)->setText(c.other);
        typeAndLeave(field, c.typed, wizard->Edit4);
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(folder.dialogs().lastText(), c.message);
        // After a clash the focus returns to the faulty field; otherwise it stays where the user
        // went.
        EXPECT_EQ(QApplication::focusWidget(),
                  c.message.isEmpty() ? static_cast<QWidget *>(wizard->Edit4) : field);
    }

    // An empty separator is not reset to a default: the user is told and sent back. More than one
    // character is allowed.
    auto wizard = open();
    typeAndLeave(wizard->Edit3, "", wizard->Edit4);
    EXPECT_EQ(folder.dialogs().lastText(), "分隔符号不能为空，请重新输入！");
    EXPECT_EQ(folder.dialogs().shown().last().title, "错误");
    EXPECT_EQ(QApplication::focusWidget(), wizard->Edit3);
    folder.dialogs().clear();
    typeAndLeave(wizard->Edit3, "||", wizard->Edit4);
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), wizard->Edit4);
}

TEST_F(CountImportTxtTest, EnterWalksTheFormatFieldsToThePath)
{
    auto wizard = open();
    wizard->Edit1->setFocus();
    for (QWidget *next :
         {static_cast<QWidget *>(wizard->Edit2), static_cast<QWidget *>(wizard->Edit3),
          static_cast<QWidget *>(wizard->Edit4)}) {
        // The key goes to whichever widget has the focus, so the walk depends on each step having
        // moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // From the path field it would go to 完成, which page 1 keeps disabled.
    QTest::keyClick(wizard->Edit4, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), wizard->Edit4);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(CountImportTxtTest, TheFileMustBeNamedAndThere)
{
    auto wizard = open();
    // No path and a path without a file give different messages, and both leave the wizard on page
    // 1.
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "请选择您要导入的文件！");
    testkit::typeText(wizard->Edit4, folder.filePath("none.txt"));
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "您要导入的文件不存在，请重新选择！");
    EXPECT_EQ(wizard->PageControl1->currentIndex(), 0);

    // Browsing: a file that is gone is refused, a cancelled choice changes nothing.
    testkit::typeText(wizard->Edit4, "");
    folder.dialogs().clear();
    // The answer has to be set before the click, since the click opens the dialog and waits for
    // it.
    folder.dialogs().answerText(folder.filePath("gone.txt"));
    QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "您要导入的文件不存在，请重新选择！");
    EXPECT_TRUE(wizard->Edit4->text().isEmpty());
    const QString path = deviceFile("A01,1");
    folder.dialogs().answerText(path);
    QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(wizard->Edit4->text(), path);
    // No new answer is set for this browse, and the path must stand as it was.
    QTest::mouseClick(wizard->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(wizard->Edit4->text(), path);
}

// The six lines give three accepted and three refused rows; the empty line is refused for its
// barcode and not skipped, and a third field is ignored. Refused rows do not hold back the rest:
// G1 becomes 1 + 2 + 4 = 7 and G2, never counted, becomes 3.
TEST_F(CountImportTxtTest, GbkLinesAreCheckedAndImported)
{
    rows::goods("G1").barcode("甲衫01").set("StockCheck", "1").add();
    rows::goods("G2").barcode("乙裤02").add();
    const QString path =
        deviceFile(Text::toGbk("甲衫01,2\r\n乙裤02,3,备注\r\n丙鞋03,1\r\n,5\r\n\r\n甲衫01,4\r\n"));
    auto wizard = withFile(path, "Add");
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(wizard->PageControl1->currentIndex(), 1);
    EXPECT_EQ(wizardButtons(*wizard), "+-+");
    EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList({"甲衫01|2", "乙裤02|3", "甲衫01|4"}));
    EXPECT_EQ(
        wizardRowTexts(wizard->ListView3),
        QStringList({"产品条码不存在(丙鞋03,1)", "导入产品条码为空(,5)", "导入产品条码为空()"}));

    QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(wizard->Imported);
    EXPECT_EQ(countOf("G1"), "7");
    EXPECT_EQ(countOf("G2"), "3");
}

// A device's quantity is counted as written or stops the reading at its line saying why; a
// count stored is the count as written, to four places.
TEST_F(CountImportTxtTest, QuantitiesAreCountedAsWrittenOrStopTheReading)
{
    // The wizard runs in the "Cover" mode by default, so each case overwrites the count and
    // nothing adds up from one to the next.
    rows::goods("G1").barcode("A01").set("StockCheck", "9").add();
    int n = 0;
    for (const hostile::SheetAmount &c : hostile::textAmounts()) {
        SCOPED_TRACE(c.describe().toStdString());
        folder.dialogs().clear();
        auto wizard = withFile(deviceFile("A01,1\r\nA01," + c.cell.toString().toLatin1() + "\r\n",
                                          QStringLiteral("h%1.txt").arg(++n)));
        QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
        if (c.kept.isEmpty()) {
            const QString fault = c.faultWords("只能为数字");
            EXPECT_EQ(
                folder.dialogs().texts(),
                QStringList{QStringLiteral("导入产品第【2】行的数量%1，请重新修改！").arg(fault)});
            EXPECT_EQ(wizard->PageControl1->currentIndex(), 0);
            continue;
        }
        EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList({"A01|1", "A01|" + c.kept}));
        QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
        // Both lines carry A01, so the count is that of the later one and not the 1 before it.
        EXPECT_EQ(countOf("G1"), c.kept);
    }
}

TEST_F(CountImportTxtTest, FormatFieldsShapeTheReading)
{
    rows::goods("G1").barcode("A01").add();
    const QString path = deviceFile("7||x||A01\n");
    auto wizard = withFile(path);
    // The barcode position has to move to 3 first: setting the quantity to 1 while the barcode
    // still has 1 would bring up the clash message.
    typeAndLeave(wizard->Edit1, "3", wizard->Edit4);
    typeAndLeave(wizard->Edit2, "1", wizard->Edit4);
    typeAndLeave(wizard->Edit3, "||", wizard->Edit4);
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    // "7||x||A01" cut at "||" gives 7, x and A01; field 3 is the barcode and field 1 the quantity.
    EXPECT_EQ(wizardRowTexts(wizard->ListView2), QStringList{"A01|7"});
    QTest::mouseClick(wizard->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(countOf("G1"), "7");
}

TEST_F(CountImportTxtTest, AHeaderLineStopsTheReadingOnPageOne)
{
    rows::goods("G1").barcode("A01").add();
    auto wizard = withFile(deviceFile("条码,数量\nA01,5\n"));
    QTest::mouseClick(wizard->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "导入产品第【1】行的数量只能为数字，请重新修改！");
    EXPECT_EQ(wizard->PageControl1->currentIndex(), 0);
    EXPECT_EQ(wizardButtons(*wizard), "-+-");

    auto later = withFile(deviceFile("A01,5\nB01,1\nA01,5件\n", "later.txt"));
    // Called directly to see its result: it returns false, yet the lists keep the rows read before
    // the stop.
    EXPECT_FALSE(later->ReadCountFile());
    EXPECT_EQ(folder.dialogs().lastText(), "导入产品第【3】行的数量只能为数字，请重新修改！");
    EXPECT_EQ(wizardRowTexts(later->ListView2), QStringList{"A01|5"});
    EXPECT_EQ(wizardRowTexts(later->ListView3), QStringList{"产品条码不存在(B01,1)"});
}

// A zero timer fires as soon as events are processed, so it would run if reading or importing let
// the event loop turn in between.
TEST_F(CountImportTxtTest, CheckAndImportLetNoOtherEventIn)
{
    rows::goods("G1").barcode("A01").add();
    auto wizard = withFile(deviceFile("A01,1\nA01,2\nA01,3\n"));
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(wizard->ReadCountFile());
    // Adds although the mode is "Cover": 1 + 2 + 3 = 6, where replacing would leave 3.
    EXPECT_TRUE(wizard->ImportCountsAdd());
    EXPECT_FALSE(timerRan);
    // Shows that the timer was really waiting, without which the check before would prove nothing.
    QApplication::processEvents();
    EXPECT_TRUE(timerRan);
    EXPECT_EQ(countOf("G1"), "6");
}

TEST_F(CountImportTxtTest, TheOpenerReadsImportedAfterTheModalRun)
{
    rows::goods("G1").barcode("A01").set("StockCheck", "3").add();
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, and the "A" of A01 is one.
    const QString path = deviceFile("\xEF\xBB\xBF"
                                    "A01,5\r\n");
    // Cancelling comes first and must leave the count at 3, which the finished run then replaces
    // with 5.
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "cancelled");
        TxtWizard wizard;
        wizard.setWindowTitle("从盘点机覆盖导入库存数量");
        wizard.ImportMode = "Cover";
        // Has to be set up before exec(), which blocks until the wizard closes.
        testkit::onNextDialog<TxtWizard>([&](TxtWizard &shown) {
            EXPECT_EQ(shown.windowTitle(), "从盘点机覆盖导入库存数量");
            testkit::typeText(shown.Edit4, path);
            QTest::mouseClick(shown.BitBtn2, Qt::LeftButton);
            // Back to the file and on again reads it again.
            QTest::mouseClick(shown.BitBtn1, Qt::LeftButton);
            EXPECT_EQ(shown.PageControl1->currentIndex(), 0);
            QTest::mouseClick(shown.BitBtn2, Qt::LeftButton);
            // One row and not two: the second reading replaces the lists of the first.
            EXPECT_EQ(wizardRowTexts(shown.ListView2), QStringList{"A01|5"});
            QTest::mouseClick(finish ? shown.BitBtn3 : shown.BitBtn4, Qt::LeftButton);
        });
        wizard.exec();
        // The wizard lives on the stack, so the flag can still be read after the modal run has
        // ended.
        EXPECT_EQ(wizard.Imported, finish);
        EXPECT_EQ(countOf("G1"), finish ? "5" : "3");
    }
}

} // namespace
