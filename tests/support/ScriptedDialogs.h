#pragma once

#include "platform/dialogs/UserDialogs.h"

#include <QList>
#include <QVariant>

// Dialogs for tests: every box is recorded; questions, inputs and file choices take their
// answers from a queue filled by the test (an empty queue answers Cancel / nothing).
class ScriptedDialogs : public UserDialogs
{
public:
    enum class Kind { Message, Ask, Input, OpenFile, SaveFile, Directory };

    struct Shown
    {
        Kind kind;
        QString text;
        QString title;
        Icon icon;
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

    // Answers, consumed in order by ask() (Answer), input() and the file choices (QString;
    // an invalid QVariant cancels an input).
    void answer(Answer answer) { m_answers.append(QVariant::fromValue(int(answer))); }
    void answerText(const QString &text) { m_answers.append(text); }
    void answerCancel() { m_answers.append(QVariant()); }

    const QList<Shown> &shown() const { return m_shown; }
    // The texts of everything shown, in order.
    QStringList texts() const;
    // The text of the last box, or empty.
    QString lastText() const;
    void clear();
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    QVariant takeAnswer();

    QList<Shown> m_shown;
    QList<QVariant> m_answers;
};
