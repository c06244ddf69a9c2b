// Two Kelvos of one program folder run their statistics at the same time. The scratch tables of
// Local.db are shared by the two programs: here the other program writes its rows into them
// just after this one wrote its own and before it reads them back. Every statistics window must
// show the rows of its own run.

#include "StatisticsRuns.h"
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/OtherProgram.h"
#include "support/ShopWindows.h"
#include "ui/Importprocess.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

namespace scratchrace {

const QStringList ScratchTables = {
    QStringLiteral("sta_SellGoods"), QStringLiteral("sta_Operation"),
    QStringLiteral("sta_Customer"),  QStringLiteral("sta_GoodsRank"),
    QStringLiteral("sta_Provider"),  QStringLiteral("sta_Shop"),
};

// Every column of the other program's rows holds this figure.
const QString OthersFigure = QStringLiteral("777777");

// The other program: a run of its own into each scratch table of the file, three rows of its
// figure, as a second Kelvo leaves them.
const OtherProgramDeed othersRun("scratch-rows", [](const QStringList &tables) {
    Db::openConnection(LocalConnStr, QDir(AppDir).filePath(QStringLiteral("Local.db")));
    for (const QString &table : tables) {
        QStringList columns = Db::columnNames(LocalConnStr, table);
        columns.removeAll(QStringLiteral("RecID"));
        QStringList names;
        QStringList marks;
        for (const QString &column : columns) {
            names << Db::quoteName(column);
            marks << QStringLiteral("?");
        }
        const QVariantList values(columns.size(), OthersFigure.toInt());
        Db::Transaction transaction(LocalConnStr);
        Db::exec(LocalConnStr, QStringLiteral("DELETE FROM ") + Db::quoteName(table));
        for (int row = 0; row < 3; ++row)
            Db::exec(LocalConnStr,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Db::quoteName(table), names.join(u','), marks.join(u',')),
                     values);
        transaction.commit();
    }
    Db::closeConnection(LocalConnStr);
});

// Runs the other program whenever a run of this one has written its rows: the moment its
// progress window goes, before the window reads the rows back.
class OtherRunBetween : public QObject
{
public:
    OtherRunBetween() { qApp->installEventFilter(this); }
    ~OtherRunBetween() override { qApp->removeEventFilter(this); }

    int runs() const { return m_runs; }
    const QStringList &failures() const { return m_failures; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *progress = qobject_cast<TForm_Importprocess *>(watched);
        if (event->type() == QEvent::Show && progress && !m_watched.contains(progress)) {
            m_watched.append(progress);
            connect(progress, &QObject::destroyed, this, [this] {
                ++m_runs;
                const QString failure = RunOtherProgram(MainDbPath, "scratch-rows", ScratchTables);
                if (!failure.isEmpty())
                    m_failures << failure;
            });
        }
        return false;
    }

private:
    QList<QPointer<TForm_Importprocess>> m_watched;
    int m_runs = 0;
    QStringList m_failures;
};

// The texts of every list of the window.
QStringList shownTexts(QWidget *window)
{
    QStringList texts;
    for (const QTableView *list : window->findChildren<QTableView *>()) {
        const QAbstractItemModel *model = list->model();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        }
    }
    return texts;
}

// Each statistics window run over the whole shop while the other program fills the scratch
// tables between the write and the read-back: no list shows the other program's figure, and
// the lists of the ledgers with scratch tables are not empty.
TEST(ScratchRaceTest, EveryStatisticsWindowShowsTheRowsOfItsOwnRun)
{
    testkit::ShopWindows shop;
    OtherRunBetween other;
    QStringList raced;
    QStringList wrong;
    for (const testkit::ShopWindows::Command &command : shop.commands()) {
        if (!testkit::IsStatisticsMenu(command.menu))
            continue;
        shop.openEach(command.name, [&](QWidget *window) {
            const int before = other.runs();
            if (!testkit::RunStatisticsWindow(window, testkit::WholeShopPeriod()))
                return;
            testkit::settle();
            if (other.runs() == before)
                return;
            raced << window->windowTitle();
            if (shownTexts(window).contains(OthersFigure))
                wrong << window->windowTitle();
        });
    }
    EXPECT_TRUE(other.failures().isEmpty()) << other.failures().join(u'\n').toStdString();
    // The ledgers of the six scratch tables all raced.
    for (const char *title :
         {"销售汇总账", "入库汇总账", "出库汇总账", "业务分日统计", "客户排行", "商品排行",
          "滞销商品分析", "供应商分析", "店铺业绩统计", "客单价分析"})
        EXPECT_TRUE(raced.contains(QString::fromUtf8(title))) << title;
    EXPECT_TRUE(wrong.isEmpty()) << "showing the other program's rows: "
                                 << wrong.join(QStringLiteral(", ")).toStdString();
    // The other program's rows are in the file's tables, where this program did not look.
    for (const QString &table : ScratchTables)
        EXPECT_EQ(Db::scalar(LocalConnStr,
                             QStringLiteral("SELECT count(*) FROM main.") + Db::quoteName(table))
                      .toInt(),
                  3)
            << table.toStdString();
}

} // namespace scratchrace
