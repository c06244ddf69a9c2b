/*
 * Checks that the collector window mirrors the run it owns. The tests move the run by calling its
 * timer handlers and steps directly, then read labels, bars, panel heights and visibility from the
 * window. A fake browser stands in for the page, so no site is contacted. The window is opened
 * with show() and FormShow(), and FormShow() is what starts the task.
 */
#include "intake/capture/CollectorTestKit.h"
#include "intake/capture/Getorder.h"
#include "intake/capture/Showcode.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace getorderwindow_test {

class GetorderWindowTest : public testkit::WindowTest<TForm_GetOrder, testkit::Browser::Fake>
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        collectortest::setCollectorHosts("http://127.0.0.1:9");
        window = std::make_unique<TForm_GetOrder>();
        window->captureTask().TaskShopName = "小店";
        window->run().setPollInterval(3600000); // the test steps the timer itself
        // The cast holds because the fixture asks for Browser::Fake. The window keeps ownership,
        // so this pointer must not be used after the window is gone.
        browser = static_cast<testkit::FakeBrowser *>(window->CppWebBrowser1.get());
    }

    std::unique_ptr<TForm_GetOrder> window;
    testkit::FakeBrowser *browser = nullptr;
};

TEST_F(GetorderWindowTest, DiagnosticsPauseAndShowTheMarkers)
{
    CollectorRun &run = window->run();
    // With the timer stopped the button only starts it again.
    run.Timer1->stop();
    window->SpeedButton1Click();
    EXPECT_TRUE(run.Timer1->isActive());
    EXPECT_EQ(window->SpeedButton1->text(), "诊断");

    run.AwaitPage("甲", "乙", "丙", "丁", "戊", 0);
    QString shown;
    // The handler is registered before the click, because the click is what opens the dialog and
    // its text has to be read while it is shown.
    testkit::whenShown<TForm_ShowCode>(
        [&shown](TForm_ShowCode *codes) { shown = codes->Memo1->toPlainText(); });
    window->SpeedButton1Click();
    EXPECT_EQ(shown.split(QRegularExpression("\\r?\\n")), QStringList({"甲", "乙", "丙", "丁", "戊"}));
    // Showing the markers leaves polling stopped; the button now reads 继续 and resumes it.
    EXPECT_FALSE(run.Timer1->isActive());
    EXPECT_EQ(window->SpeedButton1->text(), "继续");
}

// The window starts the task it shows, follows its texts, bars and report panel, and closes
// when it ends.
TEST_F(GetorderWindowTest, TheWindowShowsItsRunAndClosesWithIt)
{
    CollectorRun &run = window->run();
    window->show();
    window->FormShow();
    EXPECT_EQ(run.TaskStep, CollectorRun::LoginAwaited);
    EXPECT_EQ(window->Label1->text(), "登陆");
    run.Timer1Timer();
    EXPECT_EQ(window->Panel7->text(), "0");

    // the export begins: the report bar opens with its hint
    browser->address = "http://127.0.0.1:9/sold";
    // The test marks the document as finished itself, since the fake browser has completed none,
    // and then runs the handler that opens the report bar.
    run.DocumentDone = true;
    run.Timer3Timer();
    EXPECT_EQ(window->Panel5->height(), 41);
    EXPECT_FALSE(window->Label2->isHidden());
    EXPECT_EQ(window->Label2->text(), "如果长时间不响应，可在页面点右键“刷新”。");
    EXPECT_TRUE(window->SpeedButton2->isHidden());

    // bars take the run's positions
    rows::stagedOrder("W1").shop("小店").getStatus(3).add();
    run.BeginDetailPass();
    EXPECT_EQ(window->ProgressBar3->maximum(), 1);
    EXPECT_EQ(window->ProgressBar3->value(), 1);
    EXPECT_EQ(window->Label4->text(), "订单详情（1/1）：W1");

    run.StopTask();
    EXPECT_EQ(window->Panel5->height(), 0);
    EXPECT_TRUE(window->Label2->isHidden());
    EXPECT_TRUE(window->Label4->text().isEmpty());
    EXPECT_FALSE(window->isVisible());
    // A stopped task closes the window as rejected, so a caller does not take it for accepted.
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(GetorderWindowTest, ATaskNotStartedForAMissingHostLeavesTheWindowOpen)
{
    Settings::setValue(CollectorHosts::PaipaiSellerHostKey, "");
    window->show();
    window->FormShow();
    EXPECT_EQ(window->run().TaskStep, CollectorRun::NotStarted);
    EXPECT_TRUE(window->isVisible());
    // The label still shows its idle text, because the start was refused before the login step.
    EXPECT_EQ(window->Label1->text(), "就绪...");
}

} // namespace getorderwindow_test
