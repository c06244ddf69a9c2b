#pragma once

#include "core/MoneyText.h"
#include "statistics/ChartSlices.h"

#include <QColor>
#include <QWidget>

// What the text at each pie slice shows besides the slice's label: nothing, its share of the
// pie, or its share and the whole pie's total. The legend shows the label alone.
enum class PieMarks { Label, Percent, PercentAndTotal };

// A row of bars or a line of a bar or line chart: its legend title and colour.
struct ChartRow
{
    QString name;
    QColor colour;
};

class QAbstractSeries;
class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
class QFrame;
class QGraphicsSimpleTextItem;
class QHBoxLayout;
class QPieSeries;
class QPushButton;
class QToolButton;

// What every statistics chart window shares: the tool panel across the top (the window's
// inputs from the left, the buttons "保存为图片" and "打印统计图" at the right edge), the chart
// filling the rest, a one-line title, and the pie that the category loop fills. A window
// derives from it, adds its inputs to toolRow() and its series to the chart.
class StatChartWindow : public QWidget
{
    Q_OBJECT

public:
    // What the window does when it first shows; a failure is shown, and the window still
    // appears.
    virtual void FormShow() {}

    // "保存为图片": asks for a file name (proposing "统计图.bmp") and writes the chart as it
    // shows, on white, as a bitmap under exactly that name. A cancelled dialog writes nothing.
    void SpeedButton2Click();
    // "打印统计图": prints the chart on one page at once, without a printer dialog.
    void SpeedButton1Click();

    // The chart's one title line (empty when the window hides its title).
    QString chartTitle() const;
    // The labels of the points along the bottom axis of a bar or line chart.
    QStringList pointLabels() const;
    // The texts the legend shows, in order.
    QStringList legendTexts() const;

    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton2 = nullptr; // 保存为图片
    QToolButton *SpeedButton1 = nullptr; // 打印统计图
    QChartView *Chart1 = nullptr;

protected:
    explicit StatChartWindow(const QString &caption, QWidget *parent = nullptr);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // The button that Enter presses anywhere in the window.
    void setDefaultButton(QPushButton *button);

    QChart *chart() const;
    // Where the window puts its inputs, left to right.
    QHBoxLayout *toolRow() const { return m_toolRow; }
    // Replaces the whole title by one line.
    void setChartTitle(const QString &title);

    // The pie series of a pie window, set up as the pie charts are: orange gradient behind,
    // slice texts joined by black lines, slices in the order added, legend shown.
    // `plainSlices` keeps the chart component's own look of the slices and their lines.
    QPieSeries *addPieSeries(bool plainSlices = false);
    void setPieMarks(PieMarks marks) { m_pieMarks = marks; }
    // Empties the pie and adds `slices` in order, each with its label and colour.
    void showSlices(const QList<PieSlice> &slices);
    // The category loop of a pie window: the progress window runs over `categories` while they
    // become the slices that pass `test`.
    void showCategories(const QList<ChartCategory> &categories, SliceTest test);

    // The rows of a bar or line chart, in legend order: bars side by side at each point, or
    // lines with a square mark at each point; each bar and point has its figure written above
    // it (below, when negative) in all its digits, upright on the bars when a text is wider
    // than a bar, and moved as little as the texts of the others leave room: no text covers
    // another. The chart gets its gradient backdrop,
    // the point labels along the bottom and the values on the left.
    QBarSet *addBarRow(const ChartRow &row);
    QLineSeries *addLineRow(const ChartRow &row);
    // The legend lists each bar of the one bar row with its value and label, not the row.
    void listBarsInLegend();
    // Empties every row and the point labels.
    void clearPoints();
    // One point per label in every row: `values[row][point]`, rows in the order added.
    void showPoints(const QStringList &labels, const QList<QList<MoneyFigure>> &values);

private:
    void buildFrame();
    void setUpPointChart();
    void listBars(const QStringList &labels, const QList<MoneyFigure> &values, QBarSet *bars);
    // Puts each value's text at its bar or point as the chart now lies.
    void placeValueMarks();
    // Whether a text of a bar's value is wider than a bar of the plot `plot`: then every bar's
    // text stands upright.
    bool barTextsUpright(const QRectF &plot) const;

    QHBoxLayout *m_toolRow = nullptr;
    QPushButton *m_defaultButton = nullptr;
    bool m_shown = false;
    QPieSeries *m_pie = nullptr;
    bool m_plainSlices = false;
    PieMarks m_pieMarks = PieMarks::Label;
    QBarSeries *m_bars = nullptr;
    QList<QLineSeries *> m_lines;
    QBarCategoryAxis *m_labelAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    QStringList m_pointLabels;
    bool m_legendListsBars = false;
    QList<QAbstractSeries *> m_legendEntries;
    // The text of a value, and where on which row it stands. The chart component would write
    // the values itself in six significant digits, from 10^6 on with an exponent, and from
    // their doubles, which no longer hold every figure from some 9 * 10^11 on.
    struct ValueMark
    {
        QGraphicsSimpleTextItem *text;
        QAbstractSeries *row;
        double x;
        double value;
    };
    QList<ValueMark> m_valueMarks;
};
