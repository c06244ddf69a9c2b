#include "platform/secrets/Secrets.h"

#include "platform/settings/Settings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <qt6keychain/keychain.h>
#include <sodium.h>

namespace Secrets {

namespace secrets_detail {

// Marks a sealed text: version 1 is base64(nonce | secretbox of the UTF-8 text).
const QString SealPrefix = QStringLiteral("zsb1:");
const QString KeyringEntry = QStringLiteral("installation-key");

struct KeyCache
{
    QString source; // the key file's path, or the keyring service
    QByteArray key;
};

[[noreturn]] void fail(const QString &text)
{
    throw Error(text.toStdString());
}

KeyStore &currentStore()
{
    static KeyStore store = KeyStore::Keyring;
    return store;
}

KeyCache &cache()
{
    static KeyCache cached;
    return cached;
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

QByteArray newKey()
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("无法读取密钥文件：") + path);
    const QByteArray key = QByteArray::fromBase64(file.readAll().trimmed());
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        fail(QStringLiteral("密钥文件已损坏：") + path);
    const auto userOnly = QFile::ReadOwner | QFile::WriteOwner;
    if ((file.permissions() & ~(userOnly | QFile::ReadUser | QFile::WriteUser)) != 0)
        file.setPermissions(userOnly);
    return key;
}

// Creates the key file, readable by the user only; a file made meanwhile by the other program
// wins.
QByteArray createKeyFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFile::ReadOwner | QFile::WriteOwner)) {
        if (QFile::exists(path))
            return readKeyFile(path);
        fail(QStringLiteral("无法建立密钥文件：") + path);
    }
    const QByteArray key = newKey();
    if (file.write(key.toBase64()) < 0 || !file.flush()) {
        file.remove();
        fail(QStringLiteral("无法写入密钥文件：") + path);
    }
    return key;
}

enum class KeyringAnswer { Found, Missing, Unavailable, Refused };

KeyringAnswer finish(QKeychain::Job &job)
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
    switch (job.error()) {
    case QKeychain::NoError:
        return KeyringAnswer::Found;
    case QKeychain::EntryNotFound:
        return KeyringAnswer::Missing;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeyringAnswer::Refused;
    default:
        return KeyringAnswer::Unavailable;
    }
}

// The key from the keyring, a new one stored there, or nothing when no keyring answers.
std::optional<QByteArray> keyFromKeyring()
{
    QKeychain::ReadPasswordJob reading(keyringService());
    reading.setAutoDelete(false);
    reading.setKey(KeyringEntry);
    switch (finish(reading)) {
    case KeyringAnswer::Found: {
        const QByteArray key = reading.binaryData();
        if (key.size() != int(crypto_secretbox_KEYBYTES))
            fail(QStringLiteral("钥匙环中的密钥已损坏"));
        return key;
    }
    case KeyringAnswer::Refused:
        fail(QStringLiteral("钥匙环拒绝读取密钥：") + reading.errorString());
    case KeyringAnswer::Unavailable:
        return std::nullopt;
    case KeyringAnswer::Missing:
        break;
    }

    const QByteArray key = newKey();
    QKeychain::WritePasswordJob writing(keyringService());
    writing.setAutoDelete(false);
    writing.setKey(KeyringEntry);
    writing.setBinaryData(key);
    switch (finish(writing)) {
    case KeyringAnswer::Found:
        return key;
    case KeyringAnswer::Refused:
        fail(QStringLiteral("钥匙环拒绝保存密钥：") + writing.errorString());
    default:
        return std::nullopt;
    }
}

QByteArray installationKey()
{
    ensureSodium();
    KeyCache &cached = cache();
    const QString path = keyFilePath();
    if (cached.source == path)
        return cached.key;

    // A key file, once made, stays the key: data sealed under it must stay readable.
    if (QFile::exists(path)) {
        cached = {path, readKeyFile(path)};
        return cached.key;
    }
    if (currentStore() == KeyStore::Keyring) {
        const QString service = keyringService();
        if (cached.source == service)
            return cached.key;
        if (std::optional<QByteArray> key = keyFromKeyring()) {
            cached = {service, *key};
            return cached.key;
        }
    }
    cached = {path, createKeyFile(path)};
    return cached.key;
}

} // namespace secrets_detail

void setKeyStore(KeyStore store)
{
    secrets_detail::currentStore() = store;
    secrets_detail::cache() = {};
}

KeyStore keyStore()
{
    return secrets_detail::currentStore();
}

QString keyFilePath()
{
    return QDir(Settings::folder())
        .filePath(QString::fromUtf8(Settings::Organisation) + u'/' +
                  QString::fromUtf8(Settings::Application) + QStringLiteral(".key"));
}

bool isSealed(const QString &storedText)
{
    return storedText.startsWith(secrets_detail::SealPrefix);
}

QString seal(const QString &clearText)
{
    if (clearText.isEmpty())
        return QString();
    const QByteArray key = secrets_detail::installationKey();
    const QByteArray message = clearText.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          quint64(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return secrets_detail::SealPrefix + QString::fromLatin1(sealed.toBase64());
}

QString open(const QString &storedText)
{
    if (!isSealed(storedText))
        return storedText;
    const QByteArray key = secrets_detail::installationKey();
    const auto decoded =
        QByteArray::fromBase64Encoding(storedText.mid(secrets_detail::SealPrefix.size()).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || sealed.size() < overhead)
        secrets_detail::fail(QStringLiteral("保存的密文已损坏"));
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        secrets_detail::fail(QStringLiteral("保存的密文无法用本机密钥解开"));
    return QString::fromUtf8(message);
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
