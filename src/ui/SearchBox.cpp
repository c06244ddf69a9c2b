/*
 * Builds the parts of a list window's search bar and handles its search text, keeping all state in
 * the widgets themselves. The filter given to NewSearchBox receives the key presses that
 * IsEnterInSearchBox recognises, and TakeSearchText then yields the text to search for, or an
 * empty string when there is nothing to run. On a change of mode, ResetSearchBox goes before
 * OfferSearchValues, which only appends.
 */
#include "ui/SearchBox.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/EntryParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

DropDownComboBox *NewSearchBox(QObject *filter, QWidget *parent)
{
    auto *box = new DropDownComboBox(QStringLiteral("Edit_Find"), parent);
    // Keys can reach an editable combo box or its line edit, so the filter sits on both.
    box->installEventFilter(filter);
    box->lineEdit()->installEventFilter(filter);
    return box;
}

bool IsEnterInSearchBox(const QComboBox *box, const QObject *watched, QEvent *event)
{
    return (watched == box || watched == box->lineEdit()) && IsEnterKeyPress(event);
}

QString TakeSearchText(QComboBox *box)
{
    // Cutting at the NUL first lets the trim remove blanks before it: "ab \0c" gives "ab".
    const QString text = Text::trim(Text::beforeNul(box->currentText()));
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        box->setFocus();
        box->setEditText(QString());
    }
    return text;
}

void ResetSearchBox(QComboBox *box)
{
    box->clear();
    box->setEditText(QString());
    box->setFocus();
}

void OfferSearchValues(QComboBox *box, const QStringList &values)
{
    box->addItems(values);
    // Filling an empty combo box selects its first item; -1 undoes that.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

QComboBox *NewFuzzyModeBox(const QStringList &modes, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ComboBox1"));
    box->addItems(modes);
    box->setEditable(true);
    box->setCurrentIndex(-1);
    // Set after the index, since choosing -1 empties the text.
    box->setEditText(QStringLiteral("模糊查询 "));
    box->lineEdit()->setReadOnly(true);
    return box;
}

QHBoxLayout *LayOutListTopBar(QWidget *bar, QComboBox *mode, QComboBox *find, QToolButton *query,
                              const QList<QToolButton *> &links,
                              const QList<QToolButton *> &buttons)
{
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mode);
    layout->addWidget(find, 1);
    layout->addWidget(query);
    for (QToolButton *link : links)
        layout->addWidget(link);
    layout->addStretch();
    for (QToolButton *button : buttons)
        layout->addWidget(button);
    return layout;
}
