#pragma once

#include "core/MoneyText.h"
#include "order/review/SplitWriting.h"

#include <QList>
#include <QString>
#include <QStringList>

// The working state of the split dialog (订单拆分) without the window: the source order's
// lines with the quantity that stays (剩余数量) and the one that moves (分拆数量), the new
// order's lines, and each side's platform numbers, totals, postage and mark. Cells and boxes
// hold texts as the dialog shows them; numbers are written back in their general form.
//
// The derived values stay current: a quantity typed to move recomputes what stays and the
// source side's totals, a postage typed recomputes its side's totals. Each side's 应收合计 is
// its goods and postage less its platform discount (OrderAmountDue): the source order keeps
// the discount it was granted, the new order has none.
class SplitModel
{
public:
    // A goods line of the source order.
    struct SourceLine
    {
        QString goodsNo;
        QString name;
        QString spec;
        QString unit;
        QString count; // 数量
        QString price;
        QString discount;
        QString amount; // 金额 as stored
        bool gift = false;
        bool bundle = false;
        QString remark;
        QString remaining; // 剩余数量
        QString moved;     // 分拆数量
    };
    // A goods line of the new order.
    struct NewLine
    {
        QString goodsNo;
        QString name;
        QString spec;
        QString unit;
        QString count;
        QString price;
        QString discount;
        QString amount;
        bool gift = false;
        bool bundle = false;
        QString remark;
    };

    // Reads the source order and its lines by line number; answers false when the order is
    // gone (the model then holds no lines).
    bool load(const QString &tradeId);

    const QString &tradeId() const { return m_tradeId; }
    const QString &sourceTradeNo() const { return m_sourceTradeNo; }
    const QList<SourceLine> &lines() const { return m_lines; }
    const QList<NewLine> &newLines() const { return m_newLines; }

    // The boxes of the source side (主订单) and of the new side (新订单).
    QString mainNumbers; // suiEdit4
    QString mainTotal;   // suiEdit13
    QString mainPostage; // suiEdit14
    QString mainDue;     // suiEdit15
    QString mainMark;    // suiComboBox1
    QString newNumbers;  // suiEdit5
    QString newTotal;    // suiEdit1
    QString newPostage;  // suiEdit2
    QString newDue;      // suiEdit3
    QString newMark;     // suiComboBox2

    // A typed 分拆数量 of source line `row`: what stays becomes 数量 less it (数量 when it is
    // empty or no number), then the source side's totals.
    void setMoved(int row, const QString &text);
    // The remark of new line `row`.
    void setNewRemark(int row, const QString &text);
    void setMainPostage(const QString &text);
    void setNewPostage(const QString &text);

    // 拆分有库存货品: each line moves as much as the goods' stock covers (stock below zero
    // counts as 0).
    void moveInStock();
    // 拆分代销货品: lines of consignment goods move whole, the others not at all.
    void moveConsignment();
    // 生成新订单: the new order's lines, in source order, from the lines with a quantity to move
    // (neither empty nor "0"); the new order takes the source's mark. An empty text, or the
    // line whose quantity is no number (nothing changes then).
    QString buildNewOrder();
    // 作废新订单: every line stays whole and the new order has no lines.
    void discardNewOrder();

    void updateMainTotals();
    void updateNewTotals();

    // The refusal of a confirmation, else empty: no new line, a quantity to move that is no
    // number or outside 0 to 数量 (naming the line), a postage or total that is no number. An
    // empty new postage becomes "0" first.
    QString confirmError();
    // The split as written, after confirmError() found nothing.
    SplitOrder toSplitOrder() const;

    // The names of the order marks, for the mark boxes.
    static QStringList markNames();

private:
    void setMovedQuantity(SourceLine &line, double moved);

    QString m_tradeId;
    QString m_sourceTradeNo;
    OrderStanding m_checked; // the source order as loaded
    MoneyFigure m_discount;  // the source order's platform discount (favourableMoney)
    QList<SourceLine> m_lines;
    QList<NewLine> m_newLines;
};
