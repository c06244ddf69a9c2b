#include "statistics/ChartWindow.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/TextUtil.h"
#include "statistics/ChartPicture.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadialGradient>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace chartwindow_detail {

const QColor PieBackdrop(255, 128, 0);

QBrush sliceBrush(const QColor &colour)
{
    // Lit from the middle, as the slices of the older charts were.
    QRadialGradient gradient(0.5, 0.5, 0.7);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(160));
    gradient.setColorAt(1, colour);
    return QBrush(gradient);
}

// Bars lit from the top, as the bars of the older charts were.
QBrush barBrush(const QColor &colour)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(1, colour);
    return QBrush(gradient);
}

// The square mark at each point of a line.
QImage squareMark(const QColor &colour)
{
    QImage mark(9, 9, QImage::Format_ARGB32);
    mark.fill(colour);
    QPainter painter(&mark);
    painter.setPen(colour.darker(150));
    painter.drawRect(0, 0, 8, 8);
    return mark;
}

QString markText(const PieSlice &slice, double total, PieMarks marks)
{
    if (marks == PieMarks::Label || total == 0)
        return slice.label;
    const double percent = std::round(slice.value / total * 10000) / 100;
    QString text = slice.label + QLatin1Char(' ') + Text::generalNumber(percent) + QLatin1Char('%');
    if (marks == PieMarks::PercentAndTotal)
        text += QStringLiteral(" of ") + Text::generalNumber(total);
    return text;
}

// Room kept free between two value texts.
constexpr double MarkGap = 1;

// Where a value's text of the place `wanted` goes: inside `plot`, covering none of `taken`, as
// near its wanted height as there is room, on the side away from its point (`below`) first at
// equal distance. The wanted place itself, moved into the plot, when no room is free.
QRectF freePlace(const QRectF &wanted, const QRectF &plot, const QList<QRectF> &taken, bool below)
{
    QRectF box = wanted;
    box.moveLeft(qMax(plot.left(), qMin(box.left(), plot.right() - box.width())));
    box.moveTop(qMax(plot.top(), qMin(box.top(), plot.bottom() - box.height())));
    const auto isFree = [&taken](const QRectF &place) {
        for (const QRectF &other : taken) {
            if (other.adjusted(-MarkGap, -MarkGap, MarkGap, MarkGap).intersects(place))
                return false;
        }
        return true;
    };
    // The free heights nearest the wanted one lie at it, at the plot's edges or just past the
    // texts in the same column.
    QList<double> tops{box.top(), plot.top(), plot.bottom() - box.height()};
    for (const QRectF &other : taken) {
        if (other.right() + MarkGap > box.left() && other.left() - MarkGap < box.right())
            tops << other.top() - MarkGap - box.height() << other.bottom() + MarkGap;
    }
    const double wantedTop = box.top();
    std::sort(tops.begin(), tops.end(), [wantedTop, below](double a, double b) {
        const double da = std::abs(a - wantedTop);
        const double db = std::abs(b - wantedTop);
        if (da != db)
            return da < db;
        return below ? a > b : a < b;
    });
    for (const double top : std::as_const(tops)) {
        if (top < plot.top() || top + box.height() > plot.bottom())
            continue;
        const QRectF place(QPointF(box.left(), top), box.size());
        if (isFree(place))
            return place;
    }
    return box;
}

} // namespace chartwindow_detail

StatChartWindow::StatChartWindow(const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(caption);
    buildFrame();
}

void StatChartWindow::buildFrame()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    m_toolRow = new QHBoxLayout;
    m_toolRow->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QWidget(Panel1);
    buttons->setObjectName(QStringLiteral("Panel2"));
    SpeedButton2 = NewFlatButton(QString(), QStringLiteral("SpeedButton2"), buttons,
                                 QStringLiteral("保存为图片"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton1 = NewFlatButton(QString(), QStringLiteral("SpeedButton1"), buttons,
                                 QStringLiteral("打印统计图"));
    SpeedButton1->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(SpeedButton2);
    buttonRow->addWidget(SpeedButton1);

    auto *panelRow = new QHBoxLayout(Panel1);
    panelRow->setContentsMargins(6, 4, 6, 4);
    panelRow->addLayout(m_toolRow);
    panelRow->addStretch(1);
    panelRow->addWidget(buttons);

    auto *chart = new QChart;
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1);
    column->addWidget(Chart1, 1);

    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &StatChartWindow::SpeedButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &StatChartWindow::SpeedButton1Click));
}

void StatChartWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void StatChartWindow::keyPressEvent(QKeyEvent *event)
{
    if (PressFocusedButtonOnEnter(this, event))
        return;
    if (m_defaultButton && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_defaultButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatChartWindow::setDefaultButton(QPushButton *button)
{
    m_defaultButton = button;
    button->setDefault(true);
}

QChart *StatChartWindow::chart() const
{
    return Chart1->chart();
}

QString StatChartWindow::chartTitle() const
{
    return chart()->title();
}

void StatChartWindow::setChartTitle(const QString &title)
{
    chart()->setTitle(title);
}

void StatChartWindow::SpeedButton2Click()
{
    // A bare ".bmp" would be a hidden file here, so the proposal carries a name.
    const QString path =
        dialogs().saveFileName(QStringLiteral("保存为图片"), QStringLiteral("统计图.bmp"),
                               QStringLiteral("Bitmaps (*.bmp)"));
    if (path.isEmpty())
        return;
    SaveChartBitmap(ChartPicture(Chart1), path);
}

void StatChartWindow::SpeedButton1Click()
{
    if (!Report::reportOutput().print(ChartPrintout(ChartPicture(Chart1), windowTitle()), this))
        dialogs().error(QStringLiteral("打印失败：打印机没有接受打印任务。"));
}

QPieSeries *StatChartWindow::addPieSeries(bool plainSlices)
{
    using namespace chartwindow_detail;
    m_plainSlices = plainSlices;
    QChart *pieChart = chart();
    QLinearGradient backdrop(0, 0, 0, 1);
    backdrop.setCoordinateMode(QGradient::ObjectBoundingMode);
    backdrop.setColorAt(0, PieBackdrop);
    backdrop.setColorAt(1, Qt::white);
    pieChart->setBackgroundBrush(backdrop);
    pieChart->legend()->setVisible(true);
    pieChart->legend()->setAlignment(Qt::AlignRight);
    m_pie = new QPieSeries(pieChart);
    m_pie->setObjectName(QStringLiteral("Series1"));
    pieChart->addSeries(m_pie);
    return m_pie;
}

void StatChartWindow::showSlices(const QList<PieSlice> &slices)
{
    using namespace chartwindow_detail;
    m_pie->clear();
    double total = 0;
    for (const PieSlice &slice : slices)
        total += slice.value;
    // Added all at once: the chart and its legend lay themselves out once, not once per slice.
    QList<QPieSlice *> added;
    for (const PieSlice &slice : slices) {
        auto *one = new QPieSlice(markText(slice, total, m_pieMarks), slice.value);
        one->setColor(slice.colour);
        if (!m_plainSlices) {
            one->setBrush(sliceBrush(slice.colour));
            one->setLabelColor(Qt::black);
        }
        one->setLabelVisible(true);
        added.append(one);
    }
    m_pie->append(added);
    const QList<QLegendMarker *> markers = chart()->legend()->markers(m_pie);
    for (qsizetype i = 0; i < markers.size() && i < slices.size(); ++i)
        markers.at(i)->setLabel(slices.at(i).label);
}

void StatChartWindow::showCategories(const QList<ChartCategory> &categories, SliceTest test)
{
    m_pie->clear();
    const auto progress = ShowImportProgress(this, int(categories.size()));
    for (qsizetype i = 0; i < categories.size(); ++i)
        progress->stepHeld();
    showSlices(SlicesOfCategories(categories, test));
}

QStringList StatChartWindow::pointLabels() const
{
    return m_pointLabels;
}

QStringList StatChartWindow::legendTexts() const
{
    QStringList texts;
    for (QLegendMarker *marker : chart()->legend()->markers()) {
        if (!(m_legendListsBars && marker->series() == m_bars))
            texts.append(marker->label());
    }
    return texts;
}

void StatChartWindow::setUpPointChart()
{
    if (m_labelAxis)
        return;
    QChart *pointChart = chart();
    QLinearGradient backdrop(0, 0, 0, 1);
    backdrop.setCoordinateMode(QGradient::ObjectBoundingMode);
    backdrop.setColorAt(0, Qt::white);
    backdrop.setColorAt(1, QColor(220, 220, 220));
    pointChart->setBackgroundBrush(backdrop);
    pointChart->legend()->setVisible(true);
    pointChart->legend()->setAlignment(Qt::AlignRight);
    m_labelAxis = new QBarCategoryAxis(pointChart);
    m_labelAxis->setObjectName(QStringLiteral("BottomAxis"));
    m_valueAxis = new QValueAxis(pointChart);
    m_valueAxis->setObjectName(QStringLiteral("LeftAxis"));
    pointChart->addAxis(m_labelAxis, Qt::AlignBottom);
    pointChart->addAxis(m_valueAxis, Qt::AlignLeft);
    connect(pointChart, &QChart::plotAreaChanged, this, [this] { placeValueMarks(); });
}

QBarSet *StatChartWindow::addBarRow(const ChartRow &row)
{
    using namespace chartwindow_detail;
    setUpPointChart();
    if (!m_bars) {
        m_bars = new QBarSeries(chart());
        chart()->addSeries(m_bars);
        m_bars->attachAxis(m_labelAxis);
        m_bars->attachAxis(m_valueAxis);
    }
    auto *set = new QBarSet(row.name, m_bars);
    set->setColor(row.colour);
    set->setBrush(barBrush(row.colour));
    set->setLabelColor(Qt::black);
    m_bars->append(set);
    return set;
}

QLineSeries *StatChartWindow::addLineRow(const ChartRow &row)
{
    using namespace chartwindow_detail;
    setUpPointChart();
    auto *line = new QLineSeries(chart());
    line->setName(row.name);
    line->setPen(QPen(row.colour, 2));
    line->setLightMarker(squareMark(row.colour));
    chart()->addSeries(line);
    line->attachAxis(m_labelAxis);
    line->attachAxis(m_valueAxis);
    m_lines.append(line);
    return line;
}

void StatChartWindow::listBarsInLegend()
{
    m_legendListsBars = true;
}

void StatChartWindow::clearPoints()
{
    if (m_bars) {
        for (QBarSet *set : m_bars->barSets())
            set->remove(0, set->count());
    }
    for (QLineSeries *line : std::as_const(m_lines))
        line->clear();
    for (QAbstractSeries *entry : std::as_const(m_legendEntries)) {
        chart()->removeSeries(entry);
        delete entry;
    }
    m_legendEntries.clear();
    for (const ValueMark &mark : std::as_const(m_valueMarks))
        delete mark.text;
    m_valueMarks.clear();
    m_pointLabels.clear();
    if (m_labelAxis)
        m_labelAxis->clear();
}

void StatChartWindow::showPoints(const QStringList &labels, const QList<QList<MoneyFigure>> &values)
{
    clearPoints();
    m_pointLabels = labels;
    // The axis takes each label once: a label met again (a month of the next year) is told
    // apart by invisible marks.
    QStringList axisLabels;
    for (const QString &label : labels) {
        QString unique = label;
        while (axisLabels.contains(unique))
            unique += QChar(0x200B);
        axisLabels.append(unique);
    }
    double lowest = 0;
    double highest = 0;
    QList<QList<double>> heights;
    for (const QList<MoneyFigure> &row : values) {
        heights.append(QList<double>());
        for (const MoneyFigure &figure : row) {
            const double value = figure.value();
            heights.last().append(value);
            lowest = qMin(lowest, value);
            highest = qMax(highest, value);
        }
    }
    // The value axis and the labels first, while the chart holds no points: each change of
    // them lays out every bar and its mark again. Room above the highest value for its mark.
    const double span = highest - lowest;
    m_valueAxis->setRange(lowest < 0 ? lowest - span / 10 : 0, span > 0 ? highest + span / 10 : 1);
    m_valueAxis->applyNiceNumbers();
    m_labelAxis->append(axisLabels);
    const QList<QBarSet *> sets = m_bars ? m_bars->barSets() : QList<QBarSet *>();
    const auto markValue = [this](QAbstractSeries *row, double x, const MoneyFigure &figure) {
        auto *text = new QGraphicsSimpleTextItem(QVariant::fromValue(figure).toString(), chart());
        text->setZValue(100); // above the rows and their marks
        m_valueMarks.append({text, row, x, figure.value()});
    };
    for (qsizetype r = 0; r < values.size(); ++r) {
        const QList<double> &row = heights.at(r);
        if (r < sets.size()) {
            sets.at(r)->append(row);
            // Each point's bars share the bar width side by side, the first at the left.
            const double width = m_bars->barWidth() / double(sets.size());
            for (qsizetype i = 0; i < row.size(); ++i)
                markValue(m_bars, double(i) - m_bars->barWidth() / 2 + width * (double(r) + 0.5),
                          values.at(r).at(i));
            continue;
        }
        QLineSeries *line = m_lines.value(r - sets.size());
        if (!line)
            continue;
        QList<QPointF> points;
        for (qsizetype i = 0; i < row.size(); ++i) {
            points.append(QPointF(double(i), row.at(i)));
            markValue(line, double(i), values.at(r).at(i));
        }
        line->replace(points);
    }
    if (m_legendListsBars && !sets.isEmpty())
        listBars(labels, values.first(), sets.first());
    placeValueMarks();
}

void StatChartWindow::placeValueMarks()
{
    // Each value's text stands just above its point (below a negative one), or upright on its
    // bar where a bar is narrower than a text; where that room is taken by an earlier text, as
    // the long figures of neighbouring points take it, the text moves to the nearest free room
    // in its column of the plot. Texts never cover each other.
    const QRectF plot = chart()->plotArea();
    const bool upright = barTextsUpright(plot);
    QList<QRectF> taken;
    taken.reserve(m_valueMarks.size());
    for (const ValueMark &mark : std::as_const(m_valueMarks)) {
        const QPointF at = chart()->mapToPosition(QPointF(mark.x, mark.value), mark.row);
        const bool turned = upright && mark.row == m_bars;
        QSizeF size = mark.text->boundingRect().size();
        if (turned)
            size.transpose();
        const bool below = mark.value < 0;
        const QRectF wanted(
            QPointF(at.x() - size.width() / 2, below ? at.y() + 2 : at.y() - size.height() - 2),
            size);
        const QRectF box = chartwindow_detail::freePlace(wanted, plot, taken, below);
        // Turned a quarter to the left about its top left corner, a text reads upwards from
        // the bottom left corner of its box.
        mark.text->setRotation(turned ? -90 : 0);
        mark.text->setPos(turned ? box.bottomLeft() : box.topLeft());
        taken.append(box);
    }
}

bool StatChartWindow::barTextsUpright(const QRectF &plot) const
{
    if (!m_bars || m_bars->count() == 0 || !m_labelAxis || m_labelAxis->count() == 0)
        return false;
    const double bar = plot.width() / m_labelAxis->count() * m_bars->barWidth() / m_bars->count();
    for (const ValueMark &mark : std::as_const(m_valueMarks)) {
        if (mark.row == m_bars && mark.text->boundingRect().width() > bar)
            return true;
    }
    return false;
}

void StatChartWindow::listBars(const QStringList &labels, const QList<MoneyFigure> &values,
                               QBarSet *bars)
{
    // The legend shows series, so each bar gets an entry of its own that draws nothing.
    for (QLegendMarker *marker : chart()->legend()->markers(m_bars))
        marker->setVisible(false);
    for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i) {
        auto *entry = new QScatterSeries(chart());
        entry->setName(QVariant::fromValue(values.at(i)).toString() + QLatin1Char(' ') +
                       labels.at(i));
        entry->setColor(bars->color());
        entry->setBorderColor(bars->color());
        chart()->addSeries(entry);
        m_legendEntries.append(entry);
    }
}
