/*
 * Runs the entry window of a stock-out bill, from the first keystroke to the posted document.
 * Typing, scanning and the goods picker all write into the one grid model behind lines(), and
 * Bill() copies that model and the header boxes into a plain StockOutBill. The window parses no
 * figures itself: CheckStockOutLines tests the copy before posting, and PostStockOutBill tests it
 * again and stores it. Problems come back as a StockBillCheck whose message is shown, and the
 * lines are cleared after a posting that passed.
 */
#include "stock/StockOUT.h"

#include "core/DocumentNumbering.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "stock/EntryGrid.h"
#include "stock/StockLists.h"
#include "stock/StockOutGrid.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

TForm_StockOUT::TForm_StockOUT(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_StockOUT"));
    setWindowTitle(QStringLiteral("商品出库"));
    buildUi();
}

void TForm_StockOUT::buildUi()
{
    QLabel *heading = NewEntryWindowHeading(QStringLiteral("货品出库单"), this);

    Edit9 = new QLineEdit(this);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    // Read-only because the box is a display: Bill() does not copy it, and PostStockOutBill
    // fetches the number it stores by itself.
    Edit9->setReadOnly(true);
    suiEdit2 = new QLineEdit(this);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    ComboBox1 = new DropDownComboBox(QStringLiteral("ComboBox1"), this);
    suiEdit3 = new QLineEdit(this);
    suiEdit3->setObjectName(QStringLiteral("suiEdit3"));

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("NO."), this), 0, 0);
    header->addWidget(Edit9, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("日期："), this), 0, 2);
    header->addWidget(suiEdit2, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("出库原因："), this), 1, 0);
    header->addWidget(ComboBox1, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("备注："), this), 1, 2);
    header->addWidget(suiEdit3, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);

    StringGrid1 = new EntryGrid(StockOutGrid::shape(), this);
    // The button is made by the grid from the shape, which names it for this column, so the grid
    // must exist before this line.
    BitBtn6 = StringGrid1->button(StockOutGrid::GoodsNOColumn);
    BitBtn6->setToolTip(QStringLiteral("单击选择商品"));

    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    SpeedButton1 =
        NewFlatButton(QStringLiteral("记住表格布局"), QStringLiteral("SpeedButton1"), this);
    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(new QLabel(QStringLiteral("输入条码："), this));
    scanRow->addWidget(suiEdit1);
    scanRow->addStretch();
    scanRow->addWidget(SpeedButton1);

    BitBtn3 = NewEntryWindowButton(QStringLiteral("出库[&O]"), QStringLiteral("BitBtn3"), this);
    BitBtn5 = NewEntryWindowButton(QStringLiteral("清空[&E]"), QStringLiteral("BitBtn5"), this);
    suiButton1 =
        NewEntryWindowButton(QStringLiteral("关闭[&C]"), QStringLiteral("suiButton1"), this);
    auto *note = new QLabel(QStringLiteral("*正常交易，会自动出库，此处用于异常出库"), this);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(note);
    footer->addStretch();
    footer->addWidget(BitBtn3);
    footer->addWidget(BitBtn5);
    footer->addWidget(suiButton1);

    // The header, scan row and footer layouts were created without a parent; addLayout hands them
    // to this layout, which then owns them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(header);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(scanRow);
    layout->addLayout(footer);
    resize(760, 540);

    EntryGridHooks hooks;
    hooks.edited = [this](int row, int column) { suitempStringGrid1SetEditText(row, column); };
    // The column argument is ignored because the goods number is the one column whose shape names
    // a button.
    hooks.buttonPressed = [this](int) { suitempBitBtn6Click(); };
    lines()->setHooks(hooks);

    using Self = TForm_StockOUT;
    connect(ComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &Self::ComboBox1DropDown));
    connect(suiEdit1, &QLineEdit::returnPressed, this, Guarded(this, &Self::suiEdit1KeyPress));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &Self::suitempBitBtn3Click));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &Self::suitempBitBtn5Click));
    connect(suiButton1, &QPushButton::clicked, this, &Self::suiButton1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton1Click));
    // Without this filter eventFilter would not see the keys of the reason box, and Enter there
    // would not move to the grid.
    ComboBox1->installEventFilter(this);
}

EntryGridModel *TForm_StockOUT::lines() const
{
    // Valid once buildUi has created StringGrid1; the constructor does that before anything else
    // can call in.
    return StringGrid1->lines();
}

int TForm_StockOUT::CurrentRow() const
{
    return lines()->CurrentRow();
}

void TForm_StockOUT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.askedShowsOnly = event});
}

bool TForm_StockOUT::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StringGrid1->setFocus();
            // Returning true ends the key press here, so it does not travel on to the dialog,
            // where Enter can press a default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_StockOUT::FormShow()
{
    // Passes false, while PostStockOutBill passes true for the number it stores. The number shown
    // can therefore differ from the stored one when another bill is posted in between.
    Edit9->setText(GetNextDocumentNo(QStringLiteral("CKD"), false));
    LoadGridLayout();
    // Today's date is a starting value: the box stays editable, and Bill() passes its text on as
    // typed.
    suiEdit2->setText(Clock::dateText(Clock::today()));
    // Selects the goods-number cell of row 1, so typing and the picker have a current row from the
    // start.
    StringGrid1->selectCell(1, StockOutGrid::GoodsNOColumn);
}

void TForm_StockOUT::LoadGridLayout()
{
    lines()->LoadGridLayout();
}

void TForm_StockOUT::SaveGridLayout()
{
    lines()->SaveGridLayout();
}

// ---- lines

void TForm_StockOUT::suitempStringGrid1SetEditText(int row, int column)
{
    FillTypedGoods(lines(), row, column, StockOutGrid::PriceColumn);
}

int TForm_StockOUT::FindDuplicateRow(const QString &goodsNO, const QString &spec) const
{
    const EntryGridModel *grid = lines();
    // The current row is skipped because the picker is about to overwrite it. With A1/red in row 2
    // and row 3 current, picking A1/red gives 1 and A1/blue gives 0; with row 2 current, picking
    // A1/red again gives 0. The comparison is exact, letter case included.
    for (const int row : grid->lineRowNumbers())
        if (row != CurrentRow() && grid->cell(row, StockOutGrid::GoodsNOColumn) == goodsNO &&
            grid->cell(row, StockOutGrid::SpecColumn) == spec)
            return 1;
    return 0;
}

StockOutBill TForm_StockOUT::Bill() const
{
    // Quantity and price stay text here; the posting code parses them. Each line carries its grid
    // row number, which the checks hand back with a fault. The result is a copy, so later edits in
    // the grid do not reach it.
    StockOutBill bill;
    bill.reason = ComboBox1->currentText();
    bill.remark = suiEdit3->text();
    bill.date = suiEdit2->text();
    const EntryGridModel *grid = lines();
    for (const int row : grid->lineRowNumbers())
        bill.lines.append(
            {row, grid->cell(row, StockOutGrid::GoodsNOColumn),
             grid->cell(row, StockOutGrid::NameColumn), grid->cell(row, StockOutGrid::SpecColumn),
             grid->cell(row, StockOutGrid::UnitColumn), grid->cell(row, StockOutGrid::CountColumn),
             grid->cell(row, StockOutGrid::PriceColumn),
             grid->cell(row, StockOutGrid::RemarkColumn)});
    return bill;
}

// ---- scan and picker

void TForm_StockOUT::suiEdit1KeyPress()
{
    // Turns a catalogue record into the cells of a new line, with quantity 1 and price 0 as the
    // picker also sets them. The fields are read by name, so the record must contain GoodsNO,
    // Name, Unit and Spec.
    const auto newLine = [](const QSqlRecord &goods) {
        return EntryCells{
            {StockOutGrid::GoodsNOColumn, goods.value(QStringLiteral("GoodsNO")).toString()},
            {StockOutGrid::NameColumn, goods.value(QStringLiteral("Name")).toString()},
            {StockOutGrid::UnitColumn, goods.value(QStringLiteral("Unit")).toString()},
            {StockOutGrid::SpecColumn, goods.value(QStringLiteral("Spec")).toString()},
            {StockOutGrid::CountColumn, QStringLiteral("1")},
            {StockOutGrid::PriceColumn, QStringLiteral("0")}};
    };
    const EntryGridModel::ScanResult scan = lines()->scanBarcode(suiEdit1->text(), newLine);
    if (scan.outcome == EntryGridModel::ScanOutcome::NotWhole) {
        // The box keeps the barcode: nothing was counted.
        dialogs().info(
            QStringLiteral("第%1行的数量不是整数，不能累加，请直接修改数量！").arg(scan.row));
        return;
    }
    // The scan result decides whether the box is emptied; a barcode that stays can be corrected
    // and entered again.
    if (scan.clearsBox())
        suiEdit1->clear();
}

void TForm_StockOUT::suitempBitBtn6Click()
{
    const EntryPick pick = RunGoodsPicker(this);
    if (!EntryGridModel::acceptPick(pick))
        return;
    // Tested before the row is touched, so a refused pick leaves the grid as it was. Unlike a
    // scan, which can add to a quantity already there, a repeated pick is turned away and the user
    // changes the quantity by hand.
    if (FindDuplicateRow(pick.goodsNO, pick.spec) == 1) {
        dialogs().info(QStringLiteral("该货品已经存在，请直接修改数量！"));
        return;
    }
    // Replaces the current row's cells, quantity and price included: a row holding quantity 5 goes
    // back to 1 when other goods are picked into it.
    lines()->fillRow(CurrentRow(), {{StockOutGrid::GoodsNOColumn, pick.goodsNO},
                                    {StockOutGrid::NameColumn, pick.name},
                                    {StockOutGrid::UnitColumn, pick.unit},
                                    {StockOutGrid::SpecColumn, pick.spec},
                                    {StockOutGrid::CountColumn, QStringLiteral("1")},
                                    {StockOutGrid::PriceColumn, QStringLiteral("0")}});
}

// ---- header and commands

void TForm_StockOUT::ComboBox1DropDown()
{
    // A filled box is not read again, so reasons added to the table later do not appear in this
    // window. An empty result leaves the count at 0, and the next drop-down asks the table again.
    if (ComboBox1->count() > 0)
        return;
    const QStringList reasons = StockOutReasonList();
    if (!reasons.isEmpty())
        ComboBox1->replaceItems(reasons);
}

bool TForm_StockOUT::ValidateGrid()
{
    // Covers the lines alone; the reason is tested by the caller, which can then put the focus on
    // its box.
    const StockBillCheck check = CheckStockOutLines(Bill().lines);
    if (!check.passed())
        dialogs().info(check.message);
    return check.passed();
}

void TForm_StockOUT::suitempBitBtn3Click()
{
    // PostStockOutBill would refuse an empty reason too, but testing it here lets the focus go to
    // the box and comes before any line is checked.
    if (ComboBox1->currentText().isEmpty()) {
        dialogs().info(QStringLiteral("出库原因不能为空"));
        ComboBox1->setFocus();
        return;
    }
    if (!ValidateGrid())
        return;
    StockBillCheck check;
    // The bill is read from the controls again and checked once more inside the transaction. The
    // outcome is taken from check, not from the returned number. If posting throws, the steps
    // below are skipped and the lines stay in the grid.
    PostStockOutBill(Bill(), &check);
    if (!check.passed()) {
        // The stock moved since the check (the other program): say what stops it now.
        dialogs().info(check.message);
        return;
    }
    // Must come after the check has passed: clearing earlier would lose the typed lines of a
    // refused bill.
    suitempBitBtn5Click();
    // Fetched after posting, so that the box moves on from the number just used.
    Edit9->setText(GetNextDocumentNo(QStringLiteral("CKD"), false));
    dialogs().info(QStringLiteral("出库成功！"));
}

void TForm_StockOUT::suitempBitBtn5Click()
{
    lines()->clearLines();
}

void TForm_StockOUT::SpeedButton1Click()
{
    SaveGridLayout();
}

void TForm_StockOUT::suiButton1Click()
{
    close();
}
