#pragma once

#include <QDialog>

struct ShipGridOrder;
class QPushButton;
class QTableWidget;

// "批量发货" of consignment: the ticked orders, one per grid row, with ship date, courier
// (in-cell box suiComboBox1) and waybill number. 确认 marks each order shipped without taking
// anything out of this stock and finishes it at once when it is paid; an order that is gone
// or shipped meanwhile stops the run (the rows before stay shipped).
class TForm_SndGoods3 : public QDialog
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn = 0,
        TradeNoColumn = 1,
        CustomerColumn = 2,
        ReceiverColumn = 3,
        DateColumn = 4,
        CourierColumn = 5,
        WaybillColumn = 6,
    };

    explicit TForm_SndGoods3(QWidget *owner = nullptr);

    int CurrentRow = 0;

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *SpeedButton2 = nullptr; // 确认
    QPushButton *suiButton1 = nullptr;   // 取消

    // Fills the next free row with `order`, dated today.
    void AddOrder(const ShipGridOrder &order);

    void SpeedButton2Click();
    void suiButton1Click();
    void StringGrid1SelectCell(int row, int column);
};
