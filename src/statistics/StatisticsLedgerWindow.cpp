#include "statistics/StatisticsLedgerWindow.h"

#include "statistics/StatisticsChoices.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

StatisticsLedgerWindow::StatisticsLedgerWindow(StatisticsLedgerProfile profile, QWidget *parent)
    : LedgerFrame(profile.frame, parent)
    , m_profile(std::move(profile))
{
    DBGrid1 = grid();
    buildFilters();
}

void StatisticsLedgerWindow::buildFilters()
{
    QWidget *panel = filterPanel();
    suiComboBox1 = new DropDownComboBox(QStringLiteral("suiComboBox1"), panel);
    suiComboBox1->setMinimumWidth(120);
    SpeedButton1 = NewFlatButton(QStringLiteral("确定"), QStringLiteral("SpeedButton1"), panel);
    SpeedButton5 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton5"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));

    auto *row = m_row = new QHBoxLayout(panel);
    if (m_profile.choices) {
        row->addWidget(new QLabel(m_profile.choiceLabel, panel));
        row->addWidget(suiComboBox1);
        row->addSpacing(12);
        putPeriodAfter(suiComboBox1);
    } else {
        suiComboBox1->hide();
    }
    if (!m_profile.periodLabel.isEmpty())
        row->addWidget(new QLabel(m_profile.periodLabel, panel));
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("至"), panel));
    row->addWidget(DateTimePicker2);
    row->addSpacing(12);
    row->addWidget(SpeedButton1);
    row->addStretch(1);
    row->addWidget(SpeedButton5);

    using W = StatisticsLedgerWindow;
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    connect(suiComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &W::suiComboBox1DropDown));
}

void StatisticsLedgerWindow::addFilter(QWidget *control)
{
    m_row->insertWidget(m_row->indexOf(SpeedButton1), control);
}

void StatisticsLedgerWindow::FormShow()
{
    setDefaultPeriod();
    if (m_profile.choices) {
        if (m_profile.choicesAtShow)
            suiComboBox1->replaceItems(m_profile.choices());
        suiComboBox1->setEditText(EveryOne);
    }
    // Whatever an earlier run of any window left in the table, this window starts empty.
    ClearScratchTable(m_profile.scratch);
    showRows(ReadScratchTable(m_profile.scratch));
    SpeedButton1->setFocus();
}

void StatisticsLedgerWindow::suiComboBox1DropDown()
{
    if (suiComboBox1->count() > 0 || !m_profile.choices)
        return;
    suiComboBox1->replaceItems(m_profile.choices());
}

void StatisticsLedgerWindow::SpeedButton1Click()
{
    if (!checkPeriod(QStringLiteral("时间不正确！"), m_profile.endItselfCompared))
        return;
    SpeedButton1->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { SpeedButton1->setEnabled(true); });
    const Db::RowSet rows = readReport();
    {
        const auto progress = ShowImportProgress(this, rows.rowCount());
        WriteScratchRows(m_profile.scratch, rows, [&] {
            if (m_profile.eventsDuringRun)
                progress->step();
            else
                progress->stepHeld();
        });
    }
    showRows(ReadScratchTable(m_profile.scratch));
}

Db::RowSet StatisticsLedgerWindow::readReport()
{
    return m_profile.read(period(), suiComboBox1->currentText());
}

void StatisticsLedgerWindow::SpeedButton5Click()
{
    if (m_profile.exportRows)
        m_profile.exportRows(DBGrid1);
    else
        exportGrid();
}
