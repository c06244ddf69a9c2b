#pragma once

#include "core/Questions.h"

#include <QList>
#include <QStringList>

// Answers the questions a decision asks (an AskUser) from a queue, in order, and records what
// was asked. An empty queue declines.
class AskScript
{
public:
    AskScript(std::initializer_list<bool> answers = {})
        : m_answers(answers)
    {}

    void answer(bool yes) { m_answers.append(yes); }

    AskUser ask()
    {
        return [this](const Question &question) {
            m_asked.append(question);
            return m_answers.isEmpty() ? false : m_answers.takeFirst();
        };
    }

    const QList<Question> &asked() const { return m_asked; }
    // The texts of the questions asked, in order.
    QStringList texts() const
    {
        QStringList texts;
        for (const Question &question : m_asked)
            texts << question.text;
        return texts;
    }
    void clear()
    {
        m_asked.clear();
        m_answers.clear();
    }

private:
    QList<bool> m_answers;
    QList<Question> m_asked;
};
