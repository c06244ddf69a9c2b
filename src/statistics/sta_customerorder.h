#pragma once

#include "statistics/CustomerRanking.h"
#include "ui/LedgerFrame.h"

class QPushButton;
class QRadioButton;
class QToolButton;

// "客户排行": the customers ranked by their trade count, trade amount, gross profit or points,
// as their customer rows hold them now. Nothing runs at opening; 确定 ranks by the chosen
// measure, and choosing another measure ranks again at once and marks its column lime.
class TForm_sta_customerorder : public LedgerFrame
{
    Q_OBJECT

public:
    explicit TForm_sta_customerorder(QWidget *parent = nullptr);

    // The measure of the chosen button.
    CustomerRankMeasure measure() const;
    void BuildRanking();

    void FormShow() override;
    void suiButton1Click();   // 确定
    void SpeedButton1Click(); // 导出

    QRadioButton *RadioButton1 = nullptr; // 按成交次数
    QRadioButton *RadioButton2 = nullptr; // 按交易额
    QRadioButton *RadioButton3 = nullptr; // 按毛利
    QRadioButton *RadioButton4 = nullptr; // 按积分
    QPushButton *suiButton1 = nullptr;    // 确定
    QToolButton *SpeedButton1 = nullptr;  // 导出
    RecordGrid *DBGrid1 = nullptr;

private:
    // A button that has just become the chosen one ranks again and marks its column. On the
    // click, not on the toggle: the button's own toggling still uses the button when it has
    // told of it, and a window closed during the run would be gone by then.
    void measureClicked();
    void markMeasureColumn();

    CustomerRankMeasure m_marked = CustomerRankMeasure::Times;
};
