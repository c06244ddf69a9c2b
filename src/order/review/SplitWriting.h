#pragma once

#include "core/MoneyText.h"
#include "operations/OrderRow.h"

#include <QList>
#include <QString>

// Writing a split order (拆分订单): the new order takes the lines that move, the source order
// keeps the lines that stay. The values come from the split dialog, already checked as
// numbers and as amounts a currency column keeps (one that is not throws std::domain_error
// before it is written). Every query runs on MainConnStr; failures throw.

// One goods line of either side, in grid order.
struct SplitLine
{
    QString goodsNo;
    QString name;
    QString spec;
    QString unit;
    QString countText; // the quantity as the grid shows it (goods list text)
    double count = 0;
    double price = 0;
    double discount = 0;
    MoneyFigure amount; // quantity x price x discount as the dialog computed it
    bool gift = false;
    bool bundle = false;
    QString remark;
};

// One side's boxes and lines.
struct SplitSide
{
    QString platformNumbers; // 原始单号
    MoneyFigure total;       // 货款合计
    MoneyFigure postage;     // 应收邮资
    MoneyFigure due;         // 应收合计
    QString mark;            // 标记
    QList<SplitLine> lines;  // source side: the lines that stay, with their remaining quantity
};

struct SplitOrder
{
    QString sourceId;      // zt_Trade.ID of the source order
    QString sourceTradeNo; // its TradeNO, for the new order's log
    // The source order as the dialog read it: the split is written only while it still stands
    // so, and the new order takes this stage.
    OrderStanding checked;
    SplitSide source;
    SplitSide created;
};

// Whether the split was written: the new order's number, else the refusal for the user.
struct SplitOutcome
{
    QString newTradeNo; // empty when nothing was written
    QString message;

    bool written() const { return !newTradeNo.isEmpty(); }
};

// Draws the new order's number (recorded as used at once, so it stays used whatever follows),
// then creates the new order and rewrites the source in one transaction. First, inside that
// transaction, the source order must stand as `split.checked` says (same stage, paid and
// shipped as then, the same lines); a source order that is gone is refused with
// "该订单不存在，操作失败！", one that changed with "订单…已被修改，拆分被取消！", and nothing
// but the number is used.
SplitOutcome WriteSplit(const SplitOrder &split);

// The new order numbered `newTradeNo`: its lines, its header copied from the source order (in
// the source's stage as checked) and "分拆自订单：" + source number in its log. Answers `newTradeNo`, or the empty text when the
// source order is gone (nothing written). Inside the caller's transaction.
QString CreateSplitOrder(const SplitOrder &split, const QString &newTradeNo);

// The source order's lines replaced by the lines that stay, numbered from 1; its amounts,
// goods list, platform numbers and mark updated; "被分拆订单：" + new number in its log.
// Inside the caller's transaction.
void RewriteSplitSource(const SplitOrder &split, const QString &newTradeNo);
