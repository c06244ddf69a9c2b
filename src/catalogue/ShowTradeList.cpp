/*
 * Shows one customer's orders in an upper grid and the details of the current order in tabs below
 * it. The constructor builds the widgets from the profile, and the query for the orders waits
 * until the window is shown, because the opener sets the customer in between. When the order grid
 * reports a row move, orderMoved updates the status text and the remark, then reloadVisiblePage
 * queries only the tab in front. Switching tabs takes the same path, so a hidden tab may still
 * hold the rows of an earlier order until it is opened. The tabs are told apart by index, so their
 * order in buildUi and the tests in reloadVisiblePage must change together.
 */
#include "catalogue/ShowTradeList.h"

#include "core/AppGlobals.h"
#include "operations/OrderRow.h"
#include "platform/db/Database.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace showtradelist_detail {

QList<RecordColumn> orderColumns(const ShowTradeListProfile &profile)
{
    QList<RecordColumn> columns{
        {QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 110},
        {QStringLiteral("交易状态"), QStringLiteral("TradeStatus"), 70},
        {QStringLiteral("客户网名"), QStringLiteral("CustomerID"), 80},
        {QStringLiteral("客户姓名"), QStringLiteral("CustomerName"), 60},
        {QStringLiteral("成交日期"), QStringLiteral("TradeTime"), 120},
        {QStringLiteral("收款时间"), QStringLiteral("RcvTime"), 120},
        {QStringLiteral("发货时间"), QStringLiteral("sndTime"), 120},
        {QStringLiteral("应收邮资"), QStringLiteral("PostFee"), 60},
        {QStringLiteral("货款合计"), QStringLiteral("Total"), 60},
        {QStringLiteral("合计应收"), QStringLiteral("TradeValue"), 60},
        {QStringLiteral("实际收款"), QStringLiteral("RcvValue"), 60},
        {QStringLiteral("实际邮资"), QStringLiteral("PostFee2"), 60},
        {QStringLiteral("其它费用"), QStringLiteral("otherFee"), 60},
        {QStringLiteral("交易方式"), QStringLiteral("TradeStyle"), 70},
        {QStringLiteral("所在店铺"), QStringLiteral("Shop"), 80},
        {QStringLiteral("发货方式"), QStringLiteral("sndStyle"), 70},
        {QStringLiteral("邮包号"), QStringLiteral("PostID"), 100},
    };
    // Index 15 counts from zero in the list above: Shop is 14 and sndStyle is 15, so the new
    // column lands between them. Adding or removing a column before Shop means adjusting this
    // number.
    if (profile.receivingAccountColumn)
        columns.insert(15, {QStringLiteral("收款方式 "), QStringLiteral("RcvStyle"), 70});
    return columns;
}

// The second value of each entry is the record field the column reads. Returned goods get a grey
// colour of their own, and the two flag fields bFitGoods and bGift use Kind::Mark instead of the
// default kind.
QList<RecordColumn> lineColumns()
{
    using Kind = RecordColumn::Kind;
    return {
        {QStringLiteral("序"), QStringLiteral("RecNO"), 30},
        {QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 90},
        {QStringLiteral("名称"), QStringLiteral("GoodsName"), 160},
        {QStringLiteral("规格"), QStringLiteral("Spec"), 70},
        {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
        {QStringLiteral("单价"), QStringLiteral("Price"), 60},
        {QStringLiteral("数量"), QStringLiteral("Count"), 50},
        {QStringLiteral("退货"), QStringLiteral("Count_sellback"), 50, QColor(0xC0, 0xC0, 0xC0)},
        {QStringLiteral("折扣"), QStringLiteral("Dis"), 50},
        {QStringLiteral("合计"), QStringLiteral("Total"), 60},
        {QStringLiteral("组合装"), QStringLiteral("bFitGoods"), 50, QColor(), Kind::Mark},
        {QStringLiteral("赠品"), QStringLiteral("bGift"), 40, QColor(), Kind::Mark},
        {QStringLiteral("备注"), QStringLiteral("Remark"), 120},
    };
}

QList<RecordColumn> logColumns()
{
    return {
        {QStringLiteral("时间"), QStringLiteral("Time"), 130},
        {QStringLiteral("用户"), QStringLiteral("User"), 70},
        {QStringLiteral("事件"), QStringLiteral("Event"), 400},
    };
}

QList<RecordColumn> followUpColumns()
{
    return {
        {QStringLiteral("时间"), QStringLiteral("Time"), 130},
        {QStringLiteral("经办人"), QStringLiteral("Operator"), 70},
        {QStringLiteral("摘要"), QStringLiteral("summary"), 300},
    };
}

} // namespace showtradelist_detail

// The profile is stored in the initializer list because buildUi, called from the body, already
// reads it to choose columns, tabs and panels.
TForm_ShowTradeList::TForm_ShowTradeList(QWidget *owner, ShowTradeListProfile profile)
    : QDialog(owner)
    , m_profile(profile)
{
    setObjectName(QStringLiteral("Form_ShowTradeList"));
    setWindowTitle(QStringLiteral("交易列表"));
    resize(820, 560);
    buildUi();
}

void TForm_ShowTradeList::buildUi()
{
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setStatusTip(QStringLiteral("双击显示明细"));
    DBGrid1->setColumns(showtradelist_detail::orderColumns(m_profile));
    // ActionsContextMenu makes Qt build the menu from the actions added to the grid. N1 is created
    // and added under either policy, so the connection at the end of this method has an object to
    // work on even when the menu is off.
    DBGrid1->setContextMenuPolicy(m_profile.exportMenu ? Qt::ActionsContextMenu
                                                       : Qt::NoContextMenu);
    N1 = new QAction(QStringLiteral("导出"), DBGrid1);
    N1->setObjectName(QStringLiteral("N1"));
    DBGrid1->addAction(N1);

    // The widgets of the pages are created without a parent. Adding them to a layout, splitter or
    // tab widget gives them one, which then owns them.
    DBGrid2 = new RecordGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(showtradelist_detail::lineColumns());
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setToolTip(QStringLiteral("交易备注"));
    Memo1->setMaximumWidth(200);
    auto *linesPage = new QWidget;
    auto *linesLayout = new QHBoxLayout(linesPage);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addWidget(DBGrid2, 1);
    linesLayout->addWidget(Memo1);
    DBGrid3 = new RecordGrid;
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColumns(showtradelist_detail::logColumns());

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->addTab(linesPage, QStringLiteral("货品"));
    // The follow-up grid and its memo exist only inside this branch, and other methods use a null
    // DBGrid4 to recognise that the tab is absent. Adding the page here, before the log, gives the
    // indexes 0 goods, 1 follow-up, 2 log; without it the log is 1.
    if (m_profile.followUpTab) {
        DBGrid4 = new RecordGrid;
        DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
        DBGrid4->setColumns(showtradelist_detail::followUpColumns());
        Memo2 = new QPlainTextEdit;
        Memo2->setObjectName(QStringLiteral("Memo2"));
        Memo2->setReadOnly(true);
        Memo2->setToolTip(QStringLiteral("交易备注"));
        Memo2->setMaximumWidth(200);
        auto *followUpPage = new QSplitter(Qt::Horizontal);
        followUpPage->addWidget(DBGrid4);
        followUpPage->addWidget(Memo2);
        followUpPage->setStretchFactor(0, 1);
        PageControl1->addTab(followUpPage, QStringLiteral("跟踪"));
        connect(DBGrid4, &RecordGrid::rowMoved, this,
                Guarded(this, &TForm_ShowTradeList::followUpMoved));
    }
    PageControl1->addTab(DBGrid3, QStringLiteral("日志"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(PageControl1);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The limit of 3 is the size of m_panels. Entries beyond statusPanels stay null, which
    // panelText allows for, but FormShow and orderMoved write to panels 0 and 1 directly, so a
    // profile needs at least two.
    for (int i = 0; i < m_profile.statusPanels && i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setMinimumWidth(i < 2 ? 120 : 50);
        StatusBar1->addWidget(m_panels[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);

    // The signals are connected after the tabs have been added: the first addTab on an empty tab
    // widget already emits currentChanged, which would otherwise reach PageControl1Change during
    // construction.
    connect(DBGrid1, &RecordGrid::rowMoved, this, Guarded(this, &TForm_ShowTradeList::orderMoved));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_ShowTradeList::DBGrid1DblClick));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            Guarded(this, &TForm_ShowTradeList::PageControl1Change));
    connect(N1, &QAction::triggered, this, Guarded(this, &TForm_ShowTradeList::ExportClick));
}

void TForm_ShowTradeList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ShowTradeList::FormShow()
{
    // RecID decides the order in both directions; the flag only appends DESC. The customer is
    // bound as a parameter, so quotes in a nickname cannot break the statement.
    const Db::Rows orders =
        Db::select(MainConnStr,
                   QStringLiteral("SELECT * FROM zt_Trade WHERE CustomerID = ? ORDER BY RecID") +
                       (TradeListNewestFirst ? QStringLiteral(" DESC") : QString()),
                   {TradeListCustomerID});
    m_panels[0]->setText(QStringLiteral("总记录：") + QString::number(orders.size()) +
                         QStringLiteral("条"));
    DBGrid1->setRows(orders);
}

void TForm_ShowTradeList::orderMoved()
{
    // A negative row means there is no current order, and the panel, remark and tabs are then left
    // as they are. Rows count from zero, so row 0 is shown as "当前第：1条".
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    m_panels[1]->setText(QStringLiteral("当前第：") + QString::number(row + 1) +
                         QStringLiteral("条"));
    Memo1->setPlainText(DBGrid1->currentValue(QStringLiteral("Remark")).toString());
    reloadVisiblePage();
}

void TForm_ShowTradeList::PageControl1Change()
{
    // Without orders there is no ID to look up, so changing tabs runs no query.
    if (DBGrid1->isEmpty())
        return;
    reloadVisiblePage();
}

void TForm_ShowTradeList::reloadVisiblePage()
{
    // All three pages are selected by the ID of the current order, not by the TradeNO shown in the
    // first column.
    const QVariant id = DBGrid1->currentValue(QStringLiteral("ID"));
    if (PageControl1->currentIndex() == 0) {
        DBGrid2->setRows(ReadOrderLines(id.toString()));
    } else if (DBGrid4 && PageControl1->currentIndex() == 1) {
        // The test of DBGrid4 comes first because index 1 is the log when the follow-up tab is
        // absent; that case falls through to the last branch.
        DBGrid4->setRows(Db::select(
            MainConnStr,
            QStringLiteral("SELECT * FROM zt_TradeExchange WHERE TradeID = ? ORDER BY RecID"),
            {id}));
        // Called directly so that the remark matches the new rows even when there are none;
        // otherwise the text of the previous order's record could remain.
        followUpMoved();
    } else {
        DBGrid3->setRows(Db::select(
            MainConnStr,
            QStringLiteral("SELECT * FROM zt_TradeLog WHERE TradeID = ? ORDER BY RecID"), {id}));
    }
}

void TForm_ShowTradeList::followUpMoved()
{
    // Reached only with the follow-up tab, since both widgets are null without it. An empty grid
    // clears the memo.
    Memo2->setPlainText(DBGrid4->isEmpty() ? QString()
                                           : DBGrid4->currentValue(QStringLiteral("Remark")).toString());
}

void TForm_ShowTradeList::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    Openers::TradeDetailRequest request;
    // The detail window is given the order's ID as text and looks at nothing else from this row.
    request.tradeId = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    Openers::tradeDetail().open(this, request);
}

void TForm_ShowTradeList::ExportClick()
{
    // Works on the records already loaded in the order grid, so the export matches the list as it
    // was read and runs no new order query here.
    ExportGridToExcel(DBGrid1->records(), DBGrid1);
}

// Gives an empty string for an index outside 0 to 2 and for a panel that was not created, for
// example index 2 with a two-panel profile.
QString TForm_ShowTradeList::panelText(int index) const
{
    return index >= 0 && index < 3 && m_panels[index] ? m_panels[index]->text() : QString();
}
