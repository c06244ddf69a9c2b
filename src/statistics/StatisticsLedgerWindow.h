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
class QLineEdit;
class QToolButton;

// What one statistics grid ledger over a scratch table is made of.
struct StatisticsLedgerProfile
{
    LedgerFrameSpec frame;
    ScratchLedger scratch;
    QString choiceLabel; // before the choice, if any: "店铺：", "入库原因：", "类别："
    // The choice is a goods class, typed or picked with "...", instead of a list.
    bool classChoice = false;
    QString periodLabel; // before the start picker
    QString periodHint;  // the period label's hint, if any
    // The date check compares the last day itself: a last day before the first is refused
    // (a report walking the period day by day), not only one more than a day before it.
    bool lastDayCompared = false;
    // The items of the choice list, whose first text is "所有": filled at the first show, or
    // else on the first drop-down. Unset: the window has no choice list.
    std::function<QStringList()> choices;
    bool choicesAtShow = true;
    // The report's rows for the period and the choice's text, as the scratch table takes them.
    // Runs in a thread of its own (ui/StoppableRead.h): Db calls and its arguments only.
    std::function<Db::RowSet(const LedgerPeriod &, const QString &choice)> read;
    // Whether the window paints and runs its timers between the rows of a run.
    bool eventsDuringRun = true;
    // 导出 of the window's own in place of the frame's (which asks first).
    std::function<void(RecordGrid *grid)> exportRows;
    // A report that keeps no scratch table (`scratch` left empty) runs here instead of `read`
    // and answers the rows to show. Runs on the window's thread: it may write.
    std::function<Db::RowSet(const LedgerPeriod &, const QString &choice)> runShown;
};

// A statistics grid ledger: the choice list, the period, 确定 and 导出 on top, the grid over
// the window's scratch table below. Opening empties the table; a run reads the report in one
// statement (in a thread of its own, stoppable once it takes long: a stopped run leaves the
// table as it was), writes its rows and the total row to the table while the progress window
// counts, and shows the table in the order written. 确定 stays disabled during a run.
class StatisticsLedgerWindow : public LedgerFrame
{
    Q_OBJECT

public:
    const StatisticsLedgerProfile &profile() const { return m_profile; }

    void FormShow() override;
    void SpeedButton1Click();    // 确定
    void SpeedButton5Click();    // 导出
    void suiComboBox1DropDown(); // the choices, loaded once
    void suiButton1Click();      // the class picker
    // The choice as the list or the class box holds it.
    QString choice() const;

    DropDownComboBox *suiComboBox1 = nullptr; // the choice list
    QLineEdit *suiEdit2 = nullptr;            // the class box (classChoice)
    QToolButton *suiButton1 = nullptr;        // its picker
    QToolButton *SpeedButton1 = nullptr; // 确定
    QToolButton *SpeedButton5 = nullptr; // 导出
    RecordGrid *DBGrid1 = nullptr;

protected:
    explicit StatisticsLedgerWindow(StatisticsLedgerProfile profile, QWidget *parent = nullptr);

    // The read of a run, the window's values taken now: as a rule the profile's read of the
    // period and the choice. It runs in a thread of its own (ui/StoppableRead.h).
    virtual std::function<Db::RowSet()> reportRead() const;
    // Puts a control of the window's own on the top row, after the period and before 确定.
    void addFilter(QWidget *control);

private:
    void buildFilters();
    // The scratch table's rows, each figure in all its digits (ScratchFigureRows).
    void showScratchTable();

    const StatisticsLedgerProfile m_profile;
    QHBoxLayout *m_row = nullptr;
};
