#pragma once

#include "platform/report/ReportRender.h"
#include "support/RowBuilders.h"

#include <QString>
#include <QStringList>

#include <functional>

class TestProgramFolder;

// What the tests of the printed papers share: the shipped templates, the printed texts, the
// waybill template picker's answer and the print counters.
namespace print_test {

// Copies the shipped templates `files` (as "发货单.xml") into the test's Report folder.
void installReportTemplates(const TestProgramFolder &folder, const QStringList &files);

// Per page of a printout, the rest of the first text that starts with `label`.
QStringList pageValues(const Report::RenderedReport &report, const QString &label);

// Every text of a printout.
QStringList allTexts(const Report::RenderedReport &report);

// The texts of a printout that are among `wanted`, in the order printed.
QStringList textsAmong(const Report::RenderedReport &report, const QStringList &wanted);

// Order `id` with lines G3 (place C-9), G1 (B-1) and G2 in that order, for the picking
// order of the printed lines; the goods are written too.
rows::Order orderWithPlacedLines(const QString &id);

// A picking order of the printed lines: the setting, whether printing skips the preview, and
// the goods in the order they are to be printed.
struct PickingOrderCase
{
    const char *setting;
    bool skipPreview;
    QStringList goods;
};

// Takes the case's settings, runs `print` and checks its one printout: printed straight away
// when the preview is skipped, the goods in the case's order.
void expectPickingOrder(TestProgramFolder &folder, const PickingOrderCase &c,
                        const std::function<void()> &print);

// Answers the waybill template picker once it is up: picks `style`, or cancels when empty.
void pickWaybillStyle(const QString &style, int attempts = 50);

// The trade-log events `event`, of every order or only of order `id`.
int logCount(const QString &event, const QString &id = QString());

// A counter column of the order (as PrintExpressCHK).
int counter(const QString &id, const char *column);

// The rows of the print table Express.
int expressRows();

} // namespace print_test
