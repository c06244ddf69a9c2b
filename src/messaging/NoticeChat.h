#pragma once

#include <QString>
#include <QUrl>

// The messenger contacts of the mail windows. No key strokes go into another program: the
// window puts its text on the clipboard, opens the chat page and asks the user to paste.

// The chat page to open, or why none opens (a message for the user).
struct ChatLink
{
    QUrl url;
    QString refusal;
};

// The QQ chat with the buyer whose nickname (customerID) is `nickname`: refused with
// "提取客户信息失败，操作失败！" when no customer has it, "该客户QQ信息不存在！" when the QQ
// holds only blanks, and a message naming the setting when the chat host is not set. The
// number goes into the link as stored, encoded.
ChatLink QqChatLink(const QString &nickname);

// The Wangwang contact page of `nickname` (also an empty one); refused only when the
// page's host is not set.
ChatLink WangwangChatLink(const QString &nickname);

// What the user is told once a chat page opened with the text on the clipboard.
QString ChatPasteHint();
