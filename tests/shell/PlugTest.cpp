#include "core/AppGlobals.h"
#include "platform/text/TextUtil.h"
#include "shell/BrowserLink.h"
#include "shell/Plug.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page as the plug-in must write it, built line by line from the published template.
QByteArray expectedPage(const QString &folderLiteral, int flag)
{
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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under `dir` with its content, to compare a home before and after.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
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
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    BrowserLinkPlaces places;

    TempDesktop()
    {
        env.insert("HOME", dir.path());
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("DISPLAY", ":0"); // xdg-open consults handlers only "with a display"
        for (const char *name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "BROWSER"})
            env.remove(name);
        QDir().mkpath(dir.filePath("config"));
        places.applicationsDir = dir.filePath("data/applications");
        places.mimeAppsFile = dir.filePath("config/mimeapps.list");
        places.xdgMime = [this](const QStringList &args) { return run("xdg-mime", args) == 0; };
    }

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
    QFile script(QDir(programDir).filePath("quilldesk"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written beside and renamed, so the record appears whole.
    script.write(QString("#!/bin/sh\nprintf '%s' \"$*\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QByteArray waitForFile(const QString &path)
{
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
        plug.Places.xdgMime = [](const QStringList &) { return true; };
        plug.suiButton1Click();

        const QString literal = "\"" + AppDir + "/\"";
        const QByteArray print = readFile(folder.filePath("ExpressPrint.htm"));
        EXPECT_EQ(readFile(folder.filePath("Quilldesk.htm")), expectedPage(literal, 0));
        EXPECT_EQ(print, expectedPage(literal, 1));
        EXPECT_FALSE(print.startsWith("\xEF\xBB\xBF"));
        EXPECT_EQ(print.count("\r\n"), 26);
        EXPECT_EQ(print.count('\n'), 26);
        EXPECT_TRUE(print.contains(Text::toGbk("读取中...")));
    }
}

TEST(PlugTest, FolderNameCannotLeaveTheScriptString)
{
    const QString hostile = "/srv/a\"b\\c';alert(1)//</script><b>\nsFlag sPath 店\U0001F600";
    const QString literal = PlugFolderLiteral(hostile);
    // A valid string literal that denotes exactly the folder and its separator.
    const QJsonDocument parsed = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    ASSERT_TRUE(parsed.isArray()) << literal.toStdString();
    EXPECT_EQ(parsed.array().at(0).toString(), hostile + "/");
    EXPECT_FALSE(literal.contains('<'));
    EXPECT_FALSE(literal.contains('\n'));

    const QString page = Text::fromGbk(PlugPage(hostile, 1));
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
    QFile other(QDir(desktop.places.applicationsDir).filePath("editor.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n");
    other.close();

    for (const bool listExisted : {false, true}) {
        SCOPED_TRACE(listExisted);
        if (listExisted) {
            QFile list(desktop.places.mimeAppsFile);
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write("[Default Applications]\ntext/plain=editor.desktop\n");
        }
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
        EXPECT_EQ(handler, "zorbin-quilldesk.desktop");
        if (listExisted) {
            EXPECT_TRUE(readFile(desktop.places.mimeAppsFile).contains("text/plain=editor"));
        }

        // Installing again keeps one entry.
        QTest::mouseClick(plug.suiButton1, Qt::LeftButton);
        EXPECT_EQ(QDir(desktop.places.applicationsDir).entryList(QDir::Files).size(), 2);

        plug.close();
        TForm_Plug reopened;
        reopened.Places = desktop.places;
        reopened.show();
        EXPECT_EQ(reopened.Label7->text(), "状态：已安装");
        QTest::mouseClick(reopened.suiButton2, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().lastText(), "插件卸载成功！");
        EXPECT_EQ(reopened.Label7->text(), "状态：未安装");

        EXPECT_EQ(snapshot(desktop.dir.path()), before);
        // The pages stay in the program folder.
        EXPECT_TRUE(QFile::exists(folder.filePath("Quilldesk.htm")));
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
    InstallBrowserLink(QDir(folder.path()).filePath("quilldesk"), desktop.places);

    EXPECT_EQ(desktop.run("xdg-open", {"zorbin-quilldesk:1"}), 0);
    EXPECT_EQ(waitForFile(record), "zorbin-quilldesk:1");
    EXPECT_EQ(CompanionFlag({QString::fromUtf8(readFile(record))}), 1);
}

TEST(PlugTest, QuotedProgramPathsReachTheCompanionThroughGio)
{
    if (!haveTool("xdg-mime") || !haveTool("gio"))
        GTEST_SKIP() << "gio not installed";
    TestProgramFolder::Options options;
    options.folderName = "my \"shop\" $HOME `x` 店";
    TestProgramFolder folder(options);
    TempDesktop desktop;
    const QString record = desktop.dir.filePath("started.txt");
    writeFakeCompanion(folder.path(), record);
    InstallBrowserLink(QDir(folder.path()).filePath("quilldesk"), desktop.places);

    EXPECT_EQ(desktop.run("gio", {"open", "zorbin-quilldesk:0"}), 0);
    EXPECT_EQ(waitForFile(record), "zorbin-quilldesk:0");
}

TEST(PlugTest, CompanionFlagAndClipboard)
{
    const struct
    {
        QStringList args;
        int flag;
    } cases[] = {
        {{}, 0},
        {{"1"}, 1},
        {{"zorbin-quilldesk:1"}, 1},
        {{"zorbin-quilldesk://1/"}, 1},
        {{"zorbin-quilldesk:0"}, 0},
        {{"zorbin-quilldesk:7"}, 0},
        {{"--x", "ZORBIN-QUILLDESK:1"}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompanionFlag(c.args), c.flag) << c.args.join(' ').toStdString();

    QApplication::clipboard()->setText("<div>\n订单\r\nx\ry</div>");
    EXPECT_EQ(ReadClipboardPage(), "<div>\r\n订单\r\nx\r\ny</div>");
}

TEST(PlugTest, BookmarkletsCopyThePageAndOpenTheSchemeUrl)
{
    TestProgramFolder folder;
    TForm_Plug plug;
    for (const int flag : {0, 1}) {
        auto *code = plug.findChild<QLineEdit *>(QString("Bookmarklet%1").arg(flag));
        ASSERT_TRUE(code);
        EXPECT_TRUE(code->text().startsWith("javascript:"));
        EXPECT_TRUE(code->text().contains("document.documentElement.innerHTML"));
        EXPECT_TRUE(code->text().contains("execCommand('copy')"));
        EXPECT_TRUE(
            code->text().contains(QString("location.href='zorbin-quilldesk:%1'").arg(flag)));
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

TEST(PlugTest, ExplanationDescribesTheLinkHandlerAndTheBookmarklets)
{
    TestProgramFolder folder;
    TForm_Plug plug;
    const auto *explanation = plug.findChild<QLabel *>("Explanation");
    ASSERT_TRUE(explanation);
    const QString text = explanation->text();
    for (const char *part : {"zorbin-quilldesk:", "zorbin-quilldesk.desktop", "Quilldesk", "书签",
                             "订单登记-Zorbin", "打印快递单-Zorbin"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    QStringList all;
    for (const QLabel *label : plug.findChildren<QLabel *>())
        all << label->text();
    EXPECT_FALSE(all.join('\n').contains("右键")) << "no context menu is installed here";
}
