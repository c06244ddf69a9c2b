/*
 * Runs the window that brings Excel orders in: choose a workbook, list its sheets, map the columns
 * in TForm_InputTrade, then submit or cancel the staged orders. Both grids are filled from the
 * staging functions, and the hidden TradeID column ties a list row to its staged order. Submitting
 * goes from SpeedButton2Click through submitRow to SubmitExcelStagedOrder, one row at a time.
 * While it walks over ticked rows, m_busy keeps the window open and the command buttons are
 * disabled, since the walk lets events in.
 */
#include "intake/capture/Inputtrade_excel.h"

#include "intake/capture/Inputtrade.h"
#include "intake/capture/InputtradeStaging.h"
#include "intake/capture/InputtradeSubmission.h"
#include "intake/staging/StagedListCancel.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetReader.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace inputtradeexcel_detail {

const QString MissingFile = QStringLiteral("您要导入的数据不存在！");
const QString KeyField = QStringLiteral("TradeID");

// The key column stands last, without caption or width. buildUi hides the last column by position,
// so a new column has to go in before it.
QList<RecordColumn> orderColumns()
{
    return {{QStringLiteral("网名"), QStringLiteral("CustomerID"), 140},
            {QStringLiteral("姓名"), QStringLiteral("CustomerName"), 60},
            {QStringLiteral("联系电话"), QStringLiteral("phone"), 120},
            {QStringLiteral("地址"), QStringLiteral("Adr"), 80},
            {QStringLiteral("州省"), QStringLiteral("province"), 70},
            {QStringLiteral("市县"), QStringLiteral("City"), 160},
            {QStringLiteral("区镇"), QStringLiteral("Area"), 60},
            {QStringLiteral("Email"), QStringLiteral("Email"), 100},
            {QStringLiteral("QQ"), QStringLiteral("QQ"), 100},
            {QStringLiteral("邮编"), QStringLiteral("Zip"), 60},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 200},
            {QString(), KeyField, 0}};
}

QList<RecordColumn> lineColumns()
{
    return {{QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 90},
            {QStringLiteral("名称"), QStringLiteral("GoodsName"), 200},
            {QStringLiteral("规格"), QStringLiteral("Spec"), 100},
            {QStringLiteral("单位"), QStringLiteral("Unit"), 50},
            {QStringLiteral("单价"), QStringLiteral("Price"), 70},
            {QStringLiteral("数量"), QStringLiteral("Count"), 60},
            {QStringLiteral("折扣"), QStringLiteral("Dis"), 50},
            {QStringLiteral("合计"), QStringLiteral("Total"), 80},
            {QStringLiteral("备注"), QStringLiteral("Remark"), 200}};
}

} // namespace inputtradeexcel_detail

TForm_InputTrade_Excel::TForm_InputTrade_Excel(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_InputTrade_Excel"));
    setWindowTitle(QStringLiteral("导入订单"));
    // Must run before the connections, because the buttons and the list with its selection model
    // do not exist until then.
    buildUi();
    using Self = TForm_InputTrade_Excel;
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton1Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &Self::suiButton1Click));
    connect(Label2, &QToolButton::clicked, this, Guarded(this, &Self::Label2Click));
    connect(Label5, &QToolButton::clicked, this, Guarded(this, &Self::Label5Click));
    connect(Label6, &QToolButton::clicked, this, Guarded(this, &Self::Label6Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton2Click));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton4Click));
    // Tied to the selection model the grid has now; giving the view another model would replace it
    // and lose this connection.
    connect(ListView2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded(this, &Self::ListView2SelectItem));
}

void TForm_InputTrade_Excel::buildUi()
{
    using namespace inputtradeexcel_detail;
    auto *bar = new QWidget(this);
    auto *fileLabel = new QLabel(QStringLiteral("文件："), bar);
    suiEdit1 = new QLineEdit(bar);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit1->setMinimumWidth(240);
    fileLabel->setBuddy(suiEdit1);
    SpeedButton1 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton1"), bar);
    auto *sheetLabel = new QLabel(QStringLiteral("数据表："), bar);
    suiComboBox1 = NewTypingComboBox(QStringLiteral("suiComboBox1"), bar);
    suiComboBox1->setToolTip(QStringLiteral("输入/选择查询内容"));
    suiComboBox1->setMinimumWidth(120);
    sheetLabel->setBuddy(suiComboBox1);
    suiButton1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suiButton1"), bar);
    Label2 = NewLinkButton(QStringLiteral("刷新"), QStringLiteral("Label2"), bar);
    Label5 = NewLinkButton(QStringLiteral("全选"), QStringLiteral("Label5"), bar);
    Label6 = NewLinkButton(QStringLiteral("反选"), QStringLiteral("Label6"), bar);
    SpeedButton2 = NewFlatButton(QStringLiteral("递交"), QStringLiteral("SpeedButton2"), bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("取消"), QStringLiteral("SpeedButton4"), bar);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : QList<QWidget *>{fileLabel, suiEdit1, SpeedButton1, sheetLabel,
                                            suiComboBox1, suiButton1, Label2, Label5, Label6})
        barLayout->addWidget(widget);
    barLayout->addStretch();
    barLayout->addWidget(SpeedButton2);
    barLayout->addWidget(SpeedButton4);

    ListView2 = new RecordGrid(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setShowGrid(true);
    // Nothing is selected after a load, so without ticks the commands have no target until the
    // seller picks an order.
    ListView2->setLoadSelectsFirstRow(false);
    ListView2->records()->setTickable(true);
    ListView2->setColumns(orderColumns());
    // Twelve columns make this index 11, TradeID. It is only hidden, since keyOf still reads it
    // from the record.
    ListView2->setColumnHidden(int(orderColumns().size()) - 1, true);

    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setShowGrid(true);
    DBGrid2->setColumns(lineColumns());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(DBGrid2, QStringLiteral("货品"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ListView2);
    splitter->addWidget(PageControl1);
    // The order list takes the extra height when the window grows; 360 and 160 are just the
    // starting shares.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({360, 160});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    resize(900, 560);
}

void TForm_InputTrade_Excel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits FormShow to the first show, so a later one does not read the list again.
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.askedShowsOnly = event});
}

// In QDialog both Esc and the window's close button lead here, so one test covers both.
void TForm_InputTrade_Excel::reject()
{
    // A walk over the rows lets events in; the window stays until it is done.
    if (!m_busy)
        QDialog::reject();
}

void TForm_InputTrade_Excel::FormShow()
{
    // Comes before the list is read, and so before an order can be submitted from here, since the
    // submission takes the shop from the staged row.
    EnsureExcelStagingShopColumn();
    FillExcelStagingList();
}

void TForm_InputTrade_Excel::FillExcelStagingList()
{
    ListView2->setRowSet(ExcelStagingListRows());
}

int TForm_InputTrade_Excel::selectedRow() const
{
    return ListView2->firstSelectedRow();
}

// The row number holds only until a row above it is removed, so the key is looked up at the moment
// of use.
QString TForm_InputTrade_Excel::keyOf(int row) const
{
    return ListView2->records()->value(row, inputtradeexcel_detail::KeyField).toString();
}

void TForm_InputTrade_Excel::ListView2SelectItem()
{
    // With nothing selected this is -1, and the lines shown last stay in the lower grid.
    const int row = selectedRow();
    if (row >= 0)
        DBGrid2->setRowSet(ExcelStagedLineRows(keyOf(row)));
}

void TForm_InputTrade_Excel::SpeedButton1Click()
{
    const QString path = dialogs().openFileName(
        QStringLiteral("打开"), QString(),
        QStringLiteral("Excel文件 (*.xls *.xlsx *.XLS *.XLSX)"));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        dialogs().message(inputtradeexcel_detail::MissingFile);
        return;
    }
    suiEdit1->setText(path);
    // Emptied before the workbook is read, so that a failed read leaves no sheet of the previous
    // file on offer.
    suiComboBox1->clear();
    QString error;
    const QStringList sheets = Sheet::sheetNames(path, &error);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    suiComboBox1->addItems(sheets);
    // QComboBox selects the first item added to an empty list. Undoing that leaves the box blank
    // until the seller chooses, and OpenColumnMapping then falls back on the first sheet.
    suiComboBox1->setCurrentIndex(-1);
    suiComboBox1->setEditText(QString());
}

void TForm_InputTrade_Excel::suiButton1Click()
{
    const QString path = suiEdit1->text();
    if (path.isEmpty()) {
        dialogs().message(QStringLiteral("请选择Excel文件"));
        return;
    }
    // Checked again because the path can be typed by hand, or the file can be gone since it was
    // picked.
    if (!QFileInfo::exists(path)) {
        dialogs().message(inputtradeexcel_detail::MissingFile);
        return;
    }
    OpenColumnMapping(path);
    // Done however the mapping window was closed, as its result is not looked at.
    FillExcelStagingList();
}

void TForm_InputTrade_Excel::OpenColumnMapping(const QString &excelConnStr)
{
    // A typed or chosen name wins. With a blank box over the sheets Sheet1 and Sheet2, Sheet1 is
    // taken; with no sheets listed either, the seller is asked for one and no mapping starts.
    QString sheet = suiComboBox1->currentText();
    if (sheet.isEmpty()) {
        if (suiComboBox1->count() == 0) {
            dialogs().message(QStringLiteral("请选择数据表(Sheet)!"));
            return;
        }
        sheet = suiComboBox1->itemText(0);
    }
    TForm_InputTrade mapping(this);
    // Holds the plain file path. It and SheetName are set before exec, which returns only when the
    // window closes.
    mapping.ExcelConnStr = excelConnStr;
    mapping.SheetName = sheet;
    mapping.exec();
}

void TForm_InputTrade_Excel::Label2Click()
{
    FillExcelStagingList();
}

void TForm_InputTrade_Excel::Label5Click()
{
    ListView2->records()->tickAll();
}

void TForm_InputTrade_Excel::Label6Click()
{
    ListView2->records()->invertTicks();
}

// The order list itself stays enabled, so ticks can change during a walk; SpeedButton2Click
// therefore tests each row when it gets there.
void TForm_InputTrade_Excel::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *control : QList<QWidget *>{SpeedButton1, suiButton1, Label2, Label5, Label6,
                                             SpeedButton2, SpeedButton4})
        control->setEnabled(!busy);
}

void TForm_InputTrade_Excel::submitRow(int row)
{
    // A failure is shown and leaves this order staged; the walk goes on with the next one.
    RunGuarded([&] {
        const ExcelOrderSubmission result = SubmitExcelStagedOrder(keyOf(row));
        if (!result.message.isEmpty())
            dialogs().message(result.message);
        for (const QString &notice : result.notices)
            dialogs().message(notice);
        // A missing, refused or unkept order keeps its row and its staged data, so it can be
        // submitted again.
        if (result.isDone())
            ListView2->records()->removeRecord(row);
    });
}

void TForm_InputTrade_Excel::SpeedButton2Click()
{
    RecordTableModel *rows = ListView2->records();
    if (!rows->tickedRows().isEmpty()) {
        setBusy(true);
        // Ends the busy state on every way out; left set, it would keep reject from closing the
        // window.
        const auto done = qScopeGuard([this] { setBusy(false); });
        // Removing a row shifts only the rows below it. With rows 1 and 3 ticked, removing 3
        // leaves 1 in place, while removing 1 first would turn 3 into 2.
        for (int row = rows->rowCount() - 1; row >= 0; --row) {
            // Keeps the window alive between orders. Events may change the list meanwhile, hence
            // the fresh test of row count and tick.
            QCoreApplication::processEvents();
            if (row < rows->rowCount() && rows->isTicked(row))
                submitRow(row);
        }
    } else if (selectedRow() >= 0) {
        submitRow(selectedRow());
    }
}

void TForm_InputTrade_Excel::SpeedButton4Click()
{
    // The shared helper gets the rows and the way to ask; this class supplies only the removal of
    // a single order.
    CancelTickedOrSelectedRows(ListView2, selectedRow(), AskThroughDialogs(),
                               [this](int row) { DeleteExcelStagedOrder(row); });
}

void TForm_InputTrade_Excel::DeleteExcelStagedOrder(int row)
{
    // The key must be read while the row is still there, and a deletion that throws leaves the row
    // in the list.
    DeleteExcelStagedRows(keyOf(row));
    ListView2->records()->removeRecord(row);
}
