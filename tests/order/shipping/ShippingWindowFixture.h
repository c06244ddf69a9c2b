#pragma once

#include "order/shipping/Gatheringconsigment.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

namespace shipping_test {

using testkit::FakeBrowser;
using testkit::whenShown;

// An order of buyer "张三" (nickname buyer) waiting at 收款发货, paid 30 by bank for goods of 28.
inline rows::Order paidOrder(const QString &id)
{
    return rows::order(id)
        .customer("buyer")
        .customerName("张三")
        .stage("收款发货")
        .chargeType("银行收款")
        .paid()
        .received(30)
        .tradeValue(30)
        .total(28);
}

// A temporary program folder with a fake browser engine; opens the shipping window.
class ShippingWindowTest
    : public testkit::WindowTest<TForm_gatheringconsigment, testkit::Browser::Fake>
{
protected:
    static QStringList keys(const TForm_gatheringconsigment &window)
    {
        QStringList keys;
        for (int row = 0; row < window.ListView2->rows()->rowCount(); ++row)
            keys << window.rowKey(row);
        return keys;
    }

    // The window with its menu tools bound, the order `selectKey` (if any) selected.
    std::unique_ptr<TForm_gatheringconsigment> openBound(const QString &selectKey = QString())
    {
        auto window = open();
        window->bindMenuTools();
        if (!selectKey.isEmpty())
            window->ListView2->selectOnly(window->ListView2->rows()->rowOfKey(selectKey));
        return window;
    }

    // The cells of one configured column, top to bottom.
    static QStringList column(const TForm_gatheringconsigment &window, int column)
    {
        QStringList cells;
        for (int row = 0; row < window.ListView2->rows()->rowCount(); ++row)
            cells << window.ListView2->rows()->cell(row, column);
        return cells;
    }
};

} // namespace shipping_test
