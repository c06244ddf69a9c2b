/*
 * Exercises the shop list window on four prepared shops: loading, searching, sorting, ticking,
 * deleting, editing, column layout and export. Tests act through clicks, keys and signals, then
 * read the grid's record model, the zt_Shop table, the dialogs or the exported sheet. Rows carry
 * hidden values beside the visible columns, and these must follow their row when it moves. Answers
 * for questions and file choices are queued before the click that needs them. For the modal editor
 * a timer is queued first, because opening it blocks until it is closed.
 */
#include "catalogue/ShopEdit.h"
#include "catalogue/ShopList.h"
#include "core/AppGlobals.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridLayout.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop when an exported file is opened, and records which file it was.
// The slot is called by its name, "open".
class FileOpener : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Each test starts from the same four shops in a fixed order, which is the order the list shows
// before any sorting. The values are picked for edge cases: a quote in a name, a line break in an
// address, a shop without a name, and one with most columns filled.
class ShopListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows::shop("杭州店")
            .type("淘宝网")
            .linkman("张三")
            .tel("0571-1111")
            .remark("老店")
            .set("CostRate", 0.05)
            .set("bSndAdr", 1)
            .set("Province", "浙江省")
            .set("Hot", 3)
            .add();
        rows::shop("bob's shop").type("拍拍网").linkman("Bob").tel("021-2222").add();
        rows::shop("Apple").type("其它").linkman("李四").address("路1号\r\n2楼").add();
        rows::shop("").linkman("无名").add();
    }

    std::unique_ptr<TForm_ShopList> openList()
    {
        auto list = std::make_unique<TForm_ShopList>();
        list->show();
        return list;
    }

    // Reads column 0, which holds the shop name only while the name is the first column of the
    // layout.
    static QStringList names(const TForm_ShopList &list)
    {
        QStringList result;
        for (int row = 0; row < list.ListView1->records()->rowCount(); ++row)
            result.append(list.ListView1->records()->text(row, 0));
        return result;
    }

    // Changing the index this way does not raise activated(), so the list's reaction to choosing a
    // kind stays out and the click alone runs the search.
    static void search(TForm_ShopList &list, const QString &kind, const QString &term)
    {
        list.ComboBox1->setCurrentIndex(list.ComboBox1->findText(kind));
        list.Edit_Find->setEditText(term);
        QTest::mouseClick(list.FindButton, Qt::LeftButton);
    }

    // Clicks the middle of the header section, because near its edge the mouse would grab the
    // width handle. The position is relative to the viewport, which is also the widget clicked.
    static void clickHeader(TForm_ShopList &list, int column)
    {
        QHeaderView *header = list.ListView1->horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column) +
                                header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    static int shopCount() { return int(rows::countRows("zt_Shop")); }

    TestProgramFolder folder;
};

} // namespace

TEST_F(ShopListTest, ListsEveryShopWithItsHiddenValues)
{
    auto list = openList();
    EXPECT_EQ(list->windowTitle(), "店铺目录");
    EXPECT_EQ(list->ComboBox1->currentText(), "模糊查询");
    // The shop without a name is listed here, though a search leaves it out.
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "bob's shop", "Apple", ""}));
    RecordGrid *view = list->ListView1;
    EXPECT_EQ(view->records()->headerData(9, Qt::Horizontal).toString(), "启用发货地址");
    // The flag is stored as 1 for the first shop and was not set for the second; the record model
    // turns both into text.
    EXPECT_EQ(view->records()->text(0, 9), "True");
    EXPECT_EQ(view->records()->text(1, 9), "False");
    EXPECT_EQ(view->records()->text(0, 1), "淘宝网");
    // These values have no column of their own in the grid and are read by row and kind.
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::RemarkValue), "老店");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::CostRateValue), "0.05");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::ProvinceValue), "浙江省");
    EXPECT_EQ(list->hiddenValue(0, TForm_ShopList::HotValue), "3");
    EXPECT_FALSE(list->hiddenValue(0, TForm_ShopList::RecIDValue).isEmpty());
    // The first row is current but not selected after loading. The remark box is checked only
    // after a real selection.
    EXPECT_EQ(view->currentRow(), 0);
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());

    view->selectRow(0);
    EXPECT_EQ(list->Memo1->toPlainText(), "老店");
}

TEST_F(ShopListTest, SendAddressColumnHoldsACheckStateNotText)
{
    auto list = openList();
    const QAbstractItemModel *model = list->ListView1->model();
    ASSERT_EQ(model->headerData(9, Qt::Horizontal).toString(), "启用发货地址");
    EXPECT_EQ(model->index(0, 9).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model->index(1, 9).data(Qt::CheckStateRole), Qt::Unchecked);
    // With display text as well, the cell would show words beside its tick box. The record model's
    // text() still gives "True" or "False" for the same cell.
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_FALSE(model->index(row, 9).data(Qt::DisplayRole).isValid()) << row;
    // Sorting by it goes by its text, "True" before "False" when descending.
    list->ListView1->sortByTitle(9);
    EXPECT_EQ(names(*list).first(), "杭州店");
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
    // The fuzzy search looks in several columns: "0571" is a phone number and "老" a remark. Upper
    // and lower case do not matter, as "BOB" shows. The quote and "%" are ordinary characters, so
    // "%" finds nothing and does not match every row.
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
    // The same window is used for all cases, so each search must replace the result of the one
    // before.
    for (const Case &c : cases) {
        search(*list, c.kind, c.term);
        EXPECT_EQ(names(*list), c.names) << c.kind.toStdString() << " " << c.term.toStdString();
    }
    // A search without a hit gives an empty list and no message.
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());

    // "刷新" keeps the filter; "显示全部" with a term changes nothing.
    search(*list, "按联系人查询", "李");
    QTest::mouseClick(list->RefreshLink, Qt::LeftButton);
    // The filter on "李" still holds after the refresh, so one row comes back and not four.
    EXPECT_EQ(names(*list), QStringList{"Apple"});
    search(*list, "显示全部", "杭州");
    EXPECT_EQ(names(*list), QStringList{"Apple"});

    // An empty term is refused in every kind.
    search(*list, "显示全部", "  ");
    // Two spaces count as empty, and the box is cleared along with the refusal.
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"请输入查询内容后再查询！"});
    EXPECT_TRUE(list->Edit_Find->currentText().isEmpty());

    // Choosing a kind: all shops come back, or the drop-down offers the newest values.
    list->ComboBox1->setCurrentIndex(list->ComboBox1->findText("模糊查询"));
    // Raised by hand, since setting the index from code does not count as the user's choice.
    emit list->ComboBox1->activated(list->ComboBox1->currentIndex());
    EXPECT_EQ(names(*list).size(), 4);
    list->ComboBox1->setCurrentIndex(list->ComboBox1->findText("按店铺名称查询"));
    emit list->ComboBox1->activated(list->ComboBox1->currentIndex());
    QStringList offered;
    for (int i = 0; i < list->Edit_Find->count(); ++i)
        offered.append(list->Edit_Find->itemText(i));
    // The newest shop comes first, in reverse order of insertion, and the one without a name is
    // left out. Offering the values must not put one into the box.
    EXPECT_EQ(offered, (QStringList{"Apple", "bob's shop", "杭州店"}));
    EXPECT_TRUE(list->Edit_Find->currentText().isEmpty());

    // Enter in the search box searches, whether the key reaches the box or its line edit.
    list->Edit_Find->setEditText("杭州");
    // The line edit inside the combo box receives the key when a user types; the second search
    // sends it to the combo box itself. The terms differ, so each search must really have run.
    QTest::keyClick(list->Edit_Find->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(names(*list), QStringList{"杭州店"});
    list->Edit_Find->setEditText("bob");
    QTest::keyClick(list->Edit_Find, Qt::Key_Return);
    EXPECT_EQ(names(*list), QStringList{"bob's shop"});
}

TEST_F(ShopListTest, SortsDescendingThenAscending)
{
    auto list = openList();
    list->ListView1->records()->setTicked(1, true); // bob's shop
    // The first click sorts descending, which for these names gives the order they were inserted
    // in. The rows visibly move only with the second click.
    clickHeader(*list, 0);
    EXPECT_EQ(list->SortColumn, 0);
    EXPECT_EQ(list->SortAscending, 0);
    // ASCII letters without case; Chinese after ASCII by their code-page bytes.
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "bob's shop", "Apple", ""}));
    clickHeader(*list, 0);
    EXPECT_EQ(list->SortAscending, 1);
    EXPECT_EQ(names(*list), (QStringList{"", "Apple", "bob's shop", "杭州店"}));
    // Ticked as row 1 before sorting, bob's shop is now row 2: the tick belongs to the record and
    // not to the position.
    EXPECT_TRUE(list->ListView1->records()->isTicked(2));
    // The hidden remark has moved with its shop from row 0 to row 3.
    EXPECT_EQ(list->hiddenValue(3, TForm_ShopList::RemarkValue), "老店");

    clickHeader(*list, 3); // 联系人: another column starts with descending again
    EXPECT_EQ(list->SortColumn, 3);
    EXPECT_EQ(list->SortAscending, 0);
    QStringList linkmen;
    for (int row = 0; row < 4; ++row)
        linkmen.append(list->ListView1->records()->text(row, 3));
    // In GBK the first characters are D5C5 for 张, CEDE for 无 and C0EE for 李, so descending gives
    // this order. Unicode order would be the reverse for these three, so the test tells the two
    // apart.
    EXPECT_EQ(linkmen, (QStringList{"张三", "无名", "李四", "Bob"}));
}

TEST_F(ShopListTest, DeletesTickedShopsOrTheSelectedOne)
{
    auto list = openList();
    RecordGrid *view = list->ListView1;

    // With No, the ticked shop must stay in the table.
    folder.dialogs().answer(UserDialogs::Answer::No);
    view->records()->setTicked(0, true);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(shopCount(), 4);

    // Ticks win over the selection; a shop gone meanwhile is reported and the others go.
    view->records()->setTicked(1, true);
    // Row 2 is Apple: selected but not ticked, it must survive the deletion.
    view->selectRow(2);
    // Removes the shop behind the list's back, so its row is still shown and ticked when the
    // deletion starts.
    Db::exec(MainConnStr, "delete from zt_Shop where Name=?", {"杭州店"});
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    // Just the failure is reported; deleting bob's shop by tick brings no message of its own.
    EXPECT_EQ(folder.dialogs().texts(),
              (QStringList{"确定要删除所选店铺吗？",
                           "店铺名为:\"杭州店\"的店铺不存在，可能已经被删除，删除失败！"}));
    // The row whose deletion failed stays in the list, although its record is gone. The table now
    // holds two shops, Apple and the nameless one, while the list shows three.
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "Apple", ""}));
    EXPECT_EQ(shopCount(), 2);

    // No ticks: the selected row's shop, with the success message.
    view->records()->setTicked(0, false);
    // Row 1 is Apple now that bob's shop has left the list. The tick on row 0 had to go first,
    // because ticks win over the selection.
    view->selectRow(1);
    folder.dialogs().clear();
    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(folder.dialogs().lastText(), "店铺名为:\"Apple\"的店铺，删除成功！");
    EXPECT_EQ(names(*list), (QStringList{"杭州店", ""}));
    EXPECT_EQ(shopCount(), 1);
}

TEST_F(ShopListTest, AShopNameWithAQuoteIsDeleted)
{
    auto list = openList();
    // Row 1 is bob's shop, whose quote would end a text literal if the name were pasted into the
    // SQL.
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
    // The editor runs modally inside the signal below, so this is queued beforehand and runs in
    // the editor's own event loop. The assertion leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TForm_ShopEdit *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        seenRecId = editor->ShopRecID;
        editor->Edit1->setText("Apple Store");
        editor->Memo1->setPlainText("新备注");
        // The first button saves, the second closes the window; without the close the signal below
        // would not return.
        editor->suiButton1->click();
        editor->suiButton2->click();
    });
    emit list->ListView1->gridDoubleClicked();
    // The editor was opened with the hidden record id of the selected row, which is what ties the
    // saved values to the right shop.
    EXPECT_EQ(seenRecId, list->hiddenValue(2, TForm_ShopList::RecIDValue));
    EXPECT_EQ(list->ListView1->records()->text(2, 0), "Apple Store");
    // The row stays selected, so its new remark has to appear in the box below the list too.
    EXPECT_EQ(list->Memo1->toPlainText(), "新备注");

    // Same pattern for a new shop: the timer must be queued before the button that opens the modal
    // editor is clicked.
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
    // The new shop is appended as the last row.
    EXPECT_EQ(names(*list).last(), "新店");
}

TEST_F(ShopListTest, ColumnWidthsAreRemembered)
{
    // Gives each shipped column its own width, 50 plus its position: column 0 has 50, column 1 has
    // 51 and column 9 has 59. A mix-up of columns would then show in the numbers.
    Db::exec(InitConnStr, "update defaultGrid set nWidth=50+Pos where GridType=?", {"店铺目录"});
    {
        auto list = openList();
        EXPECT_EQ(list->ListView1->columnWidth(0), 50);
        EXPECT_EQ(list->ListView1->columnWidth(9), 59);
        list->ListView1->setColumnWidth(0, 133);
        list->ListView1->setColumnWidth(4, 250);
        // Saving is an explicit action; the widths set above are stored when it is triggered.
        list->SaveLayoutAction->trigger();
    }
    auto again = openList();
    EXPECT_EQ(again->ListView1->columnWidth(0), 133);
    EXPECT_EQ(again->ListView1->columnWidth(4), 250);
    // Not changed in the first window, so it keeps the shipped 50 + 1.
    EXPECT_EQ(again->ListView1->columnWidth(1), 51);

    // The widths became the user's own layout; the shipped one stays as it was.
    const QList<GridColumn> own = LoadGridLayout("店铺目录");
    // The saved layout covers all ten columns, including those whose width was left alone.
    ASSERT_EQ(own.size(), 10);
    EXPECT_EQ(own.at(0), (GridColumn{"店铺名称", "Name", 133}));
    EXPECT_EQ(own.at(9), (GridColumn{"启用发货地址", "bSndAdr", 59}));
    EXPECT_EQ(Db::scalar(InitConnStr, "select nWidth from defaultGrid where GridType=? and Pos=0",
                         {"店铺目录"})
                  .toInt(),
              50);

    // The user's layout decides the columns and their order; the rows keep every value.
    SaveGridLayout("店铺目录", {{"电话", "Tel", 77}, {"店铺名称", "Name", 99}});
    // Two columns in a new order: the phone is now column 0 and the name column 1.
    auto fewer = openList();
    RecordTableModel *shops = fewer->ListView1->records();
    ASSERT_EQ(shops->columnCount(), 2);
    EXPECT_EQ(shops->headerData(0, Qt::Horizontal).toString(), "电话");
    EXPECT_EQ(fewer->ListView1->columnWidth(0), 77);
    EXPECT_EQ(shops->text(0, 0), "0571-1111");
    EXPECT_EQ(shops->text(0, 1), "杭州店");
    // The remark and the contact are not in this layout, yet both can still be read, the contact
    // by its column name.
    EXPECT_EQ(fewer->hiddenValue(0, TForm_ShopList::RemarkValue), "老店");
    EXPECT_EQ(shops->text(0, "Linkman"), "张三");
}

TEST_F(ShopListTest, TicksMarkTheRowsToDelete)
{
    auto list = openList();
    RecordTableModel *shops = list->ListView1->records();
    EXPECT_TRUE(shops->tickedRows().isEmpty());
    // Ticks all four rows; after unticking row 2, the inversion leaves just that row ticked.
    QTest::mouseClick(list->SelectAllLink, Qt::LeftButton);
    EXPECT_EQ(shops->tickedRows(), (QList<int>{0, 1, 2, 3}));
    shops->setTicked(2, false);
    QTest::mouseClick(list->InvertLink, Qt::LeftButton);
    EXPECT_EQ(shops->tickedRows(), QList<int>{2});
    // The list's tick box is the first column's.
    EXPECT_TRUE(shops->flags(shops->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(shops->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    folder.dialogs().answer(UserDialogs::Answer::Yes);
    QTest::mouseClick(list->DeleteButton, Qt::LeftButton);
    // Apple was row 2. No tick is left afterwards, so the row that moved up into its place is not
    // marked by accident.
    EXPECT_EQ(names(*list), (QStringList{"杭州店", "bob's shop", ""}));
    EXPECT_TRUE(shops->tickedRows().isEmpty());
    // Loading again forgets the ticks.
    shops->tickAll();
    QTest::mouseClick(list->RefreshLink, Qt::LeftButton);
    EXPECT_TRUE(shops->tickedRows().isEmpty());
}

TEST_F(ShopListTest, ExportsTheListAsShown)
{
    auto list = openList();
    clickHeader(*list, 0);
    const QString path = folder.filePath("shops.xlsx");
    FileOpener opener;
    // The list opens the file once it is written; the handler keeps that from starting a real
    // program.
    QDesktopServices::setUrlHandler("file", &opener, "open");
    // The path answers the file dialog and must be queued before the button is clicked.
    folder.dialogs().answerText(path);
    QTest::mouseClick(list->ExportButton, Qt::LeftButton);
    // Removed before the opener goes out of scope, as QDesktopServices holds only a bare pointer
    // to it.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});

    Sheet::Table table;
    QString error;
    // The sheet must carry this name for the table to be found.
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"店铺名称", "类别", "网址", "联系人", "地址", "邮编",
                                          "电话", "email", "QQ", "启用发货地址"}));
    ASSERT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.text(0, "店铺名称"), "杭州店");
    // The line break in Apple's address is two characters, \r and \n, and each becomes one space,
    // so two spaces stand between the parts.
    EXPECT_EQ(table.text(2, "地址"), "路1号  2楼");
    // The tick-box column is exported as text, although its cell in the grid has none.
    EXPECT_EQ(table.text(0, "启用发货地址"), "True");
}

TEST_F(ShopListTest, AnEmptyListExportsItsCaptionsOnly)
{
    auto list = openList();
    // No phone number contains this term, so the list is empty because of the filter while the
    // table still holds four shops.
    search(*list, "按电话查询", "nothing");
    ASSERT_EQ(names(*list), QStringList{});
    const QString path = folder.filePath("empty.xlsx");
    FileOpener opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");
    folder.dialogs().answerText(path);
    QTest::mouseClick(list->ExportButton, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    // No question first: the file choice is all the user sees.
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_EQ(folder.dialogs().shown().first().kind, ScriptedDialogs::Kind::SaveFile);

    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table, &error)) << error.toStdString();
    // The ten captions are written without any data row, and the export does not fall back to the
    // unfiltered shops.
    EXPECT_EQ(table.columns.size(), 10);
    EXPECT_EQ(table.rowCount(), 0);
}

#include "ShopListTest.moc"
