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

namespace print_test {

void installReportTemplates(const TestProgramFolder &folder, const QStringList &files)
{
    QDir().mkpath(folder.filePath("Report"));
    for (const QString &name : files)
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/" + name),
                    folder.filePath("Report/" + name));
}

QStringList pageValues(const Report::RenderedReport &report, const QString &label)
{
    QStringList values;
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

void pickWaybillStyle(const QString &style, int attempts)
{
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
