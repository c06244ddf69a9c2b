/*
 * Checks the plug-in window from its buttons down to the started companion: the pages it writes,
 * the link handler it registers and the bookmarklets it offers. Installs go to a temporary program
 * folder and a temporary desktop home, whose places a window must be given before its buttons are
 * clicked. The later tests follow a click along its path: the bookmarklet copies the page below a
 * first line holding a nonce and opens a link with the same nonce, CompanionClickOf reads the
 * link, and TakeClickedPage hands over the page if the nonces match. Tests that run the xdg tools
 * or gio are skipped without them.
 */
#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"
#include "shell/BrowserLink.h"
#include "shell/Plug.h"
#include "support/SourcePaths.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The page as the plug-in must write it, built line by line from the published template.
QByteArray expectedPage(const QString &folderLiteral, int flag)
{
    // 27 entries joined by CR LF give 26 line ends and none after the last line. The blanks at
    // some line ends count too, since the page is compared byte by byte.
    const QStringList lines = {
        "<html>",
        "<head>",
        "<title>GetHtmlCode</title>",
        "<script language=\"VBscript\">",
        "Function ShowInfo()",
        "\tset OB = CreateObject( \"Plumhook.Kelvo\" )",
        QString("\tcall OB.GetCode(getCurrentDirectory(),%1)").arg(flag),
        "End Function",
        "</script>",
        "<script language=\"Javascript\">",
        "function getCurrentDirectory()",
        "{",
        "\tvar dirTxt = " + folderLiteral + ";",
        "\treturn dirTxt;",
        "} ",
        "function init()",
        "{ ",
        "\tvar sContent=external.menuArguments.document.documentElement.innerHTML;   ",
        "\tclipboardData.setData(\"Text\",sContent);  ",
        "\tShowInfo();",
        "}",
        "</script>",
        "</head>",
        "<body onLoad=\"init()\">",
        "读取中...",
        "</body>",
        "</html>",
    };
    return Text::toGbk(lines.join("\r\n"));
}

// A file that cannot be opened reads as a marker, so that it never compares equal to an empty
// file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under `dir` with its content, to compare a home before and after.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    // Keyed by the path relative to `dir` and sorted by the map, so two snapshots compare with ==.
    // Only files are listed: an empty folder left behind makes no difference, while a hidden file
    // does.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), readFile(path));
    }
    return files;
}

// A private desktop home: entries, handler list and the xdg tools all pointed into it.
struct TempDesktop
{
    // Declared first, since the constructor derives the other members from its path. The folder is
    // deleted with the struct.
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    BrowserLinkPlaces places;

    TempDesktop()
    {
        env.insert("HOME", dir.path());
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("DISPLAY", ":0"); // xdg-open consults handlers only "with a display"
        // The xdg tools tell the running desktop from these variables and would hand over to its
        // own programs. Without them they take their generic way, which reads the XDG folders set
        // above; BROWSER would name another program to open links with.
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "BROWSER"})
            env.remove(name);
        // Made up front because a test writes mimeapps.list here with QFile, which creates no
        // folders.
        QDir().mkpath(dir.filePath("config"));
        places.applicationsDir = dir.filePath("data/applications");
        places.mimeAppsFile = dir.filePath("config/mimeapps.list");
        // The function keeps `this`, so a copy of `places` given to a window may be called only
        // while this desktop lives.
        places.xdgMime = [this](const QStringList &args) { return run("xdg-mime", args) == 0; };
    }

    // Gives the exit code, or -1 when the program did not start or did not end within 30 seconds;
    // `out` is then left as it was. The output is trimmed because the tools end theirs with a line
    // break.
    int run(const QString &program, const QStringList &args, QString *out = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, args);
        if (!process.waitForFinished(30000))
            return -1;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return process.exitCode();
    }
};

bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// A stand-in companion that records the arguments it was started with.
void writeFakeCompanion(const QString &programDir, const QString &record)
{
    // The tests pass this same path to InstallBrowserLink, so the registered handler starts the
    // script. It joins its arguments with blanks; a link that arrives as one argument is recorded
    // unchanged.
    QFile script(QDir(programDir).filePath("quilldesk"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written beside and renamed, so the record appears whole.
    script.write(QString("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    // Closed before it can be started: the content has to be on the disk, and Linux refuses to run
    // a file that is still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QByteArray waitForFile(const QString &path)
{
    // The program that opens a link may return before the companion has written its record, hence
    // the wait of up to 10 seconds. After a timeout the marker of readFile comes back, so the
    // caller's comparison fails as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 10000))
        << "the companion was not started";
    return readFile(path);
}

} // namespace

TEST(PlugTest, PagesEqualTheTemplateForFoldersWithBlanksAndChinese)
{
    for (const QString name : {QString("Zorbin"), QString("我的 店铺 2012")}) {
        SCOPED_TRACE(name.toStdString());
        TestProgramFolder::Options options;
        options.folderName = name;
        TestProgramFolder folder(options);
        TempDesktop desktop;
        TForm_Plug plug;
        plug.Places = desktop.places;
        // Registration is answered with success here, so the pages are checked on machines without
        // the xdg tools too.
        plug.Places.xdgMime = [](const QStringList &) { return true; };
        plug.suiButton1Click();

        // Plain quotes are enough for these two names: blanks and Chinese characters stand in the
        // literal as they are, with no escapes.
        const QString literal = "\"" + AppDir + "/\"";
        const QByteArray print = readFile(folder.filePath("ExpressPrint.htm"));
        EXPECT_EQ(readFile(folder.filePath("Quilldesk.htm")), expectedPage(literal, 0));
        EXPECT_EQ(print, expectedPage(literal, 1));
        EXPECT_FALSE(print.startsWith("\xEF\xBB\xBF"));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(print.count("\r\n"), 26);
        EXPECT_EQ(print.count('\n'), 26);
        EXPECT_TRUE(print.contains(Text::toGbk("读取中...")));
    }
}

TEST(PlugTest, FolderNameCannotLeaveTheScriptString)
{
    // Holds what could end the literal or the script block: both quotes, a backslash, a closing
    // script tag and a line break. The last character is one that GBK lacks, so it can reach the
    // page only as an escape.
    const QString hostile = "/srv/a\"b\\c';alert(1)//</script><b>\nsFlag sPath 店\U0001F600";
    const QString literal = PlugFolderLiteral(hostile);
    // A valid string literal that denotes exactly the folder and its separator.
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    // The literal is read as JSON, whose string escapes JavaScript shares, and put in brackets to
    // make it an array. Parsing it back shows that the escapes lose nothing, which a search for
    // single characters could not.
    ASSERT_TRUE(parsed.isArray()) << literal.toStdString();
    EXPECT_EQ(parsed.array().at(0).toString(), hostile + "/");
    EXPECT_FALSE(literal.contains('<'));
    EXPECT_FALSE(literal.contains('\n'));

    const QString page = Text::fromGbk(PlugPage(hostile, 1));
    // One for each of the page's two script blocks; a third would come from the folder name and
    // end its block early.
    EXPECT_EQ(page.count("</script>"), 2);
    EXPECT_TRUE(page.contains("\tcall OB.GetCode(getCurrentDirectory(),1)\r\n"));
    EXPECT_TRUE(page.contains("\tvar dirTxt = " + literal + ";\r\n"));
    EXPECT_EQ(PlugPage(hostile, 1), Text::toGbk(page)); // nothing lost to the code page
}

TEST(PlugTest, InstallThenUninstallLeavesTheDesktopAsBefore)
{
    if (!haveTool("xdg-mime"))
        GTEST_SKIP() << "xdg-utils not installed";
    TestProgramFolder folder;
    TempDesktop desktop;
    QDir().mkpath(desktop.places.applicationsDir);
    // An entry of another program, which neither install nor uninstall may touch.
    QFile other(QDir(desktop.places.applicationsDir).filePath("editor.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n");
    other.close();

    // The first round starts without a mimeapps.list, the second with one that holds another
    // program's default. Both use the same folder and desktop, so the second also relies on the
    // first having cleaned up.
    for (const bool listExisted : {false, true}) {
        SCOPED_TRACE(listExisted);
        if (listExisted) {
            QFile list(desktop.places.mimeAppsFile);
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write("[Default Applications]\ntext/plain=editor.desktop\n");
        }
        // Taken after the block above has closed the list, so its content is on the disk and
        // counted in.
        const QMap<QString, QByteArray> before = snapshot(desktop.dir.path());

        TForm_Plug plug;
        plug.Places = desktop.places;
        plug.show();
        EXPECT_EQ(plug.Label7->text(), "状态：未安装");
        QTest::mouseClick(plug.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "插件安装成功！");
        EXPECT_EQ(plug.Label7->text(), "状态：已安装");
        QString handler;
        desktop.run("xdg-mime", {"query", "default", "x-scheme-handler/zorbin-quilldesk"},
                    &handler);
        // Asked of the tool itself rather than read from the list, so this shows what the desktop
        // would really start.
        EXPECT_EQ(handler, "zorbin-quilldesk.desktop");
        if (listExisted) {
            EXPECT_TRUE(readFile(desktop.places.mimeAppsFile).contains("text/plain=editor"));
        }

        // Installing again keeps one entry.
        QTest::mouseClick(plug.suiButton1, Qt::LeftButton);
        // The other program's editor.desktop and the one entry of the plug-in.
        EXPECT_EQ(QDir(desktop.places.applicationsDir).entryList(QDir::Files).size(), 2);

        plug.close();
        // A new window knows nothing of the first one's clicks, so its status has to come from
        // what is installed.
        TForm_Plug reopened;
        reopened.Places = desktop.places;
        reopened.show();
        EXPECT_EQ(reopened.Label7->text(), "状态：已安装");
        QTest::mouseClick(reopened.suiButton2, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "插件卸载成功！");
        EXPECT_EQ(reopened.Label7->text(), "状态：未安装");

        // Exact to the byte: in the first round the list has to be gone again, in the second it
        // has to hold its old text and nothing more.
        EXPECT_EQ(snapshot(desktop.dir.path()), before);
        // The pages install wrote go with it; the rest of the program folder stays.
        EXPECT_FALSE(QFile::exists(folder.filePath("Quilldesk.htm")));
        EXPECT_FALSE(QFile::exists(folder.filePath("ExpressPrint.htm")));
        EXPECT_TRUE(QFile::exists(folder.filePath("db23.db")));
        // Uninstalling with nothing installed still succeeds.
        QTest::mouseClick(reopened.suiButton2, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "插件卸载成功！");
        EXPECT_EQ(snapshot(desktop.dir.path()), before);
    }
}

TEST(PlugTest, FailedInstallReportsAndKeepsTheState)
{
    TestProgramFolder folder;
    TempDesktop desktop;
    TForm_Plug plug;
    plug.Places = desktop.places;
    // Makes the registration fail while the folders stay writable; as no tool is run, this test
    // needs no skip.
    plug.Places.xdgMime = [](const QStringList &) { return false; };
    plug.show();
    QTest::mouseClick(plug.suiButton1, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "安装过程出现异常！");
    EXPECT_EQ(plug.Label7->text(), "状态：未安装");
}

TEST(PlugTest, OpeningTheSchemeUrlStartsTheCompanionWithTheFlag)
{
    if (!haveTool("xdg-mime") || !haveTool("xdg-open"))
        GTEST_SKIP() << "xdg-utils not installed";
    TestProgramFolder folder;
    TempDesktop desktop;
    const QString record = desktop.dir.filePath("started.txt");
    writeFakeCompanion(folder.path(), record);
    // Installed without the window, so only the registered entry and the tool that opens the link
    // stand between the URL and the script.
    InstallBrowserLink(QDir(folder.path()).filePath("quilldesk"), desktop.places);

    EXPECT_EQ(desktop.run("xdg-open", {"zorbin-quilldesk:1/0123456789abcdef"}), 0);
    EXPECT_EQ(waitForFile(record), "zorbin-quilldesk:1/0123456789abcdef");
    // The recorded text is parsed as the companion's argument list, which ties the form of the
    // link to its reader: flag 1 before the slash, the nonce after it.
    const CompanionClick click = CompanionClickOf({QString::fromUtf8(readFile(record))});
    EXPECT_TRUE(click.clicked);
    EXPECT_EQ(click.flag, 1);
    EXPECT_EQ(click.nonce, "0123456789abcdef");
}

TEST(PlugTest, QuotedProgramPathsReachTheCompanionThroughGio)
{
    if (!haveTool("xdg-mime") || !haveTool("gio"))
        GTEST_SKIP() << "gio not installed";
    TestProgramFolder::Options options;
    // Blanks, double quotes, a dollar sign and backticks all need quoting in the Exec line of a
    // desktop entry. Were one left bare, the path would be split or changed and the script not
    // found.
    options.folderName = "my \"shop\" $HOME `x` 店";
    TestProgramFolder folder(options);
    TempDesktop desktop;
    const QString record = desktop.dir.filePath("started.txt");
    writeFakeCompanion(folder.path(), record);
    InstallBrowserLink(QDir(folder.path()).filePath("quilldesk"), desktop.places);

    EXPECT_EQ(desktop.run("gio", {"open", "zorbin-quilldesk:0/fedcba9876543210"}), 0);
    EXPECT_EQ(waitForFile(record), "zorbin-quilldesk:0/fedcba9876543210");
}

TEST(PlugTest, TheLinkTellsTheClickAndOnlyItsPageIsTaken)
{
    // The flag may come alone, after the scheme, or between slashes, and a link without a nonce
    // still counts as a click. Arguments that are no link are passed over, and capitals are folded
    // to lower case. A flag of 7 or a nonce of 4 digits instead of 16 voids the whole link, not
    // just that part.
    const struct
    {
        QStringList args;
        bool clicked;
        int flag;
        const char *nonce;
    } clicks[] = {
        {{}, false, 0, ""},
        {{"1"}, true, 1, ""},
        {{"zorbin-quilldesk:1"}, true, 1, ""},
        {{"zorbin-quilldesk://1/"}, true, 1, ""},
        {{"zorbin-quilldesk:0/0123456789abcdef"}, true, 0, "0123456789abcdef"},
        {{"--x", "ZORBIN-QUILLDESK:1/0123456789ABCDEF"}, true, 1, "0123456789abcdef"},
        {{"zorbin-quilldesk:7"}, false, 0, ""},
        {{"zorbin-quilldesk:0/0123"}, false, 0, ""},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CompanionClick click = CompanionClickOf(c.args);
        EXPECT_EQ(click.clicked, c.clicked);
        EXPECT_EQ(click.flag, c.flag);
        EXPECT_EQ(click.nonce, c.nonce);
    }

    const CompanionClick click{true, 0, "0123456789abcdef"};
    // The first line has four fields parted by blanks: the mark, the nonce, the time and the
    // address of the page.
    const QString head = "ZorbinQuilldesk 0123456789abcdef 2012-03-19T02:00:00.000Z "
                         "https://trade.example.com/detail.htm?id=7";
    // Just one line end is taken off after the first line; the rest is the page, its own line
    // breaks kept. A first line with a line end but nothing behind it is an empty page and
    // accepted, while the same line without a line end is refused. Started by hand, there is
    // neither a page nor a refusal, even with a fitting clipboard.
    const struct
    {
        const char *what;
        CompanionClick click;
        QString clipboard;
        QString page;
        QString refusal;
    } pages[] = {
        {"this click's page", click, head + "\n<p>订单</p>\r\nx", "<p>订单</p>\r\nx", ""},
        {"its first line ended CR LF", click, head + "\r\n<p>订单</p>", "<p>订单</p>", ""},
        {"an empty page", click, head + "\n", "", ""},
        {"an earlier click's page", click,
         "ZorbinQuilldesk 1111111111111111 2012-03-19T01:00:00.000Z https://x/\n<p>旧</p>", "",
         StaleClickedPageMessage},
        {"a page without the first line", click, "<p>尽享淘宝乐趣</p>", "", NoClickedPageMessage},
        {"the first line alone", click, head, "", NoClickedPageMessage},
        {"an empty clipboard", click, "", "", NoClickedPageMessage},
        {"an older bookmarklet's link", {true, 0, ""}, head + "\n<p>订单</p>", "",
         OldBookmarkletMessage},
        {"started by hand", {}, head + "\n<p>订单</p>", "", ""},
    };
    for (const auto &c : pages) {
        SCOPED_TRACE(c.what);
        const ClickedPage page = TakeClickedPage(c.clipboard, c.click);
        EXPECT_EQ(page.text, c.page);
        EXPECT_EQ(page.refusal, c.refusal);
    }
}

TEST(PlugTest, BookmarkletsCopyThePageAndOpenTheSchemeUrl)
{
    TestProgramFolder folder;
    TForm_Plug plug;
    // The flag is part of the object names of each field and its copy button, so renaming either
    // in the window breaks this lookup.
    for (const int flag : {0, 1}) {
        auto *code = plug.findChild<QLineEdit *>(QString("Bookmarklet%1").arg(flag));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->text(), CompanionBookmarklet(flag));
        EXPECT_TRUE(code->text().startsWith("javascript:"));
        // Plain ASCII without percent signs: nothing a bookmark store or the URL decoding of a
        // javascript: URL could change.
        for (const QChar c : code->text())
            ASSERT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f && c != '%' && c != '#')
                << QString(c).toStdString();
        QTest::mouseClick(plug.findChild<QPushButton *>(QString("CopyBookmarklet%1").arg(flag)),
                          Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), code->text());
    }
    const QList<QLabel *> labels = plug.findChildren<QLabel *>();
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains("订单登记-Zorbin"));
    EXPECT_TRUE(texts.contains("打印快递单-Zorbin"));
    EXPECT_EQ(plug.windowTitle(), "插件管理");
}

namespace plugtest_detail {

struct BookmarkletRun
{
    QString href; // empty: nothing opened
    QStringList alerts;
    // Unset when the harness reports no text, which keeps "nothing was copied" apart from an empty
    // copy.
    std::optional<QString> clipboard;
    int listeners = 0;
    // Compared with QString::size(), so it has to be counted in UTF-16 units, as JavaScript counts
    // a string's length.
    int pageLength = 0;
};

// The bookmarklet text as the window shows it, run under Node.js once for each click
// ("<scenario>:<page length>") in a page whose clipboard behaves as the scenario says (see
// BookmarkletHarness.js).
QList<BookmarkletRun> runBookmarklet(const QString &bookmarklet, const QStringList &clicks)
{
    QList<BookmarkletRun> runs;
    // Some Linux distributions install the program as nodejs, so that name is tried second.
    QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        node = QStandardPaths::findExecutable("nodejs");
    // EXPECT and not ASSERT, here and below: a fatal check returns without a value, which a
    // function with a result does not allow.
    EXPECT_FALSE(node.isEmpty()) << "Node.js is missing (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    // Handed over as a file, so the script's quotes and its length do not matter on the command
    // line.
    QFile file(dir.filePath("bookmarklet.txt"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bookmarklet.toUtf8());
    file.close();
    QProcess process;
    process.start(node, QStringList{QString(ZorbinTestSourceDir) + "/shell/BookmarkletHarness.js",
                                    file.fileName()} +
                            clicks);
    EXPECT_TRUE(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // One object for each click, in the order of `clicks`. Output that is no JSON array gives no
    // runs, which the size check at the end reports.
    for (const QJsonValue each : QJsonDocument::fromJson(out).array()) {
        const QJsonObject result = each.toObject();
        BookmarkletRun run;
        run.href = result.value("href").toString();
        for (const QJsonValue alert : result.value("alerts").toArray())
            run.alerts << alert.toString();
        if (result.value("clipboard").isString())
            run.clipboard = result.value("clipboard").toString();
        run.listeners = result.value("listeners").toInt();
        run.pageLength = result.value("pageLength").toInt();
        runs << run;
    }
    EXPECT_EQ(runs.size(), clicks.size());
    return runs;
}

} // namespace plugtest_detail

// The bookmarklet as the window shows it: the link opens only after a copy that succeeded, a
// failed copy opens nothing and says so, and Quilldesk takes exactly the page of the click.
TEST(PlugTest, TheBookmarkletOpensTheLinkOnlyAfterItsCopySucceeded)
{
    using plugtest_detail::runBookmarklet;
    TestProgramFolder folder;
    TForm_Plug plug;
    // The part before the colon is how the copy goes, the number the length of the page. The order
    // matters: the runs at 0 and 2 are compared further down, and both must be copies that
    // succeed.
    const struct
    {
        const char *click;
        bool copied;
    } cases[] = {
        {"copy:3000", true},
        {"copy:10485760", true}, // a page of any size a platform serves
        {"api-ok:3000", true},
        {"copy-refused:3000", false},
        {"copy-throws:3000", false},
        {"copy-ignored:3000", false},
        {"api-fails:3000", false},
    };
    for (const int flag : {0, 1}) {
        const QString name = flag == 0 ? "订单登记-Zorbin" : "打印快递单-Zorbin";
        QStringList clicks;
        for (const auto &c : cases)
            clicks << c.click;
        const auto runs = runBookmarklet(
            plug.findChild<QLineEdit *>(QString("Bookmarklet%1").arg(flag))->text(), clicks);
        // Fatal, because the loop uses one index for both `runs` and `cases`.
        ASSERT_EQ(runs.size(), clicks.size());
        for (int i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].click) + " flag " + std::to_string(flag));
            const auto &run = runs.at(i);
            EXPECT_EQ(run.listeners, 0);
            if (!cases[i].copied) {
                EXPECT_TRUE(run.href.isEmpty()) << run.href.toStdString();
                ASSERT_EQ(run.alerts.size(), 1);
                EXPECT_EQ(run.alerts.first(),
                          name + "：没能把这个页面复制到剪贴板，没有打开 Quilldesk。请再点一次书签。");
                continue;
            }
            EXPECT_TRUE(run.alerts.isEmpty());
            ASSERT_TRUE(run.clipboard);
            // The opened link goes through the companion's own parser, and the nonce found there
            // has to fit the clipboard below.
            const CompanionClick click = CompanionClickOf({run.href});
            EXPECT_TRUE(click.clicked) << run.href.toStdString();
            EXPECT_EQ(click.flag, flag);
            // Putting the link together again from its parsed parts shows that it holds nothing
            // else.
            EXPECT_EQ(run.href, QString("zorbin-quilldesk:%1/%2").arg(flag).arg(click.nonce));
            const QStringList head = run.clipboard->section('\n', 0, 0).split(' ');
            ASSERT_EQ(head.size(), 4);
            EXPECT_EQ(head.at(0), "ZorbinQuilldesk");
            EXPECT_TRUE(QDateTime::fromString(head.at(2), Qt::ISODateWithMs).isValid());
            EXPECT_EQ(head.at(3), "https://trade.example.com/detail.htm?id=7");
            const ClickedPage page = TakeClickedPage(*run.clipboard, click);
            EXPECT_EQ(page.refusal, "");
            // With the checks of start and end below, the length shows that no part of the page
            // was cut, even at 10485760.
            EXPECT_EQ(page.text.size(), run.pageLength);
            EXPECT_TRUE(
                page.text.startsWith("<head><title>订单</title></head><body><p>尽享淘宝乐趣"));
            EXPECT_TRUE(page.text.endsWith("</body>"));
        }
        // Each click has its own nonce: the page of one click is refused for the next.
        EXPECT_NE(runs.at(0).href, runs.at(2).href);
        ASSERT_TRUE(runs.at(0).clipboard);
        // The clipboard of the first click meets the link of the third, as when an old copy is
        // still there on a later click.
        EXPECT_EQ(TakeClickedPage(*runs.at(0).clipboard, CompanionClickOf({runs.at(2).href}))
                      .refusal,
                  StaleClickedPageMessage);
    }
}

TEST(PlugTest, ExplanationDescribesTheLinkHandlerAndTheBookmarklets)
{
    TestProgramFolder folder;
    TForm_Plug plug;
    const auto *explanation = plug.findChild<QLabel *>("Explanation");
    ASSERT_TRUE(explanation);
    const QString text = explanation->text();
    // Looks for the names a user meets outside this window: the scheme, the desktop entry and the
    // titles of both bookmarks.
    for (const char *part : {"zorbin-quilldesk:", "zorbin-quilldesk.desktop", "Quilldesk", "书签",
                             "订单登记-Zorbin", "打印快递单-Zorbin"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // Gathers the text of every label, not just the explanation, so the word for a right click may
    // stand nowhere in the window.
    QStringList all;
    for (const QLabel *label : plug.findChildren<QLabel *>())
        all << label->text();
    EXPECT_FALSE(all.join('\n').contains("右键")) << "no context menu is installed here";
}
