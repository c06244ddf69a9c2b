#pragma once

#include "stock/EntryGridModel.h"
#include "ui/StringGridView.h"

#include <QHash>

class QLabel;
class QPushButton;
class QToolButton;

// Runs the goods picker owned by `owner` and answers what was picked (nothing for a cancel).
EntryPick RunGoodsPicker(QWidget *owner);
// The bill's title over a stock window: large, bold and centred.
QLabel *NewEntryWindowHeading(const QString &text, QWidget *parent);
// A command button of the stock windows; Enter in their boxes and grids never presses it.
QPushButton *NewEntryWindowButton(const QString &caption, const QString &name, QWidget *parent);

// An entry grid of the stock windows on the screen: the kit's string grid (editor always
// open, Enter and arrows, double click to delete) over an EntryGridModel, with a "..." button
// over the selected cell of each column that the column table gives one, following scrolling
// and column resizes. A button press reaches the model's pressButton.
class EntryGrid : public StringGridView
{
    Q_OBJECT

public:
    explicit EntryGrid(const EntryGridShape &shape, QWidget *parent = nullptr);

    EntryGridModel *lines() const { return m_lines; }
    // The "..." of a column; nullptr for a column without one.
    QToolButton *button(int column) const { return m_buttons.value(column); }

protected:
    void placeCellWidgets(const QRect &currentCell) override;

private:
    EntryGridModel *m_lines = nullptr;
    QHash<int, QToolButton *> m_buttons;
};
