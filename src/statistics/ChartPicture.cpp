#include "statistics/ChartPicture.h"

#include <QImageWriter>
#include <QPainter>
#include <QWidget>

#include <stdexcept>

namespace chartpicture_detail {

// A landscape A4 page: charts are wider than high.
constexpr double PageWidthMm = 297;
constexpr double PageHeightMm = 210;
constexpr double MarginMm = 10;

} // namespace chartpicture_detail

QImage ChartPicture(QWidget *chart)
{
    QImage picture(chart->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    chart->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void SaveChartBitmap(const QImage &picture, const QString &path)
{
    // The format is named: a name typed without ".bmp" still gets a bitmap.
    QImageWriter writer(path, "bmp");
    if (!writer.write(picture))
        throw std::runtime_error(
            QStringLiteral("无法保存图片 %1：%2").arg(path, writer.errorString()).toStdString());
}

Report::RenderedReport ChartPrintout(const QImage &picture, const QString &name)
{
    using namespace chartpicture_detail;
    Report::DrawItem item;
    item.kind = Report::DrawItem::Kind::Picture;
    item.rect = QRectF(MarginMm, MarginMm, PageWidthMm - 2 * MarginMm, PageHeightMm - 2 * MarginMm);
    item.image = picture;
    Report::RenderedPage page;
    page.items.append(item);
    Report::RenderedReport report;
    report.name = name;
    report.paper = QSizeF(PageWidthMm, PageHeightMm);
    // A printer that keeps a paper of its own still gets the whole chart.
    report.fitToPaper = true;
    report.pages.append(page);
    return report;
}
