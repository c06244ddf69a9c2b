#pragma once

#include "order/shipping/ShipGrid.h"

// "批量发货": the ticked orders of the shipping window, one per grid row, with ship date,
// courier (in-cell box suiComboBox4), waybill number, package (in-cell box suiComboBox3),
// postage and weight to type or correct. 确认 checks every row, then ships the rows one by
// one out of stock; an order that is gone or shipped meanwhile stops the run (the rows before
// stay shipped), an order short of stock is left and the run goes on. Confirmed is 1 when the
// run reached its end.
class TForm_SndGoods2 : public ShipGridDialog
{
    Q_OBJECT

public:
    // The columns after the shared ones.
    enum BatchColumn {
        PackageColumn = 7,
        PostageColumn = 8,
        WeightColumn = 9,
    };

    explicit TForm_SndGoods2(QWidget *owner = nullptr);

    int Confirmed = 0;

    // Fills the next free row with `order`, dated today, the postage left to type.
    void AddOrder(const ShipGridOrder &order);

    void FormShow();
    void SpeedButton2Click();
    void suiButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool validateRows();
    // Ships the order of `row`; false when the run must stop.
    bool shipRow(int row);
};
