/*
 * Exercises the commands of the goods list window: pictures, deleting, moving goods to another
 * class, and labels. A test adds goods first and then calls openWindow(), since the list shows
 * what it loaded on opening. Commands work on the ticked rows or, when none is ticked, on the
 * selected one, while the tree menu works on the class node that is selected. Results are checked
 * in the list, in the database, in the picture folder and in the scripted dialogs, whose answers
 * are queued before the click. Dialogs opened by a command are handled by onNextDialog, which also
 * has to be called first.
 */
#include "GoodsListFixture.h"
#include "ClassTreeHelpers.h"
#include "PictureFileHelpers.h"

#include "catalogue/PicturePane.h"
#include "core/AppGlobals.h"
#include "goods/EditGoods.h"
#include "goods/GoodsList.h"
#include "goods/PrintBarCode.h"
#include "goods/SelGoodsClass.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "support/UrlCatcher.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using classtreehelpers::clickNode;
using classtreehelpers::findNode;
using classtreehelpers::onNextDialog;
using picturefilehelpers::folderFiles;
using picturefilehelpers::writeFolderPicture;
using picturefilehelpers::writePicture;

class GoodsListCommandsTest : public goodslisttest::GoodsListFixture
{
protected:
    // The label template and PicJS.txt are put into the program folder before a test opens its
    // window, so the label and picture commands find them there.
    void SetUp() override
    {
        QDir().mkpath(folder.filePath("Report"));
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("Report/商品标签.xml"),
                    folder.filePath("Report/商品标签.xml"));
        QFile::copy(QDir(TestProgramFolder::sourceDataDir()).filePath("PicJS.txt"),
                    folder.filePath("PicJS.txt"));
    }

    // Finds the list row of a goods number, or -1 if there is none. Starting at a later row with
    // from reaches the next goods with the same number.
    static int rowOf(const TForm_GoodsList &window, const QString &goodsNo, int from = 0)
    {
        for (int row = from; row < window.ListView2->records()->rowCount(); ++row) {
            if (window.ListView2->hiddenValue(row, "GoodsNO") == goodsNo)
                return row;
        }
        return -1;
    }

    // Gives each goods as number=class. A missing class and an empty one look the same here, as in
    // U1= and U2=.
    static QStringList allGoods() { return rows::goodsColumn("Class"); }

    // Returns the page that the picture pane shows, read from disk. A missing file gives an empty
    // text, so a check for a picture's name then fails.
    static QString page()
    {
        QFile file(QDir(AppDir).filePath("PIC/ShowPic.htm"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Gives the label rows as number:name in the order they were written.
    static QStringList labelNames()
    {
        QStringList names;
        for (const QSqlRecord &row :
             Db::select(LocalConnStr, "SELECT GoodsNO, Name FROM barCode ORDER BY rowid"))
            names << row.value(0).toString() + ":" + row.value(1).toString();
        return names;
    }
};

TEST_F(GoodsListCommandsTest, PictureTabShowsTheSelectedGoodsPictures)
{
    rows::goods("G1").add();
    rows::goods("G2").add();
    rows::goods("G3").add();
    // The sizes show that the label counts in units of 1024 bytes and drops the fraction: 2048
    // gives 2K, 3100 gives 3K and 5120 gives 5K.
    const qint64 sizes[] = {2048, 3100, 5120};
    for (int i = 0; i < 3; ++i) {
        writeFolderPicture(QString("g1-%1.png").arg(i + 1), sizes[i]);
        rows::picture("G1", QString("g1-%1.png").arg(i + 1));
    }
    // A name leading out of the picture folder is never shown.
    rows::picture("G3", "../db23.db");
    auto window = openWindow();
    PicturePane *pane = window->Pictures;
    // The label must also be reachable by its object name, not just through the member.
    EXPECT_EQ(window->findChild<QLabel *>("Label15"), window->Label15);

    // No row has been selected yet, so opening the window already shows the first picture of the
    // first goods.
    EXPECT_EQ(window->Label15->text(), "1/3张；大小：2K");
    EXPECT_TRUE(pane->address().startsWith("file:")) << pane->address().toStdString();
    EXPECT_TRUE(page().contains("g1-1.png"));
    QTest::mouseClick(pane->NavLast, Qt::LeftButton);
    EXPECT_EQ(window->Label15->text(), "3/3张；大小：5K");
    EXPECT_TRUE(page().contains("g1-3.png"));
    QTest::mouseClick(pane->NavPrior, Qt::LeftButton);
    EXPECT_EQ(window->Label15->text(), "2/3张；大小：3K");

    OpenedFiles opener;
    // G2 has no picture and G3 has just the refused name. Both must leave a blank pane and an
    // empty label, so that nothing of G1 stays on screen.
    for (const char *goods : {"G2", "G3"}) {
        window->ListView2->selectRow(rowOf(*window, goods));
        EXPECT_EQ(pane->address(), "about:blank") << goods;
        EXPECT_TRUE(pane->WebBrowser1->toPlainText().isEmpty()) << goods;
        EXPECT_TRUE(window->Label15->text().isEmpty()) << goods;
        QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
    }
    EXPECT_TRUE(opener.paths.isEmpty()) << "打开 opens nothing without a picture";
    window->ListView2->selectRow(rowOf(*window, "G1"));
    QTest::mouseClick(window->SpeedButton8, Qt::LeftButton);
    ASSERT_EQ(opener.paths.size(), 1);
    EXPECT_TRUE(opener.paths.first().endsWith("/PIC/g1-1.png"));
    // The file that the refused name points to must still be there at the end.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("db23.db")));
}

// An import copies the chosen file into the picture folder under a new name and records that name
// for the goods. The goods number is the link between them, which is why an empty or shared number
// is refused.
TEST_F(GoodsListCommandsTest, ImportAddsAPictureForTheSelectedGoods)
{
    rows::goods("P001").add();
    rows::goods("D1").add();
    // The second D1 makes the number ambiguous.
    rows::goods("D1").add();
    rows::goods("").add();
    auto window = openWindow();
    const QString chosen = QDir(folder.path()).filePath("../chosen/");

    // Numbers that cannot take pictures are refused before any file is chosen.
    const struct
    {
        const char *goods;
        const char *message;
    } refusals[] = {{"", "编号不能为空！"}, {"D1", "商品编号重复！"}};
    for (const auto &r : refusals) {
        window->ListView2->selectRow(rowOf(*window, r.goods));
        folder.dialogs().clear();
        QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
        // The file dialog would appear in these texts as 打开, so a single message proves that no
        // file was asked for.
        EXPECT_EQ(folder.dialogs().texts(), QStringList{QString::fromUtf8(r.message)});
    }

    window->ListView2->selectRow(rowOf(*window, "P001"));
    const QString photo = writePicture(chosen + "photo.JPG", "JPG");
    folder.dialogs().clear();
    folder.dialogs().answerText(photo);
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    ASSERT_EQ(folderFiles().size(), 1);
    const QString name = folderFiles().first();
    // The extension keeps its upper case.
    EXPECT_TRUE(name.endsWith(".JPG"));
    EXPECT_EQ(rows::valueOf("zt_Pic_Path", "PicIndex", name, "GoodsNO").toString(), "P001");
    EXPECT_TRUE(page().contains(name)) << "the new picture is shown";
    EXPECT_EQ(window->Pictures->currentPicture().value("PicIndex").toString(), name);
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::OpenFile);

    // A cancelled choice, a file too large, and a folder that cannot take the copy.
    folder.dialogs().answerText(QString());
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    // At 520000 bytes the file is above the limit even when 500K is read as 512000 bytes.
    folder.dialogs().answerText(writePicture(chosen + "big.png", "PNG", 520000));
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    // A plain file takes the place of the folder, so the copy fails although the chosen picture is
    // fine.
    QDir(folder.filePath("PIC")).removeRecursively();
    picturefilehelpers::writeText(folder.filePath("PIC"), "in the way");
    folder.dialogs().answerText(photo);
    QTest::mouseClick(window->SpeedButton6, Qt::LeftButton);
    // Cleared last before the successful import, so the list covers four imports: four file
    // choices, one message about the size and one about the failed copy make 6.
    const QStringList texts = folder.dialogs().texts();
    // Every import asks for a file ("打开") first.
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.mid(0, 5),
              (QStringList{"打开", "打开", "打开", "图片文件不能大于500K", "打开"}));
    EXPECT_TRUE(texts.at(5).startsWith("图片导入失败：")) << texts.at(5).toStdString();
    // Just the first import has left a record; the failed copy must not leave one without a file.
    EXPECT_EQ(rows::countRows("zt_Pic_Path"), 1);
}

// Deleting removes both the file and its record, and a question comes first.
TEST_F(GoodsListCommandsTest, DeletingTheCurrentPicture)
{
    rows::goods("G1").add();
    writeFolderPicture("a.png", 1024);
    writeFolderPicture("b.png", 4096);
    rows::picture("G1", "a.png");
    rows::picture("G1", "b.png");
    auto window = openWindow();
    ASSERT_EQ(window->Label15->text(), "1/2张；大小：1K");

    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    QTest::mouseClick(window->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(folderFiles(), (QStringList{"a.png", "b.png"}));

    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().shown().first().text, "确定删除当前图片吗？");
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");
    EXPECT_EQ(folderFiles(), (QStringList{"b.png"}));
    EXPECT_EQ(rows::countRows("zt_Pic_Path"), 1);
    // After a deletion the pane goes blank while the label already counts the next picture: b.png
    // with its 4096 bytes is now 1 of 1.
    EXPECT_EQ(window->Pictures->address(), "about:blank");
    EXPECT_EQ(window->Label15->text(), "1/1张；大小：4K") << "the next picture's place";

    folder.dialogs().answer(UserDialogs::Answer::Ok);
    QTest::mouseClick(window->SpeedButton10, Qt::LeftButton);
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_EQ(rows::countRows("zt_Pic_Path"), 0);
    folder.dialogs().clear();
    // Without a picture there is nothing to confirm, so the message comes alone.
    QTest::mouseClick(window->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"当前图片不存在！"});
}

// The button asks once for the whole selection and then decides goods by goods, so one refusal
// does not stop the others.
TEST_F(GoodsListCommandsTest, DeleteButtonRemovesTheGoodsItMay)
{
    rows::goods("A").add();
    rows::goods("B").add();
    rows::goods("C").stock(0.5).add();
    rows::goods("D").add();
    rows::picture("A", "a.png");
    // A stands on an order that is finished, B on one still under way. That difference alone
    // decides that A may go and B may not.
    rows::order("JY1").stage("确认完成").line(rows::line("A", 1)).add();
    rows::order("JY2").stage("收款发货").line(rows::line("B", 1)).add();
    auto window = openWindow();
    RecordTableModel *model = window->ListView2->records();

    // "No" keeps everything.
    model->setTicked(0, true);
    folder.dialogs().answer(UserDialogs::Answer::No);
    QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(numbers(*window), (QStringList{"A", "B", "C", "D"}));
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().text, "确定要删除所选货品吗？");
    EXPECT_EQ(folder.dialogs().shown().first().title, "请确认");

    // Three ticked rows, the middle one refused.
    model->setTicked(1, true);
    model->setTicked(2, true);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定要删除所选货品吗？", "B:尚在销售中，不能删除！"}));
    // C is gone although it still had 0.5 in stock, so stock does not prevent this deletion.
    EXPECT_EQ(numbers(*window), (QStringList{"B", "D"}));
    EXPECT_EQ(allGoods(), (QStringList{"B=", "D="}));
    // The picture record of A has gone together with the goods.
    EXPECT_EQ(rows::countRows("zt_Pic_Path"), 0);

    // Without ticks the selected row; a goods gone meanwhile stays in the list.
    Db::exec(MainConnStr, "DELETE FROM zt_Goods WHERE GoodsNO = 'D'");
    for (int row = 0; row < model->rowCount(); ++row)
        model->setTicked(row, false);
    // The selected row counts because the loop above has removed the ticks; B may still have had
    // one after its refusal.
    window->ListView2->selectRow(rowOf(*window, "D"));
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "D：货品不存在，删除失败！");
    EXPECT_EQ(numbers(*window), (QStringList{"B", "D"}));

    // Neither ticked nor selected: nothing after the question.
    window->ListView2->clearSelection();
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要删除所选货品吗？"});
    EXPECT_EQ(numbers(*window), (QStringList{"B", "D"}));
}

// Two goods share the number Q5. The deletion must go by the record behind the listed row, since
// the number alone could hit the wrong one.
TEST_F(GoodsListCommandsTest, DeleteButtonTakesTheListedRowOfASharedNumber)
{
    rows::goods("Q5").stock(3).add();
    rows::goods("Q5").stock(0).add();
    auto window = openWindow();
    const int first = rowOf(*window, "Q5");
    const int second = rowOf(*window, "Q5", first + 1);
    // The order of equal numbers in the list is not assumed. goodsValue supplies the RecID taken
    // for the stocked goods; if the first row has it, the second is selected, otherwise the first.
    const int empty =
        window->ListView2->hiddenValue(first, "RecID") == rows::goodsValue("Q5", "RecID").toString()
            ? second
            : first;
    window->ListView2->selectRow(empty);
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"确定要删除所选货品吗？"});
    EXPECT_EQ(rows::countRows("zt_Goods"), 1);
    // The goods left over is the one with a stock of 3, which proves that the right record was
    // deleted.
    EXPECT_EQ(rows::goodsValue("Q5", "Stock").toDouble(), 3);
    EXPECT_EQ(numbers(*window), QStringList{"Q5"});
}

// One window and one set of goods serve the whole test, so each expected list depends on the
// deletions and moves before it.
TEST_F(GoodsListCommandsTest, TreeMenuDeletesAndMovesTheGoodsOfAClass)
{
    rows::goodsClass("01", "鞋").set("bChild", 1).add();
    rows::goodsClass("0101", "运动").under("01", 1).set("bChild", 1).add();
    rows::goodsClass("010101", "跑鞋").under("0101", 2).add();
    rows::goodsClass("0102", "运动袜").under("01", 1).add();
    // The classes are stored as paths joined by >>. 鞋>>运动>>跑鞋 lies below 鞋>>运动, whereas 鞋>>运动袜
    // merely begins with the same characters, so a plain prefix match would delete S3 too.
    rows::goods("S1").className("鞋>>运动").add();
    rows::goods("S2").className("鞋>>运动>>跑鞋").stock(4).add();
    rows::goods("S3").className("鞋>>运动袜").add();
    rows::goods("U1").className("").add();
    // U1 has an empty class and U2 none at all; the node 未分类 has to cover both.
    rows::goods("U2").without("Class").add();
    auto window = openWindow();
    QTreeWidget *tree = window->TreeView1;

    // No node selected yet.
    window->N4->trigger();
    window->N15->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"请选择有效的节点！", "请选择有效的节点！"}));

    QTreeWidgetItem *shoes = findNode(tree, "鞋");
    clickNode(tree, shoes);
    // The node is looked up after its parent has been clicked, so it is found even if child nodes
    // are added just then.
    QTreeWidgetItem *sport = findNode(tree, "运动");
    clickNode(tree, sport);
    // A right click opens the menu on the selected node; it selects nothing.
    QTreeWidgetItem *socks = findNode(tree, "运动袜");
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(socks).center());
    EXPECT_EQ(tree->currentItem(), sport);

    // Moving needs a class without subclasses.
    folder.dialogs().clear();
    // 运动 has the subclass 跑鞋, so moving its goods is refused; 全部 is refused in the same way.
    window->N15->trigger();
    clickNode(tree, findNode(tree, "全部"));
    window->N15->trigger();
    EXPECT_EQ(folder.dialogs().texts(), (QStringList{"无效的类别", "无效的类别"}));

    // Cancelled, then confirmed: the class and its subclasses go, stock or not; the sibling
    // whose name begins the same way stays.
    clickNode(tree, sport);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Cancel);
    window->N4->trigger();
    EXPECT_EQ(rows::countRows("zt_Goods"), 5);
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->N4->trigger();
    EXPECT_EQ(folder.dialogs().shown().last().text, "删除后将不能恢复，确定删除吗？");
    // S2 was deleted in spite of its stock of 4.
    EXPECT_EQ(allGoods(), (QStringList{"S3=鞋>>运动袜", "U1=", "U2="}));
    EXPECT_TRUE(numbers(*window).isEmpty()) << "the page is loaded again";

    // 未分类: a picker closed without a choice changes nothing; a choice moves both goods
    // without a class.
    clickNode(tree, findNode(tree, "未分类"));
    onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &picker) { picker.reject(); });
    window->N15->trigger();
    EXPECT_EQ(allGoods(), (QStringList{"S3=鞋>>运动袜", "U1=", "U2="}));
    onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &picker) {
        // The class is set directly on the picker, which skips its own tree; the command takes the
        // path from this field once the picker is accepted.
        picker.SelClassPath = "鞋>>运动袜";
        picker.accept();
    });
    window->N15->trigger();
    EXPECT_EQ(allGoods(), (QStringList{"S3=鞋>>运动袜", "U1=鞋>>运动袜", "U2=鞋>>运动袜"}));
    // The list still shows 未分类, which has no goods left after the move.
    EXPECT_TRUE(numbers(*window).isEmpty());

    // 全部 deletes every goods.
    clickNode(tree, findNode(tree, "全部"));
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    window->N4->trigger();
    EXPECT_EQ(rows::countRows("zt_Goods"), 0);
}

// With ticked rows the command writes one label for each of them and prints at once, without
// asking for a number of copies.
TEST_F(GoodsListCommandsTest, LabelsOfTheTickedGoods)
{
    rows::goods("G1").name("衬衫").add();
    rows::goods("G2").name("长裤").add();
    rows::goods("G3").add();
    auto window = openWindow();
    // The button is hidden yet enabled, so the test calls click() instead of sending a mouse event
    // to a place on screen.
    EXPECT_TRUE(window->SpeedButton7->isHidden());
    EXPECT_FALSE(window->N21->isVisible());
    EXPECT_TRUE(window->SpeedButton7->isEnabled());

    window->ListView2->records()->setTicked(0, true);
    window->ListView2->records()->setTicked(2, true);
    window->SpeedButton7->click();
    EXPECT_EQ(labelNames(), (QStringList{"G1:衬衫", "G3:G3名"}));
    ASSERT_EQ(folder.reports().shown().size(), 1);
    // Two ticked goods give two pages, one for each label.
    EXPECT_EQ(folder.reports().shown().first().report.pages.size(), 2);
    EXPECT_TRUE(folder.reports().shown().first().report.pages.at(1).texts().contains("G3名"));

    // Without a template the rows stay and the user is told.
    Db::exec(AuxConnStr, "DELETE FROM reportSource WHERE ReportName = '商品标签'");
    // The ticks are still set, so the same two rows are written again before the missing template
    // is noticed.
    window->N21->trigger();
    EXPECT_EQ(labelNames().size(), 2);
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"没有配置商品标签的报表模板，标签没有打印！"});
    EXPECT_EQ(folder.reports().shown().size(), 1);
}

// Without ticks the command opens a dialog for the selected goods, where the label can be changed
// and the number of copies chosen.
TEST_F(GoodsListCommandsTest, LabelCopiesOfTheSelectedGoods)
{
    rows::goods("G1").add();
    rows::goods("G2")
        .name("衬衫")
        .spec("红")
        .retailPrice(12.5)
        .memberPrice(10)
        .barcode("6901234567892")
        .place("A-01")
        .add();
    auto window = openWindow();
    window->ListView2->selectRow(rowOf(*window, "G2"));
    // A leftover row from an earlier run; it has to be gone by the time the dialog is open.
    Db::exec(LocalConnStr, "INSERT INTO barCode (GoodsNO) VALUES ('OLD')");

    QStringList shown;
    onNextDialog<TForm_PrintBarCode>([&](TForm_PrintBarCode &dialog) {
        EXPECT_EQ(dialog.GoodsRecID, rows::goodsValue("G2", "RecID").toInt());
        // The fields are read in the order number, name, spec, barcode, retail price, member
        // price, place and copies, which the comparison after the dialog relies on.
        for (QLineEdit *edit : {dialog.suiEdit3, dialog.Edit1, dialog.suiEdit6, dialog.suiEdit1,
                                dialog.suiEdit4, dialog.suiEdit5, dialog.suiEdit7, dialog.suiEdit2})
            shown << edit->text();
        // focusWidget names the child that has the focus within the dialog, even if the dialog is
        // not the active window.
        EXPECT_EQ(dialog.focusWidget(), dialog.suiEdit2);
        EXPECT_TRUE(labelNames().isEmpty()) << "the last run's rows are gone";

        // A number written as a word is refused, and the dialog stays open for another try.
        dialog.suiEdit2->setText("四");
        QTest::mouseClick(dialog.suiButton1, Qt::LeftButton);
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"无效的数量！"});
        EXPECT_TRUE(dialog.isVisible());

        dialog.Edit1->setText("标签名");
        dialog.suiEdit2->setText("4");
        QTest::keyClick(dialog.suiEdit2, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), dialog.suiButton1);
        QTest::keyClick(dialog.suiButton1, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible()) << "open for another run";
        // Four copies give four equal rows, all with the name typed in the dialog.
        EXPECT_EQ(labelNames(), QStringList(4, "G2:标签名"));
        QTest::mouseClick(dialog.suiButton2, Qt::LeftButton);
    });
    window->SpeedButton7->click();
    EXPECT_EQ(shown, (QStringList{"G2", "衬衫", "红", "6901234567892", "12.5", "10", "A-01", "1"}));
    // The changed name goes on the label alone; the goods keeps its own.
    EXPECT_EQ(rows::goodsValue("G2", "Name").toString(), "衬衫");
    ASSERT_EQ(folder.reports().shown().size(), 1);
    EXPECT_EQ(folder.reports().shown().first().report.pages.size(), 4);
    EXPECT_TRUE(folder.reports().shown().first().report.pages.first().texts().contains("标签名"));

    // Neither ticked nor selected: the rows are cleared and no dialog opens.
    window->ListView2->clearSelection();
    window->SpeedButton7->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(labelNames().isEmpty());
}

// The count, the page label and the position follow the rows that the window's own commands
// add, delete or move out of the class shown, without 刷新.
TEST_F(GoodsListCommandsTest, CountsFollowTheWindowsOwnAddsDeletesAndMoves)
{
    // Two rows to a page, so that a third goods is enough to start a second page. It is set before
    // the window opens and loads its first page.
    BaseSettings.nPageSize = 2;
    rows::goodsClass("01", "鞋").add();
    rows::goodsClass("02", "袜").add();
    rows::goods("S1").className("鞋").add();
    rows::goods("S2").className("鞋").add();
    auto window = openWindow();
    QTreeWidget *tree = window->TreeView1;
    clickNode(tree, findNode(tree, "鞋"));
    PagedListBar *bar = window->ListBar;

    // One command and what the window must show after it. The steps run in sequence on the same
    // window, so each expectation includes the effects of the steps before it.
    struct Step
    {
        const char *name;
        std::function<void()> run;
        QStringList rows;
        QString total;
        QString pages;
        QString position;
    };
    const Step steps[] = {
        {"opened", [] {}, {"S1", "S2"}, "总记录：2条", "总1页，当前第1页", "当前第：1条"},
        {"新建 in the class",
         [&] {
             onNextDialog<TForm_EditGoods>([](TForm_EditGoods &editor) {
                 // Just the number is entered; the new goods still counts in the class shown, so
                 // its class comes from the selected node. By number N1 sorts before S1 and pushes
                 // S2 to the second page, and three rows at two a page make two pages.
                 editor.Edit1->setText("N1");
                 QTest::mouseClick(editor.Button3, Qt::LeftButton);
             });
             QTest::mouseClick(window->SpeedButton4, Qt::LeftButton);
         },
         {"N1", "S1"},
         "总记录：3条",
         "总2页，当前第1页",
         "当前第：1条"},
        {"删除 of the selected row",
         [&] {
             window->ListView2->selectRow(0);
             folder.dialogs().answer(UserDialogs::Answer::Yes);
             // The row is taken out without filling the page again: S1 stands alone, although the
             // total of 2 still counts S2 and the number of pages falls back to 1.
             QTest::mouseClick(window->SpeedButton13, Qt::LeftButton);
         },
         {"S1"},
         "总记录：2条",
         "总1页，当前第1页",
         "当前第：1条"},
        {"class moved out",
         [&] {
             onNextDialog<TForm_selGoodsClass>([](TForm_selGoodsClass &picker) {
                 picker.SelClassPath = "袜";
                 picker.accept();
             });
             // The move applies to the whole class, so S2 goes along although the list was not
             // showing it. The total drops to 0 and the position text becomes empty.
             window->N15->trigger();
         },
         {},
         "总记录：0条",
         "总0页，当前第1页",
         ""},
    };
    for (const Step &step : steps) {
        step.run();
        EXPECT_EQ(numbers(*window), step.rows) << step.name;
        EXPECT_EQ(bar->panelText(0), step.total) << step.name;
        EXPECT_EQ(bar->Label5->text(), step.pages) << step.name;
        EXPECT_EQ(bar->panelText(1), step.position) << step.name;
    }
    // S1 and S2 are still in the table: moving changes their class and deletes nothing.
    EXPECT_EQ(rows::countRows("zt_Goods"), 2);
}

} // namespace
