#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

// Secrets the program must keep (shop passwords, session keys, tokens, API secrets, the SMS
// password) are stored in their columns sealed with libsodium's secretbox under a key of the
// installation. The key lives in the desktop keyring; where no keyring answers, in a file only
// the user can read, beside the settings. The login password is kept as a slow salted hash.
//
// A sealed text names the key that sealed it, so it opens wherever that key is kept now. Keys
// are never replaced or dropped: a key the keyring did not have (made in a key file while the
// keyring was away) is moved into the keyring once it answers again.
namespace Secrets {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class KeyStore {
    // The desktop keyring; the key file while no keyring answers.
    Keyring,
    // Only the key file in the settings folder.
    File,
};

// The program starts with Keyring; tests select File. Selecting forgets the keys read so far,
// as a new start of the program would.
void setKeyStore(KeyStore store);
KeyStore keyStore();

// The place the desktop keeps secrets for the program, one binary entry per name.
class Keyring
{
public:
    enum class Answer {
        Done,        // read or stored
        Missing,     // no such entry
        Unavailable, // no keyring answers (no session bus, no service)
        Refused,     // the keyring or the user refused
    };
    virtual ~Keyring() = default;
    virtual Answer read(const QString &entry, QByteArray *data, QString *error) = 0;
    // Stores `data` as the entry, replacing what it held.
    virtual Answer write(const QString &entry, const QByteArray &data, QString *error) = 0;
};

// Installs the keyring that KeyStore::Keyring asks (nullptr: the desktop's, through
// QtKeychain); tests install a stand-in. Forgets the keys read so far.
void setKeyring(std::unique_ptr<Keyring> keyring);

// Path of the key file (in the settings folder, readable by the user only).
QString keyFilePath();

// The stored form of a secret: an empty text stays empty, anything else becomes a sealed text
// that differs each time: "zsb2:" + the sealing key's id (16 hex digits) + ":" + base64 of
// nonce and box. Throws Error when no key can be had.
QString seal(const QString &clearText);

// The secret a column holds. A text that is not sealed (a row from before sealing) is returned
// as it is; texts of the first sealed form ("zsb1:", without a key id) are tried with every key
// at hand. Throws Error when a sealed text cannot be opened (damaged, sealed under another
// installation's key, or sealed with the keyring's key while the keyring does not answer).
QString open(const QString &storedText);

bool isSealed(const QString &storedText);

// The login password as a self-describing salted hash (Argon2id through crypto_pwhash).
// Throws Error when hashing fails (out of memory).
QString hashPassword(const QString &password);
// True when `password` is the one `hash` was made from; false for anything that is not such
// a hash.
bool verifyPassword(const QString &hash, const QString &password);

} // namespace Secrets
