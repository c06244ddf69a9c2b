#pragma once

#include <QDialog>

struct ShipGridOrder;
class QPushButton;
class QTableWidget;

// "批量发货": the ticked orders of the shipping window, one per grid row, with ship date,
// courier (in-cell box suiComboBox4), waybill number, package (in-cell box suiComboBox3),
// postage and weight to type or correct. 确认 checks every row, then ships the rows one by
// one out of stock; an order that is gone or shipped meanwhile stops the run (the rows before
// stay shipped), an order short of stock is left and the run goes on. Confirmed is 1 when the
// run reached its end.
class TForm_SndGoods2 : public QDialog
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
        PackageColumn = 7,
        PostageColumn = 8,
        WeightColumn = 9,
    };

    explicit TForm_SndGoods2(QWidget *owner = nullptr);

    int Confirmed = 0;
    int CurrentRow = 0;

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *SpeedButton2 = nullptr; // 确认
    QPushButton *suiButton1 = nullptr;   // 取消

    // Fills the next free row with `order`, dated today, the postage left to type.
    void AddOrder(const ShipGridOrder &order);

    void FormShow();
    void SpeedButton2Click();
    void suiButton1Click();
    void StringGrid1SelectCell(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool validateRows();
    // Ships the order of `row`; false when the run must stop.
    bool shipRow(int row);
};
