#pragma once

#include "statistics/ChartWindow.h"

#include <QPoint>

class QDateEdit;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QToolButton;
class QValueAxis;

// "货品进价统计": the purchase prices of one goods on the stock-in bills of a period, as a green
// line over the row numbers. Draws nothing until 确定; the user zooms by dragging a rectangle
// and pans by dragging with the right button (a right click shows everything again).
class TForm_stastockin : public StatChartWindow
{
    Q_OBJECT

public:
    explicit TForm_stastockin(QWidget *parent = nullptr);

    void FormShow() override;
    void SpeedButton9Click(); // "...": the goods picker
    void suiButton1Click();   // 确定

    QLineEdit *Edit1 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QDateEdit *DateTimePicker3 = nullptr;
    QDateEdit *DateTimePicker4 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QLineSeries *Series1 = nullptr;
    QValueAxis *topAxis = nullptr;
    QValueAxis *leftAxis = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();

    bool m_panning = false;
    bool m_panned = false;
    QPoint m_panFrom;
};
