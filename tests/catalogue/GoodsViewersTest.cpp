/*
 * Checks the picture functions, the goods window and a customer's order list on rows and image
 * files made for each test. PictureFilePath answers an empty text for anything but an image inside
 * the picture folder, and the goods window shows what passes and writes a page for it. What would
 * leave the program is caught: opened files go to a URL handler and requests for order details to
 * an installed opener. Both are global, so the tests take them out again after use.
 */
#include "catalogue/GoodsPictures.h"
#include "catalogue/PicturePane.h"
#include "catalogue/ShowPic.h"
#include "catalogue/ShowTradeList.h"
#include "PickerFixtures.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop when a file is opened. QDesktopServices calls the slot by its name, so
// the class needs Q_OBJECT, and because it is declared in a .cpp file the .moc include at the end
// is needed too.
class ViewerFileOpener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST(GoodsPicturesTest, OnlyImageFilesOfThePictureFolderAreUsed)
{
    TestProgramFolder folder;
    const QString picture = pickerfixtures::addPictureFile("a.png");
    // The name says PNG but the content is a script: the ending alone must not make a file count
    // as a picture.
    QFile script(folder.filePath("PIC/run.png"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho not a picture\n");
    script.close();
    pickerfixtures::addPictureFile("../outside.png"); // lands in the program folder
    QDir().mkpath(folder.filePath("PIC/sub"));
    pickerfixtures::addPictureFile("sub/b.png");

    // The outside.png entries name a real image in the program folder, so they fail for their
    // place and not for a missing file: PIC/sub/../../outside.png leads out of PIC although it
    // starts inside. The entry sub is a folder.
    const struct
    {
        const char *picIndex;
        bool usable;
    } cases[] = {
        {"a.png", true},
        {"sub/b.png", true},
        {"", false},
        {"missing.png", false},
        {"run.png", false},
        {"../outside.png", false},
        {"sub/../../outside.png", false},
        {"sub", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!PictureFilePath(QString::fromUtf8(c.picIndex)).isEmpty(), c.usable)
            << c.picIndex;
    // The answer is the canonical path, with links and dots resolved, so it is compared with the
    // same form.
    EXPECT_EQ(PictureFilePath("a.png"), QFileInfo(picture).canonicalFilePath());

    // The picture's address goes into the page encoded: a quote cannot end the attribute.
    const QString odd = pickerfixtures::addPictureFile("x\" onerror=\"alert(1).png");
    // The file none.txt does not exist, and the page has to be written all the same.
    const QString page =
        WritePicturePage(folder.filePath("none.txt"), folder.filePath("temp/ShowPic.htm"), odd);
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    EXPECT_FALSE(html.contains("x\" onerror"));
    // In the encoded address %22 is the quote and %20 the blank.
    EXPECT_TRUE(html.contains("x%22%20onerror"));
    EXPECT_EQ(PictureCaption(2, 3, 12, true, "主图"), "2/3张；大小：12K；状态：主图");
    // With the flag false the status is left out, even though a text for it is passed.
    EXPECT_EQ(PictureCaption(1, 1, 0, false, "主图"), "1/1张；大小：0K");
}

TEST(ShowPicTest, ShowsTheGoodsRecordPicturesAndRemark)
{
    TestProgramFolder folder;
    QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("PicJS4.txt"),
                folder.filePath("PicJS4.txt"));
    // Captions of the custom prices come from zt_MyField: the second one is renamed and the third
    // removed, while the first keeps its name. Grid rows 9 to 11 show these three cases.
    Db::exec(MainConnStr, "UPDATE zt_MyField SET DefineFieldName = 'VIP价' "
                          "WHERE \"Type\" = 'Goods' AND DefineField = '自定价2'");
    Db::exec(MainConnStr, "DELETE FROM zt_MyField WHERE DefineField = '自定价3'");
    rows::goods("G1")
        .className("杯>>茶杯")
        .retailPrice(12.5)
        .set("price2", 9.0)
        .set("Stocks_warning", 3)
        .remark("易碎品")
        .set("Trade_name3", "第三名")
        .add();
    pickerfixtures::addPictureFile("g1.png", 200);
    pickerfixtures::addPictureRow("G1", "missing.png", "旧");
    pickerfixtures::addPictureRow("G1", "g1.png", "主图");

    TForm_ShowPic viewer;
    viewer.GoodsNumber = "G1";
    viewer.show();
    const QTableWidget *grid = viewer.StringGrid1;
    ASSERT_EQ(grid->rowCount(), 30);
    // Joins caption and value so that one comparison covers both cells; the captions begin with a
    // blank.
    auto row = [&](int r) { return grid->item(r, 0)->text() + "=" + grid->item(r, 1)->text(); };
    EXPECT_EQ(row(0), " 类别=杯>>茶杯");
    EXPECT_EQ(row(1), " 编号=G1");
    EXPECT_EQ(row(5), " 零售价=12.5");
    EXPECT_EQ(row(9), " 自定价1=0");
    EXPECT_EQ(row(10), " VIP价=9");
    EXPECT_EQ(row(17), " 警戒库存=3");
    EXPECT_EQ(row(27), " 交易名3=第三名");
    EXPECT_EQ(viewer.Memo1->toPlainText(), "易碎品");

    // The first row's file is missing: nothing shows until the navigator reaches the second.
    PicturePane *pictures = viewer.Pictures;
    EXPECT_TRUE(pictures->PictureLabel->text().isEmpty());
    ViewerFileOpener opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");
    // Nothing is shown yet, so this click must open no file; the single URL counted below belongs
    // to the later click.
    QTest::mouseClick(viewer.SpeedButton1, Qt::LeftButton); // 打开图片: nothing to open
    QTest::mouseClick(pictures->NavLast, Qt::LeftButton);
    // The one-colour PNG takes less than 1K, which the caption shows as 0K.
    EXPECT_EQ(pictures->PictureLabel->text(), "2/2张；大小：0K；状态：主图");
    QFile page(folder.filePath("PIC/ShowPic.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().startsWith("<html>"));
    QTest::mouseClick(viewer.SpeedButton1, Qt::LeftButton);
    // The handler is a local object, so it is unregistered before it goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(QFileInfo(opener.opened.first().toLocalFile()).fileName(), "g1.png");

    // Another goods number: empty values, a single blank for a caption not defined.
    TForm_ShowPic empty;
    empty.GoodsNumber = "none";
    empty.show();
    EXPECT_EQ(empty.StringGrid1->item(11, 0)->text(), " ");
    EXPECT_TRUE(empty.StringGrid1->item(1, 1)->text().isEmpty());
}

class ShowTradeListTest : public ::testing::Test
{
protected:
    // T1 and T3 belong to the same customer, and T2 to another, so it must not be listed. T3 has
    // two lines, the first a gift; T1 has one line and the only log entry.
    void SetUp() override
    {
        addTrade("T1", "buyer", "第一单");
        addTrade("T2", "other", "");
        addTrade("T3", "buyer", "第三单");
        rows::line("G1", 0).recNo(1).gift().addTo("T3");
        rows::line("G2", 0).recNo(2).addTo("T3");
        rows::line("G9", 0).addTo("T1");
        Db::insertRow(MainConnStr, "zt_TradeLog", {{"TradeID", "T1"}, {"Event", "登记订单"}});
    }

    static void addTrade(const QString &id, const QString &customer, const QString &remark)
    {
        rows::order(id).number(id + "NO").customer(customer).remark(remark).add();
    }

    // Keeps the order of the grid's records, which the sorting checks depend on.
    static QStringList column(const RecordGrid *grid, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < grid->records()->rowCount(); ++row)
            values.append(grid->records()->value(row, field).toString());
        return values;
    }

    TestProgramFolder folder;
};

TEST_F(ShowTradeListTest, ListsTheCustomersOrdersWithLinesAndLog)
{
    TForm_ShowTradeList viewer;
    viewer.TradeListCustomerID = "buyer";
    viewer.TradeListNewestFirst = true;
    viewer.show();
    EXPECT_EQ(column(viewer.DBGrid1, "ID"), (QStringList{"T3", "T1"}));
    EXPECT_EQ(viewer.panelText(0), "总记录：2条");
    EXPECT_EQ(viewer.panelText(1), "当前第：1条");
    EXPECT_EQ(column(viewer.DBGrid2, "GoodsNO"), (QStringList{"G1", "G2"}));
    // Flags are shown as signs, so these cells are read from the model by column index and not
    // from the records.
    EXPECT_EQ(viewer.DBGrid2->model()->index(0, 11).data().toString(), "√"); // 赠品
    EXPECT_EQ(viewer.DBGrid2->model()->index(1, 11).data().toString(), "×");
    EXPECT_EQ(viewer.DBGrid2->model()->index(1, 10).data().toString(), "×"); // 组合装
    EXPECT_EQ(viewer.Memo1->toPlainText(), "第三单");

    // With the log showing, a move reloads only the log.
    viewer.PageControl1->setCurrentIndex(1);
    viewer.DBGrid1->moveTo(1);
    EXPECT_EQ(viewer.panelText(1), "当前第：2条");
    EXPECT_EQ(column(viewer.DBGrid3, "Event"), QStringList{"登记订单"});
    // T1 is selected now, but the hidden page still holds the lines of T3; they are replaced only
    // when that page is shown again.
    EXPECT_EQ(column(viewer.DBGrid2, "GoodsNO"), (QStringList{"G1", "G2"}));
    viewer.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(column(viewer.DBGrid2, "GoodsNO"), QStringList{"G9"});

    // A double-click hands the order's ID to the detail window.
    QStringList opened;
    // The callback refers to local variables, so it is uninstalled right after the one call it is
    // meant for.
    Openers::tradeDetail().install(
        [&](QWidget *owner, const Openers::TradeDetailRequest &request) {
            EXPECT_EQ(owner, &viewer);
            opened.append(request.tradeId);
        });
    viewer.DBGrid1DblClick();
    Openers::tradeDetail().uninstall();
    EXPECT_EQ(opened, QStringList{"T1"});

    // With TradeListNewestFirst left unset the same two orders come oldest first.
    TForm_ShowTradeList oldestFirst;
    oldestFirst.TradeListCustomerID = "buyer";
    oldestFirst.show();
    EXPECT_EQ(column(oldestFirst.DBGrid1, "ID"), (QStringList{"T1", "T3"}));
}

TEST_F(ShowTradeListTest, CustomerWithoutOrdersShowsEmptyPages)
{
    TForm_ShowTradeList viewer;
    // The quotes must remain part of the value: taken as text it matches no customer, taken as SQL
    // it would break or widen the query.
    viewer.TradeListCustomerID = "o'neil' OR '1'='1";
    viewer.show();
    EXPECT_EQ(viewer.panelText(0), "总记录：0条");
    EXPECT_TRUE(viewer.DBGrid2->isEmpty());
    // Without a current order there is no ID to hand over, so the double-click must not reach the
    // opener.
    int calls = 0;
    Openers::tradeDetail().install(
        [&](QWidget *, const Openers::TradeDetailRequest &) { ++calls; });
    viewer.DBGrid1DblClick();
    viewer.PageControl1->setCurrentIndex(1);
    Openers::tradeDetail().uninstall();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(viewer.DBGrid3->isEmpty());
}

} // namespace

#include "GoodsViewersTest.moc"
