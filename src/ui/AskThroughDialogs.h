#pragma once

#include "core/Questions.h"

#include <QStringList>

// What a window hands a decision that may ask (see core/Questions.h): each question as a box
// of dialogs() with its title and buttons.
AskUser AskThroughDialogs();

// The messages of a decision's outcome, each as a plain message box, in order.
void ShowMessages(const QStringList &messages);
