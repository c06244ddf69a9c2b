#pragma once

#include "platform/dialogs/UserDialogs.h"

#include <cstdio>

// Dialogs for an unattended timing run: nothing is shown, every question is declined and every
// input, file, font or colour choice cancelled.
class QuietDialogs : public UserDialogs
{
public:
    // A message is a failure of the path timed: it goes to the error output.
    void message(const QString &text, const QString &, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    Answer ask(const QString &, const QString &, Buttons buttons, Icon) override
    {
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString directory(const QString &, const QString &) override { return {}; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor &) override { return std::nullopt; }
};
