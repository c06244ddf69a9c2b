#pragma once

#include <QString>

#include <stdexcept>

// Secrets the program must keep (shop passwords, session keys, tokens, API secrets, the SMS
// password) are stored in their columns sealed with libsodium's secretbox under one key per
// installation. The key lives in the desktop keyring; where no keyring runs, in a file only the
// user can read, beside the settings. The login password is kept as a slow salted hash.
namespace Secrets {

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class KeyStore {
    // The desktop keyring; the key file when no keyring answers (or when a key file was made
    // earlier, so an installation keeps the key it started with).
    Keyring,
    // Only the key file in the settings folder.
    File,
};

// The program starts with Keyring; tests select File.
void setKeyStore(KeyStore store);
KeyStore keyStore();

// Path of the key file (in the settings folder, readable by the user only).
QString keyFilePath();

// The stored form of a secret: an empty text stays empty, anything else becomes a sealed text
// that differs each time. Throws Error when no key can be had.
QString seal(const QString &clearText);

// The secret a column holds. A text that is not sealed (a row from before sealing) is returned
// as it is. Throws Error when a sealed text cannot be opened (damaged, or sealed under another
// installation's key).
QString open(const QString &storedText);

bool isSealed(const QString &storedText);

// The login password as a self-describing salted hash (Argon2id through crypto_pwhash).
// Throws Error when hashing fails (out of memory).
QString hashPassword(const QString &password);
// True when `password` is the one `hash` was made from; false for anything that is not such
// a hash.
bool verifyPassword(const QString &hash, const QString &password);

} // namespace Secrets
