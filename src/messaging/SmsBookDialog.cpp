/*
 * Runs the entry dialog both SMS books share, switching between editing and saved states on one
 * button. A derived class creates its second field and hands it to assemble; FormShow then loads
 * or starts an entry, and SpeedButton5Click checks and stores it. RowID decides between inserting
 * and updating.
 */
#include "messaging/SmsBookDialog.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SmsBookDialog::SmsBookDialog(SmsBook book, QWidget *owner)
    : EntryDialog(owner)
    , m_book(book)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DBEdit1 = NewNamedLineEdit(QStringLiteral("DBEdit1"), this);
    DBEdit1->installEventFilter(this);
    SpeedButton5 = NewNamedButton(EntryEditState::saveCaption(), QStringLiteral("SpeedButton5"), this);
    SpeedButton6 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("SpeedButton6"), this);
    // Otherwise QDialog could treat Enter in a line edit as a click on one of these buttons.
    for (QPushButton *button : {SpeedButton5, SpeedButton6})
        button->setAutoDefault(false);
    connect(SpeedButton5, &QPushButton::clicked, this,
            Guarded(this, &SmsBookDialog::SpeedButton5Click));
    connect(SpeedButton6, &QPushButton::clicked, this, &SmsBookDialog::SpeedButton6Click);
    m_entry.setButton(SpeedButton5);
}

// The derived constructor has to call this before the dialog is used, since the Enter key and a
// refused second field both move the focus to m_secondField.
void SmsBookDialog::assemble(const QString &firstCaption, const QString &secondCaption,
                             QWidget *secondField, QLayout *side)
{
    m_secondField = secondField;
    m_entry.setFields({DBEdit1, secondField});

    auto *fields = new QGridLayout;
    fields->addWidget(NewFieldCaption(firstCaption, this), 0, 0);
    fields->addWidget(DBEdit1, 0, 1);
    fields->addWidget(NewFieldCaption(secondCaption, this), 1, 0, Qt::AlignTop | Qt::AlignRight);
    fields->addWidget(secondField, 1, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(fields, 1);
    if (side)
        body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(NewRightAlignedRow({SpeedButton5, SpeedButton6}));
}

void SmsBookDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void SmsBookDialog::FormShow()
{
    m_entry.setSavedCaption(EditMode == QLatin1String("Edit") ? EntryEditState::SavedCaption::Edit
                                                              : EntryEditState::SavedCaption::New);
    if (EditMode == QLatin1String("Edit")) {
        const SmsBookEntry entry = ReadSmsBookEntry(m_book, RowID);
        DBEdit1->setText(entry.first);
        setSecondText(entry.second);
    } else {
        // Drops any row number the opener left, because a number of 0 or more would make the save
        // overwrite that row.
        RowID = -1;
    }
    m_entry.beginEditing();
    DBEdit1->setFocus();
}

void SmsBookDialog::SpeedButton5Click()
{
    // After a save the same button starts the next round. In add mode a first save may set RowID
    // to 7; it goes back to -1 here, so the next save inserts instead of overwriting row 7. In
    // edit mode RowID and the texts stay.
    if (m_entry.isSaved()) {
        if (EditMode != QLatin1String("Edit")) {
            RowID = -1;
            DBEdit1->clear();
            setSecondText(QString());
        }
        m_entry.beginEditing();
        DBEdit1->setFocus();
        return;
    }
    const SmsBookEntry entry{DBEdit1->text(), secondText()};
    const SmsBookRefusal refusal = CheckSmsBookEntry(m_book, entry);
    // A refused entry stays in editing with its text kept, and the focus goes to the field at
    // fault.
    if (refusal.field != 0) {
        dialogs().message(refusal.message);
        (refusal.field == 1 ? static_cast<QWidget *>(DBEdit1) : m_secondField)->setFocus();
        return;
    }
    RowID = SaveSmsBookEntry(m_book, RowID, entry);
    // Kept apart from RowID, which returns to -1 when a further new entry begins.
    LastSavedRowID = RowID;
    m_entry.markSaved();
}

void SmsBookDialog::SpeedButton6Click()
{
    close();
}

// Enter in the first field moves on to the second; returning true consumes the key press, so the
// line edit does not see it.
bool SmsBookDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEdit1 && IsEnterKeyPress(event)) {
        m_secondField->setFocus();
        return true;
    }
    return EntryDialog::eventFilter(watched, event);
}
