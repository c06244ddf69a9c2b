#include "ShopFixtures.h"

#include "catalogue/ShopEdit.h"
#include "catalogue/ShopList.h"
#include "platform/sheet/SheetReader.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FileOpener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class ShopListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using shopfixtures::addShop;
        addShop("杭州店", {{"Type", "淘宝网"},
                           {"Linkman", "张三"},
                           {"Tel", "0571-1111"},
                           {"Remark", "老店"},
                           {"CostRate", 0.05},
                           {"bSndAdr", 1},
                           {"Province", "浙江省"},
                           {"Hot", 3}});
        addShop("bob's shop", {{"Type", "拍拍网"}, {"Linkman", "Bob"}, {"Tel", "021-2222"}});
        addShop("Apple", {{"Type", "其它"}, {"Linkman", "李四"}, {"Adr", "路1号\r\n2楼"}});
        addShop("", {{"Linkman", "无名"}});
    }

    std::unique_ptr<TForm_ShopList> openList()
    {
        auto list = std::make_unique<TForm_ShopList>();
        list->show();
        return list;
    }

    static QStringList names(const TForm_ShopList &list)
    {
        QStringList result;
        for (int row = 0; row < list.ListView1->rowCount(); ++row)
            result.append(list.ListView1->item(row, 0)->text());
        return result;
    }

    static void search(TForm_ShopList &list, const QString &kind, const QString &term)
    {
        list.ComboBox1->setCurrentIndex(list.ComboBox1->findText(kind));
        list.Edit_Find->setEditText(term);
        QTest::mouseClick(list.FindButton, Qt::LeftButton);
    }

    static void clickHeader(TForm_ShopList &list, int column)
    {
        QHeaderView *header = list.ListView1->horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    TestProgramFolder folder;
};

} // namespace

TEST_F(ShopListTest, ListsEveryShopWithItsHiddenValues)
{
    auto list = openList();
    EXPECT_EQ(list->windowTitle(), "店铺目录");
    EXPECT_EQ(list->ComboBox1->currentText(), "模糊查询");
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "bob's shop", "Apple", ""}));
    QTableWidget *view = list->ListView1;
    EXPECT_EQ(view->horizontalHeaderItem(9)->text(), "启用发货地址");
    EXPECT_EQ(view->item(0, 9)->text(), "True");
    EXPECT_EQ(view->item(1, 9)->text(), "False");
    EXPECT_EQ(view->item(0, 1)->text(), "淘宝网");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::RemarkValue), "老店");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::CostRateValue), "0.05");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::ProvinceValue), "浙江省");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::HotValue), "3");
    EXPECT_FALSE(list->hiddenValue(0, TForm_ShopList::RecIDValue).isEmpty());
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());

    view->selectRow(0);
    EXPECT_EQ(list->Memo1->toPlainText(), "老店");
}

TEST_F(ShopListTest, Searches)
{
    auto list = openList();
    struct Case
    {
        QString kind;
        QString term;
        QStringList names;
    };
    const QList<Case> cases = {
        {"模糊查询", "0571", {"杭州店"}},
        {"模糊查询", "老", {"杭州店"}},
        {"模糊查询", "'s", {"bob's shop"}},
        {"模糊查询", "BOB", {"bob's shop"}},
        {"模糊查询", "无名", {}}, // shops without a name never appear in a search
        {"模糊查询", "%", {}},
        {"按店铺名称查询", "app", {"Apple"}},
        {"按联系人查询", "李", {"Apple"}},
        {"按电话查询", "021", {"bob's shop"}},
        {"按电话查询", "nothing", {}},
    };
    for (const Case &c : cases) {
        search(*list, c.kind, c.term);
        EXPECT_EQ(names(*list), c.names) << c.kind.toStdString() << " " << c.term.toStdString();
    }
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // "刷新" keeps the filter; "显示全部" with a term changes nothing.
    search(*list, "按联系人查询", "李");
    QTest::mouseClick(list->RefreshLink, Qt::LeftButton);
    EXPECT_EQ(names(*list), QStringList{"Apple"});
    search(*list, "显示全部", "杭州");
    EXPECT_EQ(names(*list), QStringList{"Apple"});

    // An empty term is refused in every kind.
    search(*list, "显示全部", "  ");
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"});
    EXPECT_TRUE(list->Edit_Find->currentText().isEmpty());

    // Choosing a kind: all shops come back, or the drop-down offers the newest values.
    list->ComboBox1->setCurrentIndex(list->ComboBox1->findText("模糊查询"));
    emit list->ComboBox1->activated(list->ComboBox1->currentIndex());
    EXPECT_EQ(names(*list).size(), 4);
    list->ComboBox1->setCurrentIndex(list->ComboBox1->findText("按店铺名称查询"));
    emit list->ComboBox1->activated(list->ComboBox1->currentIndex());
    QStringList offered;
    for (int i = 0; i < list->Edit_Find->count(); ++i)
        offered.append(list->Edit_Find->itemText(i));
    EXPECT_EQ(offered, (QStringList{"Apple", "bob's shop", "杭州店"}));
    EXPECT_TRUE(list->Edit_Find->currentText().isEmpty());

    // Enter in the search box searches.
    list->Edit_Find->setEditText("杭州");
    QTest::keyClick(list->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(names(*list), QStringList{"杭州店"});
}

TEST_F(ShopListTest, SortsDescendingThenAscending)
{
    auto list = openList();
    list->ListView1->item(1, 0)->setCheckState(Qt::Checked); // bob's shop
    clickHeader(*list, 0);
    EXPECT_EQ(list->SortColumn, 0);
    EXPECT_EQ(list->SortAscending, 0);
    // ASCII letters without case; Chinese after ASCII by their code-page bytes.
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "bob's shop", "Apple", ""}));
    clickHeader(*list, 0);
    EXPECT_EQ(list->SortAscending, 1);
    EXPECT_EQ(names(*list), (QStringList{"", "Apple", "bob's shop", "杭州店"}));
    EXPECT_EQ(list->ListView1->item(2, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->hiddenValue(3, TForm_ShopList::RemarkValue), "老店");

    clickHeader(*list, 3); // 联系人: another column starts with descending again
    EXPECT_EQ(list->SortColumn, 3);
    EXPECT_EQ(list->SortAscending, 0);
    QStringList linkmen;
    for (int row = 0; row < 4; ++row)
        linkmen.append(list->ListView1->item(row, 3)->text());
    EXPECT_EQ(linkmen, (QStringList{"张三", "无名", "李四", "Bob"}));
}

TEST_F(ShopListTest, DeletesTickedShopsOrTheSelectedOne)
{
    auto list = openList();
    QTableWidget *view = list->ListView1;

    folder.dialogs().answer(UserDialogs::Answer::No);
    view->item(0, 0)->setCheckState(Qt::Checked);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(shopfixtures::shopCount(), 4);

    // Ticks win over the selection; a shop gone meanwhile is reported and the others go.
    view->item(1, 0)->setCheckState(Qt::Checked);
    view->selectRow(2);
    Db::exec(MainConnStr, "delete from zt_Shop where Name=?", {"杭州店"});
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定要删除所选店铺吗？",
                           "店铺名为:\"杭州店\"的店铺不存在，可能已经被删除，删除失败！"}));
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "Apple", ""}));
    EXPECT_EQ(shopfixtures::shopCount(), 2);

    // No ticks: the selected row's shop, with the success message.
    view->item(0, 0)->setCheckState(Qt::Unchecked);
    view->selectRow(1);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "店铺名为:\"Apple\"的店铺，删除成功！");
    EXPECT_EQ(names(*list), (QStringList{"杭州店", ""}));
    EXPECT_EQ(shopfixtures::shopCount(), 1);
}

TEST_F(ShopListTest, AShopNameWithAQuoteIsDeleted)
{
    auto list = openList();
    list->ListView1->selectRow(1);
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "店铺名为:\"bob's shop\"的店铺，删除成功！");
    EXPECT_FALSE(Db::exists(MainConnStr, "select 1 from zt_Shop where Name=?", {"bob's shop"}));
}

TEST_F(ShopListTest, EditorOpensFromTheListAndTheRowFollows)
{
    auto list = openList();
    list->ListView1->selectRow(2);
    QString seenRecId;
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TForm_ShopEdit *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        seenRecId = editor->ShopRecID;
        editor->Edit1->setText("Apple Store");
        editor->Memo1->setPlainText("新备注");
        editor->suiButton1->click();
        editor->suiButton2->click();
    });
    emit list->ListView1->cellDoubleClicked(2, 1);
    EXPECT_EQ(seenRecId, list->hiddenValue(2, TForm_ShopList::RecIDValue));
    EXPECT_EQ(list->ListView1->item(2, 0)->text(), "Apple Store");
    EXPECT_EQ(list->Memo1->toPlainText(), "新备注");

    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TForm_ShopEdit *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditMode, "Add");
        editor->Edit1->setText("新店");
        editor->suiButton1->click();
        editor->suiButton2->click();
    });
    QTest::mouseClick(list->NewButton, Qt::LeftButton);
    EXPECT_EQ(names(*list).size(), 5);
    EXPECT_EQ(names(*list).last(), "新店");
}

TEST_F(ShopListTest, ColumnWidthsAreRemembered)
{
    Db::exec(InitConnStr, "delete from defaultGrid where GridType=?", {"店铺目录"});
    for (int pos = 0; pos < 10; ++pos)
        Db::insertRow(InitConnStr, "defaultGrid",
                      {{"GridType", "店铺目录"}, {"Pos", pos}, {"nWidth", 50 + pos}});
    {
        auto list = openList();
        EXPECT_EQ(list->ListView1->columnWidth(0), 50);
        EXPECT_EQ(list->ListView1->columnWidth(9), 59);
        list->ListView1->setColumnWidth(0, 133);
        list->ListView1->setColumnWidth(4, 250);
        list->SaveLayoutAction->trigger();
    }
    auto again = openList();
    EXPECT_EQ(again->ListView1->columnWidth(0), 133);
    EXPECT_EQ(again->ListView1->columnWidth(4), 250);
    EXPECT_EQ(again->ListView1->columnWidth(1), 51);

    // Fewer rows: the other columns keep their designed widths and are not saved.
    Db::exec(InitConnStr, "delete from defaultGrid where GridType=? and Pos>=2", {"店铺目录"});
    auto fewer = openList();
    EXPECT_EQ(fewer->ListView1->columnWidth(1), 51);
    EXPECT_EQ(fewer->ListView1->columnWidth(2), 150);
}

TEST_F(ShopListTest, ExportsTheListAsShown)
{
    auto list = openList();
    clickHeader(*list, 0);
    const QString path = folder.filePath("shops.xlsx");
    FileOpener opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");
    folder.dialogs().answer(UserDialogs::Answer::Ok);
    folder.dialogs().answerText(path);
    QTest::mouseClick(list->ExportButton, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});

    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"店铺名称", "类别", "网址", "联系人", "地址", "邮编",
                                          "电话", "email", "QQ", "启用发货地址"}));
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.text(0, "店铺名称"), "杭州店");
    EXPECT_EQ(table.text(2, "地址"), "路1号  2楼");
    EXPECT_EQ(table.text(0, "启用发货地址"), "True");
}

#include "ShopListTest.moc"
