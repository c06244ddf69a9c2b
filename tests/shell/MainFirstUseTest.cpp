/*
 * Runs the opened main window as a new user meets it and checks where message boxes appear, how
 * the navigation page fills the work area, what the status bar reads, what commands report when
 * something they need is absent, and which navigation links are live. Every test builds its own
 * MainWindowFixture, runs commands by their menu names and reads the outcome from widgets or the
 * fixture's scripted dialogs. Scripted answers are queued before the command that asks. Real modal
 * windows are answered by zero timers, also queued first, because the command does not return
 * until the window closes.
 */
#include "MainWindowFixture.h"

#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "shell/Key.h"
#include "shell/Login.h"
#include "shell/ReportConfig.h"
#include "shell/ReportFiles.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the lock window with the empty password (none is set) from inside its loop.
void unlockWhenShown()
{
    // The timer has to be queued before the command that locks, and nothing may process events in
    // between: it fires once, and without a visible lock window it does nothing, so the lock loop
    // would wait without an answer.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *lock = qobject_cast<TForm_Key *>(w); lock && lock->isVisible()) {
                lock->BitBtn1->click();
                return;
            }
        }
    });
}

// Takes URLs handed to the desktop, as a desktop with a program for them does.
class DesktopHandler : public QObject
{
    Q_OBJECT

public:
    explicit DesktopHandler(const QStringList &schemes)
        : m_schemes(schemes)
    {
        // QDesktopServices keeps one handler per scheme for the whole process and calls the slot
        // by the name given here, so open() must stay a slot that takes a QUrl.
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Removing the handlers ends the capture where the scope of this object closes;
    // CommandsThatCannotRunSayWhatIsMissing needs that to go on with a desktop that takes nothing.
    ~DesktopHandler() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

// The text run of the navigation page that reads `text`, with its format.
QTextCharFormat formatOf(const TForm_Navigate &page, const QString &text)
{
    // A fragment is a run of characters in one format, and its whole text has to equal `text`. A
    // caption that shares its format with neighbouring characters is part of a longer fragment and
    // is not matched.
    const QTextDocument *document = page.CppWebBrowser1->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    // No match gives a default format, for which isAnchor() is false and anchorHref() is empty,
    // the same two values a greyed link has.
    return {};
}

// A report output whose desktop has no program for templates.
class NoEditorOutput : public Report::CapturingReportOutput
{
public:
    bool openTemplate(const QString &) override { return false; }
};

} // namespace

TEST(MainFirstUseTest, MessageOfATabWindowOpensCentredOverTheWorkArea)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    main.move(40, 30);
    QWidget *goods = fixture.openChild("货品目录");
    ASSERT_TRUE(goods);
    QCoreApplication::processEvents();
    EXPECT_EQ(askingWindow(), goods->parentWidget());

    // A real QMessageBox is needed to measure, so the Qt dialogs replace the scripted ones for a
    // single message; installDialogs() hands back the previous set to be reinstalled afterwards.
    auto scripted = installDialogs(std::make_unique<QtUserDialogs>());
    QRect shown;
    QWidget *parent = nullptr;
    // Position and parent are read while the box is open, since accept() closes it. `shown` stays
    // an invalid rectangle if no box came up, which the assertion below catches.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->frameGeometry();
            parent = box->parentWidget();
            box->accept();
        }
    });
    dialogs().message("货品编号不能为空！");
    installDialogs(std::move(scripted));

    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(parent, &main);
    const QRect workArea(main.ClientArea->mapToGlobal(QPoint(0, 0)), main.ClientArea->size());
    EXPECT_TRUE(workArea.contains(shown.center()))
        << shown.center().x() << "," << shown.center().y();
    // The two pixels leave room for rounding of the centres: one pixel off in both directions sums
    // to 2 and passes, two across and one down sums to 3 and fails.
    EXPECT_LE((shown.center() - workArea.center()).manhattanLength(), 2);

    // Without any window of the program in front, the main window asks.
    main.CloseOtherChildren();
    EXPECT_EQ(askingWindow(), Form_Navigate->parentWidget());
}

TEST(MainFirstUseTest, NavigationPageFillsTheWorkAreaAfterBackupRestoreAndLock)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    // An ASSERT inside a lambda leaves only the lambda, so a failed step is reported under its
    // name and the test goes on with the next command.
    const auto fillsWorkArea = [&](const char *step) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(Form_Navigate) << step;
        auto *frame = qobject_cast<QMdiSubWindow *>(Form_Navigate->parentWidget());
        ASSERT_TRUE(frame) << step;
        EXPECT_TRUE(frame->isMaximized()) << step;
        EXPECT_EQ(frame->geometry(), main.ClientArea->viewport()->rect()) << step;
        EXPECT_EQ(Form_Navigate->width(), main.ClientArea->viewport()->width()) << step;
    };
    fillsWorkArea("first show");

    const QString copy = fixture.folder.filePath("2012-03-19.db");
    for (const char *caption : {"货品目录", "客户管理"})
        fixture.openChild(QString::fromUtf8(caption));
    fixture.folder.dialogs().answerText(copy);
    main.runMenuCommand("N135");
    EXPECT_EQ(fixture.folder.dialogs().lastText(), "备份成功！");
    fillsWorkArea("backup");

    fixture.openChild("货品目录");
    // The restore takes two answers, an Ok and a file. The file is the copy written by the backup
    // above, so the backup has to come first.
    fixture.folder.dialogs().answer(UserDialogs::Answer::Ok);
    fixture.folder.dialogs().answerText(copy);
    main.runMenuCommand("N136");
    EXPECT_EQ(fixture.folder.dialogs().lastText(), "更新成功！");
    fillsWorkArea("restore");

    fixture.openChild("客户管理");
    main.PageControl1->setCurrentIndex(0);
    unlockWhenShown();
    main.runMenuCommand("N70");
    fillsWorkArea("lock");
    // 货品目录, opened before the restore, is gone, while 客户管理, opened before the lock, is still
    // there: a restore closes the child windows, a lock keeps them.
    EXPECT_EQ(fixture.captions(), QStringList({"功能导航", "客户管理"}));
    EXPECT_EQ(main.activeChild(), Form_Navigate);

    // A log-off after the lock replaces the navigation page instead of adding a second one.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *login = qobject_cast<TForm_login *>(w); login && login->isVisible()) {
                login->BitBtn1->click();
                return;
            }
        }
    });
    main.runMenuCommand("N150");
    fillsWorkArea("log-off");
    EXPECT_EQ(fixture.captions(), QStringList{"功能导航"});
    EXPECT_EQ(fixture.tabs(), QStringList{"功能导航"});
}

TEST(MainFirstUseTest, StatusBarShowsTheTextOfTheWindowInFront)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    main.bindWindow("N23", [] { return MainWindowFixture::window("货品目录"); });
    main.bindWindow("N152", [] { return MainWindowFixture::window("入库单"); });
    main.runMenuCommand("N23");
    main.runMenuCommand("N152");
    // The text belongs to the command, not to the window: N152 opens a window made as 入库单 but puts
    // 入库单查询, after a leading space.
    EXPECT_EQ(main.statusPanelText(2), " 入库单查询");

    main.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(main.statusPanelText(2), " 货品目录");
    main.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(main.statusPanelText(2), " 欢迎您使用。");
    main.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(main.statusPanelText(2), " 入库单查询");

    // Closing the window in front shows the text of the one that comes forward (the one used
    // before it).
    main.PageControl1->setCurrentIndex(1);
    // Going to tab 1 and then 2 makes 货品目录 the window used last before 入库单. After the steps above
    // it would have been the navigation page.
    main.PageControl1->setCurrentIndex(2);
    main.CloseActiveChild();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.selectedTab(), "货品目录   ");
    EXPECT_EQ(main.statusPanelText(2), " 货品目录");

    // A command without a status text of its own, and an analysis window without a tab: each
    // shows its own text, never the one of the window in front before it.
    main.bindWindow("N33", [] { return MainWindowFixture::window("订单审核"); });
    main.bindWindow("N97", [] { return MainWindowFixture::window("日经营历程"); });
    // N33 falls back to the title of its window; the menu item itself reads 第②步.订单审核.
    main.runMenuCommand("N33");
    EXPECT_EQ(main.statusPanelText(2), " 订单审核");
    main.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(main.statusPanelText(2), " 货品目录");
    main.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(main.statusPanelText(2), " 订单审核");
    main.runMenuCommand("N97"); // closes the others but the navigation page
    EXPECT_EQ(main.statusPanelText(2), " 日经营历程");
    // The analysis window has no tab, so the switch goes through the frames. subWindowList() gives
    // them in order of creation: the navigation page first, the analysis window last.
    const QList<QMdiSubWindow *> frames = main.ClientArea->subWindowList();
    main.ClientArea->setActiveSubWindow(frames.first());
    EXPECT_EQ(main.statusPanelText(2), " 欢迎您使用。");
    main.ClientArea->setActiveSubWindow(frames.last());
    EXPECT_EQ(main.statusPanelText(2), " 日经营历程");
}

TEST(MainFirstUseTest, CommandsThatCannotRunSayWhatIsMissing)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    ScriptedDialogs &shown = fixture.folder.dialogs();
    const QString settingsFile = QDir::toNativeSeparators(Settings::open()->fileName());
    const QString manual =
        QDir::toNativeSeparators(fixture.folder.filePath("Zorbin2.3用户手册.doc"));

    // 计算器: none on the path, then a setting naming a program that is not there.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", fixture.folder.filePath("nothing").toLocal8Bit());
    main.runMenuCommand("N15");
    // The search path belongs to the process, so it is put back before the first ASSERT, which
    // would leave the test at once on failure.
    qputenv("PATH", path);
    ASSERT_EQ(shown.shown().size(), 1);
    EXPECT_TRUE(shown.lastText().startsWith("没有找到计算器程序。"));
    EXPECT_TRUE(shown.lastText().contains(settingsFile));
    EXPECT_TRUE(shown.lastText().contains("Calculator"));
    Settings::setValue("Calculator", fixture.folder.filePath("no-calculator"));
    main.runMenuCommand("N15");
    EXPECT_TRUE(shown.lastText().startsWith("计算器程序无法启动："));
    EXPECT_TRUE(shown.lastText().contains(
        QDir::toNativeSeparators(fixture.folder.filePath("no-calculator"))));

    // 官方网站 without an address; 用户手册 without its file.
    main.runMenuCommand("N13");
    EXPECT_EQ(shown.lastText(), "没有设置官方网站的网址。\n请在设置文件 " + settingsFile +
                                    " 中把 Maker/WebSite 设为网址。");
    main.runMenuCommand("N71");
    EXPECT_EQ(shown.lastText(), "找不到用户手册文件：" + manual + "\n请把用户手册放到这个位置。");
    // The list of shown dialogs keeps growing through the test: two from 计算器, one from 官方网站 and
    // one from 用户手册 make 4.
    EXPECT_EQ(shown.shown().size(), 4);

    // With a desktop that takes the address, the folder and the manual, nothing is said.
    Settings::setValue("Maker/WebSite", "https://zorbin.example/");
    QFile file(fixture.folder.filePath("Zorbin2.3用户手册.doc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    {
        DesktopHandler desktop({"https", "file"});
        for (const char *command : {"N13", "N71", "N66"})
            main.runMenuCommand(command);
        EXPECT_EQ(desktop.opened.size(), 3);
        EXPECT_EQ(shown.shown().size(), 4);
    }

    // Without a program for them, each says which one is missing.
    main.runMenuCommand("N71");
    EXPECT_EQ(shown.lastText(), "没有可以打开用户手册的程序：" + manual +
                                    "\n请在桌面设置中为 .doc 文件选择打开程序。");
    main.runMenuCommand("N66");
    EXPECT_EQ(shown.lastText(), "没有可以打开文件夹的程序：" + QDir::toNativeSeparators(AppDir) +
                                    "\n请在桌面设置中选择默认的文件管理器。");
    main.runMenuCommand("N13");
    EXPECT_TRUE(shown.lastText().startsWith("没有可以打开网页的浏览器：https://zorbin.example/"));
    for (const UserDialogs::Icon icon : {shown.shown().first().icon, shown.shown().last().icon})
        EXPECT_EQ(icon, UserDialogs::Icon::Warning);

    // 报表配置 › 编辑 with no program for the template.
    const QDir reports(QDir(TestProgramFolder::sourceDataDir()).filePath("Report"));
    // QFile::copy() does not create folders, so the target has to exist before the loop. The
    // window then works on copies of the templates.
    QDir().mkpath(fixture.folder.filePath("Report"));
    for (const QString &name : reports.entryList(QDir::Files))
        QFile::copy(reports.filePath(name), QDir(fixture.folder.filePath("Report")).filePath(name));
    auto output = std::make_unique<NoEditorOutput>();
    // The previous output is put back only after the window has been destroyed, so the window
    // works with one output for its whole life.
    auto previous = Report::installReportOutput(std::move(output));
    {
        TForm_ReportConfig window;
        window.show();
        window.DBGrid1->setCurrentCell(0, 0);
        QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    }
    Report::installReportOutput(std::move(previous));
    EXPECT_TRUE(shown.lastText().startsWith("没有可以打开报表文件的程序："));
    EXPECT_TRUE(shown.lastText().endsWith("请在桌面设置中为 .xml 文件选择打开程序。"));
}

TEST(MainFirstUseTest, NavigationLinksWithoutTheirCommandAreGreyedUntilBound)
{
    MainWindowFixture fixture;
    TForm_main &main = fixture.open();
    ASSERT_TRUE(Form_Navigate);
    const QColor grey = Form_Navigate->palette().color(QPalette::Disabled, QPalette::WindowText);

    const QTextCharFormat unbound = formatOf(*Form_Navigate, "订单审核");
    EXPECT_FALSE(unbound.isAnchor());
    EXPECT_TRUE(unbound.anchorHref().isEmpty());
    EXPECT_EQ(unbound.foreground().color(), grey);

    main.bindWindow("N33", [] { return MainWindowFixture::window("订单审核"); });
    const QTextCharFormat bound = formatOf(*Form_Navigate, "订单审核");
    EXPECT_TRUE(bound.isAnchor());
    EXPECT_EQ(bound.anchorHref(), "#DDSH");
    EXPECT_NE(bound.foreground().color(), grey);
    // Its neighbours stay greyed.
    EXPECT_FALSE(formatOf(*Form_Navigate, "发货出库").isAnchor());

    // A fresh page (after a log-off) shows the same.
    NavigatePageStyle = "标准页面";
    // Built after the bind, so it has to learn of N33 while it is constructed rather than through
    // a bindWindow() call.
    TForm_Navigate page(&main);
    EXPECT_TRUE(formatOf(page, "订单审核").isAnchor());
    EXPECT_FALSE(formatOf(page, "手工新建").isAnchor());
}

#include "MainFirstUseTest.moc"
