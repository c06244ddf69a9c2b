#include "platform/report/ReportPainter.h"
#include "statistics/ChartPicture.h"
#include "statistics/ChartSlices.h"
#include "statistics/StaStock.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"

#include <QChartView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace chartframetest {

const QColor Red(255, 0, 0);
const QColor Aqua(0, 255, 255);
const QColor Blue(0, 0, 255);

QList<ChartCategory> valued(int count)
{
    QList<ChartCategory> categories;
    for (int i = 1; i <= count; ++i)
        categories.append({QStringLiteral("C%1").arg(i), double(i)});
    return categories;
}

// A category keeps the colour of its place in the list: the cycle starts again after 18, a
// category without a slice still uses its colour, and the test decides which values count.
TEST(ChartSlicesTest, EachCategoryTakesTheColourOfItsPlace)
{
    const QList<PieSlice> twenty = SlicesOfCategories(valued(20), SliceTest::NotZero);
    ASSERT_EQ(twenty.size(), 20);
    EXPECT_EQ(twenty.at(0).colour, Red);
    EXPECT_EQ(twenty.at(1).colour, Aqua);
    EXPECT_EQ(twenty.at(18).colour, Red);
    EXPECT_EQ(twenty.at(19).colour, Aqua);
    EXPECT_EQ(twenty.at(18).label, "C19");
    EXPECT_EQ(ChartColourCycle().size(), 18);
    EXPECT_EQ(ChartColourCycle().at(16), QColor(Qt::white));

    struct Case
    {
        const char *name;
        QList<ChartCategory> categories;
        SliceTest test;
        QList<PieSlice> slices;
    };
    const Case cases[] = {
        {"a zero keeps its colour from the next",
         {{"A", 5}, {"B", 0}, {"C", 7}},
         SliceTest::NotZero,
         {{"A", 5, Red}, {"C", 7, Blue}}},
        {"a negative value is a slice where only zero is skipped",
         {{"A", -3}, {"B", 2}},
         SliceTest::NotZero,
         {{"A", -3, Red}, {"B", 2, Aqua}}},
        {"only values above zero where the window asks so",
         {{"A", -3}, {"B", 0}, {"C", 2}},
         SliceTest::AboveZero,
         {{"C", 2, Blue}}},
        {"no category rows, no slice", {}, SliceTest::NotZero, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SlicesOfCategories(c.categories, c.test), c.slices) << c.name;
}

// The picture printed is the chart on one page; a printer refusing the job is said.
TEST(ChartPictureTest, PrintoutIsOnePageHoldingThePicture)
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const Report::RenderedReport printout = ChartPrintout(picture, "库存分布统计");
    ASSERT_EQ(printout.pages.size(), 1);
    ASSERT_EQ(printout.pages.first().items.size(), 1);
    const Report::DrawItem &item = printout.pages.first().items.first();
    EXPECT_EQ(item.kind, Report::DrawItem::Kind::Picture);
    EXPECT_EQ(item.image, picture);
    EXPECT_GT(printout.paper.width(), item.rect.right());
    EXPECT_GT(printout.paper.height(), item.rect.bottom());
}

class ChartWindowFrameTest : public testkit::WindowTest<TForm_staStock>
{
protected:
    QString savedPath(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // Two goods classes in stock, drawn: a red slice and an aqua one, each with its entry in
    // the legend at the chart's right side.
    std::unique_ptr<TForm_staStock> openDrawn(int width, int height)
    {
        rows::goodsClass("01", "餐具").add();
        rows::goodsClass("02", "茶具").add();
        rows::goods("GA").className("餐具").stock(3).averageCost(4).add();
        rows::goods("GB").className("茶具").stock(2).averageCost(5).add();
        auto window = open();
        window->resize(width, height);
        QApplication::processEvents();
        window->RadioButton2->click();
        QApplication::processEvents();
        return window;
    }
};

// How many pixels of `picture` inside `area` are of `colour`, give or take `slack` in each
// channel.
int pixelsOf(const QImage &picture, const QColor &colour, QRect area = QRect(), int slack = 40)
{
    if (area.isNull())
        area = picture.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor at = picture.pixelColor(x, y);
            if (qAbs(at.red() - colour.red()) < slack &&
                qAbs(at.green() - colour.green()) < slack &&
                qAbs(at.blue() - colour.blue()) < slack)
                ++found;
        }
    }
    return found;
}

// The pixels of the aqua legend entry in the right third of a page: its small square, drawn
// smoothed on paper, is aqua give or take much (nothing else there comes near it).
int legendPixels(const QImage &page)
{
    return pixelsOf(page, Aqua, QRect(page.width() * 2 / 3, 0, page.width() / 3, page.height()),
                    110);
}

// The one page of a PDF file as a picture at `dpi`; none without poppler's pdftoppm.
std::optional<QImage> pdfPage(const QString &pdf, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return std::nullopt;
    const QString stem = pdf + QStringLiteral("-page");
    QProcess::execute(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour channel between two pictures of one page, each cut into
// the same grid of cells and every cell taken as its mean colour: what a reader sees of the
// page, not how two renderers smooth an edge.
int cellDifference(const QImage &a, const QImage &b)
{
    constexpr int Columns = 24;
    constexpr int Rows = 16;
    const QImage left = a.scaled(Columns, Rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage right = b.scaled(Columns, Rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int largest = 0;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            const QColor p = left.pixelColor(x, y);
            const QColor q = right.pixelColor(x, y);
            largest = std::max({largest, qAbs(p.red() - q.red()), qAbs(p.green() - q.green()),
                                qAbs(p.blue() - q.blue())});
        }
    }
    return largest;
}

// 保存为图片 proposes "统计图.bmp" and writes a bitmap at the chart's size under the very name
// given, replacing a file of that name; a cancelled dialog writes nothing.
TEST_F(ChartWindowFrameTest, SaveWritesTheChartAsABitmapUnderTheNameGiven)
{
    auto window = openDrawn(700, 450);
    const QString path = savedPath("chart");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    folder.dialogs().answerText(path);
    window->SpeedButton2->click();
    ASSERT_FALSE(folder.dialogs().shown().isEmpty());
    EXPECT_EQ(folder.dialogs().shown().last().kind, ScriptedDialogs::Kind::SaveFile);
    EXPECT_TRUE(folder.dialogs().shown().last().initial.endsWith("统计图.bmp"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.read(2), QByteArray("BM"));
    saved.close();
    EXPECT_EQ(QImage(path, "bmp").size(), window->Chart1->size());
    EXPECT_FALSE(QFile::exists(path + ".bmp"));
    // The picture is the chart, not a white sheet of its size: both slices are on it.
    const QImage picture(path, "bmp");
    EXPECT_GT(pixelsOf(picture, Red), 500);
    EXPECT_GT(pixelsOf(picture, Aqua), 500);
    EXPECT_LT(pixelsOf(picture, Qt::white), picture.width() * picture.height() / 2);

    // A larger window gives a larger picture.
    window->resize(900, 600);
    QApplication::processEvents();
    folder.dialogs().answerText(path);
    window->SpeedButton2->click();
    EXPECT_EQ(QImage(path, "bmp").size(), window->Chart1->size());

    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    folder.dialogs().answerCancel();
    window->SpeedButton2->click();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

// A name the file system refuses is reported, and the window stays.
TEST_F(ChartWindowFrameTest, SaveIntoAMissingFolderIsReported)
{
    auto window = open();
    folder.dialogs().answerText(savedPath("no such folder/chart.bmp"));
    window->SpeedButton2->click();
    EXPECT_EQ(folder.dialogs().shown().last().icon, UserDialogs::Icon::Error);
    EXPECT_TRUE(window->isVisible());
}

// 打印统计图 prints at once: one page holding the chart's picture; a refused job is reported.
TEST_F(ChartWindowFrameTest, PrintSendsOnePageWithTheChartPicture)
{
    auto window = open();
    window->resize(640, 400);
    QApplication::processEvents();
    window->SpeedButton1->click();
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const auto &printed = folder.reports().shown().first();
    EXPECT_TRUE(printed.printed);
    ASSERT_EQ(printed.report.pages.size(), 1);
    const QList<Report::DrawItem> &items = printed.report.pages.first().items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().kind, Report::DrawItem::Kind::Picture);
    EXPECT_EQ(items.first().image.size(), window->Chart1->size());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    folder.reports().setPrintResult(false);
    window->SpeedButton1->click();
    EXPECT_EQ(folder.dialogs().lastText(), "打印失败：打印机没有接受打印任务。");
}

// 打印统计图 sends the page the preview shows: A4 turned on its side, the whole chart on it with
// its legend at the right. What the printer receives (printed here into a PDF through the same
// path, then looked at as a picture) is that page. A printer that keeps an upright page of its
// own still gets the whole chart, scaled to its paper, not a page cut at the right.
TEST_F(ChartWindowFrameTest, ThePrintedPageIsThePreviewedPageWithTheWholeChart)
{
    auto window = openDrawn(900, 500);
    window->SpeedButton1->click();
    ASSERT_EQ(folder.reports().shown().size(), 1);
    const Report::RenderedReport printed = folder.reports().shown().first().report;
    constexpr int Dpi = 100;
    const QImage preview = Report::pageImage(printed, 0, Dpi);
    ASSERT_GT(preview.width(), preview.height());
    // The legend's entries stand in the right third of the previewed page.
    const int legend = legendPixels(preview);
    ASSERT_GT(legend, 20);

    const QString pdf = savedPath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(Report::printReport(printer, printed));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const std::optional<QImage> page = pdfPage(pdf, Dpi);
    if (!page)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_GT(page->width(), page->height());
    EXPECT_GT(legendPixels(*page), legend / 2);
    EXPECT_LT(cellDifference(*page, preview.scaled(page->size())), 24);

    // An upright A4 page kept by the printer: the previewed page scaled to its width, in the
    // middle of its height.
    const QString uprightPdf = savedPath("upright.pdf");
    QPrinter upright(QPrinter::HighResolution);
    upright.setOutputFormat(QPrinter::PdfFormat);
    upright.setOutputFileName(uprightPdf);
    Report::setupPrinter(upright, printed);
    upright.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
    ASSERT_TRUE(Report::printPages(upright, printed));
    const std::optional<QImage> uprightPage = pdfPage(uprightPdf, Dpi);
    ASSERT_TRUE(uprightPage);
    ASSERT_LT(uprightPage->width(), uprightPage->height());
    QImage expected(uprightPage->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        const QImage scaled = preview.scaledToWidth(expected.width(), Qt::SmoothTransformation);
        QPainter painter(&expected);
        painter.drawImage(0, (expected.height() - scaled.height()) / 2, scaled);
    }
    EXPECT_LT(cellDifference(*uprightPage, expected), 24);
    // Scaled by 210/297, the legend keeps half its pixels.
    EXPECT_GT(legendPixels(*uprightPage), legend / 4);
}

} // namespace chartframetest
