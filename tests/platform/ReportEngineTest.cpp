/*
 * Takes XML templates and in-memory rows through parsing, page layout and output, and checks the
 * result as texts, rectangles, images, PDF files and captured previews. Several tests share one
 * orders template and one data builder whose totals can be worked out by hand, so a change to
 * either shifts expected texts and page counts elsewhere. The program-wide report output is
 * swapped for a capturing one and put back within a single test. Reading barcodes and PDF text
 * back needs outside programs and is skipped where they are missing.
 */
#include "platform/datetime/Clock.h"
#include "platform/report/Barcode.h"
#include "support/CapturingReportOutput.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportRender.h"
#include "platform/report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Report::ReportData;

QSqlRecord record(std::initializer_list<QPair<QString, QVariant>> values)
{
    QSqlRecord result;
    for (const auto &[name, value] : values) {
        QSqlField field(name, value.metaType());
        field.setValue(value);
        result.append(field);
    }
    return result;
}

// Parses a template that is expected to be good. A refusal is recorded as a failure with the
// parser's message and an empty template is returned, so callers need not check an optional.
Report::ReportTemplate parse(const QByteArray &xml)
{
    QString error;
    const auto tpl = Report::parseTemplate(xml, &error);
    if (!tpl)
        ADD_FAILURE() << error.toStdString();
    return tpl.value_or(Report::ReportTemplate());
}

QStringList allTexts(const Report::RenderedReport &report)
{
    QStringList texts;
    for (const auto &page : report.pages)
        texts += page.texts();
    return texts;
}

// Runs an outside program; its standard output, or nullopt when it is not installed.
std::optional<QString> runTool(const QString &program, const QStringList &arguments)
{
    // Looked up first so that a missing program gives nullopt, on which the callers skip, and not
    // an empty output, which would fail their comparisons.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Orders with their lines, as a delivery note binds them.
const QByteArray OrdersTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="orders" size="9">
  <page width="100" height="60" left="5" top="5" right="5" bottom="5"/>
  <band type="title" height="6"><text x="0" y="0" w="90" h="6">订单清单</text></band>
  <band type="pageFooter" height="5">
    <text x="0" y="0" w="90" h="5" align="right">第[Page#]页/共[TotalPages#]页</text>
  </band>
  <band type="master" dataset="D1" height="6">
    <text x="0" y="0" w="90" h="6">[Line#]. [D1."TradeNO"] [D1.SndTo]</text>
  </band>
  <band type="detail" dataset="D2" height="5">
    <text x="0" y="0" w="60" h="5">[Line#] [D2."GoodsName"]</text>
    <text x="60" y="0" w="30" h="5" decimals="2" align="right">[D2."Total"]</text>
  </band>
  <band type="detailFooter" height="5">
    <text x="0" y="0" w="90" h="5">小计[COUNT(D2)]行 数量[SUM(D2."Count")]</text>
  </band>
  <band type="summary" height="5">
    <text x="0" y="0" w="90" h="5">合计[SUM(D2."Count")] [Date] [注]</text>
  </band>
</report>
)";

// Gives two orders whose lines are made on demand from the master row. Line i is named by the
// order's ID and i, counts i and totals 2.5 * i: with two lines the first order has a1 (1, 2.5)
// and a2 (2, 5.0), a count of 3.
ReportData ordersData(int linesPerOrder)
{
    ReportData data;
    // The second order's SndTo has the form of a field expression. A renderer that evaluated its
    // own results would print JY002 in its place.
    data.setRows("D1",
                 {record({{"TradeNO", "JY001"}, {"SndTo", "张三"}, {"ID", "a"}}),
                  record({{"TradeNO", "JY002"}, {"SndTo", "[D1.\"TradeNO\"]"}, {"ID", "b"}})});
    // The template calls this dataset D2 and here it is d2, so its lines are found only if dataset
    // names ignore letter case. linesPerOrder is captured by value because the function is kept in
    // data after this call has returned.
    data.setDetail("d2", [linesPerOrder](const QSqlRecord &master) {
        ReportData::Rows lines;
        for (int i = 1; i <= linesPerOrder; ++i) {
            lines.append(record({{"GoodsName", master.value("ID").toString() + QString::number(i)},
                                 {"Count", double(i)},
                                 {"Total", 2.5 * i}}));
        }
        return lines;
    });
    return data;
}

} // namespace

TEST(ReportTemplateTest, RefusesWhatIsNoTemplate)
{
    // Pairs a faulty template with a fragment of the message it must give. The page of height 20
    // with margins of 10 and 10, for example, leaves 0 mm for bands.
    const struct
    {
        const char *xml;
        const char *error;
    } cases[] = {
        {"<report><page width=\"a4\"/></report>", "width=\"a4\" is no number"},
        {"<report><band type=\"middle\" height=\"5\"/></report>", "unknown band type"},
        {"<report><band type=\"master\" height=\"5\"/></report>", "needs a dataset"},
        {"<report><band type=\"title\" height=\"5\"><circle/></band></report>", "unknown object"},
        {"<report><band type=\"title\" height=\"5\"><text x=\"1\" y=\"1\" h=\"3\">a</text>"
         "</band></report>",
         "w must be given"},
        {"<report><band type=\"detail\" dataset=\"D2\" height=\"5\"/></report>",
         "need a master band"},
        {"<report><band type=\"title\" height=\"5\"/><band type=\"title\" height=\"5\"/></report>",
         "appears twice"},
        {"<report><page width=\"50\" height=\"20\" top=\"10\" bottom=\"10\"/></report>", "no room"},
        {"<page/>", "root element"},
        {"<report><band type=\"title\" height=\"5\">", "line"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(Report::parseTemplate(c.xml, &error)) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    }

    const auto tpl = parse(OrdersTemplate);
    EXPECT_EQ(tpl.paper, QSizeF(100, 60));
    EXPECT_EQ(tpl.margins, QMarginsF(5, 5, 5, 5));
    EXPECT_EQ(tpl.fontSize, 9);
    ASSERT_TRUE(tpl.band(Report::BandType::Detail));
    EXPECT_EQ(tpl.band(Report::BandType::Detail)->objects.at(1).decimals, 2);
    EXPECT_EQ(tpl.band(Report::BandType::Detail)->objects.at(1).align,
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST(ReportRenderTest, WalksMastersWithTheirLinesAndTotals)
{
    // The bands need 6 + 2 * 6 + 4 * 5 + 2 * 5 + 5 = 53 mm, but a 60 mm page has 45 mm between its
    // top margin and its footer. At 100 mm there are 85, so all texts stand on one page and
    // compare as one list.
    QByteArray tall = OrdersTemplate;
    tall.replace(R"(height="60")", R"(height="100")");
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
    const auto report = Report::renderReport(parse(tall), ordersData(2));
    Clock::unpin();
    EXPECT_TRUE(report.warnings.isEmpty()) << report.warnings.join("; ").toStdString();
    ASSERT_EQ(report.pages.size(), 1);
    // Line numbers restart with each order's lines while the orders keep their own count. The
    // detail footer sums one order (1 + 2 = 3), the summary both (3 + 3 = 6). [注] is no known
    // expression and is printed unchanged, without a warning.
    EXPECT_EQ(
        report.pages.first().texts(),
        QStringList({"订单清单", "1. JY001 张三", "1 a1", "2.50", "2 a2", "5.00", "小计2行 数量3",
                     // a value from the data is printed as it stands
                     "2. JY002 [D1.\"TradeNO\"]", "1 b1", "2.50", "2 b2", "5.00", "小计2行 数量3",
                     "合计6 2012-03-19 [注]", "第1页/共1页"}));
}

TEST(ReportRenderTest, BreaksPagesWhereBandsNoLongerFit)
{
    // Bands end at 50 mm (60 less the bottom margin and the footer): 6 lines fit under the
    // title and the first order, 6 more with the first footer and the second order, 9 on
    // the third page, the last 3 with the footers on the fourth.
    const auto report = Report::renderReport(parse(OrdersTemplate), ordersData(12));
    ASSERT_EQ(report.pages.size(), 4);
    for (int i = 0; i < report.pages.size(); ++i) {
        const QString footer = QStringLiteral("第%1页/共4页").arg(i + 1);
        // The footer is the last text of its page and shows the total from page 1 on, though that
        // total is known only when the last band has been placed.
        EXPECT_EQ(report.pages.at(i).texts().last(), footer);
        for (const auto &item : report.pages.at(i).items) {
            if (item.kind == Report::DrawItem::Kind::Text && item.text != footer)
                EXPECT_LE(item.rect.bottom(), 50.0 + 1e-6) << item.text.toStdString();
        }
    }
    EXPECT_EQ(allTexts(report).filter(QRegularExpression("^小计12行 数量78$")).size(), 2);

    // A master band that starts a page for every row.
    QByteArray perPage = OrdersTemplate;
    perPage.replace(R"(dataset="D1" height="6")", R"(dataset="D1" height="6" newPage="1")");
    // With one line per order the bands take 6 + 2 * 6 + 2 * 5 + 2 * 5 + 5 = 43 of 45 mm and would
    // fit one page, so the second page comes from newPage alone. The first order stays under the
    // title.
    const auto notes = Report::renderReport(parse(perPage), ordersData(1));
    ASSERT_EQ(notes.pages.size(), 2);
    EXPECT_TRUE(notes.pages.at(1).texts().contains("2. JY002 [D1.\"TradeNO\"]"));
}

TEST(ReportRenderTest, MissingDataShowsEmptyAndIsReported)
{
    const auto tpl = parse(R"(<report>
      <band type="master" dataset="D1" height="6">
        <text x="0" y="0" w="50" h="6">[D1."NoSuchField"]|[D9."TradeNO"]</text>
        <picture x="0" y="0" w="10" h="10" file="../../etc/logo.png"/>
      </band></report>)");
    ReportData data;
    data.setRows("D1", {record({{"TradeNO", "JY001"}})});
    const auto report = Report::renderReport(tpl, data);
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_EQ(report.pages.first().texts(), QStringList({"|"}));
    // The field, the dataset D9 and the picture path all fail, yet two warnings are expected, and
    // the report is still rendered.
    EXPECT_EQ(report.warnings.size(), 2) << report.warnings.join("; ").toStdString();
    EXPECT_TRUE(report.warnings.join(" ").contains("D1.NoSuchField"));
    EXPECT_TRUE(report.warnings.join(" ").contains("report folder"));

    // No rows at all: the title still prints; a template without bands prints no page.
    EXPECT_TRUE(Report::renderReport(parse("<report/>"), ReportData()).isEmpty());
}

TEST(ReportBarcodeTest, Code128DecodesBackToItsText)
{
    const auto tpl = parse(R"(<report>
      <page width="80" height="40" left="5" top="5" right="5" bottom="5"/>
      <band type="master" dataset="D1" height="30">
        <barcode x="0" y="0" w="70" h="25" type="code128">[D1."TradeNO"]</barcode>
      </band></report>)");
    ReportData data;
    data.setRows("D1", {record({{"TradeNO", "JY20120319-0042"}})});
    const auto report = Report::renderReport(tpl, data);
    ASSERT_EQ(report.pages.size(), 1);
    const auto &items = report.pages.first().items;
    ASSERT_EQ(items.size(), 2); // the bars and the text under them
    EXPECT_EQ(items.at(0).kind, Report::DrawItem::Kind::Bars);
    EXPECT_GT(items.at(0).bars.size(), 20);
    EXPECT_EQ(items.at(1).text, "JY20120319-0042");
    // The box of 70 by 25 mm is moved by the margins of 5, so the bars must lie within 5 to 75
    // across and 5 to 30 down.
    for (const QRectF &bar : items.at(0).bars)
        EXPECT_TRUE(QRectF(5, 5, 70, 25).adjusted(-1e-3, -1e-3, 1e-3, 1e-3).contains(bar));

    QTemporaryDir dir;
    const QString png = dir.filePath("code.png");
    ASSERT_TRUE(Report::pageImage(report, 0, 300).save(png));
    const auto decoded = runTool("zbarimg", {"--quiet", "--raw", png});
    if (!decoded)
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    EXPECT_EQ(decoded->trimmed(), "JY20120319-0042");
}

TEST(ReportBarcodeTest, DataTheSymbolCannotCarryPrintsAsText)
{
    EXPECT_TRUE(Report::encodeBarcode("qrcode", "订单 JY001").ok);
    // Twelve digits are enough for EAN-13, as the thirteenth is a check digit that follows from
    // them, here 2.
    const auto ean = Report::encodeBarcode("ean13", "690123456789");
    EXPECT_TRUE(ean.ok) << ean.error.toStdString();
    EXPECT_FALSE(Report::encodeBarcode("ean13", "ABC").ok);
    EXPECT_FALSE(Report::encodeBarcode("code128", "").ok);
    EXPECT_FALSE(Report::encodeBarcode("pdf999", "1").ok);

    // An EAN-13 symbol holds digits alone, so this object falls back to its plain text with one
    // warning.
    const auto tpl = parse(R"(<report><band type="title" height="20">
        <barcode x="0" y="0" w="50" h="20" type="ean13">货号A</barcode></band></report>)");
    const auto report = Report::renderReport(tpl, ReportData());
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_EQ(report.pages.first().texts(), QStringList({"货号A"}));
    EXPECT_EQ(report.warnings.size(), 1);
}

TEST(ReportPdfTest, TextOfThePdfReadsBack)
{
    Clock::pin(QDateTime(QDate(2012, 3, 19), QTime(10, 0, 0)));
    const auto report = Report::renderReport(parse(OrdersTemplate), ordersData(2));
    Clock::unpin();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("发货 单.pdf");
    QString error;
    ASSERT_TRUE(Report::writePdf(report, pdf, &error)) << error.toStdString();
    const auto text = runTool("pdftotext", {"-layout", pdf, "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Short pieces are looked for one by one, since the tool's layout mode puts its own spacing
    // between texts. 合计6 falls on the second page: 43 of 45 mm are used before the second order's
    // footer.
    for (const char *expected : {"订单清单", "JY001", "张三", "a2", "5.00", "小计2行", "合计6"})
        EXPECT_TRUE(text->contains(QString::fromUtf8(expected))) << expected;
}

TEST(ReportOutputTest, PreviewsOrPrintsAndRefusesBrokenTemplates)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xml");
    const QString broken = dir.filePath("broken.xml");
    {
        // This scope closes both files, which writes out their buffers before the templates are
        // read.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(OrdersTemplate);
        QFile g(broken);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<report><band type=\"title\"");
    }
    auto capture = std::make_unique<Report::CapturingReportOutput>();
    // Ownership moves away on installing, so the plain pointer is taken first. It may be used
    // until the previous output is put back at the end.
    auto *output = capture.get();
    auto previous = Report::installReportOutput(std::move(capture));

    QString error;
    EXPECT_TRUE(Report::runReport(good, ordersData(1), false, nullptr, &error));
    EXPECT_TRUE(Report::runReport(good, ordersData(1), true, nullptr, &error));
    ASSERT_EQ(output->shown().size(), 2);
    EXPECT_FALSE(output->shown().at(0).printed);
    EXPECT_TRUE(output->shown().at(1).printed);
    EXPECT_EQ(output->shown().at(1).report.name, "orders");

    output->setPrintResult(false);
    EXPECT_FALSE(Report::runReport(good, ordersData(1), true, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());

    output->clear();
    error.clear();
    EXPECT_FALSE(Report::runReport(broken, ordersData(1), false, nullptr, &error));
    // The message opens with the file's name without its folder. The missing file is run without
    // an error pointer, so failing must not depend on having one.
    EXPECT_TRUE(error.startsWith("broken.xml")) << error.toStdString();
    EXPECT_FALSE(Report::runReport(dir.filePath("missing.xml"), ordersData(1), false));
    EXPECT_TRUE(output->shown().isEmpty());

    Report::installReportOutput(std::move(previous));
}
