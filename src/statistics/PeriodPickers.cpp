/*
 * Puts a pair of date pickers into a row as a from-to period and checks that the last day does not
 * precede the first.
 */
#include "statistics/PeriodPickers.h"

#include "core/LedgerPeriod.h"
#include "platform/dialogs/UserDialogs.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>

void AddPeriodPickers(QBoxLayout *row, QDateEdit *from, QDateEdit *to)
{
    row->addWidget(from);
    // The first picker's parent owns the label.
    row->addWidget(new QLabel(QStringLiteral("至"), from->parentWidget()));
    row->addWidget(to);
}

bool CheckLastDayNotBeforeFirst(QDateEdit *from, QDateEdit *to, const QString &message)
{
    if (!LedgerPeriod{from->date(), to->date()}.endsBeforeStart())
        return true;
    dialogs().message(message);
    from->setFocus();
    return false;
}
