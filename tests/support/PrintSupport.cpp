/*
 * Helps tests of printed papers to prepare an order and its templates, answer the waybill picker
 * and read back what was printed or logged. expectPickingOrder ties several steps together: it
 * changes the global BaseSettings, runs the print and compares the one recorded report with the
 * goods expected. The database helpers need the program's connections open.
 */
#include "support/PrintSupport.h"

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace print_test {

void installReportTemplates(const TestProgramFolder &folder, const QStringList &files)
{
    QDir().mkpath(folder.filePath("Report"));
    // QFile::copy does not overwrite, so a template already in the test's folder stays as it is.
    for (const QString &name : files)
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/" + name),
                    folder.filePath("Report/" + name));
}

QStringList pageValues(const Report::RenderedReport &report, const QString &label)
{
    QStringList values;
    // A page without a match adds nothing, so the list can be shorter than the report has pages.
    for (const Report::RenderedPage &page : report.pages) {
        for (const QString &text : page.texts()) {
            if (text.startsWith(label)) {
                values << text.mid(label.size());
                break;
            }
        }
    }
    return values;
}

QStringList allTexts(const Report::RenderedReport &report)
{
    QStringList texts;
    for (const Report::RenderedPage &page : report.pages)
        texts << page.texts();
    return texts;
}

QStringList textsAmong(const Report::RenderedReport &report, const QStringList &wanted)
{
    QStringList found;
    // Whole texts are compared and repeats are kept, so goods printed twice show up twice.
    for (const QString &text : allTexts(report))
        if (wanted.contains(text))
            found << text;
    return found;
}

rows::Order orderWithPlacedLines(const QString &id)
{
    // The three possible orders all differ: G3 G1 G2 as entered, G2 G1 G3 by place and G1 G2 G3 by
    // number, so the printout shows which one was used.
    for (const char *goods : {"G1", "G2", "G3"})
        rows::goods(goods).add();
    return rows::order(id)
        .line(rows::line("G3", 1).recNo(1).place("C-9"))
        .line(rows::line("G1", 1).recNo(2).place("B-1"))
        .line(rows::line("G2", 1).recNo(3).place("A-5"));
}

void expectPickingOrder(TestProgramFolder &folder, const PickingOrderCase &c,
                        const std::function<void()> &print)
{
    BaseSettings.SndBillOrder = QString::fromUtf8(c.setting);
    BaseSettings.SkipPreView = c.skipPreview;
    print();
    // A failed ASSERT_EQ leaves this function at once, which keeps first() below from running on
    // an empty list.
    ASSERT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(folder.reports().shown().first().printed, c.skipPreview);
    EXPECT_EQ(textsAmong(folder.reports().shown().first().report, c.goods), c.goods);
}

void pickWaybillStyle(const QString &style, int attempts)
{
    // The timer fires only when an event loop runs, such as that of the modal picker, so call this
    // before the command that opens it. Each miss queues another look with one attempt fewer; the
    // default of 50 allows 51 looks, then it gives up silently.
    QTimer::singleShot(0, [style, attempts] {
        auto *picker = qobject_cast<TForm_selExpressModal *>(QApplication::activeModalWidget());
        if (!picker) {
            if (attempts > 0)
                pickWaybillStyle(style, attempts - 1);
            return;
        }
        if (style.isEmpty()) {
            picker->reject();
            return;
        }
        picker->ComboBox1->setEditText(style);
        picker->BitBtn1->click();
    });
}

int logCount(const QString &event, const QString &id)
{
    if (id.isEmpty())
        return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeLog WHERE Event=?", {event})
            .toInt();
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeLog WHERE Event=? AND TradeID=?",
                      {event, id})
        .toInt();
}

int counter(const QString &id, const char *column)
{
    return rows::orderValue(id, QLatin1String(column)).toInt();
}

int expressRows()
{
    return Db::scalar(LocalConnStr, "SELECT count(*) FROM Express").toInt();
}

} // namespace print_test
