/*
 * Drives the customer picker through its own widgets and checks what the list, the page bar, the
 * class tree and the picked members show for. Tests that need customers store them before open()
 * builds the window, then act by key, mouse or a direct handler call and read the result from the
 * grid's record model. A pick closes the window but leaves the Sel members readable on the object.
 * Messages the picker shows are collected by the folder member, so no test waits on a dialog.
 */
#include "catalogue/SelCustomer.h"
#include "core/AppGlobals.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"
#include "ui/GridLayout.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SelCustomerTest : public ::testing::Test
{
protected:
    // The window is shown without a nested event loop, so the test goes on driving it. The caller
    // owns the picker and can still read its members after a pick has hidden it.
    std::unique_ptr<TForm_selCustomer> open()
    {
        auto picker = std::make_unique<TForm_selCustomer>();
        picker->show();
        return picker;
    }

    // Ids come in row order, so a comparison checks the sorting as well as the filter. Only the
    // loaded page is counted: 61 customers at 30 a page give 30 ids here.
    static QStringList shownIds(const TForm_selCustomer &picker)
    {
        QStringList ids;
        for (int row = 0; row < picker.DBGrid1->records()->rowCount(); ++row)
            ids.append(picker.DBGrid1->records()->value(row, "customerID").toString());
        return ids;
    }

    // The label is looked up by object name, so the picker must keep that name set.
    static QString pageLabel(const TForm_selCustomer &picker)
    {
        return picker.findChild<QLabel *>("Label5")->text();
    }

    // This is a real mouse click, which a disabled button ignores. A test that wants the handler
    // itself to run calls it directly.
    static void click(TForm_selCustomer &picker, const char *button)
    {
        QTest::mouseClick(picker.findChild<QToolButton *>(button), Qt::LeftButton);
    }

    // Making the node current first lets the tree scroll to it before its rectangle is taken. A
    // failed assertion leaves only this helper, and the calling test goes on.
    static void clickNode(TForm_selCustomer &picker, const QString &text)
    {
        const QList<QTreeWidgetItem *> found =
            picker.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        picker.TreeView1->setCurrentItem(found.first());
        const QRect rect = picker.TreeView1->visualItemRect(found.first());
        QTest::mouseClick(picker.TreeView1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    TestProgramFolder folder;
};

// At 30 a page, 61 customers split into 30 + 30 + 1, the smallest count that needs a third page.
// The page size is a global setting and is set before the picker opens.
TEST_F(SelCustomerTest, SixtyOneCustomersMakeThreePages)
{
    BaseSettings.nPageSize = 30;
    for (int i = 1; i <= 61; ++i)
        rows::customer(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))).add();
    auto picker = open();
    EXPECT_EQ(pageLabel(*picker), "总3页，当前第1页");
    EXPECT_EQ(picker->PageBar->panelText(0), "总记录：61条");
    EXPECT_EQ(picker->PageBar->panelText(1), "当前第：1条");
    EXPECT_EQ(shownIds(*picker).size(), 30);
    // The customer added last comes first, so page 1 runs from C61 to C32, page 2 from C31 to C02,
    // and page 3 holds C01 alone.
    EXPECT_EQ(shownIds(*picker).first(), "C61");

    click(*picker, "SpeedButton21"); // 尾页
    EXPECT_EQ(shownIds(*picker), QStringList{"C01"});
    EXPECT_EQ(pageLabel(*picker), "总3页，当前第3页");
    // The panel counts through all pages: two full pages of 30 and the first row of the third make
    // 61.
    EXPECT_EQ(picker->PageBar->panelText(1), "当前第：61条");
    EXPECT_FALSE(picker->findChild<QToolButton *>("SpeedButton20")->isEnabled());

    // The button is disabled here and would swallow a click, so the handler is called directly to
    // show that it stops at the last page by itself.
    picker->PageBar->SpeedButton20Click(); // 下一页 on the last page
    EXPECT_EQ(shownIds(*picker), QStringList{"C01"});
    EXPECT_EQ(pageLabel(*picker), "总3页，当前第3页");

    click(*picker, "SpeedButton16"); // 上一页
    EXPECT_EQ(pageLabel(*picker), "总3页，当前第2页");
    EXPECT_EQ(shownIds(*picker).first(), "C31");
    EXPECT_TRUE(picker->findChild<QToolButton *>("SpeedButton20")->isEnabled());

    // The wheel moves the current row instead of scrolling.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), {}, {0, -120}, Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area gets its wheel events, and is handled
    // before the call returns. One notch down moves row 0 to row 1, which on page 2 is record 30 +
    // 2 = 32.
    QCoreApplication::sendEvent(picker->DBGrid1->viewport(), &down);
    EXPECT_EQ(picker->DBGrid1->currentRow(), 1);
    EXPECT_EQ(picker->PageBar->panelText(1), "当前第：32条");
}

TEST_F(SelCustomerTest, SearchAndClassesFilterTheList)
{
    rows::customer("zhang").name("张三").set("py", "ZS").className("老客户").add();
    rows::customer("li").name("李四").set("py", "LS").className("").add();
    rows::customer("wang").name("王五").set("py", "WW").add();
    rows::customer("zhao").name("赵六").set("py", "ZL").className("老客户").add();
    // The tree takes its classes from this table and not from the customers: 新客户 has no customer
    // and still gets a node. With 未分类 added last that makes three children.
    Db::insertRow(MainConnStr, "zt_CustomerClass", {{"Class", "老客户"}});
    Db::insertRow(MainConnStr, "zt_CustomerClass", {{"Class", "新客户"}});
    auto picker = open();

    QTreeWidgetItem *root = picker->TreeView1->topLevelItem(0);
    ASSERT_EQ(root->text(0), "全部");
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "老客户");
    EXPECT_EQ(root->child(2)->text(0), "未分类");

    // The text is typed key by key and no Enter follows, so the list must filter as the text
    // changes. The stored initials are ZS, so the match ignores letter case.
    QTest::keyClicks(picker->Edit1, "zs"); // pinyin initials only
    EXPECT_EQ(shownIds(*picker), QStringList{"zhang"});
    picker->Edit1->clear();
    EXPECT_EQ(shownIds(*picker).size(), 4);

    QTest::keyClicks(picker->Edit1, "z");
    EXPECT_EQ(shownIds(*picker), (QStringList{"zhao", "zhang"}));
    click(*picker, "SpeedButton22"); // 全部: the search's rows, oldest first
    EXPECT_EQ(shownIds(*picker), (QStringList{"zhang", "zhao"}));

    // A click on a class sets the typed search aside. That shows in the next step, where wang and
    // li return although neither matches the "z" typed before.
    clickNode(*picker, "老客户");
    EXPECT_EQ(shownIds(*picker), (QStringList{"zhao", "zhang"}));
    clickNode(*picker, "未分类"); // empty class and no class at all
    EXPECT_EQ(shownIds(*picker), (QStringList{"wang", "li"}));
    clickNode(*picker, "全部");
    EXPECT_EQ(shownIds(*picker).size(), 4);
}

TEST_F(SelCustomerTest, PickingFillsEveryMemberAndWarnsOfTheBlacklist)
{
    // The text values all differ from each other, so two members filled from each other's column
    // would be noticed.
    rows::customer("buyer1")
        .name("张三")
        .set("province", "浙江省")
        .set("City", "杭州市")
        .set("Area", "西湖区")
        .set("Adr", "文三路1号")
        .set("Zip", "310000")
        .set("Tel", "0571-1")
        .set("cellphone", "13900000000")
        .set("eMail", "a@b.c")
        .set("QQ", "123")
        .className("老客户")
        .grade("金卡")
        .set("memberID", "M1")
        .set("Remark", "先付款")
        .set("HintRemark", 1)
        .preDeposit(12.5)
        .set("blacklist", 1)
        .add();
    // Each way of picking gets a new window and an emptied message list, so the one expected
    // warning must come from that round.
    for (const char *how : {"enter", "double-click"}) {
        folder.dialogs().clear();
        auto picker = open();
        // The wrapper makes this a comparison of text; two plain char pointers would be compared
        // by address.
        if (QByteArray(how) == "enter") {
            QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
        } else {
            // An item view takes its mouse events on the viewport, and visualRect gives the cell
            // in the viewport's coordinates.
            const QRect cell = picker->DBGrid1->visualRect(picker->DBGrid1->model()->index(0, 1));
            QTest::mouseDClick(picker->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        }
        EXPECT_FALSE(picker->isVisible()) << how;
        // The whole list is compared, so the blacklist warning must be the only message. The
        // remark marked for a hint is handed on in SelHintRemark and not shown by the picker.
        EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户是黑名单客户，请注意！"}) << how;
        EXPECT_EQ(picker->SelCustomerID, "buyer1");
        EXPECT_EQ(picker->SelCustomerName, "张三");
        EXPECT_EQ(picker->SelProvince, "浙江省");
        EXPECT_EQ(picker->SelCity, "杭州市");
        EXPECT_EQ(picker->SelArea, "西湖区");
        EXPECT_EQ(picker->SelAdr, "文三路1号");
        EXPECT_EQ(picker->SelZip, "310000");
        EXPECT_EQ(picker->SelTel, "0571-1");
        EXPECT_EQ(picker->SelCellphone, "13900000000");
        EXPECT_EQ(picker->SelEmail, "a@b.c");
        EXPECT_EQ(picker->SelQQ, "123");
        EXPECT_EQ(picker->SelCustomerClass, "老客户");
        EXPECT_EQ(picker->SelMemberGrade, "金卡");
        EXPECT_EQ(picker->SelMemberID, "M1");
        EXPECT_EQ(picker->SelRemark, "先付款");
        EXPECT_TRUE(picker->SelHintRemark);
        EXPECT_DOUBLE_EQ(picker->SelPreDeposit, 12.5) << how;
    }
}

TEST_F(SelCustomerTest, EmptyListPicksNothing)
{
    auto picker = open();
    // An empty list has no pages, yet the current page still reads 1.
    EXPECT_EQ(pageLabel(*picker), "总0页，当前第1页");
    click(*picker, "SpeedButton21"); // 尾页 runs no query
    EXPECT_EQ(pageLabel(*picker), "总0页，当前第1页");
    // Enter closes the window even with no row to pick, so a caller learns from the empty
    // SelCustomerID that nothing was chosen.
    QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(picker->SelCustomerID.isEmpty());
    EXPECT_TRUE(folder.dialogs().shown().isEmpty());
}

TEST_F(SelCustomerTest, ColumnsFollowTheLayout)
{
    rows::customer("buyer1").name("张三").set("Tel", "0571-1").set("blacklist", 1).add();
    {
        // The built-in layout: today's fifteen columns.
        auto picker = open();
        const RecordTableModel *shown = picker->DBGrid1->records();
        ASSERT_EQ(shown->columnCount(), 15);
        EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), "网名");
        EXPECT_EQ(shown->headerData(14, Qt::Horizontal).toString(), "预存款");
        EXPECT_EQ(picker->DBGrid1->columnWidth(3), 200); // 地址
    }

    // The user's own layout; a field the picker does not read (py) or no table has is left
    // out, and a field in other letter case is the picker's field.
    SaveGridLayout("选择客户", {{"电话", "TEL", 90},
                                {"拼音", "py", 40},
                                {"坏", "Name) from zt_Shop --", 40},
                                {"网名", "customerID", 120}});
    auto picker = open();
    const RecordTableModel *shown = picker->DBGrid1->records();
    // Two of the four saved entries remain, in their saved order, so the customer's id moves up to
    // column 1 and brings its width of 120 along.
    ASSERT_EQ(shown->columnCount(), 2);
    EXPECT_EQ(shown->columns().at(0).field, "Tel");
    EXPECT_EQ(shown->text(0, 0), "0571-1");
    EXPECT_EQ(shown->text(0, 1), "buyer1");
    EXPECT_EQ(picker->DBGrid1->columnWidth(1), 120);
    // Hidden fields still reach the pick.
    QTest::keyClick(picker->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(picker->SelCustomerName, "张三");
    // The blacklist field is not among the two columns shown, yet its warning still appears.
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"该客户是黑名单客户，请注意！"});
}

} // namespace
