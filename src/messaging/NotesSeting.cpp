/*
 * Lets the user pick a date and a time and stores them as the reminder of the note NoteRecID
 * names. When the program shows the dialog, showEvent runs FormShow, which puts the note's pending
 * reminder in the caption and sets both pickers to the current moment. Confirming goes through
 * suiButton1Click, which checks the picked values before writing them. NoteRecID is read both on
 * showing and on confirming, so it must not change while the dialog is open.
 */
#include "messaging/NotesSeting.h"

#include "messaging/NoteRecords.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

TForm_NotesSeting::TForm_NotesSeting(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_NotesSeting"));
    setWindowTitle(QStringLiteral("提醒设置"));
    buildUi();
}

void TForm_NotesSeting::buildUi()
{
    tix = new QLabel(QStringLiteral("提醒："), this);
    tix->setObjectName(QStringLiteral("tix"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    suiButton1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suiButton1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);
    suiButton1->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(tix, 0, 0, 1, 3);
    auto *timeCaption = new QLabel(QStringLiteral("时间："), this);
    timeCaption->setBuddy(DateTimePicker1);
    fields->addWidget(timeCaption, 1, 0);
    fields->addWidget(DateTimePicker1, 1, 1);
    fields->addWidget(DateTimePicker2, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(NewRightAlignedRow({suiButton1, suiButton2}));

    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_NotesSeting::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_NotesSeting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would throw away the date and time already picked.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_NotesSeting::FormShow()
{
    // The caption is set in both branches, because the same dialog object may be shown again for
    // another note and would otherwise keep the old text.
    const std::optional<NoteReminder> reminder = ReadNoteReminder(NoteRecID);
    if (reminder && reminder->pending())
        tix->setText(QStringLiteral("提醒时间：") + reminder->warningDateTime);
    else
        tix->setText(QStringLiteral("提醒："));
    // The pickers start at now, never at a reminder already set.
    const QDateTime now = Clock::now();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
}

void TForm_NotesSeting::suiButton1Click()
{
    const QDate date = DateTimePicker1->date();
    const QTime time = DateTimePicker2->time();
    // The clock is read afresh, so the check uses the moment of the click. A refused value leaves
    // the dialog open with the pickers unchanged.
    switch (CheckReminderTime(date, time, Clock::now())) {
    case ReminderCheck::DateInvalid:
        dialogs().message(QStringLiteral("设置的提醒日期无效！"));
        return;
    case ReminderCheck::TimeInvalid:
        dialogs().message(QStringLiteral("设置的提醒时间无效！"));
        return;
    case ReminderCheck::Accepted:
        break;
    }
    // On failure the dialog ends as rejected, so the caller does not take the reminder as stored.
    if (!SetNoteReminder(NoteRecID, date, time)) {
        dialogs().message(QStringLiteral("该记事已不存在，提醒没有设置！"));
        reject();
        return;
    }
    accept();
}
