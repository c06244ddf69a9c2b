#pragma once

#include <QString>

namespace registrationtest {

// A typed grid row of goods `goodsNO` (name "<number>名", unit "件") for the draft of an order
// or a cash sale (L: OrderDraftLine or SaleDraftLine).
template <typename L>
L gridDraftLine(int row, const QString &goodsNO, const QString &count, const QString &price,
                const QString &dis, const QString &total)
{
    L line;
    line.row = row;
    line.goodsNO = goodsNO;
    line.name = goodsNO + QStringLiteral("名");
    line.unit = QStringLiteral("件");
    line.count = count;
    line.price = price;
    line.dis = dis;
    line.total = total;
    return line;
}

} // namespace registrationtest
