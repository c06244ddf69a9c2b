// A data file that can only be read starts a session that only reads, whatever the file is like:
// in its rollback journal as shipped, or with its kept tables still in their older form, which
// the session cannot bring up to date.

#include "MainWindowFixture.h"
#include "OlderDataFile.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "shell/Kelvo.h"
#include "shell/Startup.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/staSell.h"
#include "support/DiskFaults.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

namespace readonlysessiontest {

const QString ReadOnly = QStringLiteral("数据文件或它所在的文件夹是只读的，不能写入");

// The journal the file header names: 1 for the rollback journal, 2 for the write-ahead log.
int journalVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(20);
    return header.size() == 20 ? header.at(18) : 0;
}

// The commands bound on `main` (its menu items'), by name.
QSet<QString> readyCommands(const TForm_main &main)
{
    QSet<QString> names;
    for (const QAction *action : main.findChildren<QAction *>()) {
        if (!action->objectName().isEmpty() && main.commandReady(action->objectName()))
            names.insert(action->objectName());
    }
    return names;
}

// Clicks each "确定" of `window`, the run of a report.
void run(QWidget *window)
{
    if (!window)
        return;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("确定") && button->isVisible() && button->isEnabled())
            button->click();
    }
    QCoreApplication::processEvents();
}

// An order completed and shipped with a line, and a bill in and one out of the same goods, in
// March 2012: a row for every kept table.
void addRowsOfEveryKind()
{
    rows::order("T1")
        .stage("交易完成")
        .tradeTime("2012-03-05 10:00:00")
        .shipped()
        .set("sndTime", "2012-03-05")
        .set("overTime", "2012-03-05")
        .line(rows::line("G1", 3).price(10).total(30))
        .add();
    for (const auto kind : {rows::StockBill::In, rows::StockBill::Out})
        rows::stockBill(kind == rows::StockBill::In ? "I1" : "O1", kind)
            .date("2012-03-05")
            .line("G1", 3, 4)
            .add();
}

} // namespace readonlysessiontest

using namespace readonlysessiontest;

// The shipped file in its rollback journal and one a session has used (in the write-ahead log):
// each goes on as a session that reads, told once, reading the file as it is (a ledger too, read
// by its workers), and its exit backup copies the data.
TEST(ReadOnlySessionTest, EveryJournalGoesOnAsASessionThatReads)
{
    for (const bool shipped : {true, false}) {
        SCOPED_TRACE(shipped ? "the rollback journal" : "the write-ahead log");
        DiskFaults faults;
        MainWindowFixture fixture;
        rows::customer("买家1").add();
        addRowsOfEveryKind();
        if (shipped)
            Db::exec(MainConnStr, "PRAGMA journal_mode=DELETE");
        Db::closeAllConnections();
        const QString db = fixture.folder.filePath("db23.db");
        ASSERT_EQ(journalVersion(db), shipped ? 1 : 2);
        faults.makeFileReadOnly(db);
        ScriptedDialogs &dialogs = fixture.folder.dialogs();

        KelvoWindows windows;
        const KelvoStart start =
            StartKelvo(windows, RegisterStatisticsCommands, fixture.folder.programFile());
        ASSERT_TRUE(start.started) << start.message.toStdString();
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.shown().first().title, "数据文件不能写入");
        EXPECT_TRUE(windows.main->isVisible());
        EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Customer").toInt(), 1);
        EXPECT_EQ(journalVersion(db), shipped ? 1 : 2) << "the file is read as it is";

        dialogs.clear();
        windows.main->runMenuCommand("N214"); // 销售汇总账
        auto *ledger = qobject_cast<TForm_staSell *>(windows.main->activeChild());
        ASSERT_NE(ledger, nullptr);
        run(ledger);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(ledger->DBGrid1->records()->rowCount(), 2) << "the goods and the total";

        dialogs.clear();
        dialogs.answer(UserDialogs::Answer::Ok);
        windows.main->runMenuCommand("N151");
        EXPECT_FALSE(windows.main->isVisible());
        const QString copy =
            QDir(fixture.folder.filePath("databak")).filePath("20120319_Kelvo.bak");
        EXPECT_EQ(
            dialogs.texts(),
            QStringList({"确定退出系统吗？", "数据已备份到“" + copy +
                                                 "”，但没有记入备份记录，十天后也不会自动删除：" +
                                                 ReadOnly + "。"}));
        EXPECT_TRUE(QFileInfo::exists(copy));
        windows.main.reset();
        Db::closeAllConnections();
    }
}

// A file whose kept tables are still in their older form, which a session that only reads
// cannot bring up to date: every statistics window that needs them says so in Chinese, naming
// what the file lacks and why it was not made; none shows the text of a statement.
TEST(ReadOnlySessionTest, EveryStatisticsWindowSaysWhatAnOlderFileLacks)
{
    DiskFaults faults;
    MainWindowFixture fixture;
    addRowsOfEveryKind();
    makeKeptTablesOlder();
    Db::closeAllConnections();
    faults.makeFileReadOnly(fixture.folder.filePath("db23.db"));
    ScriptedDialogs &dialogs = fixture.folder.dialogs();

    QStringList commands;
    const auto registration = [&commands](TForm_main &main) {
        const QSet<QString> before = readyCommands(main);
        RegisterStatisticsCommands(main);
        commands = (readyCommands(main) - before).values();
        commands.sort();
    };
    KelvoWindows windows;
    ASSERT_TRUE(StartKelvo(windows, registration, fixture.folder.programFile()).started);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(commands.size(), 33);

    const QRegularExpression lacks("^数据文件尚未升级完成（缺少：zt_\\w+(、zt_\\w+)*）：" +
                                   ReadOnly +
                                   "，本次不能升级。请把它改为可写后重新启动本程序完成升级！$");
    const QRegularExpression statementText("(?i)\\b(select|from|where|sum|no such)\\b|\\[");
    // Two windows ask for their choice before they read anything.
    const QStringList ownPrompts{"请选择货品！", "请选择店铺！"};
    QSet<QString> lacking;
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        dialogs.clear();
        // A window that runs modally is run and closed inside its run.
        QTimer::singleShot(0, [] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                run(modal);
                modal->reject();
            }
        });
        windows.main->runMenuCommand(command);
        QCoreApplication::processEvents();
        run(windows.main->activeChild());
        windows.main->CloseOtherChildren();
        for (const QString &text : dialogs.texts()) {
            EXPECT_FALSE(statementText.match(text).hasMatch()) << text.toStdString();
            if (lacks.match(text).hasMatch())
                lacking.insert(command);
            else
                EXPECT_TRUE(ownPrompts.contains(text)) << text.toStdString();
        }
    }
    // Among them the ledgers of the goods sold, shipped, received, the slow sellers and the
    // suppliers, 经营看板 and 月经营历程.
    for (const char *command : {"N214", "N221", "N219", "N264", "N187", "N172", "N176"})
        EXPECT_TRUE(lacking.contains(command)) << command;
    windows.main.reset();
    Db::closeAllConnections();
}
