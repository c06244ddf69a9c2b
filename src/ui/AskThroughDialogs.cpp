/*
 * Passes questions and messages on to dialogs() and reduces each answer to a bool: only Ok or Yes
 * gives true, and whatever else the box returns gives false.
 */
#include "ui/AskThroughDialogs.h"

#include "platform/dialogs/UserDialogs.h"

AskUser AskThroughDialogs()
{
    return [](const Question &question) {
        if (question.buttons == Question::Buttons::OkCancel)
            return dialogs().ask(question.text, question.title, UserDialogs::Buttons::OkCancel) ==
                   UserDialogs::Answer::Ok;
        return dialogs().ask(question.text, question.title, UserDialogs::Buttons::YesNo) ==
               UserDialogs::Answer::Yes;
    };
}

void ShowMessages(const QStringList &messages)
{
    for (const QString &message : messages)
        dialogs().message(message);
}
