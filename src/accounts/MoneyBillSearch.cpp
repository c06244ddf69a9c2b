#include "accounts/MoneyBillSearch.h"

#include "accounts/SuperSh_COD.h"
#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/Openers.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace moneybillsearch_detail {

QList<RecordColumn> billColumns(const MoneyBillKind &kind)
{
    const SettlementKind &bills = *kind.settlement;
    return {{QStringLiteral("单据编号"), bills.billNoColumn, 120},
            {QStringLiteral("日期"), bills.billDateColumn, 90},
            {kind.dueCaption, bills.billDueColumn, 80},
            {kind.paidCaption, QStringLiteral("CashMoney"), 80},
            {QStringLiteral("快递公司"), QStringLiteral("FreightCorp"), 100},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 240}};
}

QList<RecordColumn> orderColumns(const MoneyBillKind &kind)
{
    return {{QStringLiteral("发货日期"), QStringLiteral("sndTime"), 80},
            {QStringLiteral("货运单号"), QStringLiteral("PostID"), 100},
            {kind.amountCaption, kind.settlement->amountColumn, 60},
            {QStringLiteral("省"), QStringLiteral("Province"), 50},
            {QStringLiteral("城市"), QStringLiteral("City"), 60},
            {QStringLiteral("县/区"), QStringLiteral("Area"), 60},
            {QStringLiteral("目的地"), QStringLiteral("Adr"), 200},
            {QStringLiteral("收货人昵称"), QStringLiteral("CustomerID"), 90},
            {QStringLiteral("收件人姓名"), QStringLiteral("SndTo"), 80},
            {QStringLiteral("货运公司"), QStringLiteral("sndStyle"), 80}};
}

} // namespace moneybillsearch_detail

MoneyBillSearchWindow::MoneyBillSearchWindow(const MoneyBillKind &kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_list(kind.settlement->billTable, QStringLiteral("*"))
{
    setWindowTitle(kind.caption);
    m_list.setShowAllNewestFirst(true);
    // A new search starts on page 1 with the page buttons its page count calls for.
    m_list.setButtonsFollowCount(true);
    buildUi();
    resize(800, 520);
}

void MoneyBillSearchWindow::buildUi()
{
    using namespace moneybillsearch_detail;
    ComboBox1 = NewFuzzyModeBox(m_kind.modes, this);
    Edit_Find = NewSearchBox(this, this);
    Edit_Find->setMaxVisibleItems(100);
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
    DBGrid1->setColumns(billColumns(m_kind));
    DBGrid1->setTitleSort(RecordGrid::TitleSort::ByField);
    DBGrid1->setWheelMovesRow(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *ordersPage = new QWidget(PageControl1);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton2"), ordersPage);
    DBGrid2 = new RecordGrid(ordersPage);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(orderColumns(m_kind));
    auto *ordersBar = new QHBoxLayout;
    ordersBar->addWidget(SpeedButton2);
    ordersBar->addStretch();
    auto *ordersLayout = new QVBoxLayout(ordersPage);
    ordersLayout->setContentsMargins(0, 0, 0, 0);
    ordersLayout->addLayout(ordersBar);
    ordersLayout->addWidget(DBGrid2, 1);
    PageControl1->addTab(ordersPage, QStringLiteral("明细"));
    PageControl1->setMinimumHeight(180);

    PopupMenu1 = new QMenu(this);
    AddMenuEntries(PopupMenu1, {{&N2, "N2", "导出"}});
    PopUpOnRightClick(DBGrid2, PopupMenu1);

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
            Guarded(this, &MoneyBillSearchWindow::suiButton1Click));
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &MoneyBillSearchWindow::ComboBox1Change)(); });
    connect(SpeedButton8, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton8Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton3Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &MoneyBillSearchWindow::SpeedButton2Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &MoneyBillSearchWindow::SpeedButton2Click));
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &MoneyBillSearchWindow::DBGrid2DblClick));
    connect(DBGrid1, &RecordGrid::rowMoved, this,
            [this](int row) { RunGuarded([this, row] { ADOQ_billAfterScroll(row); }); });
}

void MoneyBillSearchWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &MoneyBillSearchWindow::FormShow)();
}

void MoneyBillSearchWindow::FormShow()
{
    loadFirstPage({});
    suiButton1->setFocus();
}

void MoneyBillSearchWindow::loadFirstPage(const BoundSql &condition)
{
    PageBar->loadFirstPage(condition);
}

void MoneyBillSearchWindow::suiButton1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    const int mode = ComboBox1->currentIndex() < 0 ? MoneyBillFuzzy : ComboBox1->currentIndex();
    loadFirstPage(MoneyBillSearchCondition(m_kind, mode, text));
    Edit_Find->setFocus();
}

void MoneyBillSearchWindow::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    switch (ComboBox1->currentIndex()) {
    case MoneyBillAll:
        loadFirstPage({});
        Edit_Find->setFocus();
        break;
    case MoneyBillCourier:
        OfferSearchValues(Edit_Find, CourierStyles());
        break;
    default:
        break;
    }
}

void MoneyBillSearchWindow::SpeedButton8Click()
{
    BoundSql condition;
    {
        TForm_SuperSh_COD dialog(this);
        dialog.BillKind = m_kind.billKind;
        if (!m_kind.dateCaption.isEmpty())
            dialog.CheckBox1->setText(m_kind.dateCaption);
        dialog.exec();
        condition = dialog.Condition;
    }
    if (!condition.isEmpty())
        loadFirstPage(condition);
}

void MoneyBillSearchWindow::ADOQ_billAfterScroll(int row)
{
    if (row < 0) {
        DBGrid2->setRows({});
        return;
    }
    DBGrid2->setRows(MoneyBillOrders(
        m_kind, DBGrid1->currentValue(m_kind.settlement->billKeyColumn).toString()));
}

void MoneyBillSearchWindow::reloadBills()
{
    const BoundSql &query = m_list.lastQuery();
    DBGrid1->setRowSet(Db::selectRows(MainConnStr, query.sql, query.values));
}

void MoneyBillSearchWindow::SpeedButton1Click()
{
    if (DBGrid1->isEmpty())
        return;
    const SettlementKind &bills = *m_kind.settlement;
    std::unique_ptr<TForm_Importprocess> progress;
    const MoneyBillDeleteOutcome outcome = DeleteMoneyBill(
        m_kind, DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong(),
        DBGrid1->currentValue(bills.billKeyColumn).toString(),
        DBGrid1->currentValue(bills.billNoColumn).toString(), AskThroughDialogs(),
        [this, &progress](int logged, int orders) {
            if (!progress)
                progress = ShowImportProgress(this, orders);
            progress->stepHeld();
            if (logged == orders)
                progress.reset();
        });
    progress.reset();
    if (!outcome.message.isEmpty())
        dialogs().message(outcome.message);
    if (outcome.deleted)
        reloadBills();
}

void MoneyBillSearchWindow::SpeedButton3Click()
{
    // The export ends on the last bill; the current bill and its orders stay.
    const int row = DBGrid1->currentRow();
    {
        const QSignalBlocker quiet(DBGrid1);
        ExportGridToExcel(nullptr, DBGrid1);
    }
    DBGrid1->moveTo(row);
}

void MoneyBillSearchWindow::SpeedButton2Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

void MoneyBillSearchWindow::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    const QString tradeId = DBGrid2->currentValue(QStringLiteral("ID")).toString();
    if (!OrderKeyExists(tradeId))
        return;
    Openers::TradeDetailRequest request;
    request.tradeId = tradeId;
    request.viewOnly = true;
    request.saveButton.state = Openers::DetailButton::State::Hidden;
    request.cancelButton.state = Openers::DetailButton::State::Hidden;
    Openers::tradeDetail().open(this, request);
}

bool MoneyBillSearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &MoneyBillSearchWindow::suiButton1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
