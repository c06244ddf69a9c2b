#pragma once

#include "statistics/SellDetail.h"
#include "ui/LedgerFrame.h"

#include <optional>

class DropDownComboBox;
class QCheckBox;
class QLineEdit;
class QToolButton;
class RowCount;

// "销售明细账": the goods lines of the orders not cancelled, filtered on the left (each filter on
// by its tick box) by shop, shipping period, customer, goods and class. A long result shows its
// first rows at once and the rest follow while the window is idle; the counter shows the whole
// count as soon as it is in. The grid stays empty until the first run.
class TForm_sta_SellDetail : public LedgerFrame
{
    Q_OBJECT

public:
    explicit TForm_sta_SellDetail(QWidget *parent = nullptr);
    ~TForm_sta_SellDetail() override;

    // The filters as the controls hold them, texts trimmed.
    SellDetailFilter filter() const;

    void FormShow() override;
    void suiComboBox2DropDown(); // the shops, loaded once
    void BitBtn1Click();         // the customer picker
    void SpeedButton9Click();    // the goods picker
    void suiButton1Click();      // the class picker
    void SpeedButton1Click();    // 确定
    void SpeedButton3Click();    // 导出

    QCheckBox *suiCheckBox6 = nullptr; // 所在店铺
    DropDownComboBox *suiComboBox2 = nullptr;
    QCheckBox *suiCheckBox2 = nullptr; // 发货日期
    QCheckBox *suiCheckBox3 = nullptr; // 客户名称
    QLineEdit *suiEdit1 = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QCheckBox *suiCheckBox5 = nullptr; // 商品编号
    QLineEdit *suiEdit2 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QCheckBox *suiCheckBox7 = nullptr; // 商品类别
    QLineEdit *suiEdit3 = nullptr;
    QToolButton *suiButton1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // 确定
    QToolButton *SpeedButton3 = nullptr; // 导出
    RecordGrid *DBGrid2 = nullptr;

protected:
    void customEvent(QEvent *event) override;

private:
    void buildFilterPanel();
    // Starts the count of the last run when it waits to start.
    void startCount();

    RowCount *m_count = nullptr;
    // The statement of the last run; none before the first.
    std::optional<PartedQuery> m_query;
    // The lines of the last run to count, until its count starts.
    std::optional<BoundSql> m_uncounted;
};
