/*
 * Runs the stock-count window: a listing of goods whose counts are typed, scanned or imported and
 * finally confirmed. SheetSql holds the condition and order now listed; a search, sort, reset,
 * zeroing, import or posted confirmation goes through LoadCountSheet(), which shows a first part
 * and lets m_filler append the rest. A typed edit stays in m_cells until SaveCountSheetEdits()
 * writes it back, which happens on moving to another cell and before searches, scans, export and
 * confirmation. Work that needs the whole listing calls FinishCountSheet() first.
 */
#include "stock/PD.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/CountConfirmation.h"
#include "stock/CountSheetCells.h"
#include "stock/PanelStatusBar.h"
#include "stock/InToData_Excel1.h"
#include "stock/InToData_Txt1.h"
#include "stock/PDInfo.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"
#include "ui/ListCounts.h"
#include "ui/PartFill.h"
#include "ui/RowCount.h"
#include "ui/SearchBox.h"
#include "ui/StringGridView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// No rows are read here; the first show does that. The status bar has to exist before a count can
// arrive, so buildUi() precedes the connection.
TForm_PD::TForm_PD(QWidget *parent)
    : QWidget(parent)
    , m_filler(new PartFiller(this))
    , m_count(new RowCount(this))
{
    setObjectName(QStringLiteral("Form_PD"));
    setWindowTitle(QStringLiteral("库存盘点"));
    buildUi();
    connect(m_count, &RowCount::counted, this, [this] { RunGuarded([this] { showRowCount(); }); });
}

void TForm_PD::buildUi()
{
    ComboBox1 = NewFuzzyModeBox(CountSearchModes(), this);
    ComboBox1->setEditText(QStringLiteral("模糊查询"));
    Edit_Find = NewFilteredLineEdit(QStringLiteral("Edit_Find"), this);
    BitBtn1 = NewNamedButton(QStringLiteral("查询"), QStringLiteral("BitBtn1"), this);
    SpeedButton1 = NewLinkButton(QStringLiteral("只盘点今日出库货品>>"),
                                 QStringLiteral("SpeedButton1"), this);
    SpeedButton2 = NewFlatButton(
        QStringLiteral("清零"), QStringLiteral("SpeedButton2"), this,
        QStringLiteral("清零将把所有货品（不论是否列在表中）的实际库存都变成“0”。\n"
                       "它用于用盘点机全面盘点、随后导入盘点数据的情形。\n"
                       "注意：清零后直接确认处理，所有货品的库存都会变成0！"));
    SpeedButton3 = NewFlatButton(QStringLiteral("导入"), QStringLiteral("SpeedButton3"), this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("按编号"), QStringLiteral("按仓位")});
    ComboBox2->setCurrentIndex(-1);
    auto *sortLabel = new QLabel(QStringLiteral("排序："), this);
    sortLabel->setBuddy(ComboBox2);

    BitBtn2 = NewNamedButton(QStringLiteral("① 盘点初始化"), QStringLiteral("BitBtn2"), this);
    suiButton2 = NewNamedButton(QStringLiteral("② 导出盘点表"), QStringLiteral("suiButton2"), this);
    suiButton1 = NewNamedButton(QStringLiteral("③ 确认处理 "), QStringLiteral("suiButton1"), this);

    m_cells = new CountSheetCells(this);
    StringGrid1 = new StringGridView(m_cells, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setShowGrid(true);
    StringGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(198, 211, 239); }"));

    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit1->setPlaceholderText(
        QStringLiteral("*通过条码扫描枪直接扫描货品的方式进行盘点，可以提高盘点效率。"));
    auto *barcodeLabel = new QLabel(QStringLiteral("条码："), this);
    barcodeLabel->setBuddy(suiEdit1);

    // Panel 0 takes the record count, panel 1 the position of the selected row.
    StatusBar1 = NewPanelStatusBar(this, {120, 160});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each source offers the same two modes: N2 and N4 import with Cover, N3 and N5 with Add.
    QMenu *device = PopupMenu1->addMenu(QStringLiteral("从盘点机导入"));
    N2 = NewNamedAction(device, QStringLiteral("覆盖"), "N2");
    N3 = NewNamedAction(device, QStringLiteral("追加"), "N3");
    QMenu *excel = PopupMenu1->addMenu(QStringLiteral("从excel导入"));
    N4 = NewNamedAction(excel, QStringLiteral("覆盖"), "N4");
    N5 = NewNamedAction(excel, QStringLiteral("追加"), "N5");

    auto *top = new QHBoxLayout;
    top->addWidget(ComboBox1);
    top->addWidget(Edit_Find, 1);
    top->addWidget(BitBtn1);
    top->addWidget(SpeedButton1);
    top->addStretch();
    top->addWidget(SpeedButton2);
    top->addWidget(SpeedButton3);
    top->addWidget(sortLabel);
    top->addWidget(ComboBox2);

    auto *side = new QVBoxLayout;
    for (QPushButton *button : {BitBtn2, suiButton2, suiButton1})
        side->addWidget(button);
    side->addWidget(newGuidePanel());
    side->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(StringGrid1, 1);
    middle->addLayout(side);

    auto *scan = new QHBoxLayout;
    scan->addWidget(barcodeLabel);
    scan->addWidget(suiEdit1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(scan);
    layout->addWidget(StatusBar1);

    connect(m_cells, &CountSheetCells::cellSelected, this, &TForm_PD::cellSelected);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_PD::BitBtn1Click));
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_PD::ComboBox1Change)(); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_PD::SpeedButton1Click));
    connect(ComboBox2, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_PD::ComboBox2Select)(); });
    connect(BitBtn2, &QPushButton::clicked, this, Guarded(this, &TForm_PD::BitBtn2Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_PD::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_PD::SpeedButton3Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm_PD::N2Click));
    connect(N3, &QAction::triggered, this, Guarded(this, &TForm_PD::N3Click));
    connect(N4, &QAction::triggered, this, Guarded(this, &TForm_PD::N4Click));
    connect(N5, &QAction::triggered, this, Guarded(this, &TForm_PD::N5Click));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm_PD::suiButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &TForm_PD::suiButton1Click));
}

QWidget *TForm_PD::newGuidePanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("GuidePanel"));
    // Without this the white of the palette's Window colour would not be painted for a child
    // widget.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::gray);
    panel->setPalette(palette);
    auto *layout = new QVBoxLayout(panel);
    layout->setSpacing(2);
    const QStringList lines = {
        QStringLiteral("参考步骤："),        QStringLiteral("1.盘点初始化，清空盘点"),
        QStringLiteral("数据；"),            QStringLiteral("2.导出打印盘点表；"),
        QStringLiteral("3.用盘点表记录实际库存；"), QStringLiteral("4.在左表输入实际盘点数"),
        QStringLiteral("目；"),              QStringLiteral("5.确认处理。"),
    };
    for (const QString &line : lines) {
        auto *label = new QLabel(line, panel);
        if (line == lines.first()) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        layout->addWidget(label);
    }
    return panel;
}

void TForm_PD::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// Closing brings no further cell change that would save the last typed edit, so it is written
// here.
void TForm_PD::closeEvent(QCloseEvent *event)
{
    RunGuarded([this] { SaveCountSheetEdits(); });
    QWidget::closeEvent(event);
}

// Enter in the search box only moves the focus to 查询; in the scan box it runs the scan. Returning
// true ends the key press there, so the line edit does not handle it as well.
bool TForm_PD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Find && IsEnterKeyPress(event)) {
        BitBtn1->setFocus();
        return true;
    }
    if (watched == suiEdit1 && IsEnterKeyPress(event)) {
        Guarded(this, &TForm_PD::suiEdit1KeyPress)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_PD::FormShow()
{
    LoadCountSheet({});
}

int TForm_PD::CurrentRow() const
{
    return m_cells->currentRow();
}

// Replaces the sheet with the listing of `sql`. The argument may be SheetSql itself, as the reset,
// import and confirmation callers pass it, so SheetSql must not be changed or cleared here before
// the last use of `sql`.
void TForm_PD::LoadCountSheet(const CountSheetSql &sql)
{
    // A screenful at once; larger parts after it keep the idle steps few.
    constexpr int NextPart = 5000;
    SheetSql = sql;
    // A listing that fails leaves the sheet empty.
    m_filler->stop();
    // The filler is stopped first, since a part of the former listing arriving now would be
    // appended to the new one.
    m_cells->setRows({});
    SetPanelText(StatusBar1, 0, QStringLiteral("总记录：0条"));
    // start() returns the first part, set below; later parts reach the callback and are appended
    // behind it, keeping the order of the statement.
    const Db::RowSet first = m_filler->start(
        MainConnStr, sql.parted(), PartFiller::FirstPart, NextPart,
        [this](const Db::RowSet &part) { m_cells->appendRows(CountSheetRows(part)); });
    m_cells->setRows(CountSheetRows(first));
    // Once nothing is left to fill, the first part is the whole listing and its size is the total:
    // 12 rows give 12. While filling goes on the total is unknown and nullopt is passed; the text
    // then follows with the counted signal.
    m_count->start(QStringLiteral("zt_Goods"), sql.condition,
                   m_filler->isFilling() ? std::nullopt : std::optional<int>(first.rowCount()));
    if (m_count->isCounted())
        showRowCount();
    StringGrid1->setFocus();
    // The cursor starts in the count column of the first row, ready for typing; sheet rows count
    // from 1.
    StringGrid1->selectCell(1, CountSheetCells::CountColumn);
    StringGrid1->viewport()->update();
}

void TForm_PD::FinishCountSheet()
{
    m_filler->finish();
}

bool TForm_PD::isFilling() const
{
    return m_filler->isFilling();
}

void TForm_PD::showRowCount()
{
    SetPanelText(StatusBar1, 0, RowCountText(m_count->rows()));
}

// The edit belongs to the row recorded in m_cells, not to `row`, so it can still be written after
// the selection has moved.
void TForm_PD::cellSelected(int row)
{
    SaveCountSheetEdits();
    SetPanelText(StatusBar1, 1, RowPositionText(row));
}

// Writes the one pending edit, if there is one. Only the Written case clears its mark; in the
// other cases the edit stays pending for the next write-back.
void TForm_PD::SaveCountSheetEdits()
{
    // 0 stands for no pending edit, as rows count from 1.
    const int row = m_cells->EditedRow;
    if (row == 0)
        return;
    const CountRowWrite result = WriteCountRow(m_cells->typedEdit());
    switch (result) {
    case CountRowWrite::Written:
        m_cells->clearEdited();
        return;
    case CountRowWrite::NoRecID:
        return;
    case CountRowWrite::CountNotNumeric:
        dialogs().message(CountRowWriteMessage(result));
        // Emptied, so that the next write-back stores the empty count.
        m_cells->setCell(row, CountSheetCells::CountColumn, QString());
        return;
    case CountRowWrite::CostNotNumeric:
        dialogs().message(CountRowWriteMessage(result));
        return;
    }
}

// The leading :: calls the free function of the same name; the sheet is then read again because
// the rows shown still carry the old counts.
void TForm_PD::ResetCountColumn()
{
    ::ResetCountColumn(SheetSql);
    LoadCountSheet(SheetSql);
}

// Without the leading :: the call would find this method and recurse without end. The free
// function is given no listing, unlike the reset, so it is not bound to the rows shown.
void TForm_PD::ZeroCountColumn()
{
    ::ZeroCountColumn();
    LoadCountSheet(SheetSql);
}

void TForm_PD::BitBtn1Click()
{
    SaveCountSheetEdits();
    const QString text = Text::trim(Edit_Find->text());
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        Edit_Find->clear();
        Edit_Find->setFocus();
        return;
    }
    // The box is editable and its text may match no entry; an index below 0 then searches as
    // CountFuzzy.
    const int mode = ComboBox1->currentIndex() < 0 ? CountFuzzy : ComboBox1->currentIndex();
    Edit_Find->setFocus();
    LoadCountSheet({CountSearchCondition(mode, text), CountSheetOrder::GoodsNO});
}

// Only show-all, or no entry, reloads at once; another mode just empties the search box and waits
// for 查询.
void TForm_PD::ComboBox1Change()
{
    const int mode = ComboBox1->currentIndex();
    if (mode == CountShowAll || mode < 0)
        LoadCountSheet({});
    Edit_Find->clear();
    Edit_Find->setFocus();
}

void TForm_PD::SpeedButton1Click()
{
    SaveCountSheetEdits();
    LoadCountSheet({IssuedTodayCondition(), CountSheetOrder::GoodsNO});
}

void TForm_PD::ComboBox2Select()
{
    SaveCountSheetEdits();
    const QString choice = ComboBox2->currentText();
    // A copy with the condition kept, so sorting does not undo a search. With the sheet in GoodsNO
    // order, 按仓位 switches to StockPlace, while 按编号 changes nothing and returns without a reload.
    CountSheetSql sorted = SheetSql;
    if (SheetSql.order == CountSheetOrder::GoodsNO && choice == QStringLiteral("按仓位"))
        sorted.order = CountSheetOrder::StockPlace;
    else if (SheetSql.order == CountSheetOrder::StockPlace && choice == QStringLiteral("按编号"))
        sorted.order = CountSheetOrder::GoodsNO;
    else
        return;
    LoadCountSheet(sorted);
}

void TForm_PD::suiEdit1KeyPress()
{
    const QString barcode = Text::trim(suiEdit1->text());
    if (barcode.isEmpty())
        return;
    // What was typed into the sheet is kept before the scan marks its own row.
    SaveCountSheetEdits();
    // A goods row not yet filled in would otherwise be reported as missing.
    FinishCountSheet();
    QStringList barcodes;
    for (int row = 1; row <= m_cells->listedCount(); ++row)
        barcodes.append(m_cells->cell(row, CountSheetCells::BarcodeColumn));
    const int found = FindScannedRow(barcodes, barcode);
    if (found < 0) {
        dialogs().message(QStringLiteral("货品不存在！"));
        return;
    }
    // The found index counts from 0 and sheet rows from 1: the first barcode, index 0, is row 1.
    const int row = found + 1;
    const QString count = m_cells->cell(row, CountSheetCells::CountColumn);
    // No value means that the present count cannot be counted up; the cell is left as it is and
    // the scanned text stays in its box.
    const std::optional<QString> next = CountAfterScan(count);
    if (!next) {
        dialogs().message(CountNotWholeMessage(
            Text::trim(m_cells->cell(row, CountSheetCells::GoodsNOColumn)), count));
        return;
    }
    m_cells->setCell(row, CountSheetCells::CountColumn, *next);
    // The scan takes the way of a typed edit: marked, then written by SaveCountSheetEdits() before
    // the selection moves.
    m_cells->markTyped(row, CountSheetCells::CountColumn);
    SaveCountSheetEdits();
    StringGrid1->selectCell(row, CountSheetCells::CountColumn);
    suiEdit1->clear();
}

void TForm_PD::BitBtn2Click()
{
    if (dialogs().confirm(QStringLiteral("初始化将清空目前所有盘点数据，是否继续？"),
                          QStringLiteral("是否初始化")))
        ResetCountColumn();
}

void TForm_PD::SpeedButton2Click()
{
    if (dialogs().confirm(QStringLiteral("清零将所有库存的实际库存都变成零，是否继续？"),
                          QStringLiteral("是否清零")))
        ZeroCountColumn();
}

void TForm_PD::SpeedButton3Click()
{
    PopupMenu1->popup(QCursor::pos());
}

// `W` is the wizard class; it must offer ImportMode, set before exec(), and Imported, read after
// it. The inner block destroys the wizard before the sheet is read again.
template <typename W> void TForm_PD::runImport(const QString &caption, const QString &mode)
{
    bool imported = false;
    {
        W wizard(this);
        wizard.setWindowTitle(caption);
        wizard.ImportMode = mode;
        wizard.exec();
        imported = wizard.Imported;
    }
    if (imported)
        LoadCountSheet(SheetSql);
}

void TForm_PD::N2Click()
{
    runImport<TForm_InToData_Txt1>(QStringLiteral("从盘点机覆盖导入库存数量"),
                                   QStringLiteral("Cover"));
}

void TForm_PD::N3Click()
{
    runImport<TForm_InToData_Txt1>(QStringLiteral("从盘点机追加导入库存数量"),
                                   QStringLiteral("Add"));
}

void TForm_PD::N4Click()
{
    runImport<TForm_InToData_Excel1>(QStringLiteral("从excel覆盖导入库存数量"),
                                     QStringLiteral("Cover"));
}

void TForm_PD::N5Click()
{
    runImport<TForm_InToData_Excel1>(QStringLiteral("从excel追加导入库存数量"),
                                     QStringLiteral("Add"));
}

void TForm_PD::suiButton2Click()
{
    SaveCountSheetEdits();
    QCoreApplication::processEvents();
    const QString path = ChooseExportFile();
    if (path.isEmpty())
        return;
    // The book gets the whole listing, so the remaining parts are loaded, but only once a file has
    // been chosen.
    FinishCountSheet();
    const QList<QStringList> rows = m_cells->shownRows();
    QString error;
    bool saved = false;
    {
        const auto progress = ShowImportProgress(this, int(rows.size()));
        saved = WriteCountSheetBook(path, m_cells->shownTitles(), rows,
                                    [&progress] { progress->step(); }, &error);
    }
    ShowExportResult(saved, error, path);
}

void TForm_PD::suiButton1Click()
{
    SaveCountSheetEdits();
    QString date;
    QString remark;
    {
        TForm_PDInfo info(this);
        info.exec();
        if (!info.Confirmed)
            return;
        date = info.CountDate;
        remark = info.CountRemark;
    }
    FinishCountSheet();
    // Taken after the filling is finished; rows not yet loaded would be missing from the
    // confirmation.
    const QList<CountSheetRow> rows = m_cells->rows();
    CountConfirmOutcome outcome;
    {
        const auto progress = ShowImportProgress(this, int(rows.size()));
        outcome = ConfirmStockCount(rows, SheetSql, date, remark,
                                    [&progress] { progress->stepHeld(); });
    }
    // The sheet is read anew only after a posting; otherwise it stays as it was. The message comes
    // in both cases, over the current sheet.
    if (outcome.posted)
        LoadCountSheet(SheetSql);
    dialogs().message(CountConfirmMessage(outcome));
}
