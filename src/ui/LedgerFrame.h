#pragma once

#include "core/LedgerPeriod.h"
#include "platform/db/Database.h"
#include "ui/PartFill.h"
#include "ui/RecordTableModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStatusBar;
class RecordGrid;

// What tells one ledger window from another on the common frame.
struct LedgerFrameSpec
{
    enum class FilterSide { Left, Top };

    QString caption;
    QString gridName; // objectName of the grid
    QList<RecordColumn> columns;
    // A title click sorts the rows read by the column's field: ascending, then the other way.
    bool sortByTitle = true;
    // A wheel turn moves the current row by one instead of scrolling.
    bool wheelMovesRow = false;
    FilterSide filterSide = FilterSide::Top;
    QList<int> panelWidths = {120, 120, 50}; // the status bar's three panels
    int filterWidth = 0; // Left: the panel's fixed width
    // A fixed note the status bar shows in place of the record counters; empty: the counters.
    QString statusNote;
};

// The frame of the ledger windows: a filter panel (left or on top) whose controls the window
// lays out, the period pickers, a read-only grid of whole rows (a long result filled in parts),
// and the status bar whose first panel counts the rows ("总记录：…条") and whose second follows
// the current row ("当前第：…条"). The window fills the filter panel and states its query; the
// frame shows the rows, counts, sorts, scrolls and exports them. FormShow runs once, on the first
// show.
class LedgerFrame : public QWidget
{
    Q_OBJECT

public:
    RecordGrid *grid() const { return m_grid; }
    // "总记录：…条", "当前第：…条" and the third panel.
    QString panelText(int index) const;
    // The period as the two pickers hold it.
    LedgerPeriod period() const;

    // Made by the frame, placed by the window on its filter panel.
    QDateEdit *DateTimePicker1 = nullptr; // start
    QDateEdit *DateTimePicker2 = nullptr; // end
    QStatusBar *StatusBar1 = nullptr;

protected:
    explicit LedgerFrame(const LedgerFrameSpec &spec, QWidget *parent = nullptr);

    // The window's own first show: its defaults and lists.
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
    // Enter on a button of the window with the focus (确定, 导出) presses it.
    void keyPressEvent(QKeyEvent *event) override;

    QWidget *filterPanel() const { return m_filters; }
    // The pickers are made before the window's own controls; this puts them after `control`
    // in the order the Tab key follows.
    void putPeriodAfter(QWidget *control);
    // Sets the pickers to the default period: the first of this month to today.
    void setDefaultPeriod();
    // A reversed period shows `message`, puts the focus on the start picker and answers
    // false. With `lastDayCompared` a last day before the first is already reversed.
    bool checkPeriod(const QString &message = QStringLiteral("时间不正确！"),
                     bool lastDayCompared = false);
    // Loads the rows and counts them; the first row becomes current, the columns fit the rows
    // (RecordGrid::fitColumnsToRows).
    void showRows(const Db::RowSet &rows);
    // A long result: the first rows at once (the first current), the rest part by part while
    // the window is idle (RecordGrid::fillInParts); the counter shows the count once the last
    // part is in. The columns fit the first rows, and the rows again once the last part is in.
    void fillRows(const QString &connName, const PartedQuery &query);
    // The counter of a result the grid does not hold whole yet.
    void showRecordCount(int count);
    // 导出: the rows as the grid shows them (all of them: a fill still under way is finished
    // first), after asking.
    void exportGrid();

private:
    void rowMoved(int row);

    QWidget *m_filters = nullptr;
    RecordGrid *m_grid = nullptr;
    QList<QLabel *> m_panels;
    bool m_counters = true;
    // The rows in the grid are counted when its fill ends.
    bool m_countWhenFilled = false;
    bool m_shown = false;
};

// The filters of a ledger's left panel, one below the other: each filter's tick box on a row
// of its own, then its value control across two columns with its "..." picker in the third.
class LedgerFilterRows
{
public:
    explicit LedgerFilterRows(QWidget *parent);

    QGridLayout *layout() const { return m_layout; }
    QCheckBox *addTick(const QString &caption, const QString &name);
    QLineEdit *newBox(const QString &name) const;
    void addValue(QWidget *value, QWidget *picker = nullptr);
    // The start picker on one row, "至" and the end picker on the next.
    void addPeriod(QDateEdit *from, QDateEdit *to);

private:
    QWidget *m_parent;
    QGridLayout *m_layout;
    int m_row = 0;
};
