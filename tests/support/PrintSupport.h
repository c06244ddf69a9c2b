#pragma once

#include "platform/report/ReportRender.h"

#include <QString>
#include <QStringList>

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

// Answers the waybill template picker once it is up: picks `style`, or cancels when empty.
void pickWaybillStyle(const QString &style, int attempts = 50);

// The trade-log events `event`, of every order or only of order `id`.
int logCount(const QString &event, const QString &id = QString());

// A counter column of the order (as PrintExpressCHK).
int counter(const QString &id, const char *column);

// The rows of the print table Express.
int expressRows();

} // namespace print_test
