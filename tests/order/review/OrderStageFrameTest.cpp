/*
 * Drives an order list window through a small subclass that supplies its spec and records what the
 * base class asks of it. Sizes and the chosen search kind travel through stored style values: one
 * frame writes them or a test saves them, and a later frame reads them back. Showing the frame
 * leads to showStage, which notes the layout and kind it finds before it lists the orders. The
 * last test works the ticking links and the binding of operations to actions.
 */
#include "core/DataHelpers.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderStageFrame.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The frame as a window of the review stage builds it, with memory keys of its own; it
// counts what it is asked to do.
class StageFrame : public OrderStageFrame
{
public:
    StageFrame()
        : OrderStageFrame(spec())
    {
        setFoot(newStatusBar({120, 120}, -1));
    }

    static OrderStageFrameSpec spec()
    {
        OrderStageFrameSpec spec(OrderListProfile::Review, QStringLiteral("测试"), {900, 480});
        spec.searchKinds = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        spec.kindKey = QStringLiteral("Frame_SelIndex");
        // Differs from the 2 that a test saves under kindKey, so a frame that ignored the saved
        // value would be noticed.
        spec.defaultKind = 1;
        // The stored value is the size of the first pane here, but of the second pane for the list
        // and goods splitters below.
        spec.tree = {"TreeSplitter", {120, 700}, QStringLiteral("Frame_Left")};
        spec.list = {"ListSplitter", {280, 180}, QStringLiteral("Frame_Bottom")};
        spec.goods = {"GoodsSplitter", {600, 185}, QStringLiteral("Frame_Memo")};
        spec.infoBoxes = {{QStringLiteral("网名："), "Box1", 1, "Copy1"}};
        return spec;
    }

    QSplitter *treeSplitter() const { return m_treeSplitter; }
    QToolButton *tickAll() const { return m_tickAllLink; }
    QToolButton *invert() const { return m_invertLink; }
    using OrderStageFrame::enableOperation;

    int stagesShown = 0;
    int kindChanges = 0;
    QList<int> treeSizeAtStage;
    int kindAtStage = -1;

protected:
    void Label7Click() override {}
    void queryClicked() override {}
    void ComboBox1Change() override { ++kindChanges; }
    void TreeView1Click() override {}
    // The sizes and kind are noted before the query runs, so a restore that came only after
    // listing would show up as wrong values.
    void showStage() override
    {
        ++stagesShown;
        treeSizeAtStage = m_treeSplitter->sizes();
        kindAtStage = ComboBox1->currentIndex();
        ListView2->SetupColumns();
        ListView2->QueryStagePage({QStringLiteral("TradeStatus=?"), {ListView2->Stage()}});
    }
};

using StageFrameTest = testkit::WindowTest<StageFrame>;

TEST_F(StageFrameTest, SplitterSizesAreRememberedAcrossACloseAndReopening)
{
    {
        // The first frame goes out of scope with this block, so the second one can get the sizes
        // only from the stored values.
        auto frame = testkit::openSized<StageFrame>(900, 480);
        // The dragged sizes 200, 150 and 240 all differ from the spec's 120, 180 and 185, so
        // falling back to the defaults cannot pass.
        testkit::dragSplitter(frame->treeSplitter(), 200, -1);
        testkit::dragSplitter(frame->Splitter1, -1, 150);
        testkit::dragSplitter(frame->Splitter2, -1, 240);
        frame->close();
    }
    const struct
    {
        const char *key;
        int size;
    } stored[] = {{"Frame_Left", 200}, {"Frame_Bottom", 150}, {"Frame_Memo", 240}};
    for (const auto &s : stored)
        EXPECT_EQ(LoadStyleValue(QString::fromLatin1(s.key), -1), s.size) << s.key;

    auto again = testkit::openSized<StageFrame>(900, 480);
    EXPECT_EQ(again->treeSplitter()->sizes().value(0), 200);
    EXPECT_EQ(again->TreeView1->width(), 200);
    EXPECT_EQ(again->Splitter1->sizes().value(1), 150);
    EXPECT_EQ(again->Splitter2->sizes().value(1), 240);
    // The sizes were in place when the stage was listed.
    EXPECT_EQ(again->treeSizeAtStage.value(0), 200);
    EXPECT_EQ(again->treeSplitter()->objectName(), "TreeSplitter");
}

TEST_F(StageFrameTest, TheFirstShowListsTheStageOnceWithTheRememberedKind)
{
    for (const char *id : {"A", "B"})
        rows::order(id).stage("确认订单").add();
    // C is in another stage; the list must show 2 rows, not 3.
    rows::order("C").stage("收款发货").add();
    SaveStyleValue(QStringLiteral("Frame_SelIndex"), 2, QString());
    // Built directly rather than through a helper, so that the count can be checked between
    // construction and show().
    StageFrame frame;
    EXPECT_EQ(frame.stagesShown, 0) << "nothing is read before the window shows";
    frame.show();
    EXPECT_EQ(frame.stagesShown, 1);
    EXPECT_EQ(frame.ListView2->rows()->rowCount(), 2);
    EXPECT_EQ(frame.kindAtStage, 2);
    EXPECT_EQ(frame.ComboBox1->currentText(), QStringLiteral("丙"));
    EXPECT_EQ(frame.kindChanges, 0) << "putting the kind back starts no search";
    // The marks are read: the mark box offers them, "无" last.
    ASSERT_GT(frame.suiComboBox1->count(), 0);
    EXPECT_EQ(frame.suiComboBox1->itemText(frame.suiComboBox1->count() - 1), QStringLiteral("无"));

    frame.hide();
    frame.show();
    EXPECT_EQ(frame.stagesShown, 1);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("测试"));
}

TEST_F(StageFrameTest, SharedControlsWorkTheListAndOperationsFollowTheirBinding)
{
    rows::order("A").customer("买家甲").stage("确认订单").add();
    rows::order("B").stage("确认订单").add();
    auto frame = open();
    OrderListModel *rows = frame->ListView2->rows();
    frame->tickAll()->click();
    EXPECT_EQ(rows->tickedRows(), (QList<int>{0, 1}));
    // Leaves only row 1 ticked, so inverting must give row 0 alone.
    rows->setTicked(0, false);
    frame->invert()->click();
    EXPECT_EQ(rows->tickedRows(), QList<int>{0});
    EXPECT_EQ(frame->tickedRowsLastFirst(), QList<int>{0});
    rows->setTicked(1, true);
    // Rows come highest first; a caller that removes rows as it goes does not shift the ones still
    // to come.
    EXPECT_EQ(frame->actionRows(), (QList<int>{1, 0}));

    // A control waits for its operation; binding again replaces the operation.
    QAction entry(QStringLiteral("试"), frame.get());
    entry.setEnabled(false);
    // Asking for the action to be enabled has no effect while nothing is bound to it.
    frame->enableOperation(&entry, true);
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_FALSE(frame->runOperation(&entry));
    QStringList ran;
    frame->bindOperation(&entry, [&] { ran << "first"; });
    frame->bindOperation(&entry, [&] { ran << "second"; });
    EXPECT_TRUE(entry.isEnabled());
    entry.trigger();
    // One trigger gives one entry; if the bindings added up, "first" would be in the list too.
    EXPECT_EQ(ran, QStringList{"second"});
    frame->enableOperation(&entry, false);
    EXPECT_FALSE(entry.isEnabled());
    // A failing operation is shown, not thrown.
    frame->bindOperation(&entry, [] { throw std::runtime_error("失败了"); });
    // True means that a bound operation was run, not that it succeeded: this one throws.
    EXPECT_TRUE(frame->runOperation(&entry));
    EXPECT_EQ(folder.dialogs().lastText(), QStringLiteral("失败了"));
}

} // namespace
