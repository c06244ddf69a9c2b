#pragma once

#include <QDialog>

#include <optional>

class FillOnDropDownBox;
class PackingListModel;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

// "发货出库": the shipping data of one order. The order's goods are shown as a packing list
// (TradePackage) that a barcode scanner counts; date, courier, waybill number, package,
// postage, weight and remark are typed or chosen. OK checks the order, the values and the
// stock and hands the values back; the caller writes the shipment. 发货通知 stores the typed
// values into an unshipped order and opens the notice mail window.
class TForm_SndGoods : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SndGoods(QWidget *owner = nullptr);
    ~TForm_SndGoods() override;

    // Set by the caller before the run.
    QString TradeID;
    QString TradeNO;
    QString PlatformOrderNo;
    QString CustomerID;
    QString ShopName;
    bool NotYetShipped = false;
    // In and out.
    QString ActualPostage;
    QString ShipRemark;
    QString ShipStyle;
    QString WaybillNo;
    QString PackageName;
    QString ParcelWeight;
    // Out.
    QString ShipDate;
    bool MonthlyPostage = false;
    bool Confirmed = false;

    QTableView *DBGrid1 = nullptr;
    QLineEdit *suiEdit3 = nullptr; // 货品条码
    QDateEdit *DateTimePicker1 = nullptr;
    FillOnDropDownBox *suiComboBox1 = nullptr; // 发货方式
    QLineEdit *suiEdit1 = nullptr;             // 包裹单号
    FillOnDropDownBox *suiComboBox3 = nullptr; // 包装
    QLineEdit *suiNumberEdit1 = nullptr;       // 邮资
    QLineEdit *suiEdit2 = nullptr;             // 重量(克)
    QToolButton *SpeedButton1 = nullptr;       // 算重量？
    QPlainTextEdit *suiMemo1 = nullptr;        // 备注
    QPushButton *BitBtn3 = nullptr;            // 发货通知
    QPushButton *BitBtn1 = nullptr;            // 确定
    QPushButton *BitBtn2 = nullptr;            // 取消

    PackingListModel *packingList() const { return m_packing; }

    void FormShow();
    void BitBtn1Click();
    void suitempBitBtn2Click();
    void suitempBitBtn3Click();
    void SpeedButton1Click();
    void suiEdit3KeyPress();
    // The stock check of OK: the packing list's goods, added up per goods number.
    bool CheckPackingStock();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectHandlers();
    QString memoText() const;
    QString pickedDate() const;
    // The postage box as a number, an empty box as 0 (and shown so), kept in ActualPostage;
    // a text that is no number is said and answers nothing.
    std::optional<double> takePostage();
    // ShipDate, ShipRemark, ShipStyle and WaybillNo from their controls.
    void takeShipValues();

    PackingListModel *m_packing = nullptr;
    bool m_shown = false;
};
