/*
 * Checks sealing with a key kept in a file, and password hashing. Each sealing test works in a
 * TestProgramFolder of its own, whose settings folder holds the key file, so another folder means
 * another key. Sealed texts can be opened again, while password hashes can only be verified and
 * are tested without a folder.
 */
#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TestProgramFolder::Options settingsOnly()
{
    TestProgramFolder::Options options;
    options.withDataFiles = false;
    options.start = false;
    return options;
}

} // namespace

TEST(SecretsTest, SealedTextsOpenToTheOriginal)
{
    TestProgramFolder folder(settingsOnly());
    // Short secrets still long enough that random sealed text cannot contain them by chance.
    const QStringList secrets = {"abc-12", "6201a9f3ZZtop_session", "淘宝密码 with blanks ",
                                 QString(300, u'x')};
    for (const QString &secret : secrets) {
        const QString sealed = Secrets::seal(secret);
        EXPECT_TRUE(Secrets::isSealed(sealed));
        EXPECT_FALSE(sealed.contains(secret));
        EXPECT_NE(Secrets::seal(secret), sealed) << "each sealing uses a fresh nonce";
        EXPECT_EQ(Secrets::open(sealed), secret);
    }
    // Empty text passes through both ways unsealed, so an unset value stays empty.
    EXPECT_EQ(Secrets::seal(QString()), QString());
    EXPECT_EQ(Secrets::open(QString()), QString());
}

TEST(SecretsTest, KeyLivesInAUserOnlyFileAndIsKept)
{
    TestProgramFolder folder(settingsOnly());
    const QString sealed = Secrets::seal("token-1");
    const QString keyFile = Secrets::keyFilePath();
    ASSERT_TRUE(QFile::exists(keyFile));
    EXPECT_TRUE(keyFile.startsWith(Settings::folder()));
    // Qt reports the rights of the file's owner twice, as Owner and as User bits. The User bits
    // are masked out, and then only the owner's read and write may remain.
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // A later start reads the same key from the file.
    Secrets::setKeyStore(Secrets::KeyStore::File);
    EXPECT_EQ(Secrets::open(sealed), "token-1");
}

TEST(SecretsTest, TextsThatAreNotSealedOrCannotBeOpened)
{
    QString sealedElsewhere;
    {
        // This inner folder has a key of its own, so the text is left sealed under a key that the
        // next folder does not have.
        TestProgramFolder other(settingsOnly());
        sealedElsewhere = Secrets::seal("secret");
    }
    TestProgramFolder folder(settingsOnly());
    // Values written before sealing come back as they are.
    EXPECT_EQ(Secrets::open("plain old value"), "plain old value");
    EXPECT_THROW(Secrets::open(sealedElsewhere), Secrets::Error);

    const QString sealed = Secrets::seal("secret");
    QByteArray bytes = QByteArray::fromBase64(sealed.mid(5).toLatin1());
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x01);
    EXPECT_THROW(Secrets::open("zsb1:" + QString::fromLatin1(bytes.toBase64())), Secrets::Error);
    // The prefix alone marks a text as sealed, so these two are refused rather than handed back as
    // plain old values.
    EXPECT_THROW(Secrets::open("zsb1:not*base64"), Secrets::Error);
    EXPECT_THROW(Secrets::open("zsb1:"), Secrets::Error);
}

TEST(SecretsTest, PasswordHashesVerifyOnlyTheirPassword)
{
    const QString hash = Secrets::hashPassword("开门 sesame");
    EXPECT_FALSE(hash.contains("sesame"));
    EXPECT_NE(Secrets::hashPassword("开门 sesame"), hash) << "salted";
    EXPECT_TRUE(Secrets::verifyPassword(hash, "开门 sesame"));
    EXPECT_FALSE(Secrets::verifyPassword(hash, "开门 Sesame"));
    // Anything that is not such a hash verifies nothing, whatever the password.
    EXPECT_FALSE(Secrets::verifyPassword("开门 sesame", "开门 sesame"));
    EXPECT_FALSE(Secrets::verifyPassword(QString(), QString()));
}
