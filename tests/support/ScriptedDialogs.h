#pragma once

#include "platform/dialogs/UserDialogs.h"

#include <QList>
#include <QVariant>

#include <functional>

// Dialogs for tests: every box is recorded; questions, inputs and file choices take their
// answers from a queue filled by the test (an empty queue answers Cancel / nothing).
class ScriptedDialogs : public UserDialogs
{
public:
    enum class Kind { Message, Ask, Input, OpenFile, SaveFile, Directory, Font, Colour };

    struct Shown
    {
        Kind kind;
        QString text;
        QString title;
        Icon icon;
        // What the box offered to start with: an input's default, a file choice's proposed
        // path, the family of a font choice, the name (#rrggbb) of a colour choice.
        QString initial;
        QString filter; // the kinds of file a file choice offered
    };

    void message(const QString &text, const QString &title, Icon icon) override;
    Answer ask(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    std::optional<QString> input(const QString &title, const QString &prompt,
                                 const QString &initial, bool password) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString directory(const QString &caption, const QString &dir) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;

    // Answers, consumed in order by ask() (Answer), input() and the file choices (QString),
    // the font choice (answerFont) and the colour choice (answerColour); an answer of another
    // kind, or answerCancel(), cancels an input, a font or a colour.
    void answer(Answer answer) { m_answers.append({QVariant::fromValue(int(answer))}); }
    void answerText(const QString &text) { m_answers.append({text}); }
    void answerFont(const QFont &font, const QColor &colour)
    {
        m_answers.append({QVariant(QVariantList{font, colour})});
    }
    void answerColour(const QColor &colour) { m_answers.append({colour}); }
    void answerCancel() { m_answers.append({QVariant()}); }
    // Gives `answer` as a person does, `afterMs` after the box was asked: meanwhile an event loop
    // of the box's own runs, so the program's timers and queued calls go on as under a real box.
    void answerAfter(int afterMs, Answer answer)
    {
        m_answers.append({QVariant::fromValue(int(answer)), afterMs});
    }

    // Holds each message open, an event loop of the box's own running as under a real box, until
    // `closeWhen` answers true or `atMostMs` have passed: a person reads the box a moment while
    // the program's timers go on. clear() ends it.
    void holdMessagesOpen(std::function<bool()> closeWhen, int atMostMs = 30000)
    {
        m_closeMessageWhen = std::move(closeWhen);
        m_messageOpenMs = atMostMs;
    }

    const QList<Shown> &shown() const { return m_shown; }
    // The texts of everything shown, in order.
    QStringList texts() const;
    // The text of the last box, or empty.
    QString lastText() const;
    void clear();
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    struct Scripted
    {
        QVariant answer;
        int afterMs = 0;
    };

    QVariant takeAnswer();

    QList<Shown> m_shown;
    QList<Scripted> m_answers;
    std::function<bool()> m_closeMessageWhen;
    int m_messageOpenMs = 0;
};
