#include "intake/capture/Postorder.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "catalogue/ShopRecord.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/FlagProgressView.h"
#include "intake/capture/Getorder.h"
#include "intake/capture/Inputpaipai.h"
#include "intake/capture/PaipaiCsvImport.h"
#include "intake/capture/Orderedit.h"
#include "intake/capture/StagedGoodsRefresh.h"
#include "intake/capture/StagedListCancel.h"
#include "intake/capture/StagedListQueries.h"
#include "intake/capture/StagedListParts.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/HeldControls.h"
#include "ui/Importprocess.h"
#include "ui/ListCounts.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/RowColours.h"
#include "ui/SearchBox.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace postorder_detail {

const QString ShopIndexKey = QStringLiteral("DownShop_Index");

// The goods lines of the selected order.
QList<RecordColumn> goodsColumns()
{
    return {{QStringLiteral("序"), QStringLiteral("RecNO"), 30},
            {QStringLiteral("编号"), QStringLiteral("GoodsNO"), 70},
            {QStringLiteral("名称"), QStringLiteral("GoodsName"), 300},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 150},
            {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
            {QStringLiteral("数量"), QStringLiteral("GoodsCount"), 40},
            {QStringLiteral("单价"), QStringLiteral("Price"), 0},
            {QStringLiteral("折扣"), QStringLiteral("Dis"), 0},
            {QStringLiteral("合计"), QStringLiteral("TotalPrice"), 0},
            {QStringLiteral("备注"), QStringLiteral("RecID"), 0}};
}

// The order list: the titles of StagedListRow, then the staging key and the class, which the
// commands read; 货品摘要, ID and sFlag are not shown.
QList<RecordColumn> orderColumns()
{
    static const int widths[] = {140, 100, 60, 80, 80, 120, 80, 80, 70, 0, 0, 0, 60, 200, 80, 70};
    const QStringList &fields = StagedListRow::fields();
    const QStringList &titles = StagedListRow::titles();
    QList<RecordColumn> columns;
    for (int i = 0; i < titles.size(); ++i)
        columns.append({titles.at(i), fields.at(i + 1), widths[i]});
    columns.append({QStringLiteral("ID"), QStringLiteral("OrderID"), 0});
    columns.append({QStringLiteral("sFlag"), QStringLiteral("sFlag"), 0});
    return columns;
}

const QStringList HiddenOrderTitles = {QStringLiteral("货品摘要"), QStringLiteral("ID"),
                                       QStringLiteral("sFlag")};

// The look of both exports: every column, 9-point 宋体, every cell as text.
ListExportStyle exportStyle()
{
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    return style;
}

} // namespace postorder_detail

class TForm_PostOrder::BusyScope
{
public:
    BusyScope(TForm_PostOrder *window, bool showPanel)
        : m_window(window)
        , m_showPanel(showPanel)
        , m_held({window->ComboBox2, window->BitBtn2, window->ComboBox1, window->Edit_Find,
                  window->BitBtn1, window->Label7, window->Label6, window->Label8,
                  window->SpeedButton5, window->SpeedButton1, window->SpeedButton4,
                  window->SpeedButton3, window->TreeView1, window->ListView2})
    {
        ++m_window->m_busy;
        if (m_showPanel) {
            m_window->ProgressBar1->setRange(0, qMax(1, m_window->ListView2->records()->rowCount()));
            m_window->ProgressBar1->setValue(0);
            m_window->Label2->clear();
            m_window->Panel7Caption->clear();
            m_window->Panel7->show();
        }
    }
    ~BusyScope()
    {
        if (m_showPanel) {
            m_window->Panel7->hide();
            m_window->Label2->clear();
            m_window->ProgressBar1->setValue(0);
        }
        --m_window->m_busy;
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    TForm_PostOrder *m_window;
    bool m_showPanel;
    HeldControls m_held;
};

TForm_PostOrder::TForm_PostOrder(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_PostOrder"));
    setWindowTitle(QStringLiteral("订单下载"));
    m_listSql = DefaultStagedListQuery();
    buildUi();
    connectHandlers();
    ShowListCounts(ListView2, StatusPanels.at(0), StatusPanels.at(1));
    LetGoOfLeftRows(ListView2, {Edit1, Edit2, Edit3, Edit4}, ListView1);
}

void TForm_PostOrder::buildUi()
{
    using namespace postorder_detail;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    auto *all = new QTreeWidgetItem(TreeView1, {QStringLiteral("全部")});
    for (const char *name : {"建议递交", "延迟等待", "历史订单"})
        new QTreeWidgetItem(all, {QString::fromUtf8(name)});
    TreeView1->hide();

    ListView2 = new RecordGrid(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setShowGrid(true);
    ListView2->records()->setTickable(true);
    ListView2->setColumns(orderColumns());
    for (int i = 0; i < ListView2->records()->columns().size(); ++i) {
        if (HiddenOrderTitles.contains(ListView2->records()->columns().at(i).title))
            ListView2->setColumnHidden(i, true);
    }
    DrawRowsInColours(ListView2, [this](int row) {
        LayoutRowColours colours;
        colours.background = rowBackground(row);
        return colours;
    });

    auto *listPane = new QWidget(this);
    auto *listLayout = new QHBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(TreeView1);
    listLayout->addWidget(ListView2, 1);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(listPane, 1);
    upperLayout->addWidget(buildCopyBar());

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(buildGoodsPage());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({400, 180});

    StatusBar1 = NewPanelStatusBar({120, 120, 120}, -1, StatusPanels, this);
    auto *legendMark = new QLabel(StatusBar1);
    legendMark->setFixedSize(14, 14);
    legendMark->setStyleSheet(QStringLiteral("background-color: lime; border: 1px solid gray;"));
    StatusBar1->addPermanentWidget(legendMark);
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("等待未付款订单"), StatusBar1));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    layout->addWidget(splitter, 1);
    layout->addWidget(StatusBar1);
}

QWidget *TForm_PostOrder::buildTopBar()
{
    auto *bar = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("选择店铺："), bar);
    ComboBox2 = new DropDownComboBox(QStringLiteral("ComboBox2"), bar);
    ComboBox2->setEditable(false);
    ComboBox2->setMinimumWidth(120);
    Label1->setBuddy(ComboBox2);
    BitBtn2 = NewFlatButton(QStringLiteral("下载"), "BitBtn2", bar);

    ComboBox1 = NewFuzzyModeBox(StagedSearchModes(), bar);
    ComboBox1->setMaxVisibleItems(30);
    Edit_Find = NewSearchBox(this, bar);
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMinimumWidth(160);
    BitBtn1 = NewFlatButton(QStringLiteral("查询[&S]"), "BitBtn1", bar);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label6 = NewLinkButton(QStringLiteral("全选"), "Label6", bar);
    Label8 = NewLinkButton(QStringLiteral("反选"), "Label8", bar);

    Panel7 = new QFrame(bar);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7Caption = new QLabel(Panel7);
    Panel7Caption->setObjectName(QStringLiteral("Panel7Caption"));
    ProgressBar1 = new QProgressBar(Panel7);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    Label2 = new QLabel(Panel7);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto *panelLayout = new QHBoxLayout(Panel7);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(Panel7Caption);
    panelLayout->addWidget(ProgressBar1);
    panelLayout->addWidget(Label2);
    Panel7->hide();

    SpeedButton5 = NewFlatButton(QStringLiteral("刷新编号规格"), "SpeedButton5", bar);
    SpeedButton1 = NewFlatButton(QStringLiteral("递交"), "SpeedButton1", bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("取消"), "SpeedButton4", bar);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), "SpeedButton3", bar);
    // The submission belongs to the staged-order subsystem.
    SpeedButton1->setEnabled(Openers::submitStagedRow().installed());

    QHBoxLayout *layout =
        LayOutListTopBar(bar, ComboBox1, Edit_Find, BitBtn1, {Label7, Label6, Label8},
                         {SpeedButton5, SpeedButton1, SpeedButton4, SpeedButton3});
    layout->insertWidget(0, Label1);
    layout->insertWidget(1, ComboBox2);
    layout->insertWidget(2, BitBtn2);
    // After the shop, the mode, search and query boxes and the three links.
    layout->insertWidget(9, Panel7);
    return bar;
}

QWidget *TForm_PostOrder::buildCopyBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto addField = [this, bar, layout](const QString &caption, const char *buttonName,
                                              const char *fieldName, QToolButton *&button,
                                              QLineEdit *&field, int stretch) {
        button = NewFlatButton(caption, buttonName, bar);
        field = new QLineEdit(bar);
        field->setObjectName(QString::fromLatin1(fieldName));
        layout->addWidget(button);
        layout->addWidget(field, stretch);
        connect(button, &QToolButton::clicked, this, [this, field] { CopyField(field); });
    };
    addField(QStringLiteral("单号"), "SpeedButton6", "Edit1", SpeedButton6, Edit1, 1);
    addField(QStringLiteral("网名"), "SpeedButton7", "Edit2", SpeedButton7, Edit2, 1);
    addField(QStringLiteral("备注"), "SpeedButton8", "Edit3", SpeedButton8, Edit3, 2);
    addField(QStringLiteral("地址"), "SpeedButton9", "Edit4", SpeedButton9, Edit4, 3);
    return bar;
}

QWidget *TForm_PostOrder::buildGoodsPage()
{
    ListView1 = new RecordGrid(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setShowGrid(true);
    ListView1->setColumns(postorder_detail::goodsColumns());
    ListView1->setColumnHidden(ListView1->records()->columns().size() - 1, true);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Excel1 = PopupMenu1->addAction(QStringLiteral("导出到Excel"));
    Excel1->setObjectName(QStringLiteral("Excel1"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(ListView1, QStringLiteral("货品"));
    return PageControl1;
}

void TForm_PostOrder::connectHandlers()
{
    connect(ComboBox2, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_PostOrder::ComboBox2DropDown));
    connect(ComboBox2, &QComboBox::activated, this,
            Guarded(this, &TForm_PostOrder::ComboBox2Change));
    connect(ComboBox1, &QComboBox::activated, this,
            Guarded(this, &TForm_PostOrder::ComboBox1Change));
    connect(BitBtn1, &QToolButton::clicked, this, Guarded(this, &TForm_PostOrder::BitBtn1Click));
    connect(BitBtn2, &QToolButton::clicked, this, Guarded(this, &TForm_PostOrder::BitBtn2Click));
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &TForm_PostOrder::Label7Click));
    connect(Label6, &QToolButton::clicked, this, Guarded(this, &TForm_PostOrder::Label6Click));
    connect(Label8, &QToolButton::clicked, this, Guarded(this, &TForm_PostOrder::Label8Click));
    connect(SpeedButton5, &QToolButton::clicked, this,
            Guarded(this, &TForm_PostOrder::SpeedButton5Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_PostOrder::SpeedButton1Click));
    connect(SpeedButton4, &QToolButton::clicked, this,
            Guarded(this, &TForm_PostOrder::SpeedButton4Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_PostOrder::SpeedButton3Click));
    connect(Excel1, &QAction::triggered, this, Guarded(this, &TForm_PostOrder::Excel1Click));
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node) { RunGuarded([&] { TreeView1Click(node); }); });

    connect(ListView2, &RecordGrid::rowMoved, this,
            Guarded(this, &TForm_PostOrder::ListView2SelectItem));
    connect(ListView2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &TForm_PostOrder::ListView2SelectItem));
    connect(ListView2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_PostOrder::ListView2DblClick));
    connect(ListView2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView2ColumnClick(column); });
}

void TForm_PostOrder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TForm_PostOrder::closeEvent(QCloseEvent *event)
{
    // A walk over the rows lets events run; the window stays until it is done.
    if (isBusy()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool TForm_PostOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        RunGuarded([this] { BitBtn1Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_PostOrder::FormShow()
{
    TreeView1->expandAll();
    m_listSql = DefaultStagedListQuery();
    FillStagedList();
    fillShops();
    const int index = LoadStyleValue(postorder_detail::ShopIndexKey, 0);
    ComboBox2->setCurrentIndex(index < ComboBox2->count() ? index : -1);
}

void TForm_PostOrder::fillShops()
{
    ComboBox2->clear();
    ComboBox2->addItems(PlatformShopNames());
}

void TForm_PostOrder::ComboBox2DropDown()
{
    if (ComboBox2->count() == 0)
        fillShops();
}

void TForm_PostOrder::BitBtn2Click()
{
    const QString shopName = ComboBox2->currentText();
    if (shopName.isEmpty()) {
        dialogs().message(QStringLiteral("           请选择要下载的店铺再下载！\r\n如果没有店铺可选,"
                                         "请先到“店铺目录”菜单下正确建立类型为“淘宝网”或者“拍拍网”"
                                         "的店铺！"));
        ComboBox2->setFocus();
        return;
    }
    const QVariant recId = Db::scalar(
        MainConnStr, QStringLiteral("SELECT RecID FROM zt_Shop WHERE Name = ? ORDER BY RecID LIMIT 1"),
        {shopName});
    if (!recId.isValid() || recId.isNull())
        return;
    const std::optional<ShopRecord> shop = LoadShop(recId.toString());
    if (!shop)
        return;
    if (shop->Type == ShopTypeTaobao) {
        TForm_GetOrder collector(this);
        collector.ShopUser = shop->User;
        collector.ShopPassword = shop->Pass;
        collector.captureTask().TaskShopName = shopName;
        collector.captureTask().ShopChargeType = shop->ChargeType;
        collector.exec();
        FillStagedList();
        return;
    }
    if (shop->Type != ShopTypePaipai)
        return;
    m_task.TaskShopName = shopName;
    m_task.ShopChargeType = shop->ChargeType;
    QString paidFile, unpaidFile;
    {
        TForm_InputPaiPai files(this);
        files.exec();
        paidFile = files.PaidOrdersFile;
        unpaidFile = files.UnpaidOrdersFile;
    }
    {
        BusyScope busy(this, false);
        if (!unpaidFile.isEmpty() && ImportPaipaiCsv(unpaidFile) && !paidFile.isEmpty())
            ImportPaipaiCsv(paidFile);
        else if (unpaidFile.isEmpty() && !paidFile.isEmpty())
            ImportPaipaiCsv(paidFile);
    }
    FlagPostableOrders();
    FillStagedList();
}

bool TForm_PostOrder::ImportPaipaiCsv(const QString &path)
{
    std::unique_ptr<TForm_Importprocess> progress = ShowImportProgress(this, 0);
    const PaipaiCsvResult result =
        ::ImportPaipaiCsv(m_task, path, [&progress](int done, int total) {
            progress->ProgressBar1->setRange(0, qMax(1, total));
            progress->ProgressBar1->setValue(done);
            QCoreApplication::processEvents();
        });
    progress.reset();
    if (result.error.isEmpty())
        return true;
    dialogs().message(result.error, windowTitle(), UserDialogs::Icon::Error);
    return false;
}

void TForm_PostOrder::ComboBox2Change(int index)
{
    SaveStyleValue(postorder_detail::ShopIndexKey, index, QStringLiteral("订单下载导入-默认店铺"));
}

void TForm_PostOrder::FillStagedList()
{
    ListView2->setRowSet(Db::selectRows(MainConnStr, m_listSql.sql, m_listSql.values));
    const int awaiting = CountStagedAwaitingPayment();
    StatusPanels.at(2)->setText(QStringLiteral("等待付款订单：%1条").arg(awaiting));
}

int TForm_PostOrder::selectedOrderRow() const
{
    return FirstSelectedRow(ListView2);
}

void TForm_PostOrder::ListView2SelectItem()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    ListView2->setToolTip(ListView2->records()->text(row, QStringLiteral("GoodsList")));
    FillStagedLines();
    StatusPanels.at(1)->setText(RowPositionText(row + 1));
}

void TForm_PostOrder::FillStagedLines()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    ShowStagedRowDetails(ListView2, row, {Edit1, Edit2, Edit3, Edit4}, ListView1);
}

void TForm_PostOrder::CopyField(QLineEdit *field)
{
    field->selectAll();
    QApplication::clipboard()->setText(field->text());
}

QColor TForm_PostOrder::rowBackground(int row) const
{
    return StagedRowBackground(ListView2, row);
}

void TForm_PostOrder::Label7Click()
{
    FillStagedList();
}

void TForm_PostOrder::Label6Click()
{
    ListView2->records()->tickAll();
}

void TForm_PostOrder::Label8Click()
{
    ListView2->records()->invertTicks();
}

void TForm_PostOrder::ListView2ColumnClick(int column)
{
    // The first click sorts the time column ascending and any other descending; each further
    // click on the same column turns the order round. Every column compares as text.
    const bool reversed = column == m_sortColumn && m_sortImage >= 1;
    m_sortImage = reversed ? 0 : 1;
    m_sortColumn = column;
    const bool ascending = (column == 0) != reversed;
    SortStagedListByText(ListView2, column, ascending);
}

void TForm_PostOrder::ListView2DblClick()
{
    const int row = selectedOrderRow();
    if (row < 0)
        return;
    TForm_OrderEdit editor(this);
    editor.OrderID = ListView2->records()->value(row, QStringLiteral("OrderID")).toString();
    editor.exec();
}

void TForm_PostOrder::TreeView1Click(QTreeWidgetItem *node)
{
    if (!node)
        return;
    static const QHash<QString, StagedClassNode> nodes = {
        {QStringLiteral("全部"), StagedClassNode::All},
        {QStringLiteral("建议递交"), StagedClassNode::Ready},
        {QStringLiteral("延迟等待"), StagedClassNode::Held},
        {QStringLiteral("历史订单"), StagedClassNode::History}};
    const auto found = nodes.constFind(node->text(0));
    if (found == nodes.constEnd())
        return;
    m_listSql = StagedListQuery(StagedClassCondition(*found), true);
    FillStagedList();
}

void TForm_PostOrder::ComboBox1Change(int mode)
{
    ResetSearchBox(Edit_Find);
    if (mode == ShowAllStaged) {
        m_listSql = StagedListQuery({}, false);
        FillStagedList();
    } else if (mode == StatusSearch) {
        OfferSearchValues(Edit_Find, StagedStatusChoices());
    } else if (mode == ShopSearch) {
        OfferSearchValues(Edit_Find,
                          NonEmptyFirstColumn(QStringLiteral("SELECT Name FROM zt_Shop "
                                                             "ORDER BY RecID")));
    }
}

void TForm_PostOrder::BitBtn1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    const int mode = ComboBox1->currentIndex() < 0 ? FuzzyStagedSearch : ComboBox1->currentIndex();
    if (mode == ShowAllStaged)
        return;
    m_listSql = StagedListQuery(StagedSearchCondition(mode, text), true);
    FillStagedList();
    Edit_Find->setFocus();
}

void TForm_PostOrder::stepWalk(int row)
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    Label2->setText(QString::number(row));
}

void TForm_PostOrder::SpeedButton5Click()
{
    RecordTableModel *rows = ListView2->records();
    if (rows->tickedRows().isEmpty()) {
        dialogs().message(QStringLiteral("请选择要刷新的订单！"));
        return;
    }
    BusyScope busy(this, true);
    for (int row = rows->rowCount() - 1; row >= 0; --row) {
        QCoreApplication::processEvents();
        if (rows->isTicked(row))
            RefreshStagedOrderGoods(rows->value(row, QStringLiteral("OrderID")).toString(),
                                    ExtractPropValues);
        stepWalk(row);
    }
}

void TForm_PostOrder::SpeedButton4Click()
{
    BusyScope busy(this, false);
    CancelTickedOrSelectedOrders(ListView2, selectedOrderRow());
}

void TForm_PostOrder::SpeedButton1Click()
{
    RecordTableModel *rows = ListView2->records();
    const auto submit = [this, rows](int row) {
        Openers::StagedRowSubmission submission;
        submission.OrderID = rows->value(row, QStringLiteral("OrderID")).toString();
        submission.TradeStatus = rows->text(row, QStringLiteral("TradeStatus"));
        Openers::submitStagedRow().open(this, submission);
        if (submission.Submitted)
            rows->removeRecord(row);
    };
    {
        BusyScope busy(this, !rows->tickedRows().isEmpty());
        if (!rows->tickedRows().isEmpty()) {
            for (int row = rows->rowCount() - 1; row >= 0; --row) {
                QCoreApplication::processEvents();
                if (rows->isTicked(row))
                    submit(row);
                stepWalk(row);
            }
        } else if (selectedOrderRow() >= 0) {
            submit(selectedOrderRow());
        }
    }
    FillStagedList();
}

void TForm_PostOrder::SpeedButton3Click()
{
    QCoreApplication::processEvents();
    ExportListViewToExcel(ListView2, postorder_detail::exportStyle());
}

void TForm_PostOrder::Excel1Click()
{
    QCoreApplication::processEvents();
    ExportListViewToExcel(ListView1, postorder_detail::exportStyle());
}

void TForm_PostOrder::AppendStagedOrder(const ListedOrder &order)
{
    InsertListRow(m_task, order);
}

DetailWrite TForm_PostOrder::UpdateStagedOrder(const CapturedOrderDetail &detail,
                                               const QList<CapturedOrderLine> &lines)
{
    return WriteStagedOrderDetail(m_task, detail, lines);
}

void TForm_PostOrder::WriteOrderLine(const QString &orderId, const CapturedOrderLine &line)
{
    ::WriteOrderLine(orderId, line);
}

QString TForm_PostOrder::FindStagedByTradeNo(const QString &tradeNo)
{
    return ::FindStagedByTradeNo(m_task, tradeNo);
}

void TForm_PostOrder::WriteDownloadLog(const QString &event, const QString &shop)
{
    WriteLogRow(event, shop);
}

void TForm_PostOrder::FlagPostableOrders()
{
    BusyScope busy(this, true);
    ::FlagPostableOrders(m_task, FlagProgressShownIn(Panel7Caption, ProgressBar1));
}

QString TForm_PostOrder::panelText() const
{
    return Panel7Caption->text();
}
