/*
 * Each box call appends what it would show to m_shown; all but message() then take one entry off
 * the front of m_answers through takeAnswer(). The type held by the QVariant decides the outcome:
 * a call returns the value if the type is its own and otherwise takes its cancel path. An empty
 * queue gives an invalid QVariant, which has no call's type, so it needs no case of its own.
 * Waiting is done in local event loops, so timers of the program can open further boxes meanwhile.
 */
#include "support/ScriptedDialogs.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace scripteddialogs_detail {

// An answer as the path a file choice gives. An answer of another kind is a script out of
// step (an answer meant for a question would name a file "0" in the working folder): it fails
// the test and cancels the choice.
QString pathAnswer(const QVariant &answer, const QString &caption)
{
    // An invalid answer (empty queue or answerCancel()) passes here too and becomes an empty
    // string without failing the test.
    if (!answer.isValid() || answer.typeId() == QMetaType::QString)
        return answer.toString();
    ADD_FAILURE() << "The file choice \"" << caption.toStdString() << "\" was answered with "
                  << answer.typeName() << " " << answer.toString().toStdString()
                  << ", not a path";
    return QString();
}

} // namespace scripteddialogs_detail

void ScriptedDialogs::message(const QString &text, const QString &title, Icon icon)
{
    m_shown.append({Kind::Message, text, title, icon, {}});
    // Without a condition set by holdMessagesOpen() the message returns at once and no event loop
    // runs. It takes no answer from the queue either way.
    if (!m_closeMessageWhen)
        return;
    QEventLoop box;
    QTimer look;
    look.setInterval(10);
    // The condition is first asked after 10 ms, not on entry, and it runs inside the loop below,
    // when this message is already in m_shown.
    QObject::connect(&look, &QTimer::timeout, &box, [&] {
        if (m_closeMessageWhen())
            box.quit();
    });
    look.start();
    // The time limit has the loop as its context object, so a timer still pending after an early
    // close is dropped when `box` goes out of scope.
    QTimer::singleShot(m_messageOpenMs, &box, &QEventLoop::quit);
    box.exec();
}

UserDialogs::Answer ScriptedDialogs::ask(const QString &text, const QString &title, Buttons buttons,
                                         Icon icon)
{
    m_shown.append({Kind::Ask, text, title, icon, {}});
    const QVariant answer = takeAnswer();
    // answer() and answerAfter() store the enum as an int. An entry of another type is used up as
    // well, and the box is then declined with No or Cancel, whichever its buttons offer.
    if (answer.typeId() == QMetaType::Int)
        return Answer(answer.toInt());
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> ScriptedDialogs::input(const QString &title, const QString &prompt,
                                              const QString &initial, bool)
{
    m_shown.append({Kind::Input, prompt, title, Icon::None, initial});
    const QVariant answer = takeAnswer();
    // answerText() with an empty string still counts as an entered text: the result holds an empty
    // string, unlike the nullopt of a cancel.
    if (answer.typeId() == QMetaType::QString)
        return answer.toString();
    return std::nullopt;
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &dir,
                                      const QString &filter)
{
    m_shown.append({Kind::OpenFile, caption, caption, Icon::None, dir, filter});
    return scripteddialogs_detail::pathAnswer(takeAnswer(), caption);
}

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &dir,
                                      const QString &filter)
{
    m_shown.append({Kind::SaveFile, caption, caption, Icon::None, dir, filter});
    return scripteddialogs_detail::pathAnswer(takeAnswer(), caption);
}

QString ScriptedDialogs::directory(const QString &caption, const QString &dir)
{
    m_shown.append({Kind::Directory, caption, caption, Icon::None, dir});
    return scripteddialogs_detail::pathAnswer(takeAnswer(), caption);
}

std::optional<FontChoice> ScriptedDialogs::chooseFont(const FontChoice &initial)
{
    m_shown.append({Kind::Font, QStringLiteral("字体"), QStringLiteral("字体"), Icon::None,
                    initial.font.family()});
    const QVariant answer = takeAnswer();
    // answerFont() queues one list holding the font first and the colour second; value() gives a
    // default-constructed part if one is absent.
    if (answer.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList parts = answer.toList();
    return FontChoice{parts.value(0).value<QFont>(), parts.value(1).value<QColor>()};
}

std::optional<QColor> ScriptedDialogs::chooseColour(const QColor &initial)
{
    m_shown.append(
        {Kind::Colour, QStringLiteral("颜色"), QStringLiteral("颜色"), Icon::None, initial.name()});
    const QVariant answer = takeAnswer();
    if (answer.typeId() != QMetaType::QColor)
        return std::nullopt;
    return answer.value<QColor>();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList all;
    for (const Shown &shown : m_shown)
        all << shown.text;
    return all;
}

QString ScriptedDialogs::lastText() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_closeMessageWhen = {};
}

QVariant ScriptedDialogs::takeAnswer()
{
    if (m_answers.isEmpty())
        return QVariant();
    // The entry leaves the queue before the wait starts, so a box opened while the loop runs gets
    // the next answer and not this one again.
    const Scripted next = m_answers.takeFirst();
    if (next.afterMs > 0) {
        QEventLoop box;
        QTimer::singleShot(next.afterMs, &box, &QEventLoop::quit);
        box.exec();
    }
    return next.answer;
}
