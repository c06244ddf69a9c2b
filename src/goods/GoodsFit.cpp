/*
 * Shows the bundles in an upper grid and the components of the current bundle in a lower one, and
 * runs the commands on both. A search replaces the rows of the upper grid; a row move it reports
 * goes to bundleMoved, which writes the status texts and reloads the lower grid by the bundle's
 * ID. New and changed records pass through two pending rows, one for each grid: a handler opens
 * the row for insert or edit, lends it to a modal dialog and cancels it after the dialog returns.
 * Deletions reach the database first and then the grid, without a reload.
 */
#include "goods/GoodsFit.h"

#include "core/TextHelpers.h"
#include "goods/BundleRecords.h"
#include "goods/GoodsFitInfo.h"
#include "goods/GoodsFitInfoList.h"
#include "goods/PendingRow.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/ExportGridToExcel.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace goodsfit_detail {

// The two quantity columns stand out from the prices and names.
const QColor StockTint(0xFF, 0xFF, 0xE1);
const QColor OrderCountTint(0xE1, 0xF5, 0xE1);

// Each entry gives caption, field name, width and, for the two quantities, a tint. The handlers
// also read RecID and ID from the rows; these have no column here, so the query behind the list
// must keep supplying them even though they are not displayed.
QList<RecordColumn> bundleColumns()
{
    return {
        {QStringLiteral("编号"), QStringLiteral("GoodsNO"), 90},
        {QStringLiteral("名称"), QStringLiteral("Name"), 160},
        {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
        {QStringLiteral("规格"), QStringLiteral("Spec"), 80},
        {QStringLiteral("库存"), QStringLiteral("Stock"), 60, StockTint},
        {QStringLiteral("订购量"), QStringLiteral("OrderCount"), 60, OrderCountTint},
        {QStringLiteral("零售价"), QStringLiteral("Price_detail"), 60},
        {QStringLiteral("批发价"), QStringLiteral("Price_wholesale"), 60},
        {QStringLiteral("会员价"), QStringLiteral("Price_member"), 60},
        {QStringLiteral("自定价1"), QStringLiteral("price1"), 60},
        {QStringLiteral("自定价2"), QStringLiteral("price2"), 60},
        {QStringLiteral("自定价3"), QStringLiteral("price3"), 60},
        {QStringLiteral("交易名1"), QStringLiteral("TradeName"), 140},
        {QStringLiteral("交易名2"), QStringLiteral("Trade_name2"), 140},
        {QStringLiteral("交易名3"), QStringLiteral("Trade_name3"), 140},
        {QStringLiteral("备注"), QStringLiteral("Remark"), 160},
    };
}

// RecID is not among the columns either, yet the component deletion takes it from the current row.
QList<RecordColumn> componentColumns()
{
    return {
        {QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 100},
        {QStringLiteral("名称"), QStringLiteral("Name"), 180},
        {QStringLiteral("规格"), QStringLiteral("Spec"), 90},
        {QStringLiteral("单位"), QStringLiteral("Unit"), 50},
        {QStringLiteral("单价"), QStringLiteral("Price"), 70},
        {QStringLiteral("数量"), QStringLiteral("Count"), 70},
    };
}

} // namespace goodsfit_detail

TForm_GoodsFit::TForm_GoodsFit(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("组合装产品"));
    buildUi();
    // The pending rows are bound to the grids, so they can be made only after buildUi has created
    // DBGrid1 and DBGrid2.
    m_bundleRow = std::make_unique<PendingRow>(DBGrid1);
    m_componentRow = std::make_unique<PendingRow>(DBGrid2);
}

// Defaulted here because the header merely forward-declares PendingRow, and the unique_ptr members
// need the complete type to destroy it.
TForm_GoodsFit::~TForm_GoodsFit() = default;

void TForm_GoodsFit::buildUi()
{
    ComboBox1 = NewFuzzyModeBox(BundleSearchModes(), this);
    Edit_Find = NewSearchBox(this, this);
    Edit_Find->setMinimumWidth(180);
    BitBtn7 = new QPushButton(QStringLiteral("查询"), this);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn7->setAutoDefault(false);
    const auto tool = [](const char *name, const QString &caption, QWidget *parent) {
        auto *button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setAutoRaise(true);
        return button;
    };
    SpeedButton8 = tool("SpeedButton8", QStringLiteral("刷新库存/订购"), this);
    SpeedButton1 = tool("SpeedButton1", QStringLiteral("新建"), this);
    SpeedButton2 = tool("SpeedButton2", QStringLiteral("修改"), this);
    SpeedButton3 = tool("SpeedButton3", QStringLiteral("删除"), this);
    SpeedButton6 = tool("SpeedButton6", QStringLiteral("导出"), this);
    SpeedButton6->setToolTip(QStringLiteral("导出到Excel格式"));

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击修改"));
    DBGrid1->setColumns(goodsfit_detail::bundleColumns());
    DBGrid1->setTitleSort(RecordGrid::TitleSort::ByField);
    DBGrid1->setWheelMovesRow(true);

    // Created without a parent; addTab below gives it to the tab widget, which then owns it
    // together with its buttons and grid.
    auto *componentPage = new QWidget;
    SpeedButton4 = tool("SpeedButton4", QStringLiteral("新建"), componentPage);
    SpeedButton5 = tool("SpeedButton5", QStringLiteral("修改"), componentPage);
    SpeedButton7 = tool("SpeedButton7", QStringLiteral("删除"), componentPage);
    SpeedButton11 = tool("SpeedButton11", QStringLiteral("导出"), componentPage);
    DBGrid2 = new RecordGrid(componentPage);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setToolTip(QStringLiteral("双击修改"));
    DBGrid2->setColumns(goodsfit_detail::componentColumns());
    auto *componentBar = new QHBoxLayout;
    for (QToolButton *button : {SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton11})
        componentBar->addWidget(button);
    componentBar->addStretch();
    auto *componentLayout = new QVBoxLayout(componentPage);
    componentLayout->setContentsMargins(2, 2, 2, 2);
    componentLayout->addLayout(componentBar);
    componentLayout->addWidget(DBGrid2, 1);
    auto *pages = new QTabWidget(this);
    pages->addTab(componentPage, QStringLiteral("包含的产品"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(pages);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(160);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);

    auto *bar = new QHBoxLayout;
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit_Find, 1);
    bar->addWidget(BitBtn7);
    for (QToolButton *button :
         {SpeedButton8, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton6})
        bar->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);

    // The activated signal comes from a choice by the user, not from an index set in code, so
    // setting the mode from code does not reset the search box or reload the list.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_GoodsFit::ComboBox1Change)(); });
    connect(BitBtn7, &QPushButton::clicked, this, Guarded(this, &TForm_GoodsFit::BitBtn7Click));
    // Pairs each button with its handler, so that one loop connects them all through Guarded. A
    // new button needs an entry here or its click does nothing.
    const std::pair<QToolButton *, void (TForm_GoodsFit::*)()> handlers[] = {
        {SpeedButton8, &TForm_GoodsFit::SpeedButton8Click},
        {SpeedButton1, &TForm_GoodsFit::SpeedButton1Click},
        {SpeedButton2, &TForm_GoodsFit::SpeedButton2Click},
        {SpeedButton3, &TForm_GoodsFit::SpeedButton3Click},
        {SpeedButton6, &TForm_GoodsFit::SpeedButton6Click},
        {SpeedButton4, &TForm_GoodsFit::SpeedButton4Click},
        {SpeedButton5, &TForm_GoodsFit::SpeedButton5Click},
        {SpeedButton7, &TForm_GoodsFit::SpeedButton7Click},
        {SpeedButton11, &TForm_GoodsFit::SpeedButton11Click},
    };
    for (const auto &[button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_GoodsFit::SpeedButton2Click));
    connect(DBGrid2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_GoodsFit::SpeedButton5Click));
    // This signal carries the row number, which the handler needs, so the call is wrapped in
    // RunGuarded instead of going through Guarded like the buttons.
    connect(DBGrid1, &RecordGrid::rowMoved, this,
            [this](int row) { RunGuarded([&] { bundleMoved(row); }); });
}

// The first load waits for the window to appear; m_shown keeps a later show, such as a return to
// this tab, from loading again and losing the current search result.
void TForm_GoodsFit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_GoodsFit::FormShow()
{
    loadBundles({});
}

// An empty condition loads every bundle; the first show and the two unfiltered search modes rely
// on this.
void TForm_GoodsFit::loadBundles(const BoundSql &condition)
{
    DBGrid1->setRows(LoadBundles(condition));
}

// Takes a zero-based row, or a negative one for no current row. Row 0 is displayed as position 1;
// a negative row blanks the position text, while the total is written in both cases. While
// Exporting is set the component query is skipped, so rows passed during an export do not each
// cost a database read.
void TForm_GoodsFit::bundleMoved(int row)
{
    StatusPanel1->setText(RowCountText(DBGrid1->records()->rowCount()));
    StatusPanel2->setText(row < 0 ? QString() : RowPositionText(row + 1));
    if (!Exporting)
        loadComponents();
}

// The components hang on the bundle's ID, not on its goods number, so renumbering a bundle does
// not change what is found here. Without a current bundle the lower grid is emptied, so that it
// does not go on showing the components of another one.
void TForm_GoodsFit::loadComponents()
{
    if (DBGrid1->currentRow() < 0) {
        DBGrid2->setRows({});
        return;
    }
    DBGrid2->setRows(LoadBundleComponents(DBGrid1->currentValue(QStringLiteral("ID")).toString()));
}

void TForm_GoodsFit::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    const int mode = ComboBox1->currentIndex();
    // No selection, "show all" and the fuzzy mode have no single column to suggest values from, so
    // they go back to the full list. For a column mode the list stays as it is until a search is
    // run, and just the suggestions change.
    if (mode < 0 || mode == BundleShowAll || mode == BundleFuzzy) {
        loadBundles({});
        return;
    }
    OfferSearchValues(Edit_Find, BundleSearchSuggestions(mode));
}

// Blank search text leaves the present rows alone instead of loading everything. A search that
// finds nothing does replace them, so the message appears over an empty list.
void TForm_GoodsFit::BitBtn7Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    // With no mode selected the index is -1, and the search falls back to the fuzzy mode.
    const int mode = ComboBox1->currentIndex() < 0 ? BundleFuzzy : ComboBox1->currentIndex();
    loadBundles(BundleSearchCondition(mode, text));
    if (DBGrid1->isEmpty())
        dialogs().message(QStringLiteral("无此记录，请重新输入！"));
    Edit_Find->setFocus();
}

void TForm_GoodsFit::SpeedButton1Click()
{
    // The row must be in insert state before the dialog opens, because the dialog fills its fields
    // from this row when first shown.
    m_bundleRow->append();
    TForm_GoodsFitInfo info(this);
    info.DataSource1 = m_bundleRow.get();
    // The new bundle gets its ID before anything is saved. For further bundles entered in the same
    // run the dialog draws new IDs itself.
    info.BundleId = NewUniqueId();
    info.exec();
    // The dialog may have posted several bundles by now; this drops a row that is still open when
    // it closes.
    m_bundleRow->cancel();
}

void TForm_GoodsFit::SpeedButton2Click()
{
    // edit() answers whether the row could be opened; on false no dialog appears.
    if (DBGrid1->isEmpty() || !m_bundleRow->edit())
        return;
    TForm_GoodsFitInfo info(this);
    info.DataSource1 = m_bundleRow.get();
    // The existing ID is passed on because the components are looked up by it; a different one
    // would leave them without their bundle. OldGoodsNO lets the save tell the number before
    // editing from the one typed.
    info.BundleId = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    info.OldGoodsNO = DBGrid1->currentValue(QStringLiteral("GoodsNO")).toString();
    info.exec();
    m_bundleRow->cancel();
}

void TForm_GoodsFit::SpeedButton3Click()
{
    if (DBGrid1->isEmpty() || DBGrid1->currentRow() < 0)
        return;
    if (!dialogs().confirm(QStringLiteral("确定要删除吗？")))
        return;
    // The row number is taken before the deletion, since it is needed afterwards both to remove
    // the record and to choose the next one.
    const int row = DBGrid1->currentRow();
    DeleteBundle(DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong(),
                 DBGrid1->currentValue(QStringLiteral("ID")).toString());
    DBGrid1->records()->removeRecord(row);
    // The row that moves up takes the place of the deleted one, or the new last row does. Deleting
    // row 4 of five leaves four, so next is min(4, 3) = 3; deleting the sole row gives min(0, -1)
    // = -1, meaning no current row.
    const int next = qMin(row, DBGrid1->records()->rowCount() - 1);
    DBGrid1->moveTo(next);
    // Called directly because the index may be the same as before while a different bundle now
    // stands there: the total, the position and the components must follow it.
    bundleMoved(next);
}

void TForm_GoodsFit::SpeedButton6Click()
{
    if (DBGrid1->isEmpty())
        return;
    // Raised for the length of the export, so that bundleMoved leaves the component list alone.
    Exporting = true;
    ExportGridToExcel(DBGrid1->records(), DBGrid1);
    Exporting = false;
}

// Recalculates the stock and order quantities of the listed bundles, then rereads them row by row.
// The rows are replaced in place, so a search result keeps its selection and order.
void TForm_GoodsFit::SpeedButton8Click()
{
    RecordTableModel *bundles = DBGrid1->records();
    // The list index equals the row number, which the second loop uses to match a record to its
    // row; the model must not be sorted or reloaded between the two loops.
    QList<qint64> recIds;
    for (int row = 0; row < bundles->rowCount(); ++row)
        recIds.append(bundles->value(row, QStringLiteral("RecID")).toLongLong());
    RefreshBundleStock(recIds);
    for (int row = 0; row < bundles->rowCount(); ++row) {
        // An empty record means the bundle was not read back; its row then keeps the values it
        // had.
        const QSqlRecord fresh = ReadBundleRow(recIds.at(row));
        if (!fresh.isEmpty())
            bundles->setRecord(row, fresh);
    }
    // The refresh walks the list to its end and stays there.
    DBGrid1->moveTo(bundles->rowCount() - 1);
}

void TForm_GoodsFit::SpeedButton4Click()
{
    // A component needs a bundle to belong to, so an empty bundle list ends the command before a
    // row is appended.
    if (DBGrid1->isEmpty())
        return;
    m_componentRow->append();
    TForm_GoodsFitInfoList info(this);
    info.DataSource1 = m_componentRow.get();
    info.BundleId = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    info.Mode = QStringLiteral("Add");
    info.exec();
    m_componentRow->cancel();
}

void TForm_GoodsFit::SpeedButton5Click()
{
    // Edits the current component row; the bundle ID still comes from the upper grid.
    if (DBGrid2->isEmpty() || !m_componentRow->edit())
        return;
    TForm_GoodsFitInfoList info(this);
    info.DataSource1 = m_componentRow.get();
    info.BundleId = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    info.Mode = QStringLiteral("Edit");
    info.exec();
    m_componentRow->cancel();
}

void TForm_GoodsFit::SpeedButton7Click()
{
    if (DBGrid2->isEmpty() || DBGrid2->currentRow() < 0)
        return;
    if (!dialogs().confirm(QStringLiteral("确定要删除吗？")))
        return;
    const int row = DBGrid2->currentRow();
    // The database comes first: if the deletion throws, the record stays in the grid.
    DeleteComponent(DBGrid2->currentValue(QStringLiteral("RecID")).toLongLong());
    DBGrid2->records()->removeRecord(row);
    MoveToRowOrLast(DBGrid2, row);
}

// Exporting is not raised here, because no other list depends on the current component row.
void TForm_GoodsFit::SpeedButton11Click()
{
    if (!DBGrid2->isEmpty())
        ExportGridToExcel(DBGrid2->records(), DBGrid2);
}

// Enter in the search box runs the same search as the button. Returning true ends the key there;
// other events take the normal way.
bool TForm_GoodsFit::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_GoodsFit::BitBtn7Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
