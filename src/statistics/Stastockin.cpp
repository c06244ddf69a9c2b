/*
 * Draws the purchase prices of one goods item as a line, the row number across and the price
 * upwards. FormShow presets the period, the user types or picks a goods number, and
 * suiButton1Click checks the input, reads the prices and refills Series1 and the price axis.
 * Zooming is left to the chart view's rubber band, while eventFilter handles panning with the
 * right button, keeping its state in the three m_pan members between press, move and release.
 */
#include "statistics/Stastockin.h"

#include "catalogue/SelGoods.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "statistics/ChartData.h"
#include "statistics/ChartParts.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>

namespace stastockin_detail {

// The top axis shows the first 30 rows; later rows are reached by panning.
constexpr double RowsShown = 30;

} // namespace stastockin_detail

TForm_stastockin::TForm_stastockin(QWidget *parent)
    : StatChartWindow(QStringLiteral("货品进价统计"), parent)
{
    setObjectName(QStringLiteral("Form_stastockin"));
    buildUi();
    resize(800, 520);
}

void TForm_stastockin::buildUi()
{
    using namespace stastockin_detail;
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton9 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton9"), Panel1);
    DateTimePicker3 = NewDatePicker("DateTimePicker3", Panel1);
    DateTimePicker4 = NewDatePicker("DateTimePicker4", Panel1);
    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), Panel1);
    setDefaultButton(suiButton1);

    toolRow()->addWidget(new QLabel(QStringLiteral("货品："), Panel1));
    toolRow()->addWidget(Edit1);
    toolRow()->addWidget(SpeedButton9);
    toolRow()->addWidget(DateTimePicker3);
    toolRow()->addWidget(new QLabel(QStringLiteral("至"), Panel1));
    toolRow()->addWidget(DateTimePicker4);
    toolRow()->addWidget(suiButton1);

    QChart *lines = chart();
    setChartTitle(QStringLiteral("货品进价统计"));
    lines->legend()->setVisible(false);
    Series1 = new QLineSeries(lines);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setName(QStringLiteral("进价"));
    Series1->setPen(QPen(QColor(0, 128, 0), 1));
    Series1->setPointLabelsVisible(false);
    lines->addSeries(Series1);
    topAxis = new QValueAxis(lines);
    topAxis->setObjectName(QStringLiteral("TopAxis"));
    topAxis->setRange(0, RowsShown);
    // Seven ticks divide the range 0 to 30 into six steps, so the labels fall on 0, 5, 10 and so
    // on up to 30.
    topAxis->setTickCount(7);
    topAxis->setLabelFormat(QStringLiteral("%d"));
    leftAxis = new QValueAxis(lines);
    leftAxis->setObjectName(QStringLiteral("LeftAxis"));
    // The series and both axes must belong to the chart before attachAxis can join them, hence
    // addSeries and addAxis come first.
    lines->addAxis(topAxis, Qt::AlignTop);
    lines->addAxis(leftAxis, Qt::AlignLeft);
    Series1->attachAxis(topAxis);
    Series1->attachAxis(leftAxis);
    Chart1->setRubberBand(QChartView::RectangleRubberBand);
    // A graphics view gets its mouse events through its viewport, so a filter on Chart1 itself
    // would miss them.
    Chart1->viewport()->installEventFilter(this);

    connect(SpeedButton9, &QToolButton::clicked, this,
            Guarded(this, &TForm_stastockin::SpeedButton9Click));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_stastockin::suiButton1Click));
}

bool TForm_stastockin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Chart1->viewport())
        return StatChartWindow::eventFilter(watched, event);
    // The pointer is used only in the three mouse cases below, where the event really is a
    // QMouseEvent; other types fall through to the base class.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::RightButton)
            break;
        m_panning = true;
        m_panned = false;
        m_panFrom = mouse->position().toPoint();
        // Returning true keeps the event from the chart view, which with a rubber band on would
        // answer a right release by zooming out.
        return true;
    case QEvent::MouseMove:
        if (!m_panning)
            break;
        {
            const QPoint by = mouse->position().toPoint() - m_panFrom;
            // The start point moves along, so each event scrolls only by the newest step: from 100
            // to 110 and then 125 gives 10 and 15, not 10 and 25.
            m_panFrom = mouse->position().toPoint();
            // Once set, this holds until the next press, so a drag that ends where it began is
            // still not taken for a click.
            m_panned = m_panned || !by.isNull();
            // The signs differ because scroll moves the visible area, with positive dy upwards,
            // whereas widget y grows downwards; this way the line follows the pointer.
            chart()->scroll(-by.x(), by.y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::RightButton || !m_panning)
            break;
        m_panning = false;
        if (!m_panned)
            chart()->zoomReset();
        return true;
    default:
        break;
    }
    return StatChartWindow::eventFilter(watched, event);
}

void TForm_stastockin::FormShow()
{
    SetCurrentMonthPeriod(DateTimePicker3, DateTimePicker4);
    Edit1->setFocus();
}

void TForm_stastockin::SpeedButton9Click()
{
    TForm_selgoods picker(this);
    picker.exec();
    // An empty number means nothing was picked, and what Edit1 holds stays.
    if (picker.SelGoodsNO.isEmpty())
        return;
    Edit1->setText(picker.SelGoodsNO);
    DateTimePicker3->setFocus();
}

void TForm_stastockin::suiButton1Click()
{
    const QString goodsNo = Text::trim(Edit1->text());
    const QDate first = DateTimePicker3->date();
    const QDate last = DateTimePicker4->date();
    if (goodsNo.isEmpty()) {
        dialogs().message(QStringLiteral("请选择货品！"));
        Edit1->setFocus();
        return;
    }
    // Equal dates pass, so a period of a single day can be drawn.
    if (last < first) {
        dialogs().message(QStringLiteral("时间不正确！"));
        DateTimePicker3->setFocus();
        return;
    }
    // The old line goes before the read, so it cannot remain under the new input if the read
    // throws or finds no prices.
    Series1->clear();
    const QList<double> prices = ReadPurchasePrices(goodsNo, first, last);
    const auto progress = ShowImportProgress(this, int(prices.size()));
    for (qsizetype i = 0; i < prices.size(); ++i)
        progress->stepHeld();
    QList<QPointF> points;
    double lowest = 0;
    double highest = 0;
    for (const ChartPoint &point : PricePointsOf(prices)) {
        // The first point sets both bounds, which is why the test comes before the append. Prices
        // 12, 9 and 15 give 9 and 15; starting from the initial 0 would hold the lower bound at 0.
        lowest = points.isEmpty() ? point.value : qMin(lowest, point.value);
        highest = points.isEmpty() ? point.value : qMax(highest, point.value);
        points.append(QPointF(point.x, point.value));
    }
    Series1->replace(points);
    // The row axis stays fixed whatever the rows; the price axis follows the prices.
    topAxis->setRange(0, stastockin_detail::RowsShown);
    if (!points.isEmpty()) {
        // Equal prices would leave a range without height, so it is widened by one each way: a
        // lone price of 8 gives 7 to 9. Without points the axis keeps its previous range.
        leftAxis->setRange(lowest == highest ? lowest - 1 : lowest,
                           highest == lowest ? highest + 1 : highest);
        leftAxis->applyNiceNumbers();
    }
}
