#pragma once

#include "stock/StockLedgers.h"
#include "ui/LedgerFrame.h"

class DropDownComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The ledger window of one kind of stock bill: a filter panel on the left (each filter on by
// its tick box; a picker fills a box without ticking it), the bill lines found on the right,
// sorted by a title click, exported as shown. TForm_Stock_In_List ("入库明细账") and
// TForm_Stock_Out_List ("出库明细账") are its two kinds; only the stock-in kind filters by
// supplier. The grid stays empty until the first query.
class StockLedgerWindow : public LedgerFrame
{
    Q_OBJECT

public:
    const StockLedgerProfile &profile() const { return m_profile; }
    // The filters as the controls hold them, texts trimmed.
    StockLedgerFilter filter() const;
    void FormShow() override;
    void suiButton2Click();      // 确定: the query
    void SpeedButton1Click();    // 导出
    void SpeedButton9Click();    // the goods picker
    void suiButton1Click();      // the class picker
    void suiButton8Click();      // the supplier picker (stock-in)
    void suiComboBox1DropDown(); // the reason list, loaded once
    void suiComboBox4DropDown(); // the supplier list while it is empty (stock-in)

    QCheckBox *suiCheckBox1 = nullptr; // 业务日期
    QCheckBox *suiCheckBox2 = nullptr; // reason
    DropDownComboBox *suiComboBox1 = nullptr;
    QCheckBox *suiCheckBox3 = nullptr; // 商品编号
    QLineEdit *suiEdit1 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QCheckBox *suiCheckBox4 = nullptr; // 商品类别
    QLineEdit *suiEdit2 = nullptr;
    QToolButton *suiButton1 = nullptr;
    // The supplier filter of the stock-in ledger; null in the stock-out ledger.
    QCheckBox *suiCheckBox6 = nullptr;
    DropDownComboBox *suiComboBox4 = nullptr;
    QToolButton *suiButton8 = nullptr;
    QPushButton *suiButton2 = nullptr;   // 确定
    QToolButton *SpeedButton1 = nullptr; // 导出
    RecordGrid *DBGrid2 = nullptr;

protected:
    explicit StockLedgerWindow(StockBillKind kind, QWidget *parent = nullptr);

private:
    void buildFilterPanel();

    const StockLedgerProfile &m_profile;
};
