/*
 * Fetches the orders of a chosen shop, lists the staged ones and submits them. The constructor
 * hands frameSpec() to StagedListFrame, which builds the shared controls and calls back through
 * listRows, fillList, rowChosen and showWalkProgress. m_listSql holds the query on show, so a
 * reload through FillStagedList repeats the last search. m_task names the shop for the file
 * import, the staging writers and the flagging, so the shop must be set in it before they run. The
 * row loops let events run, and BusyScope holds the list commands meanwhile.
 */
#include "intake/capture/Postorder.h"

#include "core/AppGlobals.h"
#include "core/TableRows.h"
#include "catalogue/ShopRecord.h"
#include "intake/capture/CaptureText.h"
#include "intake/capture/FlagProgressView.h"
#include "intake/capture/Getorder.h"
#include "intake/capture/Inputpaipai.h"
#include "intake/capture/PaipaiCsvImport.h"
#include "intake/staging/StagedGoodsRefresh.h"
#include "intake/staging/StagedListQueries.h"
#include "intake/staging/StagedListParts.h"
#include "intake/staging/StagedSubmitters.h"
#include "operations/DownloadLog.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/Importprocess.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace postorder_detail {

// The look of both exports: every column, 9-point 宋体, every cell as text.
ListExportStyle exportStyle()
{
    ListExportStyle style;
    style.fontSize = 9;
    style.listWidths = false;
    style.tidyTexts = false;
    return style;
}

// Every shop of the shop file, for the search by shop.
QStringList everyShopName()
{
    QStringList shops = ReadShopNames();
    // A null QString compares equal to an empty one, so both kinds of nameless entry go.
    shops.removeAll(QString());
    return shops;
}

StagedListFrameSpec frameSpec()
{
    StagedListFrameSpec spec;
    spec.downloadCaption = QStringLiteral("下载");
    spec.treeNodes = {{QStringLiteral("建议递交"), StagedClassNode::Ready},
                      {QStringLiteral("延迟等待"), StagedClassNode::Held},
                      {QStringLiteral("历史订单"), StagedClassNode::History}};
    // The titles of StagedListRow, then the staging key and the class, which the commands
    // read; 货品摘要, ID and sFlag are not shown.
    spec.orderWidths = {140, 100, 60, 80, 80, 120, 80, 80, 70, 0, 0, 0, 60, 200, 80, 70};
    // Commands read these two by field name through records(), which works although the columns
    // are hidden.
    spec.extraOrderColumns = {{QStringLiteral("ID"), QStringLiteral("OrderID")},
                              {QStringLiteral("sFlag"), QStringLiteral("sFlag")}};
    spec.hiddenOrderTitles = {QStringLiteral("货品摘要"), QStringLiteral("ID"),
                              QStringLiteral("sFlag")};
    // Widths go by position in goodsColumns(): name 300, spec 150, while price, discount, total
    // and remark get 0.
    spec.goodsWidths = {30, 70, 300, 150, 40, 40, 0, 0, 0, 0};
    spec.goodsRemarkField = QStringLiteral("RecID");
    spec.goodsGridLines = true;
    spec.goodsOnTab = true;
    spec.splitterSizes = {400, 180};
    spec.copyButtonsCopy = true;
    spec.walkHoldsShopBox = true;
    spec.timeFirstAscending = true;
    // Held as a function, so the shop file is read again each time the shop search mode is chosen.
    spec.shopSearchValues = &everyShopName;
    spec.listExport = exportStyle();
    return spec;
}

} // namespace postorder_detail

TForm_PostOrder::TForm_PostOrder(QWidget *parent)
    : StagedListFrame(postorder_detail::frameSpec(), parent)
{
    setObjectName(QStringLiteral("Form_PostOrder"));
    setWindowTitle(QStringLiteral("订单下载"));
    m_listSql = DefaultStagedListQuery();
    // Must come before the next two calls: it fills StatusPanels, and at() on an empty list is out
    // of range.
    buildOwnParts();
    ShowListCounts(ListView2, StatusPanels.at(0), StatusPanels.at(1));
    LetGoOfLeftRows(ListView2, {Edit1, Edit2, Edit3, Edit4}, ListView1);
}

void TForm_PostOrder::buildOwnParts()
{
    Panel7 = new QFrame(this);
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
    // After the shop, the mode, search and query boxes and the three links.
    topBarLayout()->insertWidget(9, Panel7);

    // The goods lines' last column (the line's key) is not shown; they export on a right click.
    ListView1->setColumnHidden(ListView1->records()->columns().size() - 1, true);
    // Qt emits customContextMenuRequested only under this policy.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Excel1 = PopupMenu1->addAction(QStringLiteral("导出到Excel"));
    Excel1->setObjectName(QStringLiteral("Excel1"));

    // Panel 0 takes the row count, panel 1 the position of the chosen row, panel 2 the number of
    // orders awaiting payment.
    StatusBar1 = NewPanelStatusBar({120, 120, 120}, -1, StatusPanels, this);
    auto *legendMark = new QLabel(StatusBar1);
    legendMark->setFixedSize(14, 14);
    legendMark->setStyleSheet(QStringLiteral("background-color: lime; border: 1px solid gray;"));
    StatusBar1->addPermanentWidget(legendMark);
    StatusBar1->addPermanentWidget(new QLabel(QStringLiteral("等待未付款订单"), StatusBar1));
    frameLayout()->addWidget(StatusBar1);

    using W = TForm_PostOrder;
    // connectFrame() gives these three buttons no handler, so they are wired here.
    connect(BitBtn2, &QToolButton::clicked, this, Guarded(this, &W::BitBtn2Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(Excel1, &QAction::triggered, this, Guarded(this, &W::Excel1Click));
    // For a scrolling view the signal's point is in viewport coordinates, so the viewport does the
    // mapping to the screen.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
}

// Called by BusyScope when it starts and ends with progress. The range is fixed at the start, so
// rows removed during a walk do not shrink it; it is at least 1 because Qt shows a range of 0 to 0
// as an endless busy bar.
void TForm_PostOrder::showWalkProgress(bool shown)
{
    if (shown) {
        ProgressBar1->setRange(0, qMax(1, ListView2->records()->rowCount()));
        ProgressBar1->setValue(0);
        Label2->clear();
        Panel7Caption->clear();
        Panel7->show();
    } else {
        Panel7->hide();
        Label2->clear();
        ProgressBar1->setValue(0);
    }
}

// Runs on the first show of the window and starts from the default query, whatever m_listSql held
// before.
void TForm_PostOrder::FormShow()
{
    TreeView1->expandAll();
    m_listSql = DefaultStagedListQuery();
    FillStagedList();
    showShops();
}

void TForm_PostOrder::listRows(const BoundSql &condition, bool ordered)
{
    // The query is kept, not just run: 刷新 and the reload after a submission then show the same
    // search again.
    m_listSql = StagedListQuery(condition, ordered);
    FillStagedList();
}

void TForm_PostOrder::rowChosen(int row)
{
    StatusPanels.at(1)->setText(RowPositionText(row + 1));
}

// The shop's type picks the path: Taobao opens the collector, Paipai asks for up to two exported
// files, and another type does nothing. A name without a RecID, or a record that does not load,
// also ends the command without a message.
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
    // Where several shops share the name, the one with the lowest RecID is taken.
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
        collector.run().ShopUser = shop->User;
        collector.run().ShopPassword = shop->Pass;
        // The shop goes into the collector's task here, not into m_task, and this path ends with a
        // reload without calling FlagPostableOrders.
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
        // The paths are copied out because the dialog is destroyed at the end of this block,
        // before the import starts.
        TForm_InputPaiPai files(this);
        files.exec();
        paidFile = files.PaidOrdersFile;
        unpaidFile = files.UnpaidOrdersFile;
    }
    {
        BusyScope busy(this, false);
        // The unpaid file goes first, so an order it stages can get its details from the paid
        // file. If the unpaid file stops with an error, the paid file is not read at all.
        if (!unpaidFile.isEmpty() && ImportPaipaiCsv(unpaidFile) && !paidFile.isEmpty())
            ImportPaipaiCsv(paidFile);
        else if (unpaidFile.isEmpty() && !paidFile.isEmpty())
            ImportPaipaiCsv(paidFile);
    }
    // Runs also when an import stopped early, since the orders before the failing row are already
    // staged.
    FlagPostableOrders();
    FillStagedList();
}

bool TForm_PostOrder::ImportPaipaiCsv(const QString &path)
{
    std::unique_ptr<TForm_Importprocess> progress = ShowImportProgress(this, 0);
    // The leading :: is needed: inside the class, the member of the same name hides the free
    // function.
    const PaipaiCsvResult result =
        ::ImportPaipaiCsv(m_task, path, [&progress](int done, int total) {
            progress->ProgressBar1->setRange(0, qMax(1, total));
            progress->ProgressBar1->setValue(done);
            // Lets the progress window repaint during the import. User events get through as well,
            // which is why the caller holds a BusyScope.
            QCoreApplication::processEvents();
        });
    // Closes the progress window before the error message is shown.
    progress.reset();
    if (result.error.isEmpty())
        return true;
    dialogs().message(result.error, windowTitle(), UserDialogs::Icon::Error);
    return false;
}

void TForm_PostOrder::FillStagedList()
{
    ListView2->setRowSet(Db::selectRows(MainConnStr, m_listSql.sql, m_listSql.values));
    // Counted apart from m_listSql, so a search in the list does not narrow this number.
    const int awaiting = CountStagedAwaitingPayment();
    StatusPanels.at(2)->setText(QStringLiteral("等待付款订单：%1条").arg(awaiting));
}

// The bar counts rows done while the label shows the row index, which falls. With 5 rows the first
// step gives bar 1 and label 4, the last one bar 5 and label 0.
void TForm_PostOrder::stepWalk(int row)
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    Label2->setText(QString::number(row));
}

void TForm_PostOrder::SpeedButton5Click()
{
    RecordTableModel *rows = ListView2->records();
    // Unlike 递交, this command does not fall back to the selected row.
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
        // Unticked rows count too, because the bar's range is the number of all rows.
        stepWalk(row);
    }
}

void TForm_PostOrder::SpeedButton1Click()
{
    RecordTableModel *rows = ListView2->records();
    const auto submit = [this, rows](int row) {
        // Each row gets a fresh record, so notices and the Submitted mark of one order cannot
        // carry over to the next.
        StagedRowSubmission submission;
        submission.OrderID = rows->value(row, QStringLiteral("OrderID")).toString();
        submission.TradeStatus = rows->text(row, QStringLiteral("TradeStatus"));
        m_submitRow(submission);
        if (!submission.noticeFailure.isEmpty())
            dialogs().error(submission.noticeFailure);
        ShowMessages(submission.notices);
        // A row that was not submitted stays, so the walk goes on with the list otherwise
        // unchanged.
        if (submission.Submitted)
            rows->removeRecord(row);
    };
    {
        // The progress panel appears only for ticked rows; a single selected row is submitted
        // without it.
        BusyScope busy(this, !rows->tickedRows().isEmpty());
        if (!rows->tickedRows().isEmpty()) {
            // Goes from the bottom up because submit() may remove the row. With rows 2 and 4
            // ticked, removing 4 leaves 2 in place; going down, removing 2 would move the other to
            // 3.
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

void TForm_PostOrder::Excel1Click()
{
    QCoreApplication::processEvents();
    ExportListViewToExcel(ListView1, postorder_detail::exportStyle());
}

void TForm_PostOrder::AppendStagedOrder(const ListedOrder &order)
{
    // The shop comes from m_task, so TaskShopName must be set through captureTask() before this is
    // called.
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
    // The shop is the caller's argument here, not the one in m_task.
    WriteLogRow(event, shop);
}

void TForm_PostOrder::FlagPostableOrders()
{
    // Clears and shows Panel7 before the flagging writes its progress there, and hides it again on
    // return.
    BusyScope busy(this, true);
    ::FlagPostableOrders(m_task, FlagProgressShownIn(Panel7Caption, ProgressBar1));
}

QString TForm_PostOrder::panelText() const
{
    // Still gives the last text after the panel is hidden; the caption is cleared only when the
    // next progress starts.
    return Panel7Caption->text();
}
