#pragma once

#include "order/shipping/ShipGrid.h"

// "批量发货" of consignment: the ticked orders, one per grid row, with ship date, courier
// (in-cell box suiComboBox1) and waybill number. 确认 marks each order shipped without taking
// anything out of this stock and finishes it at once when it is paid; an order that is gone
// or shipped meanwhile stops the run (the rows before stay shipped).
class TForm_SndGoods3 : public ShipGridDialog
{
    Q_OBJECT

public:
    explicit TForm_SndGoods3(QWidget *owner = nullptr);

    // Fills the next free row with `order`, dated today.
    void AddOrder(const ShipGridOrder &order);

    void SpeedButton2Click();
    void suiButton1Click();
};
