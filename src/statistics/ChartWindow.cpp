#include "statistics/ChartWindow.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/report/ReportOutput.h"
#include "statistics/ChartPicture.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadialGradient>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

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
    for (const PieSlice &slice : slices) {
        auto *added = new QPieSlice(slice.label, slice.value);
        added->setColor(slice.colour);
        if (!m_plainSlices) {
            added->setBrush(sliceBrush(slice.colour));
            added->setLabelColor(Qt::black);
        }
        added->setLabelVisible(true);
        m_pie->append(added);
    }
}

void StatChartWindow::showCategories(const QList<ChartCategory> &categories, SliceTest test)
{
    m_pie->clear();
    const auto progress = ShowImportProgress(this, int(categories.size()));
    for (qsizetype i = 0; i < categories.size(); ++i)
        progress->stepHeld();
    showSlices(SlicesOfCategories(categories, test));
}
