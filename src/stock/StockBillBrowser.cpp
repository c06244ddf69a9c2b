#include "stock/StockBillBrowser.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace stockbillbrowser_detail {

QList<RecordColumn> billColumns(StockBillKind kind)
{
    if (kind == StockBillKind::Out)
        return {{QStringLiteral("单据编号"), QStringLiteral("BillID"), 120},
                {QStringLiteral("日期"), QStringLiteral("Date"), 116},
                {QStringLiteral("出库原因"), QStringLiteral("Reason"), 196},
                {QStringLiteral("备注"), QStringLiteral("Remark"), 202}};
    return {{QStringLiteral("单据编号"), QStringLiteral("BillID"), 100},
            {QStringLiteral("日期"), QStringLiteral("Date"), 120},
            {QStringLiteral("入库原因"), QStringLiteral("Reason"), 200},
            {QStringLiteral("金额"), QStringLiteral("Value"), 66},
            {QStringLiteral("供应商"), QStringLiteral("Provider"), 212},
            {QStringLiteral("关联单号"), QStringLiteral("OperationNO"), 91},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 108}};
}

QList<RecordColumn> lineColumns(StockBillKind kind)
{
    if (kind == StockBillKind::Out)
        return {{QStringLiteral("编号 "), QStringLiteral("GoodsNO"), 72},
                {QStringLiteral("名称"), QStringLiteral("Name"), 176},
                {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
                {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
                {QStringLiteral("单价"), QStringLiteral("Price"), 50},
                {QStringLiteral("数量"), QStringLiteral("Count"), 40},
                {QStringLiteral("金额"), QStringLiteral("Total"), 60},
                {QStringLiteral("仓位"), QStringLiteral("Place"), 60},
                {QStringLiteral("备注"), QStringLiteral("Remark"), 161}};
    return StockInLineColumns();
}

} // namespace stockbillbrowser_detail

QList<RecordColumn> StockInLineColumns()
{
    return {{QStringLiteral("编号"), QStringLiteral("GoodsNO"), 78},
            {QStringLiteral("名称"), QStringLiteral("Name"), 168},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 100},
            {QStringLiteral("单位"), QStringLiteral("Unit"), 50},
            {QStringLiteral("数量"), QStringLiteral("Count"), 40},
            {QStringLiteral("单价"), QStringLiteral("Price"), 60},
            {QStringLiteral("金额"), QStringLiteral("money"), 60},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 184}};
}

StockBillBrowser::StockBillBrowser(StockBillKind kind, QWidget *parent)
    : QWidget(parent)
    , m_profile(StockBillProfileOf(kind))
    , m_list(m_profile.headerTable, QStringLiteral("*"))
{
    setWindowTitle(m_profile.caption);
    m_list.setShowAllNewestFirst(true);
    buildUi();
    if (kind == StockBillKind::Out)
        resize(788, 532);
    else
        resize(1129, 441);
}

void StockBillBrowser::buildUi()
{
    using namespace stockbillbrowser_detail;
    const bool in = m_profile.kind == StockBillKind::In;
    ComboBox1 = NewFuzzyModeBox(m_profile.modes, this);
    Edit_Find = NewSearchBox(this, this);
    suiButton1 = NewFlatButton(QStringLiteral("查询"), QStringLiteral("suiButton1"), this);
    SpeedButton8 = NewFlatButton(QStringLiteral("高级"), QStringLiteral("SpeedButton8"), this);
    SpeedButton8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    SpeedButton1 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton1"), this);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton3"), this);
    auto *top = new QWidget(this);
    LayOutListTopBar(top, ComboBox1, Edit_Find, suiButton1, {SpeedButton8},
                     {SpeedButton1, SpeedButton3});

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(billColumns(m_profile.kind));
    DBGrid1->setTitleSort(RecordGrid::TitleSort::ByField);
    DBGrid1->setWheelMovesRow(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *linesPage = new QWidget(PageControl1);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton2"), linesPage);
    SpeedButton5 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton5"), linesPage);
    DBGrid2 = new RecordGrid(linesPage);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(lineColumns(m_profile.kind));
    auto *linesBar = new QHBoxLayout;
    linesBar->addWidget(SpeedButton2);
    linesBar->addWidget(SpeedButton5);
    linesBar->addStretch();
    auto *linesLayout = new QVBoxLayout(linesPage);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addLayout(linesBar);
    linesLayout->addWidget(DBGrid2, 1);
    PageControl1->addTab(linesPage, QStringLiteral("明细"));
    PageControl1->setMinimumHeight(193);

    PopupMenu2 = new QMenu(this);
    AddMenuEntries(PopupMenu2, {{&N2, "N2", "删除当前记录"}});
    PopUpOnRightClick(DBGrid2, PopupMenu2);
    if (in) {
        PopupMenu1 = new QMenu(this);
        AddMenuEntries(PopupMenu1, {{&N1, "N1", "修改备注"}});
        PopUpOnRightClick(DBGrid1, PopupMenu1);
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(PageControl1);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);

    PageBar = new PagedListBar(&m_list, DBGrid1, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(PageBar);

    connect(suiButton1, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::suiButton1Click));
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &StockBillBrowser::ComboBox1Change)(); });
    connect(Edit_Find, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &StockBillBrowser::Edit_FindDropDown));
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton8Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &StockBillBrowser::N2Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &StockBillBrowser::N2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton3Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &StockBillBrowser::SpeedButton2Click));
    if (N1)
        connect(N1, &QAction::triggered, this, Guarded(this, &StockBillBrowser::N1Click));
    connect(DBGrid1, &RecordGrid::rowMoved, this,
            [this](int row) { RunGuarded([this, row] { ADOQ_billAfterScroll(row); }); });
    // "高级" waits for the advanced search dialogs.
    SpeedButton8->setEnabled(bool(AdvancedBillSearchOf(m_profile.kind)));
}

void StockBillBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &StockBillBrowser::FormShow)();
}

void StockBillBrowser::FormShow()
{
    loadFirstPage({}, false);
    suiButton1->setFocus();
}

void StockBillBrowser::loadFirstPage(const BoundSql &condition, bool goodsView)
{
    m_useGoodsView = goodsView;
    m_list.setTable(goodsView ? m_profile.goodsView : m_profile.headerTable);
    PageBar->loadFirstPage(condition);
}

void StockBillBrowser::suiButton1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    const int mode = ComboBox1->currentIndex() < 0 ? BillSearchFuzzy : ComboBox1->currentIndex();
    const StockBillSearch search = StockBillSearchCondition(m_profile.kind, mode, text);
    loadFirstPage(search.condition, search.goodsView);
    Edit_Find->setFocus();
}

void StockBillBrowser::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    if (ComboBox1->currentIndex() != BillSearchAll)
        return;
    loadFirstPage({}, false);
    Edit_Find->setFocus();
}

void StockBillBrowser::Edit_FindDropDown()
{
    if (m_profile.kind != StockBillKind::In || ComboBox1->currentIndex() != BillSearchReason)
        return;
    Edit_Find->replaceItems(StockInSearchReasons());
}

void StockBillBrowser::SpeedButton8Click()
{
    const AdvancedBillSearch &search = AdvancedBillSearchOf(m_profile.kind);
    if (!search)
        return;
    const BoundSql condition = search(this);
    if (condition.isEmpty())
        return;
    loadFirstPage(condition, false);
}

void StockBillBrowser::ADOQ_billAfterScroll(int row)
{
    if (row < 0) {
        DBGrid2->setRows({});
        return;
    }
    const QString billKey = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    DBGrid2->setRows(Db::select(MainConnStr,
                                QStringLiteral("SELECT * FROM ") +
                                    Db::quoteName(m_profile.lineTable) +
                                    QStringLiteral(" WHERE ID = ? ORDER BY RecID"),
                                {billKey}));
    showLock(StockBillDeleteLock(m_profile.kind, DBGrid1->currentRecord()));
}

void StockBillBrowser::showLock(const StockBillLock &lock)
{
    SpeedButton1->setEnabled(!lock.locked);
    SpeedButton5->setEnabled(!lock.locked);
    N2->setEnabled(!lock.locked);
    SpeedButton1->setToolTip(lock.billHint);
    SpeedButton5->setToolTip(lock.lineHint);
}

void StockBillBrowser::reloadBills()
{
    const BoundSql &query = m_list.lastQuery();
    DBGrid1->setRows(Db::select(MainConnStr, query.sql, query.values));
}

void StockBillBrowser::SpeedButton1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const StockBillDeleteOutcome outcome =
        DeleteStockBill(m_profile.kind, DBGrid1->currentValue(QStringLiteral("ID")).toString(),
                        AskThroughDialogs());
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    if (outcome.deleted)
        reloadBills();
}

void StockBillBrowser::N2Click()
{
    if (DBGrid2->isEmpty())
        return;
    const int row = DBGrid2->currentRow();
    const StockBillDeleteOutcome outcome = DeleteStockBillLine(
        m_profile.kind, DBGrid2->currentValue(QStringLiteral("RecID")).toLongLong(),
        AskThroughDialogs());
    if (outcome.deleted)
        DBGrid2->records()->removeRecord(row);
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
}

void StockBillBrowser::SpeedButton3Click()
{
    // The export ends on the last bill; the current bill, its lines and its lock stay.
    const int row = DBGrid1->currentRow();
    {
        const QSignalBlocker quiet(DBGrid1);
        ExportGridToExcel(nullptr, DBGrid1);
    }
    DBGrid1->moveTo(row);
}

void StockBillBrowser::SpeedButton2Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

void StockBillBrowser::N1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const int row = DBGrid1->currentRow();
    QSqlRecord bill = DBGrid1->currentRecord();
    const std::optional<QString> remark =
        dialogs().input(QStringLiteral("备注"), QStringLiteral("备注:        "),
                        bill.value(QStringLiteral("Remark")).toString());
    if (!remark)
        return;
    SetStockInBillRemark(bill.value(QStringLiteral("RecID")).toLongLong(), *remark);
    bill.setValue(QStringLiteral("Remark"), *remark);
    DBGrid1->records()->setRecord(row, bill);
}

bool StockBillBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &StockBillBrowser::suiButton1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
