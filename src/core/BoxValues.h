#pragma once

#include <QString>
#include <QVariant>

// A number box's text as a catalogue stores it: no value for an empty or blank text, else the
// number, rounded as currency when `currency`. Throws std::runtime_error ("“x”不是有效的数值")
// for a text that is no number, before anything is written.
QVariant NumberBoxValue(const QString &text, bool currency);
