#pragma once

#include "statistics/TradeRanking.h"
#include "ui/LedgerFrame.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

// "业务排行": the orders finished in the period, largest first by the chosen measure (actual
// postage, order value or gross profit), whose column is drawn lime. A double click opens the
// order, editable; the list stays as it was until the next run.
class TForm_sta_TradeOrder : public LedgerFrame
{
    Q_OBJECT

public:
    explicit TForm_sta_TradeOrder(QWidget *parent = nullptr);

    // The measure of the selected button.
    TradeRankingMeasure measure() const;

    void FormShow() override;
    void suiButton1Click(); // 确定
    void ListOrders();
    void RadioButtonClick(TradeRankingMeasure chosen);
    void DBGrid1DblClick();
    void SpeedButton3Click(); // 导出

    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 按发生邮资
    QRadioButton *RadioButton2 = nullptr; // 按交易额
    QRadioButton *RadioButton3 = nullptr; // 按毛利
    QPushButton *suiButton1 = nullptr;    // 确定
    QToolButton *SpeedButton3 = nullptr;  // 导出
    RecordGrid *DBGrid1 = nullptr;

protected:
    // Enter anywhere but in the grid presses 确定.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFilters();
    void colourMeasure(TradeRankingMeasure chosen);

    TradeRankingMeasure m_coloured = TradeRankingMeasure::Postage;
};
