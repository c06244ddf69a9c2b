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

#include <gtest/gtest.h>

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
};

// 保存为图片 proposes "统计图.bmp" and writes a bitmap at the chart's size under the very name
// given, replacing a file of that name; a cancelled dialog writes nothing.
TEST_F(ChartWindowFrameTest, SaveWritesTheChartAsABitmapUnderTheNameGiven)
{
    auto window = open();
    window->resize(700, 450);
    QApplication::processEvents();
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

} // namespace chartframetest
