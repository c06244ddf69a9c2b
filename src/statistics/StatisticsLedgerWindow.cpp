/*
 * Runs a ledger that a profile describes: the top row is built from it, and 确定 turns the values
 * there into grid rows. A run checks the period, then either takes its rows straight from runShown
 * or reads them through StoppableRead, writes them to the scratch table and shows what the table
 * holds. FormShow prepares for this by setting the period and the choice and emptying the table.
 * The profile is constant after construction and steers each of these steps.
 */
#include "statistics/StatisticsLedgerWindow.h"

#include "goods/SelGoodsClass.h"
#include "statistics/StatisticsChoices.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/ProgramEnd.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"
#include "ui/StoppableRead.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace statisticsledgerwindow_detail {

// The grid of a ledger over a scratch table, whose measures' cells hold their figures: a title
// click orders them by value (as their texts begin), not as texts.
LedgerFrameSpec gridOf(const StatisticsLedgerProfile &profile)
{
    LedgerFrameSpec spec = profile.frame;
    // A profile without a scratch table leaves this list empty, so none of its columns is switched
    // to ordering by number here.
    const QStringList figures = profile.scratch.measures + profile.scratch.derived;
    for (RecordColumn &column : spec.columns) {
        if (figures.contains(column.field, Qt::CaseInsensitive))
            column.sortsByNumber = true;
    }
    return spec;
}

} // namespace statisticsledgerwindow_detail

// The base class is initialised before the members, so gridOf reads the profile before it is moved
// into m_profile.
StatisticsLedgerWindow::StatisticsLedgerWindow(StatisticsLedgerProfile profile, QWidget *parent)
    : LedgerFrame(statisticsledgerwindow_detail::gridOf(profile), parent)
    , m_profile(std::move(profile))
{
    DBGrid1 = grid();
    buildFilters();
}

void StatisticsLedgerWindow::buildFilters()
{
    QWidget *panel = filterPanel();
    QWidget *choiceControl = nullptr;
    if (m_profile.classChoice) {
        suiEdit2 = new QLineEdit(panel);
        suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
        suiEdit2->setMinimumWidth(160);
        suiButton1 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton1"), panel,
                                   QStringLiteral("单击选择商品类别"));
        choiceControl = suiEdit2;
    } else {
        // The list is made even for a window without choices and only hidden further down, so that
        // choice() has a control to read.
        suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), panel);
        suiComboBox1->setMinimumWidth(120);
        choiceControl = suiComboBox1;
    }
    SpeedButton1 = NewFlatButton(QStringLiteral("确定"), QStringLiteral("SpeedButton1"), panel);
    SpeedButton5 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton5"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));

    auto *row = m_row = new QHBoxLayout(panel);
    const bool hasChoice = m_profile.classChoice || m_profile.choices;
    if (hasChoice) {
        row->addWidget(new QLabel(m_profile.choiceLabel, panel));
        row->addWidget(choiceControl);
        if (suiButton1)
            row->addWidget(suiButton1);
        row->addSpacing(12);
    } else {
        suiComboBox1->hide();
    }
    if (!m_profile.periodLabel.isEmpty()) {
        auto *periodLabel = new QLabel(m_profile.periodLabel, panel);
        periodLabel->setToolTip(m_profile.periodHint);
        row->addWidget(periodLabel);
    }
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("至"), panel));
    row->addWidget(DateTimePicker2);
    row->addSpacing(12);
    row->addWidget(SpeedButton1);
    row->addStretch(1);
    row->addWidget(SpeedButton5);

    if (hasChoice)
        putPeriodAfter(suiButton1 ? static_cast<QWidget *>(suiButton1) : choiceControl);

    using W = StatisticsLedgerWindow;
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    if (suiComboBox1)
        connect(suiComboBox1, &DropDownComboBox::aboutToDropDown, this,
                Guarded(this, &W::suiComboBox1DropDown));
    if (suiButton1)
        connect(suiButton1, &QToolButton::clicked, this, Guarded(this, &W::suiButton1Click));
}

void StatisticsLedgerWindow::addFilter(QWidget *control)
{
    // Inserting at the button's own place pushes it on by one, so several added controls stand in
    // the order of the calls.
    m_row->insertWidget(m_row->indexOf(SpeedButton1), control);
}

void StatisticsLedgerWindow::FormShow()
{
    setDefaultPeriod();
    if (suiComboBox1 && m_profile.choices) {
        if (m_profile.choicesAtShow)
            suiComboBox1->replaceItems(m_profile.choices());
        // Each opening puts the choice back to 所有, also where the list itself waits for the first
        // drop-down.
        suiComboBox1->setEditText(EveryOne);
    }
    if (m_profile.scratch.table.isEmpty()) {
        showRows({});
    } else {
        // Whatever an earlier run of any window left in the table, this window starts empty.
        ClearScratchTable(m_profile.scratch);
        showScratchTable();
    }
    SpeedButton1->setFocus();
}

QString StatisticsLedgerWindow::choice() const
{
    // buildFilters makes exactly one of the two controls, so without the list the class box
    // exists.
    return suiComboBox1 ? suiComboBox1->currentText() : suiEdit2->text();
}

void StatisticsLedgerWindow::suiButton1Click()
{
    TForm_selGoodsClass picker(this);
    picker.exec();
    if (!picker.SelClassPath.isEmpty())
        suiEdit2->setText(picker.SelClassPath);
}

void StatisticsLedgerWindow::suiComboBox1DropDown()
{
    // A filled list is not read again; one that came back empty is tried anew at the next
    // drop-down.
    if (!suiComboBox1 || suiComboBox1->count() > 0 || !m_profile.choices)
        return;
    suiComboBox1->replaceItems(m_profile.choices());
}

void StatisticsLedgerWindow::SpeedButton1Click()
{
    if (!checkPeriod(QStringLiteral("时间不正确！"), m_profile.lastDayCompared))
        return;
    SpeedButton1->setEnabled(false);
    // The guard enables the button on every way out, exceptions included, unless it is dismissed.
    auto enableAgain = qScopeGuard([this] { SpeedButton1->setEnabled(true); });
    // This path runs on the window's thread and touches neither the progress window nor the
    // scratch table.
    if (m_profile.runShown) {
        showRows(m_profile.runShown(period(), choice()));
        return;
    }
    const auto read = StoppableRead(this, reportRead());
    // Asked before the result is looked at: once the window is gone, the guard must not reach for
    // its button.
    if (read.windowGone()) {
        enableAgain.dismiss();
        return;
    }
    if (!read)
        return; // stopped: the rows of the last run stay
    const Db::RowSet &rows = *read;
    // 退出 confirmed while the rows are written (the steps let other events in): the rows go
    // no further and the window is left as it is, as after a read the end stopped.
    struct ProgramEnding
    {
    };
    try {
        const auto progress = ShowImportProgress(this, rows.rowCount());
        // The callback returns nothing, so throwing is its way to break off the writing.
        // ProgramEnding is a local type, so the catch below takes no other error. With
        // eventsDuringRun off, the end of the program is not checked between rows.
        WriteScratchRows(m_profile.scratch, rows, [&] {
            if (!m_profile.eventsDuringRun) {
                progress->stepHeld();
                return;
            }
            progress->step();
            if (ProgramEnd::instance().isEnding())
                throw ProgramEnding();
        });
    } catch (const ProgramEnding &) {
        enableAgain.dismiss();
        return;
    }
    // The grid is filled from the table rather than from the rows just read, so it shows them as
    // the table stores them.
    showScratchTable();
}

void StatisticsLedgerWindow::showScratchTable()
{
    const Db::RowSet table = ReadScratchTable(m_profile.scratch);
    // Without figure rows the table is shown as read. Otherwise the grid is filled directly,
    // bypassing showRows, so the column widths and the record count are set here.
    const std::optional<Db::Rows> figures = ScratchFigureRows(m_profile.scratch, table);
    if (!figures) {
        showRows(table);
        return;
    }
    DBGrid1->setRows(*figures);
    DBGrid1->fitColumnsToRows();
    showRecordCount(DBGrid1->records()->rowCount());
}

std::function<Db::RowSet()> StatisticsLedgerWindow::reportRead() const
{
    // The period and the choice are taken from the controls now, on the window's thread. The
    // function holds copies and not this, so it can run in another thread without touching the
    // window.
    return [read = m_profile.read, period = period(), choice = choice()] {
        return read(period, choice);
    };
}

void StatisticsLedgerWindow::SpeedButton5Click()
{
    if (m_profile.exportRows)
        m_profile.exportRows(DBGrid1);
    else
        exportGrid();
}
