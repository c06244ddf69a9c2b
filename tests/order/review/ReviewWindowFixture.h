#pragma once

#include "order/review/Contact.h"
#include "order/review/Tradesearch.h"
#include "support/WindowTest.h"

namespace review_test {

// A temporary program folder and a review-side window W (the review window unless named)
// opened in it.
template <typename W = TForm_contact, testkit::Browser engine = testkit::Browser::None>
class ReviewWindowTest : public testkit::WindowTest<W, engine>
{
protected:
    // The keys of an order list's rows, top to bottom.
    template <typename L> static QStringList keys(const L &window)
    {
        QStringList keys;
        for (int row = 0; row < window.ListView2->rows()->rowCount(); ++row)
            keys << window.ListView2->rows()->key(row);
        return keys;
    }

    // Makes `row` the only selected row, as a click on it does.
    template <typename L> static void select(L &window, int row)
    {
        window.ListView2->clearSelection();
        window.ListView2->selectOnly(row);
    }
    // The same for the row of the order with that key.
    template <typename L> static void select(L &window, const QString &key)
    {
        select(window, window.ListView2->rows()->rowOfKey(key));
    }
};

} // namespace review_test
