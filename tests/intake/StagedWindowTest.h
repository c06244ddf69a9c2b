#pragma once

#include "intake/StagedListRows.h"
#include "support/WindowTest.h"

// The fixture of the staging windows (订单下载, API订单): one window of type W, its order list
// (`OrderList` of the window) read and moved by platform number.
namespace stagedlist {

template <typename W, RecordGrid *(*OrderList)(const W &)>
class StagedWindowTest : public testkit::WindowTest<W>
{
protected:
    static QStringList numbers(const W &window) { return stagedlist::numbers(OrderList(window)); }
    static int rowOf(const W &window, const QString &tradeNo)
    {
        return stagedlist::rowOf(OrderList(window), tradeNo);
    }
    static void tick(W &window, const QString &tradeNo)
    {
        stagedlist::tick(OrderList(window), tradeNo);
    }
    static void selectOnly(W &window, const QString &tradeNo)
    {
        stagedlist::selectOnly(OrderList(window), tradeNo);
    }
    static int columnTitled(const W &window, const QString &title)
    {
        return stagedlist::columnTitled(OrderList(window), title);
    }
};

} // namespace stagedlist
