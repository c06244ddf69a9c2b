/*
 * Shows the stock-in, stock-out, count and adjustment records of one goods number on four tabs.
 * The constructor builds the widgets but starts no load; the first show brings up the stock-in
 * tab, and a tab change goes through PageControl2Change to that page's loader. Each paged tab
 * keeps its widgets and loaded flag in one m_tabs entry, so it is filled once and still has its
 * rows when the user comes back. GoodsNumber must be set before the window is shown, because the
 * loaders read it. Double clicks in the first two grids lead on to the stock-in bill or the order.
 */
#include "stock/Stock_IN_OUT.h"

#include "stock/StockIN_Bill.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/PagedList.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace stockinout_detail {

// Each field named here is among those StockRecordListOf selects for the same kind, so a new
// column needs its field added there too. The keys RecID and ID are selected there but get no
// column.
QList<RecordColumn> columnsOf(StockRecordKind kind)
{
    switch (kind) {
    case StockRecordKind::In:
        return {{QStringLiteral("日期"), QStringLiteral("Date"), 112},
                {QStringLiteral("单号"), QStringLiteral("BillID"), 90},
                {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
                {QStringLiteral("数量"), QStringLiteral("Count"), 68},
                {QStringLiteral("单价"), QStringLiteral("Price"), 68},
                {QStringLiteral("供应商"), QStringLiteral("Provider"), 94}};
    case StockRecordKind::Out:
        return {{QStringLiteral("日期"), QStringLiteral("Date"), 90},
                {QStringLiteral("单号"), QStringLiteral("BillID"), 80},
                {QStringLiteral("数量"), QStringLiteral("Count"), 77},
                {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
                {QStringLiteral("单价"), QStringLiteral("Price"), 84},
                {QStringLiteral("备注"), QStringLiteral("Remark"), 120}};
    case StockRecordKind::Check:
        break;
    }
    // Built apart from the list because it alone carries colours: the quantity after the count
    // stands out in white on blue.
    RecordColumn counted{QStringLiteral("盘后量"), QStringLiteral("StockCheck"), 60};
    counted.background = QColor(Qt::blue);
    counted.foreground = QColor(Qt::white);
    return {{QStringLiteral("日期"), QStringLiteral("Date"), 90},
            {QStringLiteral("单号"), QStringLiteral("BillID"), 93},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 60},
            {QStringLiteral("盘前量"), QStringLiteral("Stock"), 60},
            {QStringLiteral("盈亏数量"), QStringLiteral("Count"), 80},
            counted,
            {QStringLiteral("单价"), QStringLiteral("Price"), 60}};
}

RecordGrid *newRecordGrid(const char *name, QWidget *parent)
{
    auto *grid = new RecordGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setTitleSort(RecordGrid::TitleSort::ByField);
    return grid;
}

} // namespace stockinout_detail

TForm_Stock_IN_OUT::TForm_Stock_IN_OUT(QWidget *owner)
    : QDialog(owner)
{
    using namespace stockinout_detail;
    setObjectName(QStringLiteral("Form_Stock_IN_OUT"));
    setWindowTitle(QStringLiteral("出入库记录"));
    resize(645, 474);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setTabPosition(QTabWidget::South);

    RecordTab &in = buildRecordTab(StockRecordKind::In, "DBGrid1",
                                   {QStringLiteral("SpeedButton17"), QStringLiteral("SpeedButton18"),
                                    QStringLiteral("SpeedButton19"), QStringLiteral("SpeedButton23"),
                                    QStringLiteral("SpeedButton24")},
                                   "SpeedButton2");
    RecordTab &out = buildRecordTab(StockRecordKind::Out, "DBGrid2",
                                    {QStringLiteral("SpeedButton4"), QStringLiteral("SpeedButton5"),
                                     QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton7"),
                                     QStringLiteral("SpeedButton8")},
                                    "SpeedButton1");
    RecordTab &check = buildRecordTab(
        StockRecordKind::Check, "DBGrid3",
        {QStringLiteral("SpeedButton9"), QStringLiteral("SpeedButton10"),
         QStringLiteral("SpeedButton11"), QStringLiteral("SpeedButton12"),
         QStringLiteral("SpeedButton13")},
        "SpeedButton3");
    // These members point at the same widgets as the m_tabs entries; they are second names, not
    // further widgets.
    TabSheet4 = in.page;
    TabSheet5 = out.page;
    TabSheet6 = check.page;
    DBGrid1 = in.grid;
    DBGrid2 = out.grid;
    DBGrid3 = check.grid;
    // Only these two grids have a double click connected, so only they get the hint.
    for (RecordGrid *grid : {DBGrid1, DBGrid2})
        grid->setToolTip(QStringLiteral("双击显示关联业务"));

    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    DBGrid4 = newRecordGrid("DBGrid4", TabSheet1);
    DBGrid4->setColumns({{QStringLiteral("日期"), QStringLiteral("_Date"), 90},
                         {QStringLiteral("变动类型"), QStringLiteral("ChgType"), 59},
                         {QStringLiteral("变动数量"), QStringLiteral("ChgCount"), 67},
                         {QStringLiteral("规格"), QStringLiteral("Spec"), 74},
                         {QStringLiteral("摘要"), QStringLiteral("Summary"), 192}});
    auto *logLayout = new QVBoxLayout(TabSheet1);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(DBGrid4);

    PageControl2->addTab(TabSheet4, QStringLiteral("入库记录"));
    PageControl2->addTab(TabSheet5, QStringLiteral("出库记录"));
    PageControl2->addTab(TabSheet6, QStringLiteral("盘点记录"));
    PageControl2->addTab(TabSheet1, QStringLiteral("异常调整"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl2);

    // Connected only after the tabs are added: adding the first one makes it current and emits
    // currentChanged, which would load records while GoodsNumber is still empty.
    connect(PageControl2, &QTabWidget::currentChanged, this,
            [this] { Guarded(this, &TForm_Stock_IN_OUT::PageControl2Change)(); });
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_Stock_IN_OUT::DBGrid1DblClick));
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_Stock_IN_OUT::DBGrid2DblClick));
}

TForm_Stock_IN_OUT::~TForm_Stock_IN_OUT() = default;

TForm_Stock_IN_OUT::RecordTab &TForm_Stock_IN_OUT::buildRecordTab(StockRecordKind kind,
                                                                   const char *gridName,
                                                                   const QStringList &buttonNames,
                                                                   const char *exportName)
{
    using namespace stockinout_detail;
    // The enum value is the index: In 0, Out 1, Check 2. A further kind needs a larger m_tabs as
    // well.
    RecordTab &tab = m_tabs[int(kind)];
    tab.kind = kind;
    tab.page = new QWidget;
    const StockRecordListSpec spec = StockRecordListOf(kind);
    tab.list = new PagedList(spec.view, spec.fields);
    // The page owns the list, so it goes when the page is destroyed.
    tab.list->setParent(tab.page);
    tab.grid = newRecordGrid(gridName, tab.page);
    tab.grid->setColumns(columnsOf(kind));
    tab.pager = new PagedListBar(tab.list, tab.grid, tab.page);
    AddStatusPanels(tab.pager->StatusBar1, {180, 180, 50});
    // The first four are the page steps that showPageButtons switches; SpeedButton22 follows a
    // rule of its own, in the last connections below.
    QToolButton *const pageButtons[5] = {tab.pager->SpeedButton15, tab.pager->SpeedButton16,
                                         tab.pager->SpeedButton20, tab.pager->SpeedButton21,
                                         tab.pager->SpeedButton22};
    tab.pager->nameLinks(buttonNames);
    tab.exportButton = NewFlatButton(QStringLiteral("导出"), QString::fromLatin1(exportName),
                                     tab.page, QStringLiteral("导出到Excel格式"));

    auto *top = new QHBoxLayout;
    top->addWidget(tab.exportButton);
    top->addStretch();
    auto *layout = new QVBoxLayout(tab.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(tab.grid, 1);
    layout->addWidget(tab.pager);

    // The pager's own handlers run first; these follow them.
    RecordTab *const kept = &tab;
    // The lambdas hold a pointer into m_tabs. That is valid because the array is a member with a
    // fixed place; a container that moves its elements would leave the pointer dangling.
    for (int i = 0; i < 4; ++i)
        connect(pageButtons[i], &QToolButton::clicked, this,
                [this, kept] { showPageButtons(*kept); });
    // Until the list is counted showPageButtons returns at once, so it has to run again when the
    // count arrives.
    connect(tab.list, &PagedList::counted, this, [this, kept] { showPageButtons(*kept); });
    connect(tab.pager, &PagedListBar::pageLoaded, this,
            [kept] { kept->pager->SpeedButton22->setEnabled(true); });
    // 全部 waits for the next page load.
    connect(tab.pager->SpeedButton22, &QToolButton::clicked, this,
            [kept] { kept->pager->SpeedButton22->setEnabled(false); });
    connect(tab.exportButton, &QToolButton::clicked, this,
            [this, kept] { RunGuarded([&] { ExportGridToExcel(nullptr, kept->grid); }); });
    return tab;
}

const TForm_Stock_IN_OUT::RecordTab &TForm_Stock_IN_OUT::recordTab(StockRecordKind kind) const
{
    return m_tabs[int(kind)];
}

// The first load waits for the show, since the opener can set GoodsNumber only once the
// constructor has returned.
void TForm_Stock_IN_OUT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_Stock_IN_OUT::FormShow()
{
    if (PageControl2->currentWidget() != TabSheet4) {
        // Selecting the tab fills it.
        PageControl2->setCurrentWidget(TabSheet4);
        return;
    }
    // The tab is already current, so no currentChanged will come and it has to be filled directly.
    TabSheet4Show();
}

void TForm_Stock_IN_OUT::PageControl2Change()
{
    // Pages are told apart by pointer, not by index, so the order of the tabs can change without
    // touching this.
    QWidget *page = PageControl2->currentWidget();
    if (page == TabSheet4)
        TabSheet4Show();
    else if (page == TabSheet5)
        TabSheet5Show();
    else if (page == TabSheet6)
        TabSheet6Show();
    else if (page == TabSheet1)
        TabSheet1Show();
}

void TForm_Stock_IN_OUT::TabSheet4Show()
{
    showRecordTab(m_tabs[int(StockRecordKind::In)]);
}

void TForm_Stock_IN_OUT::TabSheet5Show()
{
    showRecordTab(m_tabs[int(StockRecordKind::Out)]);
}

void TForm_Stock_IN_OUT::TabSheet6Show()
{
    showRecordTab(m_tabs[int(StockRecordKind::Check)]);
}

void TForm_Stock_IN_OUT::TabSheet1Show()
{
    // The whole log is read in one go, on the first visit to the tab. An empty log counts as
    // loaded too.
    if (m_changeLogLoaded)
        return;
    DBGrid4->setRows(ReadStockChangeLog(GoodsNumber));
    // Set after the read, so that a read that throws leaves the flag false and the next visit to
    // the tab tries again.
    m_changeLogLoaded = true;
}

void TForm_Stock_IN_OUT::showRecordTab(RecordTab &tab)
{
    // Coming back to a tab reads nothing anew. The flag also means that changing GoodsNumber after
    // the first load has no effect on this tab.
    if (tab.loaded)
        return;
    tab.pager->loadFirstPage(StockRecordCondition(GoodsNumber));
    showPageButtons(tab);
    // Reached only when the load did not throw; otherwise the next visit starts again with the
    // first page.
    tab.loaded = true;
}

void TForm_Stock_IN_OUT::showPageButtons(RecordTab &tab)
{
    // Without a count the last page is unknown, so the buttons stay as they are.
    if (!tab.list->isCounted())
        return;
    const int page = tab.list->currentPage();
    const int pages = tab.list->pageCount();
    // On page 1 of 3 the two back buttons are off and the two forward ones on; on page 2 all four
    // are on; on page 3 only the back ones. With a single page all four are off.
    tab.pager->SpeedButton15->setEnabled(page > 1);
    tab.pager->SpeedButton16->setEnabled(page > 1);
    tab.pager->SpeedButton20->setEnabled(page < pages);
    tab.pager->SpeedButton21->setEnabled(page < pages);
}

void TForm_Stock_IN_OUT::DBGrid1DblClick()
{
    // An empty grid has no current row to take a bill number from.
    if (DBGrid1->isEmpty())
        return;
    ShowStockInBillByNumber(this, DBGrid1->currentValue(QStringLiteral("BillID")).toString());
}

void TForm_Stock_IN_OUT::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    // ID is in no column of the grid, but the rows carry it because StockRecordListOf selects it
    // for the stock-out list. It is the bill's key, while BillID is the number tried when the bill
    // carries no existing order.
    const QString tradeId = StockOutOrderKey(DBGrid2->currentValue(QStringLiteral("ID")).toString(),
                                             DBGrid2->currentValue(QStringLiteral("BillID")).toString());
    // A manual stock-out has no order behind it, so the double click does nothing.
    if (tradeId.isEmpty())
        return;
    Openers::tradeDetail().open(
        this, Openers::viewOnlyTrade(tradeId, Openers::DetailButton::State::Disabled));
}

// Has to run before anything calls Openers::goodsStockMoves(). Each call builds a fresh window on
// the stack, so its loaded flags start false and the records are read anew. GoodsNumber is set
// before exec(), which shows the window and with that starts the first load; the window is
// destroyed once exec() returns.
void InstallGoodsStockMovesOpener()
{
    Openers::goodsStockMoves().install([](QWidget *owner, const QString &goodsNo) {
        TForm_Stock_IN_OUT window(owner);
        window.GoodsNumber = goodsNo;
        window.exec();
    });
}
