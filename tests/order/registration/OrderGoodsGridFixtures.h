#pragma once

#include "catalogue/BatchLines.h"
#include "core/AppGlobals.h"
#include "order/registration/OrderGoodsGridModel.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

#include <QList>
#include <QString>

// A window holding the grid, as far as the grid sees it, and pickers that answer as scripted.
namespace goodsgridtest {

class FakeHost : public OrderGoodsGridHost
{
public:
    QString priceTypeText() const override { return priceType; }
    double memberDiscount() const override { return discount; }
    QString postageText() const override { return postage; }
    void showGoodsTotal(const QString &text) override
    {
        goodsTotal = text;
        // Counts the reports, so a test can tell that nothing was reported at all, which the text
        // alone would not show.
        ++totalReports;
    }
    void showReceivable(const QString &text) override { receivable = text; }
    void showWeight(const QString &text) override { weight = text; }

    QString priceType = QStringLiteral("零售价");
    // With a discount of 1 an amount is simply count times price, unless a test sets another.
    double discount = 1;
    QString postage;
    QString goodsTotal;
    QString receivable;
    QString weight;
    int totalReports = 0;
};

// The tea cup G1 the grid tests sell: 19.9 retail, 15 wholesale, 100 g, 7 in stock of which 2
// are reserved.
inline rows::Goods teaCup()
{
    // Returns the builder unsaved, so that a caller can still add a barcode. Nothing is in the
    // database until add() is called on it.
    return rows::goods("G1")
        .name("茶杯")
        .spec("大")
        .set("Unit", "只")
        .set("Price_detail", 19.9)
        .set("Price_wholesale", 15.0)
        .weight(100)
        .stock(7)
        .orderCount(2);
}

// One line as the batch picker leaves it in Quilldesk_batch.
struct BatchLine
{
    QString goodsNO;
    double count = 1;
    double price = 0;
    QString spec;
    bool gift = false;
    bool bundle = false;
};

class FakePickers : public OrderGoodsPickers
{
public:
    std::optional<PickedGoods> pickGoods() override
    {
        ++goodsRuns;
        // The same goods are returned on each run until the test changes or resets the field;
        // empty stands for a cancelled picker.
        return picked;
    }
    bool pickBatch(const QString &priceType) override
    {
        batchPriceType = priceType;
        // Lines of an earlier run would otherwise be added to the grid a second time.
        ClearBatchLines();
        for (const BatchLine &line : batch)
            Db::insertRow(LocalConnStr, QStringLiteral("Quilldesk_batch"),
                          {{"GoodsNO", line.goodsNO},
                           {"Name", line.goodsNO + QStringLiteral("名")},
                           {"Spec", line.spec},
                           {"Unit", QStringLiteral("件")},
                           {"Count", line.count},
                           {"Price", line.price},
                           {"bGift", line.gift ? 1 : 0},
                           {"bFitGoods", line.bundle ? 1 : 0},
                           {"Remark", QStringLiteral("不用")}});
        // The rows above are written even when this is false, so a grid must check the result
        // before reading them.
        return confirmBatch;
    }

    std::optional<PickedGoods> picked;
    int goodsRuns = 0;
    QList<BatchLine> batch;
    bool confirmBatch = true;
    QString batchPriceType;
};

// The cells of a row from 编号 on, joined by "|".
inline QString rowText(const OrderGoodsGridModel &grid, int row)
{
    // Column 0 is left out because it holds the row number. A grid of 13 columns gives 12 cells
    // and 11 bars, and empty cells still count.
    QStringList cells;
    for (int column = 1; column < grid.columnCount(); ++column)
        cells << grid.cell(row, column);
    return cells.join(u'|');
}

inline const char *variantName(OrderGridVariant variant)
{
    switch (variant) {
    case OrderGridVariant::ManualOrder:
        return "manual";
    case OrderGridVariant::CashSale:
        return "cash sale";
    case OrderGridVariant::Amendment:
        return "amendment";
    case OrderGridVariant::Companion:
        return "companion";
    }
    return "";
}

} // namespace goodsgridtest
