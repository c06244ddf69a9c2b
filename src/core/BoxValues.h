#pragma once

#include <QString>
#include <QVariant>

// A number box's text as a catalogue stores it: no value for an empty or blank text, else the
// number, rounded as currency when `currency` (and then an amount a currency column holds,
// ParseMoneyText). Throws std::runtime_error ("“x”不是有效的数值") for a text that is no such
// number, before anything is written.
QVariant NumberBoxValue(const QString &text, bool currency);

// A box of money as a catalogue stores it: no value for an empty or blank text, else the amount
// rounded as currency. Throws std::runtime_error naming the box by `caption` (MoneyBoxRefusal)
// for a text that is no amount a currency column holds.
QVariant MoneyBoxValue(const QString &text, const QString &caption);
