#pragma once

#include "catalogue/SelExpressModal.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/report/ReportRender.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>

// What the printing tests of the shipping window share: the shipped templates, the printed
// texts, the template picker's answer and the counters.
namespace shippingprint_test {

inline void installTemplates(const TestProgramFolder &folder)
{
    QDir().mkpath(folder.filePath("Report"));
    for (const char *file : {"发货单.xml", "货运单.xml", "货运单-EMS.xml", "货运单-邮政包裹.xml"}) {
        const QString name = QString::fromUtf8(file);
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/" + name),
                    folder.filePath("Report/" + name));
    }
}

// Per page, the rest of the first text that starts with `label`.
inline QStringList pageValues(const Report::RenderedReport &report, const QString &label)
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

inline QStringList allTexts(const Report::RenderedReport &report)
{
    QStringList texts;
    for (const Report::RenderedPage &page : report.pages)
        texts << page.texts();
    return texts;
}

// Answers the waybill template picker once it is up: picks `style`, or cancels when empty.
inline void pickWaybillStyle(const QString &style, int attempts = 50)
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

// Runs `act` on the modal dialog of type D once it is up.
template <typename D> void whenModal(std::function<void(D *)> act, int attempts = 50)
{
    QTimer::singleShot(0, [act, attempts] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0)
                whenModal<D>(act, attempts - 1);
            return;
        }
        act(dialog);
    });
}

inline int logCount(const QString &event, const QString &id = QString())
{
    if (id.isEmpty())
        return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeLog WHERE Event=?", {event})
            .toInt();
    return Db::scalar(MainConnStr, "SELECT count(*) FROM zt_TradeLog WHERE Event=? AND TradeID=?",
                      {event, id})
        .toInt();
}

inline int counter(const QString &id, const char *column)
{
    return rows::orderValue(id, QLatin1String(column)).toInt();
}

inline int expressRows()
{
    return Db::scalar(LocalConnStr, "SELECT count(*) FROM Express").toInt();
}

} // namespace shippingprint_test
