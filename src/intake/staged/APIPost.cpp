/*
 * Shows the staged platform orders page by page and lets the user submit, rematch, cancel or
 * download them. The constructor hands the base frame a description of its lists, sets the page
 * order and then builds the extra controls. Changed filters end up in ListCondition and then in
 * FillOrderList, which clears the goods lines, loads page 1 through the pager and recounts the
 * orders waiting for payment. Submitting and refreshing take the ticked rows from the bottom up,
 * or the selected row when none is ticked. The pager widget itself stays hidden while its links
 * and status bar are placed elsewhere in the window.
 */
#include "intake/staged/APIPost.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "intake/staging/SkuText.h"
#include "intake/staging/StagedGoodsRefresh.h"
#include "intake/staging/StagedListParts.h"
#include "intake/staged/DownloadLaunch.h"
#include "intake/staging/StagedOrderSubmission.h"
#include "operations/Staging.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace apipost_detail {

const QString OrderListHint = QStringLiteral("双击查看明细");

// A notice panel of the status strip: a lamp and "等待未付款订单".
QFrame *noticePanel(const char *name, const QColor &lamp, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *disc = new QLabel(panel);
    disc->setFixedSize(12, 12);
    // The radius of 6 px is half the label's 12 px side, which turns the square into a disc.
    disc->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 6px;").arg(lamp.name()));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(disc);
    layout->addWidget(new QLabel(QStringLiteral("等待未付款订单"), panel), 1);
    // Stays hidden until showWaitingOrders picks one of the two notices by the count.
    panel->hide();
    return panel;
}

// The shops a download is for, for the search by shop.
QStringList downloadShopNames()
{
    QStringList shops = ReadShopNames({ShopTypeTaobao, ShopTypePaipai});
    // Drops shops without a name; in Qt a null string compares equal to an empty one, so both
    // kinds go.
    shops.removeAll(QString());
    return shops;
}

// A free function returning a plain value, because the constructor passes the result to the base
// class before the window's own members exist. It must not depend on the window.
StagedListFrameSpec frameSpec()
{
    StagedListFrameSpec spec;
    spec.downloadCaption = QStringLiteral("获取订单");
    spec.modeBoxName = "suiComboBox1";
    spec.treeName = "cxTreeView3";
    spec.orderListName = "cxListView5";
    spec.goodsListName = "cxListView6";
    spec.treeNodes = {{QStringLiteral("建议递交"), StagedClassNode::Ready},
                      {QStringLiteral("历史订单"), StagedClassNode::History},
                      {QStringLiteral("延迟等待"), StagedClassNode::Held},
                      {QStringLiteral("分销订单"), StagedClassNode::Distribution}};
    // The titles of StagedListRow, then the staging key in a zero-width column titled "sFlag"
    // (the class itself is read by name, never shown).
    spec.orderWidths = {130, 100, 100, 70, 70, 100, 120, 120, 70, 0, 70, 70, 80, 200, 100, 100};
    spec.extraOrderColumns = {{QStringLiteral("sFlag"), QStringLiteral("OrderID")}};
    spec.hiddenOrderTitles = {QStringLiteral("货品摘要"), QStringLiteral("sFlag")};
    spec.orderListHint = OrderListHint;
    // 备注 stays empty.
    spec.goodsWidths = {30, 70, 200, 70, 70, 70, 80, 70, 80, 200};
    spec.splitterSizes = {400, 160};
    spec.copyHints = true;
    spec.timeFirstAscending = false;
    spec.initialSortColumn = 0;
    // Passes the function itself, so building the description reads no shops from the database.
    spec.shopSearchValues = &downloadShopNames;
    // Every cell is the text the list shows, order numbers included.
    spec.listExport.fontSize = 9;
    spec.listExport.listWidths = false;
    spec.listExport.tidyTexts = false;
    spec.listExport.textColumn = [](int) { return true; };
    spec.listExport.numbersAsText = true;
    return spec;
}

} // namespace apipost_detail

// The base frame is built first, then the page source, whose columns are the fields of
// StagedListRow joined by commas. The constructor requests no rows; FormShow does that.
TForm_APIPost::TForm_APIPost(QWidget *parent)
    : StagedListFrame(apipost_detail::frameSpec(), parent)
    , m_pages(QStringLiteral("qv_TradeLog"), StagedListRow::fields().join(u','),
              QStringLiteral("TradeTime"))
{
    setObjectName(QStringLiteral("Form_APIPost"));
    setWindowTitle(QStringLiteral("API订单"));
    // Pages run oldest first; "全部" shows the newest first.
    m_pages.setKeyOrder(false, QStringLiteral("RecID"));
    m_pages.setShowAllNewestFirst(true);
    ListCondition = ListableStagedRows(StagedClassCondition(StagedClassNode::Ready));
    buildOwnParts();
}

TForm_APIPost::~TForm_APIPost() = default;

void TForm_APIPost::buildOwnParts()
{
    cxProgressBar4 = new QProgressBar(this);
    cxProgressBar4->setObjectName(QStringLiteral("cxProgressBar4"));
    cxProgressBar4->setValue(0);
    cxProgressBar4->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    // After the shop, the mode, search and query boxes and the three links.
    topBarLayout()->insertWidget(9, cxProgressBar4);
    // Position 10 is right only because the progress bar has just taken 9; the label then follows
    // it directly.
    topBarLayout()->insertWidget(10, Label2);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    MenuItem4 = NewNamedAction(PopupMenu3, QStringLiteral("递交"), "MenuItem4");
    N4 = NewNamedAction(PopupMenu3, QStringLiteral("刷新编号规格"), "N4");
    N5 = NewNamedAction(PopupMenu3, QStringLiteral("取消该订单"), "N5");
    PopUpOnRightClick(cxListView5, PopupMenu3);

    // The links must come first: buildStatusStrip takes the status bar and its panels from Pager,
    // which buildPageLinks creates, and the connections below use the link pointers set there.
    buildPageLinks();
    frameLayout()->addWidget(buildStatusStrip());

    using W = TForm_APIPost;
    connect(BitBtn2, &QToolButton::clicked, this, Guarded(this, &W::BitBtn2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    // The pop-up items run the same slots as the buttons, so both ways follow the same rule of
    // ticked rows first, else the selected row.
    connect(MenuItem4, &QAction::triggered, this, Guarded(this, &W::SpeedButton1Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &W::SpeedButton5Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &W::SpeedButton4Click));
    // "全部" enables every link once its rows are in (the pager's own handler runs first).
    connect(SpeedButton33, &QToolButton::clicked, this, [this] { Pager->enablePageButtons(); });
    // showPageText writes to the third entry of m_panels, so these connections belong after
    // buildStatusStrip, which fills that list.
    connect(Pager, &PagedListBar::pageLoaded, this, &W::showPageText);
    connect(&m_pages, &PagedList::counted, this, &W::showPageText);
    // The pager counts the rows a submission or a cancel took out; the page label here follows.
    connect(cxListView5->records(), &ListRowsModel::listRowsChanged, this, &W::showPageText);
    LetGoOfLeftRows(cxListView5, {Edit1, Edit2, Edit3, Edit4}, cxListView6);
}

// The buttons remain Pager's own and only change their parent and name. Pager can therefore go on
// enabling and driving them from their new place, and both sets of pointers mean the same buttons.
void TForm_APIPost::buildPageLinks()
{
    // The page links of the pager, under their names here, at the end of the copy bar.
    Pager = new PagedListBar(&m_pages, cxListView5, this);
    Pager->setObjectName(QStringLiteral("Pager"));
    Pager->setPageLabelVisible(false);
    SpeedButton29 = Pager->SpeedButton15;
    SpeedButton30 = Pager->SpeedButton16;
    SpeedButton31 = Pager->SpeedButton20;
    SpeedButton32 = Pager->SpeedButton21;
    SpeedButton33 = Pager->SpeedButton22;
    const std::pair<QToolButton *, const char *> links[] = {{SpeedButton29, "SpeedButton29"},
                                                            {SpeedButton30, "SpeedButton30"},
                                                            {SpeedButton31, "SpeedButton31"},
                                                            {SpeedButton32, "SpeedButton32"},
                                                            {SpeedButton33, "SpeedButton33"}};
    QWidget *bar = Edit4->parentWidget();
    for (const auto &[link, name] : links) {
        link->setObjectName(QString::fromLatin1(name));
        // Without the new parent the link would vanish together with Pager, which buildStatusStrip
        // hides.
        link->setParent(bar);
        copyBarLayout()->addWidget(link);
    }
    SpeedButton33->setStyleSheet(QStringLiteral("color: blue;"));
}

// Names this window's own controls to be held while a walk runs. The walks go by row index and
// process events between rows, so a page step or a second command in the middle would change the
// rows under them.
QList<QObject *> TForm_APIPost::heldByWalk() const
{
    return {SpeedButton29, SpeedButton30, SpeedButton31, SpeedButton32, SpeedButton33,
            MenuItem4,     N4,            N5};
}

void TForm_APIPost::showWalkProgress(bool shown)
{
    if (shown) {
        // The range is 0 to 100 because the walks report percentages, not row numbers.
        cxProgressBar4->setRange(0, 100);
        cxProgressBar4->setValue(0);
        Label2->clear();
        cxProgressBar4->show();
        Label2->show();
    } else {
        cxProgressBar4->hide();
        Label2->hide();
        Label2->clear();
        cxProgressBar4->setValue(0);
    }
}

// Puts the condition back to the orders ready for submission, so showing the window drops a filter
// chosen earlier.
void TForm_APIPost::FormShow()
{
    ListCondition = ListableStagedRows(StagedClassCondition(StagedClassNode::Ready));
    FillOrderList();
    Edit_Find->setFocus();
    cxTreeView3->expandAll();
    showShops();
}

void TForm_APIPost::listRows(const BoundSql &condition, bool ordered)
{
    Q_UNUSED(ordered); // pages keep their own order
    // Passes the frame's condition through the same wrapper as the starting condition, so searches
    // and tree clicks keep to the listable rows too.
    ListCondition = ListableStagedRows(condition);
    FillOrderList();
}

void TForm_APIPost::rowChosen(int row)
{
    Pager->showPosition(row);
}

int TForm_APIPost::PageCount() const
{
    return m_pages.pageCount();
}

int TForm_APIPost::CurrentPage() const
{
    return m_pages.currentPage();
}

// Builds the strip and fills m_panels, whose order other methods rely on: 0 and 1 are the pager's
// labels, 2 is the page text and 3 the count of orders waiting for payment.
QWidget *TForm_APIPost::buildStatusStrip()
{
    using namespace apipost_detail;
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    StatusBar1 = Pager->StatusBar1;
    StatusBar1->setParent(Panel4);
    // The pager's two panels, then the page and the waiting count.
    for (int i = 0; i < 2; ++i) {
        // The labels are found by object name, so StatusPanel0 and StatusPanel1 must stay the
        // names the pager gives them.
        auto *panel = StatusBar1->findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(150);
        m_panels.append(panel);
    }
    for (int width : {150, 50}) {
        auto *panel = new QLabel(StatusBar1);
        // The number comes from the list's size: it holds two labels here, so the 150 px label
        // becomes StatusPanel2 and the 50 px label StatusPanel3.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(m_panels.size()));
        panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel);
        m_panels.append(panel);
    }
    // The pager only drives the list; its links live in the copy bar, its panels here.
    Pager->hide();

    Panel5 = noticePanel("Panel5", Qt::red, Panel4);
    Panel6 = noticePanel("Panel6", Qt::blue, Panel4);
    Panel6->setFixedWidth(129);
    auto *layout = new QHBoxLayout(Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StatusBar1);
    layout->addWidget(Panel5, 1);
    layout->addStretch();
    layout->addWidget(Panel6);
    return Panel4;
}

void TForm_APIPost::FillOrderList()
{
    // Cleared before the load, so that goods lines of an order from the old list do not stay when
    // the new page has no rows.
    cxListView6->setRows({});
    Pager->enablePageButtons();
    Pager->loadFirstPage(ListCondition);
    showWaitingOrders();
}

void TForm_APIPost::showPageText()
{
    m_panels.at(2)->setText(m_pages.pageText());
}

void TForm_APIPost::showWaitingOrders()
{
    // Every staged order waiting for payment counts, whatever the list shows.
    const int waiting = CountStagedAwaitingPayment();
    Panel4->show();
    // Exactly one notice shows: the red one at zero, the blue one from one order up. With 3 orders
    // waiting, Panel6 is visible and the last status panel reads “等待付款订单：3条”.
    Panel5->setVisible(waiting == 0);
    Panel6->setVisible(waiting > 0);
    m_panels.at(3)->setText(QStringLiteral("等待付款订单：%1条").arg(waiting));
}

QString TForm_APIPost::panelText(int index) const
{
    // An index outside the list gives an empty string; at() alone would require a valid one.
    return index >= 0 && index < m_panels.size() ? m_panels.at(index)->text() : QString();
}

void TForm_APIPost::refreshRow(int row)
{
    // Takes only the order key from the row and works on the staged order behind it; the row
    // itself is not changed here.
    RefreshStagedOrderGoods(cxListView5->records()->value(row, QStringLiteral("OrderID")).toString(),
                            ExtractSkuValues);
}

void TForm_APIPost::SpeedButton1Click()
{
    RecordTableModel *rows = cxListView5->records();
    // Counted before the walk starts, because submitted rows leave the list and a later count
    // would no longer match the percentage below.
    const int ticked = rows->tickedRows().size();
    if (ticked == 0) {
        if (selectedOrderRow() < 0)
            return;
        BusyScope busy(this, false);
        SubmitListRow(selectedOrderRow());
        return;
    }
    // From the last row up, so that a row leaving the list moves none still to come. A
    // failure stops the walk; the orders written before it stay.
    BusyScope busy(this, true);
    int done = 0;
    // With rows 0 to 4 and ticks on 1 and 3, removing row 3 moves only row 4, which is already
    // done; row 1 keeps its index.
    for (int row = rows->rowCount() - 1; row >= 0; --row) {
        // Lets the window repaint and take input between orders, which is why the controls of
        // heldByWalk have to be disabled meanwhile.
        QCoreApplication::processEvents();
        if (rows->isTicked(row)) {
            SubmitListRow(row);
            ++done;
            // Whole percent of the ticked rows: three ticked rows give 33, 66 and 100.
            cxProgressBar4->setValue(done * 100 / ticked);
        }
        // Shows the index of the row just passed, ticked or not, so it counts down to 0.
        Label2->setText(QString::number(row));
    }
}

void TForm_APIPost::SubmitListRow(int row)
{
    RecordTableModel *rows = cxListView5->records();
    // The key and the status are read before the submission, while the row is sure to be in the
    // list.
    const QString orderId = rows->text(row, QStringLiteral("OrderID"));
    const bool finished = IsFinishedPlatformStatus(rows->text(row, QStringLiteral("TradeStatus")));
    const StagedSubmission submitted =
        SubmitStagedOrder(orderId, finished, ApiWindowSubmitPolicy());
    // Both conditions must hold before the row goes; otherwise it stays listed. The removal shifts
    // the rows below it, so callers walking several rows must go upwards.
    if (submitted.written() && submitted.selectedPosted)
        rows->removeRecord(row);
}

void TForm_APIPost::SpeedButton5Click()
{
    RecordTableModel *rows = cxListView5->records();
    if (rows->tickedRows().isEmpty()) {
        if (selectedOrderRow() < 0) {
            dialogs().message(QStringLiteral("请选择要刷新的订单！"));
            return;
        }
        refreshRow(selectedOrderRow());
        return;
    }
    BusyScope busy(this, true);
    // Cannot be zero here, since at least one row is ticked, so the division below is sound.
    // Refreshing takes no row out of the list, so the figure holds for the whole walk.
    const int total = rows->rowCount();
    for (int row = total - 1; row >= 0; --row) {
        if (rows->isTicked(row))
            refreshRow(row);
        // Counts every row passed, not just the ticked ones as the submission does: with 4 rows,
        // row 3 gives 25 and row 0 gives 100.
        cxProgressBar4->setValue((total - row) * 100 / total);
        Label2->setText(QString::number(row));
        // Called after the bar and the label are set, so the new figures can be painted before the
        // next row starts.
        QCoreApplication::processEvents();
    }
}

// Carries out what CheckDownloadLaunch decided. Messages come first and do not stop anything by
// themselves, because some are only warnings; the flags noShop and launch decide whether the run
// goes on.
void TForm_APIPost::BitBtn2Click()
{
    const DownloadLaunchCheck check = CheckDownloadLaunch(ComboBox2->currentText());
    for (const QString &message : check.messages)
        dialogs().message(message);
    if (check.noShop) {
        ComboBox2->setFocus();
        return;
    }
    if (!check.helpPage.isEmpty())
        QDesktopServices::openUrl(QUrl(check.helpPage));
    if (!check.launch)
        return;
    {
        // The inner block ends the busy state as soon as the runner returns, before the list is
        // filled again.
        BusyScope busy(this, false);
        downloadRunner()(this, check.values);
    }
    // The runner returns no result, so the list is reloaded from page 1 after every run, whatever
    // the download window did.
    FillOrderList();
}
