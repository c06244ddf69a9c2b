#pragma once

#include "platform/report/ReportRender.h"

#include <QImage>
#include <QString>

class QWidget;

// The picture of a chart as the chart windows save and print it.

// `chart` drawn at its current on-screen size on a white background.
QImage ChartPicture(QWidget *chart);

// Writes `picture` as a Windows bitmap under `path` exactly as given: no extension is added,
// and a file of that name is replaced. Throws with the writer's reason when it cannot.
void SaveChartBitmap(const QImage &picture, const QString &path);

// A one-page printout holding `picture` fitted into the page's printable area, named `name`.
Report::RenderedReport ChartPrintout(const QImage &picture, const QString &name);
