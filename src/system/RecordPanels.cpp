/*
 * Stacks framed panels in a scrolling column and turns the application's focus changes into
 * recordLeft signals. A panel's place in m_panels is its record number, which recordOf finds from
 * a control inside it.
 */
#include "system/RecordPanels.h"

#include <QApplication>
#include <QFrame>
#include <QVBoxLayout>

RecordPanels::RecordPanels(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The stretch stays the last item and takes the spare height, so panels keep to the top.
    m_column->addStretch();
    setWidget(m_content);
    m_focus = connect(qApp, &QApplication::focusChanged, this, &RecordPanels::focusMoved);
}

RecordPanels::~RecordPanels()
{
    // The focus moves while the panels' controls are freed after this part of the object.
    disconnect(m_focus);
}

void RecordPanels::clear()
{
    qDeleteAll(m_panels);
    m_panels.clear();
}

QWidget *RecordPanels::addPanel()
{
    auto *frame = new QFrame(m_content);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setObjectName(QStringLiteral("RecordPanel%1").arg(m_panels.size()));
    // Inserts before the stretch: the first panel finds a count of 1 and goes to index 0.
    m_column->insertWidget(m_column->count() - 1, frame);
    m_panels.append(frame);
    return frame;
}

int RecordPanels::recordOf(const QWidget *widget) const
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        const int index = int(m_panels.indexOf(const_cast<QWidget *>(at)));
        if (index >= 0)
            return index;
    }
    return -1;
}

void RecordPanels::focusMoved(QWidget *old, QWidget *now)
{
    // Focus going to no widget or outside the panels gives -1, so no record is reported as left
    // then.
    const int left = recordOf(old);
    const int entered = recordOf(now);
    if (left >= 0 && entered >= 0 && left != entered)
        emit recordLeft(left);
}
