#pragma once

#include <QList>
#include <QString>

// The number plans of zt_NOPlan, one row per document kind, and the list the plan editor
// works on. No control of the program opens the list or the editor.

// One plan as the editor shows it: the two suffix numbers as their text (empty for none).
struct NumberPlan
{
    qint64 rowId = 0; // 0: a new plan not saved yet
    QString NOName;
    QString NOType;
    QString sPrefix;
    QString sTagfixPos;
    QString StartNO;
    bool bDay = false;
};

// Which field a refused plan sends the user back to.
enum class PlanField { None, NOName, sTagfixPos, StartNO };

struct PlanSaveOutcome
{
    bool saved = false;
    QString message;
    PlanField field = PlanField::None;
};

// The document kinds a plan can be made for.
QStringList NumberPlanNames();

// Every plan, in table order.
QList<NumberPlan> ReadNumberPlans();

// Checks a plan and writes it: the type, and unless it runs per day both suffix fields, must
// be filled; a suffix field that is filled must be a whole number. NOType becomes the pinyin
// initials of NOName. A new plan is appended, a known one written back by its row. On success
// `plan` carries its row and type.
PlanSaveOutcome SaveNumberPlan(NumberPlan &plan);

// Deletes the plan stored in `rowId`.
void DeleteNumberPlan(qint64 rowId);

// The plan list of the settings window's class: the rows of zt_NOPlan with a current row, and
// one pending row (a new one, or a copy of the current one being changed) until it is saved or
// cancelled.
class NumberPlanList
{
public:
    // Reads the plans; the first becomes current.
    void open();
    const QList<NumberPlan> &rows() const { return m_rows; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // "new": an empty pending row, appended at the end and made current.
    void append();
    // "change": the current row becomes pending.
    void edit();
    bool isPending() const { return m_pending; }
    // The pending row the editor edits.
    NumberPlan &pendingRow() { return m_edited; }

    // Saves the pending row (see SaveNumberPlan); it stays pending when refused.
    PlanSaveOutcome post();
    // Drops the pending row: a new one leaves the list, a changed one keeps its stored values.
    void cancel();
    // "delete": deletes the current row when the list has one.
    void remove();

private:
    QList<NumberPlan> m_rows;
    int m_current = -1;
    bool m_pending = false;
    bool m_pendingIsNew = false;
    NumberPlan m_edited;
};
