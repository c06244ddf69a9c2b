/*
 * Builds and drives the staged order list that a window sets up through a StagedListFrameSpec.
 * buildFrame creates the controls and connectFrame wires them; then the first show calls FormShow.
 * A search mode, a search text or a tree class becomes a condition passed to listRows, where the
 * window runs its query. Choosing a row fills the copy bar and the goods list, then calls
 * rowChosen. Commands that walk the rows hold a BusyScope, which keeps the window from closing
 * until they end.
 */
#include "intake/capture/StagedListFrame.h"

#include "catalogue/ShopRecord.h"
#include "intake/capture/Orderedit.h"
#include "intake/staging/StagedListCancel.h"
#include "intake/staging/StagedListParts.h"
#include "operations/Staging.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"
#include "ui/SearchBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace stagedlistframe_detail {

const QString ShopIndexKey = QStringLiteral("DownShop_Index");
const QString ShopIndexRemark = QStringLiteral("订单下载导入-默认店铺");

QList<RecordColumn> goodsColumns(const QList<int> &widths, const QString &remarkField)
{
    const char *const titles[] = {"序", "编号", "名称", "规格", "单位",
                                  "数量", "单价", "折扣", "合计", "备注"};
    // Paired with the titles by position. The null entry marks the remark column, whose field the
    // window chooses; a width missing from the list becomes 0.
    const char *const fields[] = {"RecNO",      "GoodsNO", "GoodsName", "Spec",
                                  "Unit",       "GoodsCount", "Price", "Dis",
                                  "TotalPrice", nullptr};
    QList<RecordColumn> columns;
    for (int i = 0; i < 10; ++i)
        columns.append({QString::fromUtf8(titles[i]),
                        fields[i] ? QString::fromLatin1(fields[i]) : remarkField, widths.value(i)});
    return columns;
}

} // namespace stagedlistframe_detail

// Marks the frame busy for the life of the scope. m_busy is a count, not a flag, so scopes may
// nest and the frame stays busy until the outermost one ends.
StagedListFrame::BusyScope::BusyScope(StagedListFrame *frame, bool showProgress)
    : m_frame(frame)
    , m_showProgress(showProgress)
    , m_held(frame->walkHeld())
{
    ++m_frame->m_busy;
    if (m_showProgress)
        m_frame->showWalkProgress(true);
}

StagedListFrame::BusyScope::~BusyScope()
{
    // Members are destroyed after this body, so m_held still exists while the progress is hidden
    // and the count falls.
    if (m_showProgress)
        m_frame->showWalkProgress(false);
    --m_frame->m_busy;
}

StagedListFrame::StagedListFrame(StagedListFrameSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_sortColumn(spec.initialSortColumn)
    , m_spec(std::move(spec))
{
    // The controls must exist before connectFrame(), which connects to them and to the order
    // list's selection model.
    buildFrame();
    connectFrame();
}

StagedListFrame::~StagedListFrame() = default;

// Names the controls a walk must hold because they could change or reorder the rows under it. The
// copy bar and the goods list are not among them; a window adds its own through heldByWalk().
QList<QObject *> StagedListFrame::walkHeld() const
{
    QList<QObject *> held;
    if (m_spec.walkHoldsShopBox)
        held.append(ComboBox2);
    held << BitBtn2 << m_modeBox << Edit_Find << BitBtn1 << Label7 << Label6 << Label8
         << SpeedButton5 << SpeedButton1 << SpeedButton4 << SpeedButton3 << m_tree
         << m_orderList;
    return held + heldByWalk();
}

void StagedListFrame::buildFrame()
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::fromLatin1(m_spec.treeName));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The classes hang below this root, and treeClicked() finds them again by these same texts.
    auto *all = new QTreeWidgetItem(m_tree, {QStringLiteral("全部")});
    for (const auto &node : m_spec.treeNodes)
        new QTreeWidgetItem(all, {node.first});
    // Nothing shows the tree; its classes are reached through its click alone.
    m_tree->hide();

    m_orderList = new RecordGrid(this);
    m_orderList->setObjectName(QString::fromLatin1(m_spec.orderListName));
    m_orderList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_orderList->setShowGrid(true);
    if (!m_spec.orderListHint.isEmpty())
        m_orderList->setToolTip(m_spec.orderListHint);
    m_orderList->records()->setTickable(true);
    const QStringList &fields = StagedListRow::fields();
    const QStringList &titles = StagedListRow::titles();
    QList<RecordColumn> columns;
    // fields() has one entry before the first titled one, so title 0 goes with field 1, and
    // fields() must be at least one longer than titles(). A width missing from the spec becomes 0.
    for (int i = 0; i < titles.size(); ++i)
        columns.append({titles.at(i), fields.at(i + 1), m_spec.orderWidths.value(i)});
    for (const auto &[title, field] : m_spec.extraOrderColumns)
        columns.append({title, field, 0});
    m_orderList->setColumns(columns);
    // Done after setColumns(), since a column can be hidden only once it exists.
    for (int i = 0; i < columns.size(); ++i) {
        if (m_spec.hiddenOrderTitles.contains(columns.at(i).title))
            m_orderList->setColumnHidden(i, true);
    }
    // The colour is worked out from the row's current contents when it is asked for, so no colours
    // are stored that a sort or reload would have to move.
    DrawRowsInColours(m_orderList, [this](int row) {
        LayoutRowColours colours;
        colours.background = rowBackground(row);
        return colours;
    });

    auto *listPane = new QWidget(this);
    auto *listLayout = new QHBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_tree);
    listLayout->addWidget(m_orderList, 1);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(listPane, 1);
    upperLayout->addWidget(buildCopyBar());

    m_goodsList = new RecordGrid(this);
    m_goodsList->setObjectName(QString::fromLatin1(m_spec.goodsListName));
    if (m_spec.goodsGridLines)
        m_goodsList->setShowGrid(true);
    m_goodsList->setColumns(
        stagedlistframe_detail::goodsColumns(m_spec.goodsWidths, m_spec.goodsRemarkField));
    // The splitter takes either the bare goods list or the tab around it; m_goodsTabs is set only
    // in the second case.
    QWidget *lower = m_goodsList;
    if (m_spec.goodsOnTab) {
        m_goodsTabs = new QTabWidget(this);
        m_goodsTabs->setObjectName(QStringLiteral("PageControl1"));
        m_goodsTabs->addTab(m_goodsList, QStringLiteral("货品"));
        lower = m_goodsTabs;
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    // Extra height goes to the order list; the goods pane keeps its size when the window grows.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes(m_spec.splitterSizes);

    m_frameLayout = new QVBoxLayout(this);
    m_frameLayout->addWidget(buildTopBar());
    m_frameLayout->addWidget(splitter, 1);
}

QWidget *StagedListFrame::buildTopBar()
{
    auto *bar = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("选择店铺："), bar);
    ComboBox2 = new DropDownComboBox(QStringLiteral("ComboBox2"), bar);
    ComboBox2->setEditable(false);
    ComboBox2->setMinimumWidth(120);
    Label1->setBuddy(ComboBox2);
    BitBtn2 = NewFlatButton(m_spec.downloadCaption, "BitBtn2", bar);

    m_modeBox = NewFuzzyModeBox(StagedSearchModes(), bar);
    m_modeBox->setObjectName(QString::fromLatin1(m_spec.modeBoxName));
    m_modeBox->setMaxVisibleItems(30);
    Edit_Find = NewSearchBox(this, bar);
    // Without a completer Qt does not finish the typed text, so the search runs on what the user
    // entered.
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMinimumWidth(160);
    BitBtn1 = NewFlatButton(QStringLiteral("查询[&S]"), "BitBtn1", bar);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label6 = NewLinkButton(QStringLiteral("全选"), "Label6", bar);
    Label8 = NewLinkButton(QStringLiteral("反选"), "Label8", bar);

    SpeedButton5 = NewFlatButton(QStringLiteral("刷新编号规格"), "SpeedButton5", bar);
    SpeedButton1 = NewFlatButton(QStringLiteral("递交"), "SpeedButton1", bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("取消"), "SpeedButton4", bar);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), "SpeedButton3", bar);

    m_topBarLayout =
        LayOutListTopBar(bar, m_modeBox, Edit_Find, BitBtn1, {Label7, Label6, Label8},
                         {SpeedButton5, SpeedButton1, SpeedButton4, SpeedButton3});
    // These three go in front and move the rest along: mode, search and query take places 3 to 5,
    // the links 6 to 8. TForm_PostOrder inserts its panel at 9 and depends on this count.
    m_topBarLayout->insertWidget(0, Label1);
    m_topBarLayout->insertWidget(1, ComboBox2);
    m_topBarLayout->insertWidget(2, BitBtn2);
    return bar;
}

QWidget *StagedListFrame::buildCopyBar()
{
    auto *bar = new QWidget(this);
    m_copyBarLayout = new QHBoxLayout(bar);
    m_copyBarLayout->setContentsMargins(0, 0, 0, 0);
    // Each box follows a flat button that names it.
    const auto addField = [this, bar](const QString &caption, const char *buttonName,
                                      const QString &hint, const char *fieldName,
                                      QToolButton *&button, QLineEdit *&field, int stretch) {
        // The button and box parameters are references to the members, so these assignments set
        // SpeedButton6, Edit1 and the others.
        button = NewFlatButton(caption, buttonName, bar, m_spec.copyHints ? hint : QString());
        field = new QLineEdit(bar);
        field->setObjectName(QString::fromLatin1(fieldName));
        m_copyBarLayout->addWidget(button);
        m_copyBarLayout->addWidget(field, stretch);
        // The lambda copies the pointer, not the reference, so it stays valid after addField
        // returns. Without copyButtonsCopy the buttons only name their boxes, unless the window
        // connects them.
        if (m_spec.copyButtonsCopy)
            connect(button, &QToolButton::clicked, this, [field] { copyBox(field); });
    };
    addField(QStringLiteral("单号"), "SpeedButton6", QStringLiteral("复制单号"), "Edit1",
             SpeedButton6, Edit1, 1);
    addField(QStringLiteral("网名"), "SpeedButton7", QStringLiteral("复制网名"), "Edit2",
             SpeedButton7, Edit2, 1);
    addField(QStringLiteral("备注"), "SpeedButton8", QStringLiteral("复制备注"), "Edit3",
             SpeedButton8, Edit3, 2);
    // The last number is the stretch: with 1, 1, 2 and 3 the address box gets about three sevenths
    // of the spare width.
    addField(QStringLiteral("地址"), "SpeedButton9", QStringLiteral("复制地址"), "Edit4",
             SpeedButton9, Edit4, 3);
    return bar;
}

// The whole text is copied even if the user had marked only a part; selectAll() makes the marking
// match what was copied.
void StagedListFrame::copyBox(QLineEdit *field)
{
    field->selectAll();
    QApplication::clipboard()->setText(field->text());
}

void StagedListFrame::connectFrame()
{
    using F = StagedListFrame;
    // activated fires only on a choice by the user, so code that sets the index does not start a
    // search. The same holds for ComboBox2 below: restoring the saved shop does not save it again.
    connect(m_modeBox, &QComboBox::activated, this, Guarded(this, &F::modeChanged));
    connect(BitBtn1, &QToolButton::clicked, this, Guarded(this, &F::querySearch));
    // A pointer to a virtual method calls the override of the actual window, here its own reload.
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &F::fillList));
    connect(Label6, &QToolButton::clicked, this, Guarded(this, &F::tickAll));
    connect(Label8, &QToolButton::clicked, this, Guarded(this, &F::invertTicks));
    connect(ComboBox2, &QComboBox::activated, this, Guarded(this, &F::shopChanged));
    connect(ComboBox2, &DropDownComboBox::aboutToDropDown, this, Guarded(this, &F::shopsDropDown));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, &F::cancelOrders));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &F::exportList));
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { RunGuarded([&] { treeClicked(node); }); });
    connect(m_orderList, &RecordGrid::rowMoved, this, Guarded(this, &F::orderRowChosen));
    // Watches the selection besides the current row, as in an extended selection one can change
    // without the other. The connection belongs to this selection model and would be lost if the
    // view were given another model.
    connect(m_orderList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &F::orderRowChosen));
    connect(m_orderList, &RecordGrid::gridDoubleClicked, this, Guarded(this, &F::openChosenOrder));
    connect(m_orderList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { titleClicked(column); });
}

void StagedListFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears; m_shown keeps FormShow from running
    // again and undoing the user's search.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void StagedListFrame::closeEvent(QCloseEvent *event)
{
    // A walk over the rows lets events run; the window stays until it is done.
    if (isBusy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool StagedListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        // Not while a walk holds 查询: a new list would move the rows under the walk.
        if (BitBtn1->isEnabled())
            RunGuarded([this] { querySearch(); });
        // Enter is consumed even when the search is held, so it goes no further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StagedListFrame::fillShops()
{
    ComboBox2->clear();
    // Only shops of the two types that can be downloaded are offered.
    ComboBox2->addItems(ReadShopNames({ShopTypeTaobao, ShopTypePaipai}));
}

void StagedListFrame::showShops()
{
    fillShops();
    const int index = LoadStyleValue(stagedlistframe_detail::ShopIndexKey, 0);
    // The saved value is a position, not a name. With 3 shops a saved 4 gives -1, no choice, and
    // so does the default 0 when there are no shops.
    ComboBox2->setCurrentIndex(index < ComboBox2->count() ? index : -1);
}

void StagedListFrame::shopsDropDown()
{
    // A filled list is left alone, because filling clears the box and would lose the current
    // choice.
    if (ComboBox2->count() == 0)
        fillShops();
}

void StagedListFrame::shopChanged(int index)
{
    SaveStyleValue(stagedlistframe_detail::ShopIndexKey, index,
                   stagedlistframe_detail::ShopIndexRemark);
}

int StagedListFrame::selectedOrderRow() const
{
    return FirstSelectedRow(m_orderList);
}

QColor StagedListFrame::rowBackground(int row) const
{
    return StagedRowBackground(m_orderList, row);
}

void StagedListFrame::modeChanged(int mode)
{
    // Clears what the previous mode offered before new values are set. Only ShowAllStaged lists at
    // once; the other modes wait for querySearch().
    ResetSearchBox(Edit_Find);
    if (mode == ShowAllStaged)
        listRows({}, false);
    else if (mode == StatusSearch)
        OfferSearchValues(Edit_Find, StagedStatusChoices());
    else if (mode == ShopSearch && m_spec.shopSearchValues)
        OfferSearchValues(Edit_Find, m_spec.shopSearchValues());
}

void StagedListFrame::querySearch()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    // With no mode chosen the search is fuzzy. Otherwise the position in the box is the mode
    // itself, so the entries of StagedSearchModes() must keep the order of the mode constants.
    const int mode = m_modeBox->currentIndex() < 0 ? FuzzyStagedSearch : m_modeBox->currentIndex();
    // This mode takes no search text; modeChanged() has already listed everything when it was
    // chosen.
    if (mode == ShowAllStaged)
        return;
    listRows(StagedSearchCondition(mode, text), true);
    Edit_Find->setFocus();
}

void StagedListFrame::treeClicked(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString name = node->text(0);
    if (name == QStringLiteral("全部")) {
        listRows(StagedClassCondition(StagedClassNode::All), true);
        return;
    }
    // The tree was built from the same pairs, so a clicked text is found here. Texts must differ,
    // as the first match wins.
    for (const auto &[text, classNode] : m_spec.treeNodes) {
        if (text == name) {
            listRows(StagedClassCondition(classNode), true);
            return;
        }
    }
}

void StagedListFrame::tickAll()
{
    m_orderList->records()->tickAll();
}

void StagedListFrame::invertTicks()
{
    m_orderList->records()->invertTicks();
}

void StagedListFrame::orderRowChosen()
{
    const int row = selectedOrderRow();
    // With nothing selected the boxes and goods lines keep the previous order's contents.
    if (row < 0)
        return;
    // Replaces the spec's hint with the goods summary of the chosen order.
    m_orderList->setToolTip(m_orderList->records()->text(row, QStringLiteral("GoodsList")));
    showChosenRow();
    rowChosen(row);
}

// Apart from orderRowChosen() so that a window can refresh the details alone, without the tooltip
// or rowChosen().
void StagedListFrame::showChosenRow()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    ShowStagedRowDetails(m_orderList, row, {Edit1, Edit2, Edit3, Edit4}, m_goodsList);
}

void StagedListFrame::titleClicked(int column)
{
    // A column's first click is in force until the same column is clicked again, which turns
    // the order round. Every column compares as text.
    m_sortFirst = column == m_sortColumn && m_sortFirst == 1 ? 0 : 1;
    m_sortColumn = column;
    const bool timeColumn = column == 0;
    // With timeFirstAscending set, the first click on column 0 sorts ascending and on another
    // column descending; when it is not set, both are the other way round. Clicking column 3 twice
    // with it set gives descending, then ascending.
    const bool firstAscending = timeColumn == m_spec.timeFirstAscending;
    SortStagedListByText(m_orderList, column, m_sortFirst == 1 ? firstAscending : !firstAscending);
}

void StagedListFrame::openChosenOrder()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    TForm_OrderEdit editor(this);
    // The key is read before the modal editor opens. The list is not reloaded here after it
    // closes.
    editor.OrderID = m_orderList->records()->value(row, QStringLiteral("OrderID")).toString();
    editor.exec();
}

void StagedListFrame::cancelOrders()
{
    // Held because the questions to the user let events run while rows are being cancelled; no
    // progress is shown.
    BusyScope busy(this, false);
    const AskUser ask = AskThroughDialogs();
    CancelTickedOrSelectedRows(m_orderList, selectedOrderRow(), ask, [this, &ask](int row) {
        // Only a missing order is reported here; the callback does nothing more with other
        // results.
        if (CancelStagedListRow(m_orderList, row, ask) == StagedCancel::Missing)
            dialogs().message(StagedOrderMissingText);
    });
}

void StagedListFrame::exportList()
{
    // Lets waiting events, such as repaints, finish before the export starts.
    QCoreApplication::processEvents();
    ExportListViewToExcel(m_orderList, m_spec.listExport);
}
