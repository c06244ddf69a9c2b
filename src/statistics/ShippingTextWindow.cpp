/*
 * Builds a dialog that makes a text for a period and lets the user edit and copy it. The
 * constructor lays out the controls, the first show sets the dates, and a click on BitBtn2 goes to
 * the derived window, which can pass its text maker to showTextOf.
 */
#include "statistics/ShippingTextWindow.h"

#include "platform/datetime/Clock.h"
#include "statistics/PeriodPickers.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/LedgerFrame.h"
#include "ui/LineTextView.h"
#include "ui/StoppableRead.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QtMath>

ShippingTextWindow::ShippingTextWindow(const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setSizeGripEnabled(true);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    DateTimePicker1 = NewDatePicker("DateTimePicker1", panel);
    DateTimePicker2 = NewDatePicker("DateTimePicker2", panel);
    BitBtn2 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("BitBtn2"), panel);
    SpeedButton1 = NewFlatButton(QStringLiteral("复制"), QStringLiteral("SpeedButton1"), panel);
    m_row = new QHBoxLayout(panel);
    AddPeriodPickers(m_row, DateTimePicker1, DateTimePicker2);
    m_row->addSpacing(12);
    m_row->addWidget(BitBtn2);
    m_row->addStretch(1);
    m_row->addWidget(SpeedButton1);

    Memo1 = new LineTextView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    Memo1->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(Memo1, 1);
    // The rows of the wider text whole, beside the scroll bar.
    const int rowWidth = qCeil(90 * Memo1->columnWidth()) +
                         Memo1->verticalScrollBar()->sizeHint().width() + 2 * Memo1->frameWidth();
    // 90 columns, the scroll bar and both frame edges, but at least 760: with columns of 8, a bar
    // of 17 and a frame of 1 that is 739, so 760 holds; columns of 9 give 829.
    resize(qMax(760, rowWidth), 480);

    using W = ShippingTextWindow;
    // BitBtn2Click is pure virtual, so the click runs the derived window's version.
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &W::BitBtn2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
}

void ShippingTextWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again after the window was hidden; m_shown keeps a later one from resetting
    // the dates the user picked.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void ShippingTextWindow::FormShow()
{
    DateTimePicker1->setDate(Clock::today());
    DateTimePicker2->setDate(Clock::today());
}

LedgerPeriod ShippingTextWindow::period() const
{
    // Taken as picked, without a check of their order, so the period can be reversed.
    return {DateTimePicker1->date(), DateTimePicker2->date()};
}

QString ShippingTextWindow::memoText() const
{
    return Memo1->text();
}

void ShippingTextWindow::setMemoText(const QString &text)
{
    Memo1->setText(text);
}

void ShippingTextWindow::showTextOf(const std::function<QString()> &makeText)
{
    // The box is touched only here, after the read has returned, not from makeText's thread. An
    // empty result means a stopped run, while an empty string is a value and clears the box.
    const auto text = StoppableRead(this, makeText);
    if (text)
        setMemoText(*text);
}

void ShippingTextWindow::SpeedButton1Click()
{
    // The selection only shows what was taken; the clipboard gets the whole text from memoText,
    // whatever was selected before.
    Memo1->selectAll();
    QApplication::clipboard()->setText(memoText());
}
