#include "platform/secrets/Secrets.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace Secrets {

namespace secrets_detail {

// The first sealed form, base64(nonce | secretbox of the UTF-8 text), names no key.
const QString SealPrefixV1 = QStringLiteral("zsb1:");
// The current form: "zsb2:" + key id + ":" + base64(nonce | secretbox).
const QString SealPrefix = QStringLiteral("zsb2:");
const QString KeyringEntry = QStringLiteral("installation-key");
// A keyring entry of more than one key: this mark, then the keys one after the other, the
// sealing key first. A lone key is stored as its 32 bytes, as it always was.
const QByteArray KeyListMark = QByteArrayLiteral("zkr1");
constexpr int KeyBytes = crypto_secretbox_KEYBYTES;
constexpr int KeyIdBytes = 8;

[[noreturn]] void fail(const QString &text)
{
    throw Error(text.toStdString());
}

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        fail(QStringLiteral("加密库无法初始化"));
}

QString keyringService()
{
    return QString::fromUtf8(Settings::Organisation) + u'/' +
           QString::fromUtf8(Settings::Application);
}

// The name a key goes by in sealed texts: a keyed hash that tells nothing of the key.
QString keyId(const QByteArray &key)
{
    static const QByteArray label = QByteArrayLiteral("zorbin sealing key");
    unsigned char id[KeyIdBytes];
    crypto_generichash(id, sizeof id, reinterpret_cast<const unsigned char *>(label.constData()),
                       quint64(label.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(id), sizeof id).toHex());
}

QByteArray newKey()
{
    QByteArray key(KeyBytes, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

// The desktop keyring through QtKeychain.
class DesktopKeyring : public Keyring
{
public:
    Answer read(const QString &entry, QByteArray *data, QString *error) override
    {
        QKeychain::ReadPasswordJob job(keyringService());
        job.setAutoDelete(false);
        job.setKey(entry);
        const Answer answer = finish(job, error);
        if (answer == Answer::Done)
            *data = job.binaryData();
        return answer;
    }

    Answer write(const QString &entry, const QByteArray &data, QString *error) override
    {
        QKeychain::WritePasswordJob job(keyringService());
        job.setAutoDelete(false);
        job.setKey(entry);
        job.setBinaryData(data);
        return finish(job, error);
    }

private:
    static Answer finish(QKeychain::Job &job, QString *error)
    {
        bool done = false;
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
            done = true;
            loop.quit();
        });
        job.start();
        if (!done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        *error = job.errorString();
        switch (job.error()) {
        case QKeychain::NoError:
            return Answer::Done;
        case QKeychain::EntryNotFound:
            return Answer::Missing;
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            return Answer::Refused;
        default:
            return Answer::Unavailable;
        }
    }
};

// What this run of the program knows of the keys. The keyring is asked once per run (it
// may take a while to say it is not there); the key file is read whenever it is needed, so a
// key the other program made meanwhile is found.
struct KeyState
{
    KeyStore store = KeyStore::Keyring;
    std::unique_ptr<Keyring> keyring;
    bool keyringAsked = false;
    Keyring::Answer keyringAnswer = Keyring::Answer::Unavailable;
    QString keyringError;
    QList<QByteArray> keyringKeys; // the sealing key first
};

KeyState &state()
{
    static KeyState keys;
    return keys;
}

Keyring &keyring()
{
    KeyState &keys = state();
    if (!keys.keyring)
        keys.keyring = std::make_unique<DesktopKeyring>();
    return *keys.keyring;
}

void forgetKeys()
{
    KeyState &keys = state();
    keys.keyringAsked = false;
    keys.keyringAnswer = Keyring::Answer::Unavailable;
    keys.keyringError.clear();
    keys.keyringKeys.clear();
}

std::optional<QList<QByteArray>> decodeKeyList(const QByteArray &data)
{
    if (data.size() == KeyBytes)
        return QList<QByteArray>{data};
    if (!data.startsWith(KeyListMark) || (data.size() - KeyListMark.size()) % KeyBytes != 0
        || data.size() == KeyListMark.size())
        return std::nullopt;
    QList<QByteArray> keys;
    for (qsizetype at = KeyListMark.size(); at < data.size(); at += KeyBytes)
        keys.append(data.mid(at, KeyBytes));
    return keys;
}

QByteArray encodeKeyList(const QList<QByteArray> &keys)
{
    if (keys.size() == 1)
        return keys.first();
    QByteArray data = KeyListMark;
    for (const QByteArray &key : keys)
        data += key;
    return data;
}

void makeUserOnly(QFile &file)
{
    const auto userOnly = QFile::ReadOwner | QFile::WriteOwner;
    if ((file.permissions() & ~(userOnly | QFile::ReadUser | QFile::WriteUser)) != 0)
        file.setPermissions(userOnly);
}

// The keys of the key file, the sealing key first (one base64 key a line); none when there is
// no file.
QList<QByteArray> readKeyFile()
{
    const QString path = keyFilePath();
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法读取密钥文件：") + path);
    QList<QByteArray> keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray key = QByteArray::fromBase64(line.trimmed());
        if (key.size() != KeyBytes)
            fail(QStringLiteral("密钥文件已损坏：") + path);
        keys.append(key);
    }
    if (keys.isEmpty())
        fail(QStringLiteral("密钥文件已损坏：") + path);
    makeUserOnly(file);
    return keys;
}

// The sealing key of the key file, which is made (readable by the user only) when missing; a
// file made meanwhile by the other program wins.
QByteArray keyFileSealingKey()
{
    const QList<QByteArray> present = readKeyFile();
    if (!present.isEmpty())
        return present.first();
    const QString path = keyFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFile::ReadOwner | QFile::WriteOwner)) {
        if (QFile::exists(path))
            return readKeyFile().first();
        fail(QStringLiteral("无法建立密钥文件：") + path);
    }
    const QByteArray key = newKey();
    if (file.write(key.toBase64() + '\n') < 0 || !file.flush()) {
        file.remove();
        fail(QStringLiteral("无法写入密钥文件：") + path);
    }
    return key;
}

// Stores `keys` in the keyring and reads them back; Done only when the keyring holds them.
Keyring::Answer storeInKeyring(const QList<QByteArray> &keys, QString *error)
{
    const Keyring::Answer written = keyring().write(KeyringEntry, encodeKeyList(keys), error);
    if (written != Keyring::Answer::Done)
        return written;
    QByteArray data;
    if (keyring().read(KeyringEntry, &data, error) != Keyring::Answer::Done
        || decodeKeyList(data) != keys)
        return Keyring::Answer::Unavailable;
    state().keyringKeys = keys;
    return Keyring::Answer::Done;
}

// Asks the keyring for its keys, once per run. When it answers and a key file exists, the
// file's keys join the keyring's and the file goes: the keyring is where keys belong, and a
// key that sealed texts while the keyring was away must stay at hand.
void askKeyring(bool refresh = false)
{
    KeyState &s = state();
    if (s.keyringAsked && !refresh)
        return;
    s.keyringAsked = true;
    s.keyringKeys.clear();
    QByteArray data;
    s.keyringAnswer = keyring().read(KeyringEntry, &data, &s.keyringError);
    if (s.keyringAnswer == Keyring::Answer::Done) {
        const auto keys = decodeKeyList(data);
        if (!keys)
            fail(QStringLiteral("钥匙环中的密钥已损坏"));
        s.keyringKeys = *keys;
    } else if (s.keyringAnswer != Keyring::Answer::Missing) {
        return;
    }

    const QList<QByteArray> fileKeys = readKeyFile();
    QList<QByteArray> merged = s.keyringKeys;
    for (const QByteArray &key : fileKeys) {
        if (!merged.contains(key))
            merged.append(key);
    }
    if (merged == s.keyringKeys) {
        if (!fileKeys.isEmpty())
            QFile::remove(keyFilePath()); // moved before; the file outlived the move
        return;
    }
    // Until the keyring holds them, the file keeps them.
    QString error;
    if (storeInKeyring(merged, &error) == Keyring::Answer::Done)
        QFile::remove(keyFilePath());
}

bool keyringAnswers()
{
    const Keyring::Answer answer = state().keyringAnswer;
    return answer == Keyring::Answer::Done || answer == Keyring::Answer::Missing;
}

QByteArray sealingKey()
{
    ensureSodium();
    KeyState &s = state();
    if (s.store == KeyStore::Keyring) {
        askKeyring();
        if (s.keyringAnswer == Keyring::Answer::Refused)
            fail(QStringLiteral("钥匙环拒绝提供密钥：") + s.keyringError);
        if (keyringAnswers()) {
            if (!s.keyringKeys.isEmpty())
                return s.keyringKeys.first();
            const QByteArray key = newKey();
            QString error;
            const Keyring::Answer stored = storeInKeyring({key}, &error);
            if (stored == Keyring::Answer::Done)
                return key;
            if (stored == Keyring::Answer::Refused)
                fail(QStringLiteral("钥匙环拒绝保存密钥：") + error);
        }
    }
    return keyFileSealingKey();
}

// Every key at hand: the keyring's (when it answers) and the key file's.
QList<QByteArray> keysAtHand()
{
    QList<QByteArray> keys;
    if (state().store == KeyStore::Keyring) {
        askKeyring();
        keys = state().keyringKeys;
    }
    for (const QByteArray &key : readKeyFile()) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

std::optional<QByteArray> keyById(const QString &id)
{
    for (const QByteArray &key : keysAtHand()) {
        if (keyId(key) == id)
            return key;
    }
    // The other program may have moved a key into the keyring since it was asked.
    if (state().store == KeyStore::Keyring && keyringAnswers()) {
        askKeyring(true);
        for (const QByteArray &key : state().keyringKeys) {
            if (keyId(key) == id)
                return key;
        }
    }
    return std::nullopt;
}

[[noreturn]] void failNoKey()
{
    const KeyState &s = state();
    if (s.store == KeyStore::Keyring && !keyringAnswers())
        fail(QStringLiteral("钥匙环现在无法使用，保存的密文要等钥匙环恢复后才能解开"));
    fail(QStringLiteral("保存的密文无法用本机密钥解开"));
}

std::optional<QString> openBox(const QByteArray &sealed, const QByteArray &key)
{
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

QByteArray decodeBox(const QString &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES
                                                 + crypto_secretbox_MACBYTES))
        fail(QStringLiteral("保存的密文已损坏"));
    return decoded.decoded;
}

} // namespace secrets_detail

void setKeyStore(KeyStore store)
{
    secrets_detail::state().store = store;
    secrets_detail::forgetKeys();
}

KeyStore keyStore()
{
    return secrets_detail::state().store;
}

void setKeyring(std::unique_ptr<Keyring> keyring)
{
    secrets_detail::state().keyring = std::move(keyring);
    secrets_detail::forgetKeys();
}

QString keyFilePath()
{
    return QDir(Settings::folder())
        .filePath(QString::fromUtf8(Settings::Organisation) + u'/' +
                  QString::fromUtf8(Settings::Application) + QStringLiteral(".key"));
}

bool isSealed(const QString &storedText)
{
    return storedText.startsWith(secrets_detail::SealPrefix)
        || storedText.startsWith(secrets_detail::SealPrefixV1);
}

QString seal(const QString &clearText)
{
    if (clearText.isEmpty())
        return QString();
    const QByteArray key = secrets_detail::sealingKey();
    const QByteArray message = clearText.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return secrets_detail::SealPrefix + secrets_detail::keyId(key) + u':'
        + QString::fromLatin1(sealed.toBase64());
}

QString open(const QString &storedText)
{
    namespace d = secrets_detail;
    if (!isSealed(storedText))
        return storedText;
    d::ensureSodium();
    if (storedText.startsWith(d::SealPrefixV1)) {
        const QByteArray sealed = d::decodeBox(storedText.mid(d::SealPrefixV1.size()));
        for (const QByteArray &key : d::keysAtHand()) {
            if (const auto text = d::openBox(sealed, key))
                return *text;
        }
        d::failNoKey();
    }
    const QString rest = storedText.mid(d::SealPrefix.size());
    const qsizetype colon = rest.indexOf(u':');
    if (colon != 2 * d::KeyIdBytes)
        d::fail(QStringLiteral("保存的密文已损坏"));
    const QByteArray sealed = d::decodeBox(rest.mid(colon + 1));
    const auto key = d::keyById(rest.left(colon));
    if (!key)
        d::failNoKey();
    if (const auto text = d::openBox(sealed, *key))
        return *text;
    d::fail(QStringLiteral("保存的密文已损坏"));
}

QString hashPassword(const QString &password)
{
    secrets_detail::ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        secrets_detail::fail(QStringLiteral("内存不足，无法计算密码摘要"));
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    secrets_detail::ensureSodium();
    const QByteArray hashBytes = hash.toLatin1();
    if (hashBytes.isEmpty() || hashBytes.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hashBytes.constData(), bytes.constData(),
                                    quint64(bytes.size())) == 0;
}

} // namespace Secrets
