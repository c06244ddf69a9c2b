/*
 * Checks and changes the single login password held in the LoginPWD row of zt_SysCfg. Typed text
 * is trimmed and screened for refused characters before it is compared with the stored value, and
 * an empty stored value means no password is set. A successful comparison can itself write to the
 * database, because a password kept in clear is replaced by its hash.
 */
#include "shell/LoginPassword.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/secrets/Secrets.h"
#include "platform/text/TextUtil.h"
#include "shell/Startup.h"

namespace loginpassword_detail {

bool hasIllegal(const QString &text)
{
    return text.contains(u'\'') || text.contains(u'=');
}

bool matches(const QString &stored, const QString &typed)
{
    // The prefix alone decides how the value is read: with it, as a hash to verify; without it, as
    // clear text.
    if (stored.startsWith(QLatin1String("$argon2")))
        return Secrets::verifyPassword(stored, typed);
    // A file from before hashing may still hold the password in clear; it is compared exactly
    // and stored hashed once it has been accepted.
    if (stored != typed)
        return false;
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_SysCfg SET \"Value\" = ? WHERE \"Key\" = ?"),
             {Secrets::hashPassword(typed), QStringLiteral("LoginPWD")});
    return true;
}

} // namespace loginpassword_detail

bool LoginPasswordIsSet()
{
    return !StoredLoginPassword().isEmpty();
}

PasswordCheck CheckLoginPassword(const QString &typed)
{
    const QString text = Text::trim(typed);
    if (loginpassword_detail::hasIllegal(text))
        return PasswordCheck::IllegalCharacters;
    const QString stored = StoredLoginPassword();
    if (stored.isEmpty() || loginpassword_detail::matches(stored, text))
        return PasswordCheck::Accepted;
    return PasswordCheck::Wrong;
}

PasswordChange ChangeLoginPassword(const QString &oldPassword, const QString &newPassword,
                                   const QString &repeatPassword)
{
    const QString oldText = Text::trim(oldPassword);
    // Trimmed just as CheckLoginPassword trims, so " abc " is hashed as "abc" and still matches at
    // login.
    const QString newText = Text::trim(newPassword);
    if (newText != Text::trim(repeatPassword))
        return PasswordChange::Mismatch;
    if (loginpassword_detail::hasIllegal(newText))
        return PasswordChange::IllegalCharacters;

    Db::Transaction tx(MainConnStr);
    const QString stored = StoredLoginPassword();
    // With no password set the old field must be blank: typing "x" there gives WrongOldPassword,
    // although CheckLoginPassword would accept it.
    const bool oldOk = stored.isEmpty() ? oldText.isEmpty()
                                        : (!loginpassword_detail::hasIllegal(oldText)
                                           && loginpassword_detail::matches(stored, oldText));
    if (!oldOk)
        return PasswordChange::WrongOldPassword;
    // The UPDATE below changes nothing when the row is absent, so the row has to exist first.
    EnsureLoginPasswordRow();
    // An empty password is stored as empty text, since its hash would make LoginPasswordIsSet
    // answer true.
    Db::exec(MainConnStr, QStringLiteral("UPDATE zt_SysCfg SET \"Value\" = ? WHERE \"Key\" = ?"),
             {newText.isEmpty() ? QStringLiteral("") : Secrets::hashPassword(newText),
              QStringLiteral("LoginPWD")});
    tx.commit();
    return PasswordChange::Changed;
}

void EnsureLoginPasswordRow()
{
    if (!Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM zt_SysCfg WHERE \"Key\" = ?"),
                    {QStringLiteral("LoginPWD")}))
        Db::insertRow(MainConnStr, QStringLiteral("zt_SysCfg"),
                      {{QStringLiteral("Key"), QStringLiteral("LoginPWD")},
                       {QStringLiteral("Value"), QString()}});
}
