/*
 * Runs Secrets against an in-memory keyring that a test can stop or make refuse writes, and checks
 * which key seals and which keys open. Each start() installs a fresh FakeKeyring over the same
 * KeyringState, so entries carry over from one simulated run to the next, while the key file lies
 * in the fixture's own program folder. The tests follow a key from the file into the keyring: the
 * file goes only once the keyring holds its key, and a key already in the keyring is kept.
 */
#include "platform/secrets/Secrets.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>
#include <sodium.h>

#include <memory>

namespace secretskeyring_detail {

// Stands in for the desktop keyring; its entries outlive the program's "starts".
struct KeyringState
{
    bool running = true;
    bool refuseWrites = false;
    QMap<QString, QByteArray> entries;
    int writes = 0;
};

// Secrets is handed each fake as a unique_ptr, so the test keeps its own hold on the state through
// the shared pointer and can change it while the fake is in use.
class FakeKeyring : public Secrets::Keyring
{
public:
    explicit FakeKeyring(std::shared_ptr<KeyringState> state)
        : m_state(std::move(state))
    {}

    Answer read(const QString &entry, QByteArray *data, QString *error) override
    {
        // Checked before the lookup, so that Missing comes only from a running keyring and means
        // there is no such entry, where Unavailable leaves that open. The data is set only for
        // Done.
        if (!m_state->running) {
            *error = QStringLiteral("no session bus");
            return Answer::Unavailable;
        }
        if (!m_state->entries.contains(entry))
            return Answer::Missing;
        *data = m_state->entries.value(entry);
        return Answer::Done;
    }

    Answer write(const QString &entry, const QByteArray &data, QString *error) override
    {
        // A refused write gives the same answer as a stopped keyring, but reads go on working. The
        // counter below moves only for entries really stored.
        if (!m_state->running || m_state->refuseWrites) {
            *error = QStringLiteral("cannot store");
            return Answer::Unavailable;
        }
        ++m_state->writes;
        m_state->entries.insert(entry, data);
        return Answer::Done;
    }

private:
    std::shared_ptr<KeyringState> m_state;
};

class SecretsKeyringTest : public ::testing::Test
{
protected:
    SecretsKeyringTest()
        : folder(options())
    {}
    ~SecretsKeyringTest() override
    {
        // Both settings are static in Secrets, so without this the next test would start with this
        // one's fake. The body runs before the members go, so the program folder is still there.
        Secrets::setKeyring(nullptr);
        Secrets::setKeyStore(Secrets::KeyStore::File);
    }

    static TestProgramFolder::Options options()
    {
        TestProgramFolder::Options o;
        o.withDataFiles = false;
        o.start = false;
        return o;
    }

    // A new run of the program, with the keyring running or not.
    void start(bool keyringRunning)
    {
        // Set first, so that whatever is asked of the new keyring already sees it.
        keyring->running = keyringRunning;
        Secrets::setKeyring(std::make_unique<FakeKeyring>(keyring));
        Secrets::setKeyStore(Secrets::KeyStore::Keyring);
    }

    // Skips the five characters of "zsb2:" and takes the 16 that name the key. Texts of the first
    // form carry no such name.
    static QString keyIdOf(const QString &sealed) { return sealed.mid(5, 16); }

    // A text sealed the first way, before texts named their key.
    static QString sealedTheFirstWay(const QString &text, const QByteArray &key)
    {
        const QByteArray message = text.toUtf8();
        // Laid out as nonce, then MAC and cipher text: "shop pass" is 9 bytes, so its box takes 24
        // + 16 + 9 = 49 bytes before base64. The two sodium calls below fill all of it.
        QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                       Qt::Uninitialized);
        auto *nonce = reinterpret_cast<unsigned char *>(box.data());
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char *>(message.constData()),
                              quint64(message.size()), nonce,
                              reinterpret_cast<const unsigned char *>(key.constData()));
        return "zsb1:" + QString::fromLatin1(box.toBase64());
    }

    TestProgramFolder folder;
    std::shared_ptr<KeyringState> keyring = std::make_shared<KeyringState>();
};

} // namespace secretskeyring_detail

using secretskeyring_detail::SecretsKeyringTest;

TEST_F(SecretsKeyringTest, SecretsSurviveAStartWithoutTheKeyring)
{
    start(true);
    const QString first = Secrets::seal("session-1");
    EXPECT_TRUE(first.startsWith("zsb2:"));
    EXPECT_EQ(Secrets::open(first), "session-1");
    EXPECT_FALSE(QFile::exists(Secrets::keyFilePath()));

    // No session bus: the keyring's secret stays closed with a clear message, and nothing
    // replaces its key; what is sealed meanwhile goes under a key file of the user's own.
    start(false);
    // A plain try block, since the message has to be looked at as well as the throw.
    try {
        Secrets::open(first);
        ADD_FAILURE() << "opened without its key";
    } catch (const Secrets::Error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("钥匙环")) << e.what();
    }
    const QString second = Secrets::seal("token-2");
    EXPECT_NE(keyIdOf(second), keyIdOf(first));
    EXPECT_EQ(Secrets::open(second), "token-2");
    ASSERT_TRUE(QFile::exists(Secrets::keyFilePath()));
    EXPECT_EQ(QFile::permissions(Secrets::keyFilePath()) & 0x0077, 0); // nothing for group, others

    // The keyring is back: both open, and the file's key has moved into the keyring.
    start(true);
    EXPECT_EQ(Secrets::open(first), "session-1");
    EXPECT_EQ(Secrets::open(second), "token-2");
    EXPECT_FALSE(QFile::exists(Secrets::keyFilePath()));
    EXPECT_EQ(keyIdOf(Secrets::seal("x")), keyIdOf(first)) << "the keyring's key still seals";

    // And on every later start with the keyring.
    start(true);
    EXPECT_EQ(Secrets::open(first), "session-1");
    EXPECT_EQ(Secrets::open(second), "token-2");
}

TEST_F(SecretsKeyringTest, AKeyFileFromBeforeTheKeyringMovesIntoIt)
{
    // An installation that began without any keyring.
    start(false);
    const QString early = Secrets::seal("old-password");
    const QString fileKeyId = keyIdOf(early);

    start(true);
    EXPECT_EQ(Secrets::open(early), "old-password");
    EXPECT_FALSE(QFile::exists(Secrets::keyFilePath()));
    EXPECT_EQ(keyIdOf(Secrets::seal("new")), fileKeyId) << "its key became the keyring's key";

    start(false); // the key now lives only in the keyring
    EXPECT_THROW(Secrets::open(early), Secrets::Error);
    start(true);
    EXPECT_EQ(Secrets::open(early), "old-password");
}

TEST_F(SecretsKeyringTest, TheFileStaysUntilTheKeyringHoldsItsKey)
{
    start(true);
    const QString inKeyring = Secrets::seal("a");
    start(false);
    const QString inFile = Secrets::seal("b");

    // Reads still work, so only the move of the file's key is held up; the file is then the one
    // place that has the key of "b".
    keyring->refuseWrites = true;
    start(true);
    EXPECT_EQ(Secrets::open(inKeyring), "a");
    EXPECT_EQ(Secrets::open(inFile), "b");
    EXPECT_TRUE(QFile::exists(Secrets::keyFilePath()));

    keyring->refuseWrites = false;
    start(true);
    EXPECT_EQ(Secrets::open(inFile), "b");
    EXPECT_FALSE(QFile::exists(Secrets::keyFilePath()));
}

TEST_F(SecretsKeyringTest, TextsOfTheFirstFormOpenWithAnyKeyAtHand)
{
    start(true);
    Secrets::seal("makes the keyring key");
    // The keyring holds the key as raw bytes, not as base64 like the key file below.
    const QByteArray keyringKey = keyring->entries.value("installation-key");
    ASSERT_EQ(keyringKey.size(), int(crypto_secretbox_KEYBYTES));
    EXPECT_EQ(Secrets::open(sealedTheFirstWay("shop pass", keyringKey)), "shop pass");

    // The first form of the key file: one base64 line without a line end.
    QByteArray fileKey(crypto_secretbox_KEYBYTES, '\x07');
    {
        // The block ends the QFile's life, so the key is written out before the store is switched
        // to the file.
        QDir().mkpath(QFileInfo(Secrets::keyFilePath()).absolutePath());
        QFile file(Secrets::keyFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileKey.toBase64());
    }
    Secrets::setKeyStore(Secrets::KeyStore::File);
    EXPECT_EQ(Secrets::open(sealedTheFirstWay("短信密码", fileKey)), "短信密码");
    EXPECT_THROW(Secrets::open(sealedTheFirstWay("x", QByteArray(32, '\x01'))), Secrets::Error);
}

TEST_F(SecretsKeyringTest, ADamagedKeyringEntryIsNeverReplaced)
{
    // Put in directly, past write(), so that the counter stays 0 unless Secrets itself writes.
    keyring->entries.insert("installation-key", "not a key");
    start(true);
    EXPECT_THROW(Secrets::seal("x"), Secrets::Error);
    EXPECT_EQ(keyring->entries.value("installation-key"), QByteArray("not a key"));
    EXPECT_EQ(keyring->writes, 0);
}
