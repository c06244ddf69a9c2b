#include "EndlessSell.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Main.h"
#include "shell/MainTabStrip.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/sta_customerorder.h"
#include "support/BillListDriving.h"
#include "support/LongReads.h"
#include "support/MainWindowScope.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Importprocess.h"
#include "ui/ProgramEnd.h"
#include "ui/RecordGrid.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

// A statistics window that goes while its report is read stops the read and takes nothing of
// it, however it goes.
namespace statisticswindowgonetest {

using billlist::column;

QStringList scratchKeys(const char *query)
{
    QStringList keys;
    for (const QSqlRecord &row : Db::select(LocalConnStr, QString::fromLatin1(query)))
        keys << row.value(0).toString();
    return keys;
}

// A window of one kind, open as a tab of the main window with one run made, and its next run,
// which reads until it is stopped.
struct Kind
{
    const char *name;
    std::function<QWidget *(TForm_main &)> openAndRun;
    std::function<void(QWidget *)> runEndless;
    std::function<QStringList(QWidget *)> shownKeys;
    const char *scratch; // the keys of its scratch table, in their order
};

// 客户排行, its next run made by `run`.
Kind rankingKind(const char *name, std::function<void(TForm_sta_customerorder *)> run)
{
    const auto ranking = [](QWidget *window) {
        return static_cast<TForm_sta_customerorder *>(window);
    };
    return {name,
            [](TForm_main &main) -> QWidget * {
                rows::customer("a").times(2).add();
                rows::customer("b").times(1).add();
                main.runMenuCommand("N38");
                auto *window = qobject_cast<TForm_sta_customerorder *>(main.activeChild());
                if (window)
                    window->suiButton1->click();
                return window;
            },
            [ranking, run](QWidget *window) {
                testkit::MakeCustomerReadsEndless(MainConnStr);
                run(ranking(window));
            },
            [ranking](QWidget *window) { return column(ranking(window)->DBGrid1, "CustomerID"); },
            "SELECT CustomerID FROM sta_Customer ORDER BY Rank"};
}

const QList<Kind> Kinds = {
    rankingKind("客户排行", [](TForm_sta_customerorder *w) { w->suiButton1->click(); }),
    rankingKind("客户排行, another measure chosen",
                [](TForm_sta_customerorder *w) { w->RadioButton2->click(); }),
    {"销售汇总账",
     [](TForm_main &main) -> QWidget * {
         rows::order("T1")
             .stage("交易完成")
             .set("sndTime", "2012-03-10")
             .line(rows::line("G1", 1).price(2).total(2))
             .add();
         auto *sell = static_cast<testkit::EndlessSell *>(
             main.openChildTab("销售汇总账", [] { return new testkit::EndlessSell; }));
         sell->FormShow();
         sell->SpeedButton1->click();
         return sell;
     },
     [](QWidget *window) {
         auto *sell = static_cast<testkit::EndlessSell *>(window);
         sell->endless = true;
         sell->SpeedButton1->click();
     },
     [](QWidget *window) {
         return column(static_cast<testkit::EndlessSell *>(window)->DBGrid1, "GoodsNO");
     },
     "SELECT GoodsNO FROM sta_SellGoods ORDER BY RecID"},
};

} // namespace statisticswindowgonetest

using namespace statisticswindowgonetest;

// 100 ms into the read the window goes: its tab's close button, its own close, a later delete,
// its frame deleted at once, or the main window closing its other windows for a command. The
// read stops; the grid (while the window is still there) and the scratch table keep the rows of
// the run before, nothing is said, and afterwards the window is gone, and its tab with it when
// the main window closed it.
TEST(StatisticsWindowGoneTest, AWindowGoneDuringItsReadTakesNothingOfIt)
{
    const struct
    {
        const char *how;
        std::function<void(TForm_main &, QWidget *)> go;
        bool closes; // through the main window, which takes the tab away
    } ways[] = {
        {"the tab's close button", [](TForm_main &main, QWidget *) { main.SpdClose->click(); },
         true},
        {"its own close", [](TForm_main &, QWidget *window) { window->close(); }, true},
        {"deleted later", [](TForm_main &, QWidget *window) { window->deleteLater(); }, false},
        {"its frame deleted at once",
         [](TForm_main &, QWidget *window) { delete window->parentWidget(); }, false},
        {"the other windows closed",
         [](TForm_main &main, QWidget *) { EXPECT_TRUE(main.CloseOtherChildren()); }, true},
    };
    for (const Kind &kind : Kinds) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(kind.name) + ", " + way.how);
            TestProgramFolder folder;
            testkit::MainWindowScope shell;
            TForm_main &main = shell.window;
            RegisterStatisticsCommands(main);
            QPointer<QWidget> window = kind.openAndRun(main);
            ASSERT_TRUE(window);
            const QStringList shown = kind.shownKeys(window);
            const QStringList kept = scratchKeys(kind.scratch);
            ASSERT_FALSE(shown.isEmpty());
            ASSERT_FALSE(kept.isEmpty());

            QObject moment;
            QTimer::singleShot(100, &moment, [&] { way.go(main, window); });
            // Should the window's going not stop the read, 停止 does, and the checks fail.
            QTimer::singleShot(3000, &moment, [] {
                if (QWidget *progress = testkit::ShownReadProgress())
                    progress->findChild<QPushButton *>("StopButton")->click();
            });
            kind.runEndless(window);

            if (window)
                EXPECT_EQ(kind.shownKeys(window), shown);
            EXPECT_EQ(scratchKeys(kind.scratch), kept);
            EXPECT_EQ(folder.dialogs().texts(), QStringList());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull());
            if (way.closes) {
                EXPECT_TRUE(main.childWindows().isEmpty());
                EXPECT_EQ(main.PageControl1->count(), 0);
            }
        }
    }
}

// 退出 confirmed while a ledger writes the rows of its read (its steps let other events in, a
// desktop tray's menu among them): no further row is written, and the scratch table and the
// grid keep the rows of the run before.
TEST(StatisticsWindowGoneTest, AnExitConfirmedWhileALedgerWritesStopsTheWriting)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    const auto sold = [](const char *order, const char *goods) {
        rows::order(order)
            .stage("交易完成")
            .set("sndTime", "2012-03-10")
            .line(rows::line(goods, 1).price(2).total(2))
            .add();
    };
    sold("T1", "G1");
    auto *sell = static_cast<testkit::EndlessSell *>(
        main.openChildTab("销售汇总账", [] { return new testkit::EndlessSell; }));
    sell->FormShow();
    sell->SpeedButton1->click();
    const QStringList shown = column(sell->DBGrid1, "GoodsNO");
    const char *const scratch = "SELECT GoodsNO FROM sta_SellGoods ORDER BY RecID";
    const QStringList kept = scratchKeys(scratch);
    ASSERT_FALSE(kept.isEmpty());
    sold("T2", "G2");
    sold("T3", "G3");

    // The end is confirmed as the rows' progress window shows.
    struct EndAtProgress : QObject
    {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<TForm_Importprocess *>(watched))
                ProgramEnd::instance().begin();
            return false;
        }
    } endAtProgress;
    QCoreApplication::instance()->installEventFilter(&endAtProgress);
    const auto cleared = qScopeGuard([&] {
        QCoreApplication::instance()->removeEventFilter(&endAtProgress);
        ProgramEnd::instance().clear();
    });
    sell->SpeedButton1->click();
    EXPECT_TRUE(ProgramEnd::instance().isEnding());
    EXPECT_EQ(column(sell->DBGrid1, "GoodsNO"), shown);
    EXPECT_EQ(scratchKeys(scratch), kept);
}
