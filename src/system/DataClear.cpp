/*
 * Builds a fixed-size window with an explanatory panel and two date pickers, and fills in the
 * period when the window is first shown. The constructor leaves the dates alone; showEvent has
 * FormShow called through runOnFirstShow, with m_shown as the flag.
 */
#include "system/DataClear.h"

#include "platform/datetime/Clock.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

TForm_DataClear::TForm_DataClear(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_DataClear"));
    setWindowTitle(QStringLiteral("数据归档"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *info = new QFrame(this);
    info->setObjectName(QStringLiteral("Panel1"));
    // A child widget does not paint its background role unless this is set, so the tooltip colour
    // below would not show.
    info->setAutoFillBackground(true);
    info->setBackgroundRole(QPalette::ToolTipBase);
    info->setFrameShape(QFrame::StyledPanel);
    auto *icon = new QLabel(info);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize));
    auto *lines = new QLabel(QStringLiteral("清空或者分表存档历史数据将提高数据库的存取性能。\n"
                                            "清空后的数据将不能恢复，分表存档后的数据仍可查询。"),
                             info);
    // Goes with the panel's ToolTipBase background: taking both colours from the tooltip pair
    // keeps the text legible under a dark palette.
    lines->setForegroundRole(QPalette::ToolTipText);
    auto *infoLayout = new QHBoxLayout(info);
    infoLayout->addWidget(icon, 0, Qt::AlignTop);
    infoLayout->addWidget(lines, 1);

    DateTimePicker1 = NewDatePicker(QStringLiteral("DateTimePicker1"), this);
    DateTimePicker2 = NewDatePicker(QStringLiteral("DateTimePicker2"), this);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("对"), this));
    period->addWidget(DateTimePicker1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(DateTimePicker2);
    period->addWidget(new QLabel(QStringLiteral("的"), this));
    period->addStretch();
    auto *operation = new QHBoxLayout;
    operation->addWidget(new QLabel(QStringLiteral("数据，做"), this));
    operation->addStretch();
    operation->addWidget(new QLabel(QStringLiteral("操作"), this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(period);
    layout->addLayout(operation);
    layout->addStretch();

    setFixedSize(sizeHint().expandedTo(QSize(365, 179)));
}

void TForm_DataClear::showEvent(QShowEvent *event)
{
    // The flag lives as long as the dialog, so hiding and showing it again keeps its position and
    // the dates the user picked.
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] {
        // Centred on the screen rather than on the main window.
        CentreOnScreen(this);
        FormShow();
    });
}

void TForm_DataClear::FormShow()
{
    const QDate today = Clock::today();
    // Both ends are counted in days, 2 x 365 and 365 back, so a leap day in between shifts them by
    // one: on 15 June of a leap year the period runs from 16 June two years before to 16 June of
    // the year before.
    DateTimePicker1->setDate(today.addDays(-730));
    DateTimePicker2->setDate(today.addDays(-365));
}
