/*
 * Lists the count bills in one grid and the lines of the current bill in another. The first show,
 * a text search and some mode changes go through loadBills, which remembers its condition and
 * refills the bill grid; that grid's rowMoved signal leads to billMoved, which reads the lines. A
 * deletion reloads with the remembered condition, so the list stays filtered. The bill rows must
 * carry ID and RecID, which no column shows but the handlers read.
 */
#include "stock/PDHistory.h"

#include "platform/dialogs/UserDialogs.h"
#include "stock/CountBills.h"
#include "stock/PanelStatusBar.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TForm_PDHistory::TForm_PDHistory(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_PDHistory"));
    setWindowTitle(QStringLiteral("盘点单查询"));
    buildUi();
}

void TForm_PDHistory::buildUi()
{
    ComboBox1 = NewFuzzyModeBox(CountBillSearchModes(), this);
    Edit_Find = NewSearchBox(this, this);
    SpeedButton1 = NewFlatButton(QStringLiteral("查询"), QStringLiteral("SpeedButton1"), this);
    SpeedButton13 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton13"), this,
                                  QStringLiteral("删除盘点单"));
    SpeedButton3 = NewFlatButton(QStringLiteral("列表"), QStringLiteral("SpeedButton3"), this);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton2"), this);
    // Both stay out of sight: a deleted bill's stock changes would stay, and no printed count
    // bill is offered.
    SpeedButton13->hide();
    SpeedButton3->hide();

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("单据编号"), QStringLiteral("BillID"), 110},
                         {QStringLiteral("日期"), QStringLiteral("Date"), 80},
                         {QStringLiteral("盈亏金额"), QStringLiteral("Money"), 70},
                         {QStringLiteral("盈亏数量"), QStringLiteral("Count"), 70},
                         {QStringLiteral("备注"), QStringLiteral("Remark"), 150}});
    DBGrid1->setWheelMovesRow(true);
    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setToolTip(QStringLiteral("双击显示出入库明细"));
    DBGrid2->setColumns({{QStringLiteral("编号"), QStringLiteral("GoodsNO"), 90},
                         {QStringLiteral("名称"), QStringLiteral("Name"), 140},
                         {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
                         {QStringLiteral("库存"), QStringLiteral("Stock"), 60},
                         {QStringLiteral("盘点量"), QStringLiteral("StockCheck"), 60},
                         {QStringLiteral("进货价"), QStringLiteral("Price"), 60},
                         {QStringLiteral("盈亏数量"), QStringLiteral("Count"), 60},
                         {QStringLiteral("盈亏金额"), QStringLiteral("Money"), 70}});
    DBGrid2->setTitleSort(RecordGrid::TitleSort::ByField);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(DBGrid2);
    splitter->setStretchFactor(1, 1);

    // Panel 0 takes the number of bills from loadBills, panel 1 the position of the current bill
    // from billMoved; the indexes used there depend on this order.
    StatusBar1 = NewPanelStatusBar(this, {140, 140});

    auto *bar = new QWidget(this);
    LayOutListTopBar(bar, ComboBox1, Edit_Find, SpeedButton1, {},
                     {SpeedButton13, SpeedButton3, SpeedButton2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);

    // The activated signal comes from a choice by the user, even of the entry already current, and
    // not from an index set in code. The lambda drops the signal's index because ComboBox1Change
    // reads the current one itself.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_PDHistory::ComboBox1Change)(); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_PDHistory::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_PDHistory::SpeedButton2Click));
    connect(SpeedButton13, &QToolButton::clicked, this,
            Guarded(this, &TForm_PDHistory::SpeedButton13Click));
    connect(DBGrid1, &RecordGrid::rowMoved, this,
            [this](int row) { RunGuarded([&] { billMoved(row); }); });
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_PDHistory::DBGrid2DblClick));
}

void TForm_PDHistory::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown lets FormShow run once, so showing the window again keeps the bills found and the
    // search mode.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_PDHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_PDHistory::SpeedButton1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_PDHistory::FormShow()
{
    loadBills({});
    Edit_Find->setFocus();
}

void TForm_PDHistory::loadBills(const BoundSql &condition)
{
    // Kept for SpeedButton13Click, which lists the same selection again after a deletion.
    m_condition = condition;
    const Db::Rows bills = ReadCountBills(condition);
    SetPanelText(StatusBar1, 0, RowCountText(bills.size()));
    DBGrid1->setRows(bills);
}

void TForm_PDHistory::billMoved(int row)
{
    // Rows count from 0 and the panel from 1, so row 4 is shown as position 5.
    if (row >= 0)
        SetPanelText(StatusBar1, 1, RowPositionText(row + 1));
    // The lines keep the order a title click gave them from one bill to the next.
    const QString sort = DBGrid2->records()->sortText();
    // A negative row means that no bill is current and empties the lines. The sort text has to be
    // read before the new rows go in, since it describes the order of the old ones.
    DBGrid2->setRows(row < 0 ? Db::Rows()
                             : ReadCountBillLines(DBGrid1->currentValue(QStringLiteral("ID"))
                                                      .toString()));
    if (!sort.isEmpty()) {
        // The sort text is the field name, with " DESC" behind it for a descending order. A second
        // sort by the same field turns the order round, so "Price DESC" gives the field "Price"
        // and two calls, the first ascending, the second descending.
        const QString field = sort.section(u' ', 0, 0);
        DBGrid2->records()->sortByField(field);
        if (sort.endsWith(QLatin1String(" DESC")))
            DBGrid2->records()->sortByField(field);
    }
}

void TForm_PDHistory::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    const int mode = ComboBox1->currentIndex();
    // Show all, fuzzy search and no selection (-1) have no values to offer and list the bills
    // unfiltered at once. The other modes leave the bill grid as it is until a search is started.
    if (mode == BillShowAll || mode == BillFuzzy || mode < 0)
        loadBills({});
    else
        OfferSearchValues(Edit_Find, RecentCountBillValues(mode));
}

void TForm_PDHistory::SpeedButton1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    // An empty search text leaves the present list alone instead of listing everything.
    if (text.isEmpty())
        return;
    // Without a selected mode the index is -1, and the text is searched for as in fuzzy mode.
    const int mode = ComboBox1->currentIndex() < 0 ? BillFuzzy : ComboBox1->currentIndex();
    if (mode == BillShowAll)
        return;
    loadBills(CountBillCondition(mode, text));
    Edit_Find->setFocus();
}

void TForm_PDHistory::SpeedButton2Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

void TForm_PDHistory::SpeedButton13Click()
{
    if (DBGrid1->isEmpty())
        return;
    const QString billKey = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    if (billKey.isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？")))
        return;
    // Both keys come from the current row, so they are read before the reload replaces it. ID is
    // also the key by which billMoved reads the lines.
    DeleteCountBill(DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong(), billKey);
    dialogs().message(QStringLiteral("盘点单被删除！"));
    loadBills(m_condition);
}

void TForm_PDHistory::DBGrid2DblClick()
{
    if (DBGrid2->isEmpty())
        return;
    Openers::goodsStockMoves().open(this,
                                    DBGrid2->currentValue(QStringLiteral("GoodsNO")).toString());
}
