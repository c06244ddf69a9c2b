#pragma once

#include "ui/LineTextView.h"

#include <QApplication>
#include <QtMath>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Places shown in failure messages by their line and column.
inline void PrintTo(const TextPosition &position, std::ostream *out)
{
    *out << "line " << position.line << ", column " << position.column;
}

// A box shown in a window of its own, active and with the focus, as the user types into it.
class LineTextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<LineTextView>();
        view->resize(400, 300);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->setFocus();
    }

    // The middle of the character at `index` of line `line`, as the mouse points at it.
    QPoint pointAt(qsizetype line, qsizetype index) const
    {
        return view->cursorRect({line, index}).topLeft() +
               QPoint(1, view->fontMetrics().height() / 2);
    }

    // Makes the box's rows `columns` wide, its scroll bar always shown.
    void setColumns(int columns)
    {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QApplication::processEvents();
        const int around = view->width() - view->viewport()->width();
        view->resize(around + 8 + qCeil((columns + 0.5) * view->columnWidth()), 300);
        ASSERT_EQ(view->rowColumns(), columns);
    }

    std::unique_ptr<LineTextView> view;
};
