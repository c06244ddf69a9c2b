/*
 * Builds a window from a filter panel, a grid and a status bar, and carries query results into the
 * grid and its counters. A derived window lays out its filters, then passes rows to showRows when
 * it holds them all, or a query to fillRows when they may arrive in parts. Both lead to
 * showRecordCount, either directly or through the grid's filled signal, and m_countWhenFilled
 * tells that signal's handler whether to count. A fixed status note clears m_counters, which
 * silences both the count and the row position.
 */
#include "ui/LedgerFrame.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

LedgerFilterRows::LedgerFilterRows(QWidget *parent)
    : m_parent(parent)
    , m_layout(new QGridLayout)
{
    // Column 1 takes the spare width, so value controls widen with the panel while the picker
    // column keeps its size.
    m_layout->setColumnStretch(1, 1);
}

QCheckBox *LedgerFilterRows::addTick(const QString &caption, const QString &name)
{
    auto *tick = new QCheckBox(caption, m_parent);
    tick->setObjectName(name);
    m_layout->addWidget(tick, m_row++, 0, 1, 3);
    return tick;
}

QLineEdit *LedgerFilterRows::newBox(const QString &name) const
{
    auto *box = new QLineEdit(m_parent);
    box->setObjectName(name);
    return box;
}

void LedgerFilterRows::addValue(QWidget *value, QWidget *picker)
{
    m_layout->addWidget(value, m_row, 0, 1, 2);
    if (picker)
        m_layout->addWidget(picker, m_row, 2);
    // The row advances only after both widgets are placed, so the picker shares the row of its
    // value.
    ++m_row;
}

void LedgerFilterRows::addPeriod(QDateEdit *from, QDateEdit *to)
{
    from->setParent(m_parent);
    to->setParent(m_parent);
    // Starting at row 4, the start picker takes row 4, the label and end picker share row 5, and
    // the next filter begins at row 6.
    m_layout->addWidget(from, m_row++, 0, 1, 2);
    m_layout->addWidget(new QLabel(QStringLiteral("至"), m_parent), m_row, 0, Qt::AlignRight);
    m_layout->addWidget(to, m_row++, 1);
}

LedgerFrame::LedgerFrame(const LedgerFrameSpec &spec, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(spec.caption);
    m_filters = new QWidget(this);
    m_filters->setObjectName(QStringLiteral("Panel1"));
    // A width of 0 leaves the panel to the layout, as does a panel on top.
    if (spec.filterSide == LedgerFrameSpec::FilterSide::Left && spec.filterWidth > 0)
        m_filters->setFixedWidth(spec.filterWidth);
    DateTimePicker1 = NewDatePicker("DateTimePicker1", m_filters);
    DateTimePicker2 = NewDatePicker("DateTimePicker2", m_filters);

    m_grid = new RecordGrid(this);
    m_grid->setObjectName(spec.gridName);
    m_grid->setColumns(spec.columns);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setTitleSort(spec.sortByTitle ? RecordGrid::TitleSort::ByField
                                          : RecordGrid::TitleSort::None);
    m_grid->setWheelMovesRow(spec.wheelMovesRow);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    if (spec.statusNote.isEmpty()) {
        m_panels = AddStatusPanels(StatusBar1, spec.panelWidths);
    } else {
        // Cleared because the note takes the first panel and no second one is asked for: rowMoved
        // would otherwise write to m_panels[1].
        m_counters = false;
        m_panels = AddStatusPanels(StatusBar1, {0});
        m_panels.first()->setText(spec.statusNote);
    }

    auto *body = new QBoxLayout(spec.filterSide == LedgerFrameSpec::FilterSide::Left
                                    ? QBoxLayout::LeftToRight
                                    : QBoxLayout::TopToBottom);
    body->addWidget(m_filters);
    body->addWidget(m_grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    connect(m_grid, &RecordGrid::rowMoved, this, &LedgerFrame::rowMoved);
    connect(m_grid, &RecordGrid::filled, this, [this] {
        // The later parts of a long result may hold wider figures than the first.
        m_grid->fitColumnsToRows();
        if (m_countWhenFilled)
            showRecordCount(m_grid->records()->rowCount());
    });
}

void LedgerFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void LedgerFrame::keyPressEvent(QKeyEvent *event)
{
    if (PressFocusedButtonOnEnter(this, event))
        return;
    QWidget::keyPressEvent(event);
}

QString LedgerFrame::panelText(int index) const
{
    // An index outside the list yields a null pointer, hence an empty string.
    const QLabel *panel = m_panels.value(index);
    return panel ? panel->text() : QString();
}

LedgerPeriod LedgerFrame::period() const
{
    return {DateTimePicker1->date(), DateTimePicker2->date()};
}

void LedgerFrame::putPeriodAfter(QWidget *control)
{
    setTabOrder(control, DateTimePicker1);
    setTabOrder(DateTimePicker1, DateTimePicker2);
}

void LedgerFrame::setDefaultPeriod()
{
    const LedgerPeriod period = DefaultLedgerPeriod();
    DateTimePicker1->setDate(period.from);
    DateTimePicker2->setDate(period.to);
}

bool LedgerFrame::checkPeriod(const QString &message, bool lastDayCompared)
{
    const LedgerPeriod chosen = period();
    if (!(lastDayCompared ? chosen.endsBeforeStart() : chosen.isReversed()))
        return true;
    dialogs().info(message);
    DateTimePicker1->setFocus();
    return false;
}

void LedgerFrame::showRows(const Db::RowSet &rows)
{
    // Cleared before the rows go in, so a filled signal does not count them again; the count is
    // shown below.
    m_countWhenFilled = false;
    m_grid->setRowSet(rows);
    m_grid->fitColumnsToRows();
    showRecordCount(m_grid->records()->rowCount());
}

void LedgerFrame::fillRows(const QString &connName, const PartedQuery &query)
{
    // Set before the fill starts, so the filled handler counts the rows whenever the signal comes.
    m_countWhenFilled = true;
    m_grid->fillInParts(connName, query);
    m_grid->fitColumnsToRows();
    // While parts are still due the total is unknown, so the panel gets the text for no count; a
    // result already complete is counted at once.
    if (m_grid->isFilling()) {
        if (m_counters)
            m_panels[0]->setText(RowCountText(std::nullopt));
    } else {
        showRecordCount(m_grid->records()->rowCount());
    }
}

void LedgerFrame::showRecordCount(int count)
{
    if (m_counters)
        m_panels[0]->setText(RowCountText(count));
}

void LedgerFrame::rowMoved(int row)
{
    if (!m_counters)
        return;
    // Rows count from 0 and the text from 1, so row 0 shows as 1; a negative row clears the panel.
    m_panels[1]->setText(row < 0 ? QString() : RowPositionText(row + 1));
}

void LedgerFrame::exportGrid()
{
    m_grid->finishFill();
    ExportGridToExcel(nullptr, m_grid);
}
