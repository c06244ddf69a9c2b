#pragma once

#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "statistics/ScratchLedger.h"
#include "ui/LedgerFrame.h"

#include <QString>
#include <QStringList>

#include <functional>

class DropDownComboBox;
class QHBoxLayout;
class QToolButton;

// What one statistics grid ledger over a scratch table is made of.
struct StatisticsLedgerProfile
{
    LedgerFrameSpec frame;
    ScratchLedger scratch;
    QString choiceLabel; // before the choice list: "店铺：", "入库原因："
    QString periodLabel; // before the start picker
    // The items of the choice list, whose first text is "所有": filled at the first show, or
    // else on the first drop-down. Unset: the window has no choice list.
    std::function<QStringList()> choices;
    bool choicesAtShow = true;
    // The report's rows for the period and the choice's text, as the scratch table takes them.
    std::function<Db::RowSet(const LedgerPeriod &, const QString &choice)> read;
    // Whether the window paints and runs its timers between the rows of a run.
    bool eventsDuringRun = true;
    // The date check compares the last day itself with the start.
    bool endItselfCompared = false;
    // 导出 of the window's own in place of the frame's (which asks first).
    std::function<void(RecordGrid *grid)> exportRows;
};

// A statistics grid ledger: the choice list, the period, 确定 and 导出 on top, the grid over
// the window's scratch table below. Opening empties the table; a run reads the report in one
// statement, writes its rows and the total row to the table while the progress window counts,
// and shows the table in the order written. 确定 stays disabled during a run.
class StatisticsLedgerWindow : public LedgerFrame
{
    Q_OBJECT

public:
    const StatisticsLedgerProfile &profile() const { return m_profile; }

    void FormShow() override;
    void SpeedButton1Click();    // 确定
    void SpeedButton5Click();    // 导出
    void suiComboBox1DropDown(); // the choices, loaded once

    DropDownComboBox *suiComboBox1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // 确定
    QToolButton *SpeedButton5 = nullptr; // 导出
    RecordGrid *DBGrid1 = nullptr;

protected:
    explicit StatisticsLedgerWindow(StatisticsLedgerProfile profile, QWidget *parent = nullptr);

    // The report's rows of a run; as a rule the profile's read of the period and the choice.
    virtual Db::RowSet readReport();
    // Puts a control of the window's own on the top row, after the period and before 确定.
    void addFilter(QWidget *control);

private:
    void buildFilters();

    const StatisticsLedgerProfile m_profile;
    QHBoxLayout *m_row = nullptr;
};
