/*
 * Checks that the application secret round-trips through PeerSettings while the settings hold only
 * its sealed form. It works on the settings of a test program folder, looking at the raw stored
 * value and then at the files on disk.
 */
#include "platform/http/PeerSettings.h"
#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace peersettings_test {

TestProgramFolder::Options settingsOnly()
{
    // Settings alone are needed, so the folder is made without data files and the program is not
    // started in it.
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    return options;
}

// Every file of the settings folder, read whole.
QByteArray settingsFiles()
{
    QByteArray all;
    QDirIterator files(Settings::folder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

TEST(PeerSettingsTest, TheApplicationSecretIsKeptSealedAndEmptyUntilEntered)
{
    TestProgramFolder folder(settingsOnly());
    EXPECT_EQ(PeerSettings::taobaoAppKey(), "");
    EXPECT_EQ(PeerSettings::taobaoAppSecret(), "");
    EXPECT_EQ(PeerSettings::taobaoRestHost(), "");

    const QString secret = "9f5u08t4u2o4i9s9lrmygy";
    ASSERT_TRUE(PeerSettings::setTaobaoAppSecret(secret));
    EXPECT_EQ(PeerSettings::taobaoAppSecret(), secret);
    // Read past the PeerSettings getter, which gives the plain secret back.
    const QString stored =
        Settings::value(QString::fromLatin1(PeerSettings::TaobaoAppSecretKey)).toString();
    EXPECT_TRUE(Secrets::isSealed(stored));
    // Writes pending changes to disk; without it the search below could miss what is still in
    // memory.
    Settings::open()->sync();
    EXPECT_FALSE(settingsFiles().contains(secret.toUtf8()));

    ASSERT_TRUE(PeerSettings::setTaobaoAppSecret(QString()));
    EXPECT_EQ(PeerSettings::taobaoAppSecret(), "");
}

} // namespace peersettings_test
