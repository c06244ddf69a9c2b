#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The placeholders the mail template editor offers: one table feeding the tabs of buttons
// and the insert menu, and the red spans that show them in a template's body.

struct MailPlaceholder
{
    QString group;         // "交易", "货品", "收货人", "客户", "店主" or "系统"
    QString buttonCaption; // empty: no button (the group "店主" has no tab)
    QString text;          // what is inserted, "{." + name + ".}"
    QString menuEntry;     // empty: not in the insert menu
    QString toolTip;
};

// The 45 placeholders, group by group, each group in the order of its buttons.
const QList<MailPlaceholder> &MailPlaceholderTable();

// The groups with a tab of buttons, in tab order: "交易", "货品", "收货人", "客户", "系统".
QStringList MailPlaceholderTabs();

// One entry of the insert menu.
struct MailMenuEntry
{
    QString caption;
    QString text;
    bool separatorBefore = false;
};
struct MailMenuGroup
{
    QString caption;
    QList<MailMenuEntry> entries;
};
// The insert menu: "交易" in its own order (with "[收货人]" among the order's values), then
// "货品", "收货人", "客户", "店主" and "系统" in the table's order.
const QList<MailMenuGroup> &MailPlaceholderMenu();

// A run of characters of a text: from `start`, `length` characters.
struct TextSpan
{
    int start = 0;
    int length = 0;
    bool operator==(const TextSpan &other) const = default;
};

// The red spans of a template body: every "{." begins one, which runs through the character
// after the next "." behind it (normally the closing "}"), or to the end of the text when no
// "." follows. Spans may overlap: a "{." inside a span begins one of its own.
QList<TextSpan> HighlightPlaceholders(const QString &text);
