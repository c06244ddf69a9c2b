#pragma once

#include <QString>

// The one optional login password of Kelvo, kept in the "LoginPWD" row of zt_SysCfg as a
// salted slow hash (never in clear). Typed passwords with "'" or "=" are refused outright, as
// they always were.

enum class PasswordCheck { Accepted, IllegalCharacters, Wrong };

// True when a password is set (a row with a non-empty value).
bool LoginPasswordIsSet();

// Checks a typed password (blanks around it removed); no password set accepts anything
// without "'" and "=".
PasswordCheck CheckLoginPassword(const QString &typed);

enum class PasswordChange { Changed, Mismatch, IllegalCharacters, WrongOldPassword };

// Sets a new password after checking the old one; an empty new password removes it.
PasswordChange ChangeLoginPassword(const QString &oldPassword, const QString &newPassword,
                                   const QString &repeatPassword);

// Appends the empty "LoginPWD" row when there is none (the password dialog does so on show).
void EnsureLoginPasswordRow();
