/*
 * Checks how the import window finds the older edition's database and lets the user choose
 * another. A key file written under the settings folder names the older program, and the window
 * turns that program's path into the path of db21.mdb in the same folder and shows it in Edit1.
 * The chooser is driven by scripted dialog answers, each set before the click that uses it.
 */
#include "platform/settings/Settings.h"
#include "support/TestProgramFolder.h"
#include "system/InputAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QString olderEditionKeyFile()
{
    return QDir(Settings::folder())
        .filePath(QStringLiteral("Tessaly软件/") + QString::fromUtf8(OlderEditionApplication)
                  + QStringLiteral(".ini"));
}

// What the older edition's installation would have written.
void writeOlderEditionKey(const std::optional<QString> &path)
{
    QSettings key(olderEditionKeyFile(), QSettings::IniFormat);
    // Without a path an unrelated value is written, so the file exists but holds no Path. An
    // earlier Path would stay in the file, so the call with nullopt has to come before those with
    // a path.
    if (path)
        key.setValue(QStringLiteral("Path"), *path);
    else
        key.setValue(QStringLiteral("Other"), QStringLiteral("x"));
    key.sync();
}

// Other kinds of dialog are left out, so an empty list means that no message was shown, not that
// no dialog was.
QStringList messages(const ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown &shown : dialogs.shown()) {
        if (shown.kind == ScriptedDialogs::Kind::Message)
            texts.append(shown.text);
    }
    return texts;
}

QString shownPath()
{
    // Each call builds a new window, so a key written between two calls is seen by the second.
    TForm_InputAccess window;
    window.show();
    const QString path = window.Edit1->text();
    window.close();
    return path;
}

TEST(InputAccessTest, TheDatabaseLiesBesideTheOlderProgram)
{
    const struct
    {
        const char *program;
        const char *database;
    } cases[] = {
        {R"(C:\Old\app.exe)", R"(C:\Old\db21.mdb)"},
        {"/opt/old edition/app.exe", "/opt/old edition/db21.mdb"},
        {R"(D:\软件\个人版\zorbin.exe)", R"(D:\软件\个人版\db21.mdb)"},
        {"app.exe", "db21.mdb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        // Only the part after the last separator, slash or backslash, is replaced; a bare app.exe
        // has no folder and gives a bare db21.mdb.
        EXPECT_EQ(OlderEditionDatabasePath(QString::fromUtf8(c.program)),
                  QString::fromUtf8(c.database));
    }
}

// The window reads the older edition's key and never makes one.
TEST(InputAccessTest, ThePathComesFromTheOlderEditionsKey)
{
    TestProgramFolder folder;
    EXPECT_EQ(shownPath(), "");
    // Checked after the window has closed, so a file made by merely looking for the key would show
    // here.
    EXPECT_FALSE(QFileInfo::exists(olderEditionKeyFile()));

    // The maker's folder with the program's own key but not the older edition's.
    Settings::setValue(QStringLiteral("Calculator"), QStringLiteral("calc"));
    EXPECT_EQ(shownPath(), "");
    EXPECT_FALSE(QFileInfo::exists(olderEditionKeyFile()));

    writeOlderEditionKey(std::nullopt);
    EXPECT_EQ(shownPath(), "");
    writeOlderEditionKey(QStringLiteral(R"(C:\Old\app.exe)"));
    EXPECT_EQ(shownPath(), R"(C:\Old\db21.mdb)");
    writeOlderEditionKey(QStringLiteral("/home/shop/old/app.exe"));
    EXPECT_EQ(shownPath(), "/home/shop/old/db21.mdb");
}

TEST(InputAccessTest, TheChooserTakesOnlyAnExistingFile)
{
    TestProgramFolder folder;
    writeOlderEditionKey(QStringLiteral(R"(C:\Old\app.exe)"));
    TForm_InputAccess window;
    window.show();
    const QString old = window.Edit1->text();

    folder.dialogs().answerCancel();
    window.SpeedButton1Click();
    EXPECT_EQ(window.Edit1->text(), old);
    EXPECT_TRUE(messages(folder.dialogs()).isEmpty());

    folder.dialogs().answerText(folder.filePath("missing.mdb"));
    window.SpeedButton1Click();
    EXPECT_EQ(window.Edit1->text(), old);
    // The list covers the whole test so far, so one entry also confirms that the cancelled choice
    // added none.
    EXPECT_EQ(messages(folder.dialogs()), QStringList{"您要导入的数据不存在！"});

    const QString existing = folder.filePath("db21.mdb");
    // Opening for writing creates an empty file, which is enough: the choice is accepted with no
    // database content in it.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    folder.dialogs().answerText(existing);
    window.SpeedButton1Click();
    EXPECT_EQ(window.Edit1->text(), existing);
}

} // namespace
