/*
 * Exercises the report file functions without a window: finding a template, rendering and printing
 * it, saving a style and restoring a file from its backup. The fixture supplies a private copy of
 * the Report folder, so tests can overwrite or delete templates. The chosen style in the report
 * table leads to a row in reportSource, whose File names the template in that folder; the tests
 * break this chain at different links and check both the result and what stayed unchanged. The PDF
 * and barcode checks use command-line tools where these are installed.
 */
#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportRender.h"
#include "platform/report/ReportTemplate.h"
#include "ReportFolderTest.h"
#include "shell/ReportFiles.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A missing or unreadable file gives the same empty result as an empty one, so existence has to be
// checked separately where it matters.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed on return, so
// the caller can read the new content at once.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// nullopt means only that the program is not installed. One that fails or runs past 30 seconds
// still gives the output read so far, possibly empty, so the caller's check fails instead of being
// skipped.
std::optional<QString> runTool(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportFilesTest : public ReportFolderTest
{
protected:
    // Builds the path without ReportFilePath, so the expected location does not depend on the
    // function under test.
    QString reportFile(const QString &name) const
    {
        return QDir(folder.filePath("Report")).filePath(name);
    }

    static QString styleOf(const QString &reportName)
    {
        return Db::scalar(AuxConnStr, "select Style from report where ReportName=?", {reportName})
            .toString();
    }

    // Gives rows such as "EMS=货运单-EMS.xml" in ID order, so two snapshots can be compared as lists
    // and a renamed style keeps its position.
    static QStringList waybillTemplates()
    {
        QStringList rows;
        for (const auto &row : Db::select(AuxConnStr, "select Style, File from reportSource "
                                                      "where ReportName='货运单' order by ID"))
            rows.append(row.value("Style").toString() + "=" + row.value("File").toString());
        return rows;
    }

    // An order with three goods lines; returns its RecID.
    static qint64 addOrder()
    {
        // The 120 points belong to the customer, not the order; the printed note must show them,
        // which proves that the order was joined to its customer.
        rows::customer("sky_blue").points(120).add();
        // The trade value is the total plus postage, 187.5 + 10 = 197.5, and is expected in print
        // as 197.50.
        rows::Order order = rows::order("T-0007")
                                .number("JY1203190007")
                                .customer("sky_blue")
                                .customerName("李四")
                                .receiver("李四")
                                .phone("13800001111")
                                .set("Province", "浙江省")
                                .set("City", "杭州市")
                                .set("Area", "西湖区")
                                .address("文三路 100 号")
                                .shop("小店")
                                .shippingStyle("快递")
                                .total(187.5)
                                .postage(10)
                                .tradeValue(197.5)
                                .set("PrintOrder", 1);
        // Distinct counts and prices give each line its own total: 2 × 35.5 = 71, 1 × 18 = 18 and
        // 3 × 33.5 = 100.5. The counts add up to 6. The last line has an empty spec.
        const struct
        {
            int recNo;
            const char *goodsNo, *name, *spec;
            double count, price;
        } lines[] = {{1, "A-001", "羊毛围巾", "红色", 2, 35.5},
                     {2, "B-017", "纯棉手套", "M", 1, 18},
                     {3, "C-203", "小号水杯", "", 3, 33.5}};
        for (const auto &l : lines) {
            order.line(rows::line(l.goodsNo, l.count)
                           .recNo(l.recNo)
                           .name(l.name)
                           .spec(l.spec)
                           .price(l.price)
                           .total(l.count * l.price)
                           .place(QString("K%1").arg(l.recNo)));
        }
        return order.add();
    }

    // The data a delivery-note run binds: the orders, and the lines of the current order.
    static Report::ReportData deliveryNoteData(qint64 recId)
    {
        Report::ReportData data;
        data.setRows("D1", Db::select(MainConnStr,
                                      "select * from V_TradeCustomer where RecID=? "
                                      "order by PrintOrder desc",
                                      {recId}));
        // The lines are fetched for the order passed in. They are matched by its ID, while the
        // order itself was selected by RecID, so the two keys must not be swapped.
        data.setDetail("D2", [](const QSqlRecord &order) {
            return Db::select(MainConnStr,
                              "select * from V_TradeGoods where TradeID=? order by RecNO",
                              {order.value("ID")});
        });
        return data;
    }
};

} // namespace

// Every shipped template reads, has its backup copy, and names only fields of the data its
// printing window binds.
TEST_F(ReportFilesTest, ShippedTemplatesFitTheirData)
{
    const QString main = MainConnStr;
    const QString local = LocalConnStr;
    // The sum is given the name Count again, so a template can refer to it like the plain column.
    const QString picking = "select GoodsNO, GoodsName, Spec, Stock_Place, sum(\"Count\") as "
                            "\"Count\" from zt_TradeGoods group by GoodsNO, GoodsName, Spec, "
                            "Stock_Place";
    // Maps a report to its datasets, and a dataset to the connection and query that supply its
    // fields. The dataset names must match those used in the templates: 现款销售单 uses D4 and D5 where
    // 发货单 uses D1 and D2. A new report needs an entry here, or the checks below fail.
    const QHash<QString, QHash<QString, QPair<QString, QString>>> sources = {
        {"包裹标签", {{"D3", {local, "select * from Express"}}}},
        {"商品标签", {{"D1", {local, "select * from barCode"}}}},
        {"记事本", {{"D1", {main, "select * from zt_Notes"}}}},
        {"货运单", {{"D3", {local, "select * from Express"}}}},
        {"出库单",
         {{"D1", {main, "select * from zt_StockOut"}},
          {"D2", {main, "select * from zt_StockOut_Detail"}}}},
        {"入库单",
         {{"D1", {main, "select * from zt_StockIN"}},
          {"D2", {main, "select * from zt_StockIN_Detail"}}}},
        {"历史盘点",
         {{"D1", {main, "select * from zt_StockCheck"}},
          {"D2", {main, "select * from zt_StockCheck_Detail"}}}},
        {"发货单",
         {{"D1", {main, "select * from V_TradeCustomer"}},
          {"D2", {main, "select * from V_TradeGoods"}}}},
        {"现款销售单",
         {{"D4", {main, "select * from V_TradeCustomer"}},
          {"D5", {main, "select * from zt_TradeGoods"}}}},
        {"配货单", {{"D1", {main, picking}}}},
        {"订单明细",
         {{"D1", {main, "select * from V_TradeCustomer"}},
          {"D2", {main, "select * from V_TradeGoods"}}}},
        {"交易列表", {{"D1", {main, "select * from zt_Trade"}}}},
    };

    const Db::Rows reports = Db::select(AuxConnStr, "select * from report order by RecNO");
    ASSERT_EQ(reports.size(), 12);
    for (const auto &report : reports) {
        const QString name = report.value("ReportName").toString();
        EXPECT_TRUE(sources.contains(name)) << name.toStdString();
        // A path is found only if the report's chosen style has a template row and the file is
        // there.
        EXPECT_FALSE(FindReportTemplate(name).isEmpty()) << name.toStdString();
    }

    const Db::Rows templates = Db::select(AuxConnStr, "select * from reportSource");
    // There are more templates than reports because a report can have several styles, as the
    // waybill does. Further styles may be added without changing this bound.
    EXPECT_GE(templates.size(), 14);
    for (const auto &row : templates) {
        const QString name = row.value("ReportName").toString();
        const QString file = row.value("File").toString();
        SCOPED_TRACE(file.toStdString());
        const QString path = ReportFilePath(file);
        ASSERT_TRUE(QFileInfo(path).isFile());
        // A missing backup reads as empty, so it differs from a template with content and is
        // caught here too.
        EXPECT_EQ(contentOf(path), contentOf(ReportFilePath("复件 " + file)));
        QString error;
        const auto tpl = Report::loadTemplate(path, &error);
        ASSERT_TRUE(tpl) << error.toStdString();
        EXPECT_EQ(tpl->name, name);
        for (const QString &reference : Report::fieldReferences(*tpl)) {
            // Splits at the first dot: "D1.GoodsNO" gives dataset D1 and field GoodsNO.
            const QString dataset = reference.section('.', 0, 0);
            const QString field = reference.section('.', 1);
            ASSERT_TRUE(sources.value(name).contains(dataset)) << reference.toStdString();
            const auto [conn, sql] = sources.value(name).value(dataset);
            QSqlQuery query(QSqlDatabase::database(conn));
            // With limit 0 the query returns no rows but still describes its columns, so the
            // tables may be empty.
            ASSERT_TRUE(query.exec(sql + " limit 0")) << sql.toStdString();
            EXPECT_GE(query.record().indexOf(field), 0) << reference.toStdString();
        }
    }
}

// Follows one order from the database through the template to a PDF and an image, then reads both
// back with outside tools.
TEST_F(ReportFilesTest, DeliveryNoteOfThreeLinesReadsBackFromItsPdf)
{
    const qint64 recId = addOrder();
    const QString path = FindReportTemplate("发货单");
    ASSERT_TRUE(path.endsWith("/Report/发货单.xml")) << path.toStdString();
    const auto tpl = Report::loadTemplate(path);
    ASSERT_TRUE(tpl);
    const auto report = Report::renderReport(*tpl, deliveryNoteData(recId));
    EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join("; ").toStdString();
    // Must stop here on failure, since page 0 is drawn below.
    ASSERT_EQ(report.pages.size(), 1);

    const QString pdf = folder.filePath("发货单.pdf");
    ASSERT_TRUE(Report::writePdf(report, pdf));
    const auto text = runTool("pdftotext", {"-layout", pdf, "-"});
    // The skip ends the test, so the barcode is not checked either.
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The amounts come from addOrder: 71.00, 18.00 and 100.50 for the lines, 6 for the summed
    // counts and 197.50 for the trade value.
    for (const char *expected :
         {"JY1203190007", "收货人：李四", "13800001111", "买家积分：120", "A-001", "羊毛围巾",
          "71.00", "B-017", "纯棉手套", "18.00", "C-203", "小号水杯", "100.50", "数量合计：6",
          "应收合计：197.50"}) {
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected;
    }

    // The order number's barcode scans back.
    const QString png = folder.filePath("发货单.png");
    ASSERT_TRUE(Report::pageImage(report, 0, 200).save(png));
    // Without zbarimg only this check is left out; the test still passes on the PDF text.
    if (const auto decoded = runTool("zbarimg", {"--quiet", "--raw", png}))
        EXPECT_EQ(decoded->trimmed(), "JY1203190007");
}

// PrintReport returns true only when something reached the output, so the return value and the
// number of captured printouts are checked together.
TEST_F(ReportFilesTest, PrintsWithTheChosenTemplateOrNothing)
{
    const qint64 recId = addOrder();
    EXPECT_TRUE(PrintReport("发货单", deliveryNoteData(recId)));
    // The first call was shown as a preview, with printed false; with this setting the second goes
    // straight to the printer, with printed true.
    BaseSettings.SkipPreView = true;
    EXPECT_TRUE(PrintReport("发货单", deliveryNoteData(recId)));
    // Another style named by the caller (the waybill's template picker).
    Report::ReportData waybill;
    waybill.setRows("D3", {});
    // An empty waybill buffer makes no page, so nothing is shown.
    EXPECT_FALSE(PrintReport("货运单", waybill, nullptr, "EMS"));
    // Only the two delivery notes count. The size is asserted because at() below needs both
    // entries.
    ASSERT_EQ(output->shown().size(), 2);
    EXPECT_FALSE(output->shown().at(0).printed);
    EXPECT_TRUE(output->shown().at(1).printed);
    EXPECT_EQ(output->shown().at(1).report.name, "发货单");

    // A chosen style without template row, or a template whose file is gone: nothing prints.
    Db::exec(AuxConnStr, "update report set Style='无此样式' where ReportName='出库单'");
    EXPECT_FALSE(PrintReport("出库单", Report::ReportData()));
    QFile::remove(reportFile("入库单.xml"));
    EXPECT_FALSE(PrintReport("入库单", Report::ReportData()));
    // Neither failed call added a printout.
    EXPECT_EQ(output->shown().size(), 2);
}

// A template's file name comes from a database row, so only a bare name inside the Report folder
// may become a path.
TEST_F(ReportFilesTest, TemplatePathsStayInTheReportFolder)
{
    const QString folderPath = QDir(folder.filePath("Report")).absolutePath();
    // The file need not exist: 新样式.xml gets a path as well. If a file differs only in letter case,
    // the name on disk is returned. Parent folders, absolute paths, subfolders and backslashes are
    // refused, as is an empty name.
    const struct
    {
        const char *file;
        const char *path; // relative to the Report folder; empty: refused
    } cases[] = {
        {"发货单.xml", "发货单.xml"},
        {"发货单.XML", "发货单.xml"}, // letter case is ignored
        {"新样式.xml", "新样式.xml"},
        {"", ""},
        {"..", ""},
        {"../db23.db", ""},
        {"/etc/passwd", ""},
        {"..\\db23.db", ""},
        {"sub/发货单.xml", ""},
    };
    for (const auto &c : cases) {
        const QString expected = *c.path ? folderPath + "/" + QString::fromUtf8(c.path) : QString();
        EXPECT_EQ(ReportFilePath(QString::fromUtf8(c.file)), expected) << c.file;
    }

    // A template row pointing outside the folder prints nothing and restores nothing.
    Db::exec(AuxConnStr, "update reportSource set File='../db23.db' where ReportName='交易列表'");
    // From the Report folder, ../db23.db leads to the main data file, so its size is noted before
    // the calls that must not reach it.
    const QByteArray database = contentOf(folder.filePath("db23.db"));
    EXPECT_TRUE(FindReportTemplate("交易列表").isEmpty());
    EXPECT_FALSE(PrintReport("交易列表", Report::ReportData()));
    // A refused path is reported like a missing file, not as a missing template row.
    EXPECT_EQ(RestoreReportTemplate("交易列表", "默认"), RestoreReportResult::FileMissing);
    EXPECT_EQ(contentOf(folder.filePath("db23.db")).size(), database.size());
}

// The steps build on one another: each waybill save starts from the style and templates the
// previous one left. The values passed are the report, the style the change starts from and the
// new style.
TEST_F(ReportFilesTest, SavingAStyle)
{
    // Any report: the new style is stored, no template is touched.
    Db::insertRow(
        AuxConnStr, "reportSource",
        {{"ID", 99}, {"ReportName", "出库单"}, {"Style", "简洁"}, {"File", "入库单.xml"}});
    EXPECT_EQ(SaveReportStyle({"出库单", "默认", "简洁", true}), SaveReportStyleResult::Saved);
    EXPECT_EQ(styleOf("出库单"), "简洁");
    // The lookup follows the new style at once, to the file named in the inserted row.
    EXPECT_TRUE(FindReportTemplate("出库单").endsWith("/入库单.xml"));
    // The shipped row and the inserted one: saving added none and removed none.
    EXPECT_EQ(Db::scalar(AuxConnStr, "select count(*) from reportSource where ReportName='出库单'")
                  .toInt(),
              2);

    const QStringList shipped = waybillTemplates();
    // These rows must be present, because the position of the first is looked up below to build
    // the expected list.
    ASSERT_TRUE(shipped.contains("默认=货运单.xml"));
    ASSERT_TRUE(shipped.contains("EMS=货运单-EMS.xml"));

    // Waybill renamed to another template's style: that template is chosen, none renamed.
    EXPECT_EQ(SaveReportStyle({"货运单", "默认", "EMS", true}),
              SaveReportStyleResult::WaybillStyleExists);
    // The result reports the clash, but the existing style is stored as the report's choice all
    // the same.
    EXPECT_EQ(styleOf("货运单"), "EMS");
    EXPECT_EQ(waybillTemplates(), shipped);

    // Chosen from the list (the change starts from the chosen style): nothing renamed.
    EXPECT_EQ(SaveReportStyle({"货运单", "默认", "默认", true}), SaveReportStyleResult::Saved);
    // 默认 exists too, but old and new style are equal here, so this counts as a choice and not as a
    // clash.
    EXPECT_EQ(styleOf("货运单"), "默认");
    EXPECT_EQ(waybillTemplates(), shipped);

    // A new name renames the template that was shown and becomes the chosen style.
    EXPECT_EQ(SaveReportStyle({"货运单", "默认", "圆角快递", true}), SaveReportStyleResult::Saved);
    EXPECT_EQ(styleOf("货运单"), "圆角快递");
    QStringList renamed = shipped;
    // Only the style changes; the row keeps its place and its file, so 默认=货运单.xml becomes
    // 圆角快递=货运单.xml.
    renamed.replace(shipped.indexOf("默认=货运单.xml"), "圆角快递=货运单.xml");
    EXPECT_EQ(waybillTemplates(), renamed);
    EXPECT_TRUE(FindReportTemplate("货运单").endsWith("/货运单.xml"));
}

TEST_F(ReportFilesTest, RestoringATemplateFromItsBackup)
{
    const QString path = reportFile("发货单.xml");
    const QByteArray backup = contentOf(reportFile("复件 发货单.xml"));
    // Replaces the shipped content, so that the comparison with the backup can only succeed if the
    // restore really wrote the file.
    writeFile(path, "<report name=\"发货单\"/>");
    EXPECT_EQ(RestoreReportTemplate("发货单", "默认"), RestoreReportResult::Restored);
    EXPECT_EQ(contentOf(path), backup);
    // The backup is copied, not moved, so the template can be restored again.
    EXPECT_EQ(contentOf(reportFile("复件 发货单.xml")), backup);

    // No row has this style, which is told apart from a row whose file is missing.
    EXPECT_EQ(RestoreReportTemplate("发货单", "无此样式"), RestoreReportResult::NoTemplate);

    // Either file missing: nothing changes.
    writeFile(path, "changed");
    QFile::remove(reportFile("复件 发货单.xml"));
    EXPECT_EQ(RestoreReportTemplate("发货单", "默认"), RestoreReportResult::FileMissing);
    EXPECT_EQ(contentOf(path), "changed");
    // The opposite case: the backup is there but the template is gone. The restore does not
    // recreate it, and the backup stays.
    QFile::remove(reportFile("配货单.xml"));
    EXPECT_EQ(RestoreReportTemplate("配货单", "默认"), RestoreReportResult::FileMissing);
    EXPECT_TRUE(QFileInfo::exists(reportFile("复件 配货单.xml")));
}

// When the restore cannot write to the folder, it must report an error and leave the old content
// whole.
TEST_F(ReportFilesTest, FailedRestoreLeavesTheTemplateInPlace)
{
    const QString path = reportFile("出库单.xml");
    writeFile(path, "old");
    // Taking write permission from the folder prevents new files in it, but not writing into the
    // existing template. Failure with the old content intact therefore shows that the restore does
    // not overwrite the template in place.
    QFile::setPermissions(folder.filePath("Report"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    // An administrator can create files regardless of permissions. The probe detects this, and the
    // result is then not judged.
    const bool folderWritable = QFile(reportFile("probe")).open(QIODevice::WriteOnly);
    QString error;
    const auto result = RestoreReportTemplate("出库单", "默认", &error);
    // Write permission returns before any check or skip can end the test, so the folder can be
    // cleaned up.
    QFile::setPermissions(folder.filePath("Report"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (folderWritable)
        GTEST_SKIP() << "permissions do not apply to this user";
    EXPECT_EQ(result, RestoreReportResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(path), "old");
}
