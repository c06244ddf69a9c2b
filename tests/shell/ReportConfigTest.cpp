/*
 * Drives the report configuration window with synthetic key, mouse and wheel events, then checks
 * the grid, the dialogs, the opened templates and the stored rows. A test first makes a report's
 * row current, because the style box and the buttons act on that row, then types or picks a style
 * and clicks a button. Results are read back from the report and reportSource tables, so a change
 * that reached only the widgets does not pass.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ReportFolderTest.h"
#include "shell/ReportConfig.h"
#include "shell/ReportFiles.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class ReportConfigTest : public ReportFolderTest
{
protected:
    void SetUp() override
    {
        // The base copies the templates and sets output first, so whatever showing the window
        // triggers finds both in place.
        ReportFolderTest::SetUp();
        window.show();
    }

    // Returns -1 when nothing matches. findItems searches the whole grid, so a report name must
    // not also occur as a style.
    int rowOf(const QString &reportName)
    {
        const auto found = window.DBGrid1->findItems(reportName, Qt::MatchExactly);
        return found.isEmpty() ? -1 : found.first()->row();
    }

    // The user enters the style list of a report's row and types a style.
    void typeStyle(const QString &reportName, const QString &style)
    {
        window.DBGrid1->setCurrentCell(rowOf(reportName), 0);
        QLineEdit *edit = window.DBComboBox1->lineEdit();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        // Sent directly, the focus event does not depend on the desktop making the window active,
        // and it is handled before any typing.
        QApplication::sendEvent(edit, &focusIn);
        // With the old text selected, the first typed character replaces it; otherwise the new
        // style would be joined to the old one.
        edit->selectAll();
        // keyClicks takes ASCII only; Chinese goes in as typed text.
        for (const QChar ch : style)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    void click(const char *name)
    {
        QTest::mouseClick(window.findChild<QPushButton *>(name), Qt::LeftButton);
    }

    void wheel(int delta)
    {
        // Scroll areas such as the grid take wheel events on their viewport.
        QWidget *viewport = window.DBGrid1->viewport();
        const QPointF at(10, 10);
        // Qt counts 120 as one notch; a negative value turns the wheel towards the user, which
        // moves down the list.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    static QString styleOf(const QString &reportName)
    {
        return Db::scalar(AuxConnStr, "select Style from report where ReportName=?", {reportName})
            .toString();
    }

    // Counts waybill templates only: a rename shows as the old name falling to 0 and the new one
    // rising to 1.
    static int templatesNamed(const QString &style)
    {
        return Db::scalar(AuxConnStr,
                          "select count(*) from reportSource where ReportName='货运单' and "
                          "Style=?",
                          {style})
            .toInt();
    }

    // Base members are built first and destroyed last, so the program folder outlives the window.
    TForm_ReportConfig window;
};

} // namespace

TEST_F(ReportConfigTest, ListsTheReportsAndTheWheelMovesOneRowPerNotch)
{
    EXPECT_EQ(window.windowTitle(), "报表配置");
    ASSERT_EQ(window.DBGrid1->rowCount(), 12);
    EXPECT_EQ(window.DBGrid1->item(0, 0)->text(), "包裹标签");
    EXPECT_EQ(window.DBGrid1->item(11, 0)->text(), "交易列表");
    EXPECT_EQ(window.DBGrid1->horizontalHeaderItem(1)->text(), "样式");
    EXPECT_EQ(window.DBGrid1->columnWidth(0), 160);
    EXPECT_EQ(window.DBComboBox1->currentText(), "默认");

    // Two notches down go from row 0 to 2; three up would pass the top, so the row stops at 0.
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(window.DBGrid1->currentRow(), 2);
    wheel(120);
    wheel(120);
    wheel(120);
    EXPECT_EQ(window.DBGrid1->currentRow(), 0);

    // The style list offers the templates of the current report.
    window.DBGrid1->setCurrentCell(rowOf("货运单"), 0);
    QStringList styles;
    for (int i = 0; i < window.DBComboBox1->count(); ++i)
        styles.append(window.DBComboBox1->itemText(i));
    EXPECT_TRUE(styles.contains("默认") && styles.contains("EMS"))
        << styles.join(",").toStdString();
}

// The name clash is reported and no template is renamed, yet the report still switches to the
// existing EMS style.
TEST_F(ReportConfigTest, WaybillStyleOfAnotherTemplateIsRefused)
{
    typeStyle("货运单", "EMS");
    EXPECT_TRUE(window.StyleChanged);
    click("BitBtn1");
    EXPECT_EQ(folder.dialogs().lastText(), "货运方式EMS已经存在！");
    EXPECT_EQ(styleOf("货运单"), "EMS");
    EXPECT_EQ(templatesNamed("默认"), 1);
    EXPECT_EQ(templatesNamed("EMS"), 1);
    EXPECT_EQ(window.DBGrid1->currentRow(), rowOf("货运单"));
    EXPECT_EQ(window.DBGrid1->item(rowOf("货运单"), 1)->text(), "EMS");

    // A new name renames the template shown.
    typeStyle("货运单", "圆角快递");
    click("BitBtn1");
    // Still the one message from the first save: the rename adds none.
    EXPECT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(styleOf("货运单"), "圆角快递");
    // EMS was the chosen style by now, so it is the one renamed, and 默认 is left alone.
    EXPECT_EQ(templatesNamed("EMS"), 0);
    EXPECT_EQ(templatesNamed("圆角快递"), 1);
}

TEST_F(ReportConfigTest, StylePickedFromTheListIsChosenNotRenamed)
{
    window.DBGrid1->setCurrentCell(rowOf("货运单"), 0);
    window.DBComboBox1->showPopup();
    EXPECT_TRUE(window.DropDownPending);
    window.DBComboBox1->setCurrentIndex(window.DBComboBox1->findText("EMS"));
    window.DBComboBox1->hidePopup();
    EXPECT_FALSE(window.DropDownPending);
    // The pick moves OldStyle along with the text, so saving sees EMS to EMS: no rename and no
    // clash message.
    EXPECT_EQ(window.OldStyle, "EMS");
    click("BitBtn1");
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(styleOf("货运单"), "EMS");
    EXPECT_EQ(templatesNamed("默认"), 1);
    EXPECT_EQ(templatesNamed("EMS"), 1);
}

TEST_F(ReportConfigTest, RestoreNeedsTheTemplateAndItsBackup)
{
    window.DBGrid1->setCurrentCell(rowOf("发货单"), 0);
    click("SpeedButton2");
    EXPECT_EQ(folder.dialogs().lastText(), "还原成功！");

    QFile::remove(QDir(folder.filePath("Report")).filePath("复件 发货单.xml"));
    click("SpeedButton2");
    EXPECT_EQ(folder.dialogs().lastText(), "报表文件不存在或丢失！");
    EXPECT_TRUE(QFile::exists(QDir(folder.filePath("Report")).filePath("发货单.xml")));

    Db::exec(AuxConnStr, "update report set Style='无此样式' where ReportName='配货单'");
    // The row was changed behind the window's back, so the window is loaded again before the
    // click.
    window.FormShow();
    window.DBGrid1->setCurrentCell(rowOf("配货单"), 0);
    click("SpeedButton2");
    EXPECT_EQ(folder.dialogs().lastText(), "请选择要还原的报表！");
}

TEST_F(ReportConfigTest, EditSavesThePendingStyleFirst)
{
    // This style points to another report's file, so the opened path shows which template row was
    // used.
    Db::insertRow(
        AuxConnStr, "reportSource",
        {{"ID", 99}, {"ReportName", "出库单"}, {"Style", "简洁"}, {"File", "入库单.xml"}});
    typeStyle("出库单", "简洁");
    click("SpeedButton1");
    EXPECT_EQ(styleOf("出库单"), "简洁");
    ASSERT_EQ(output->openedTemplates().size(), 1);
    EXPECT_EQ(output->openedTemplates().first(), ReportFilePath("入库单.xml"));
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    typeStyle("出库单", "无此样式");
    click("SpeedButton1");
    EXPECT_EQ(styleOf("出库单"), "无此样式");
    EXPECT_EQ(folder.dialogs().lastText(), "请选择要编辑的报表！");
    // A style without a template is saved all the same, but no second template is opened.
    EXPECT_EQ(output->openedTemplates().size(), 1);
}

TEST_F(ReportConfigTest, CloseDropsAnUnsavedChange)
{
    typeStyle("入库单", "另一个");
    click("BitBtn2");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(styleOf("入库单"), "默认");
}
