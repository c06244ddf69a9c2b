#pragma once

#include <QString>

#include <functional>

// A question that a decision puts to the user half-way, for the window to ask. Logic that must
// ask takes an AskUser and shows nothing itself; the window passes one that asks through its
// dialogs, and a test one that answers as the case needs.
struct Question
{
    enum class Buttons { YesNo, OkCancel };

    QString text;
    Buttons buttons = Buttons::YesNo;
    QString title = QStringLiteral("请确认");
};

// True for 是 or 确定.
using AskUser = std::function<bool(const Question &)>;
