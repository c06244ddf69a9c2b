#pragma once

#include "ui/RecordTableModel.h"

#include <QTableView>

// A read-only list of records with whole-row selection, as the pickers and viewers use it.
// Loading rows makes the first one current; every move of the current row is reported.
class RecordGrid : public QTableView
{
    Q_OBJECT

public:
    explicit RecordGrid(QWidget *parent = nullptr);

    RecordTableModel *records() const { return m_model; }
    void setColumns(const QList<RecordColumn> &columns);
    void setRows(const Db::Rows &rows);

    bool isEmpty() const { return m_model->rowCount() == 0; }
    // The current row (from 0), or -1 for none.
    int currentRow() const;
    // A field of the current row; invalid when there is none.
    QVariant currentValue(const QString &field) const;
    QSqlRecord currentRecord() const;
    // Makes `row` current when it exists.
    void moveTo(int row);

    // A wheel turn moves the current row by one (up when turned away from the user) instead
    // of scrolling.
    void setWheelMovesRow(bool on) { m_wheelMovesRow = on; }
    // A click on a column title sorts the loaded rows by that column (again: the other way).
    void setTitleClickSorts(bool on) { m_titleClickSorts = on; }

signals:
    // The current row changed, or rows were loaded (row -1 when the list is empty).
    void rowMoved(int row);
    // A double-click anywhere in the list, also when it is empty.
    void gridDoubleClicked();
    // Enter (or Return) pressed in the list.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void titleClicked(int section);

    RecordTableModel *m_model = nullptr;
    bool m_wheelMovesRow = false;
    bool m_titleClickSorts = false;
};
