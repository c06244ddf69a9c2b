/*
 * Lets the user enter a stock-in bill in a dialog and posts it to stock. Grid lines come from
 * typed goods numbers, scanned barcodes, the goods picker or an imported workbook, and the cells
 * stay text until they are needed. Bill() gathers header and lines into a StockInBill, from which
 * the totals, the check and the posting all work, so the widgets are the sole store of the entry.
 * Posting runs ValidateGrid first, then PostStockInBill with a check of its own, and then clears
 * the lines and shows the next number.
 */
#include "stock/StockIN.h"

#include "catalogue/SelProvider.h"
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/MoneyProducts.h"
#include "core/MoneyText.h"
#include "goods/SelGoodsClass.h"
#include "operations/StockPostings.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "stock/EntryGrid.h"
#include "stock/StockInGrid.h"
#include "stock/StockInSheet.h"
#include "stock/StockLists.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/InputExcel.h"
#include "ui/SampleFit.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace StockInGrid;

namespace stockin_detail {

// A purchase price as the grid shows it: its general form, "0" for none.
QString priceText(const QVariant &price)
{
    // A null price becomes "0" and not an empty cell, because RecalcRow skips a row whose price is
    // empty.
    return price.isNull() ? QStringLiteral("0") : MoneyFigure::of(price.toDouble()).text();
}

// Gives "0" for a text that is empty or only blanks, so that RecalcRow has a price to multiply.
// Any other text is returned as it came, surrounding blanks included.
QString priceTextOr0(const QString &text)
{
    return Text::trim(text).isEmpty() ? QStringLiteral("0") : text;
}

QLabel *newLabel(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace stockin_detail

namespace detail = stockin_detail;

// Builds the widgets only. The bill number, the date and the grid layout are left to FormShow, so
// creating the window reads no number yet.
TForm_StockIN::TForm_StockIN(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_StockIN"));
    setWindowTitle(QStringLiteral("货品入库"));
    buildUi();
}

void TForm_StockIN::buildUi()
{
    QLabel *heading = NewEntryWindowHeading(QStringLiteral("货品入库单"), this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The number is set by FormShow and after a posting; the user can't type one.
    Edit1->setReadOnly(true);
    suiEdit2 = new QLineEdit(this);
    suiEdit2->setObjectName(QStringLiteral("suiEdit2"));
    ComboBox1 = new DropDownComboBox(QStringLiteral("ComboBox1"), this);
    // This sets the text without adding a list item, so the list still counts as empty and
    // ComboBox1Enter loads the reasons when the box first gets the focus.
    ComboBox1->setEditText(QStringLiteral("进货"));
    ComboBox2 = new DropDownComboBox(QStringLiteral("ComboBox2"), this);
    suiButton2 = NewFlatButton(QStringLiteral("..."), QStringLiteral("suiButton2"), this,
                               QStringLiteral("单击选择供货商"));
    suiButton2->setAutoRaise(false);

    auto *header = new QGridLayout;
    header->addWidget(detail::newLabel(QStringLiteral("NO."), this), 0, 0);
    header->addWidget(Edit1, 0, 1);
    header->addWidget(detail::newLabel(QStringLiteral("日期："), this), 0, 2);
    header->addWidget(suiEdit2, 0, 3);
    header->addWidget(detail::newLabel(QStringLiteral("入库原因："), this), 1, 0);
    header->addWidget(ComboBox1, 1, 1);
    header->addWidget(detail::newLabel(QStringLiteral("供应商："), this), 1, 2);
    auto *provider = new QHBoxLayout;
    provider->addWidget(ComboBox2, 1);
    provider->addWidget(suiButton2);
    header->addLayout(provider, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);

    StringGrid1 = new EntryGrid(StockInGrid::shape(), this);
    // Both buttons belong to the grid. Their presses arrive through hooks.buttonPressed with the
    // column, which is why they have no connect of their own below.
    BitBtn4 = StringGrid1->button(GoodsNOColumn);
    suiButton3 = StringGrid1->button(ClassColumn);
    BitBtn4->setToolTip(QStringLiteral("单击选择商品"));
    suiButton3->setToolTip(QStringLiteral("单击选择类别"));

    suiEdit1 = new QLineEdit(this);
    suiEdit1->setObjectName(QStringLiteral("suiEdit1"));
    suiEdit3 = new QLineEdit(this);
    suiEdit3->setObjectName(QStringLiteral("suiEdit3"));
    FitToMoney(suiEdit3);
    Label10 = new QLabel(QStringLiteral("数量合计：0"), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label4 = new QLabel(QStringLiteral("金额合计：0"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: red;"));
    SpeedButton1 =
        NewFlatButton(QStringLiteral("记住表格布局"), QStringLiteral("SpeedButton1"), this);
    SpeedButton2 = NewFlatButton(QStringLiteral("导入"), QStringLiteral("SpeedButton2"), this);
    Label11 = NewLinkButton(QStringLiteral("格式样本>>"), QStringLiteral("Label11"), this);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(detail::newLabel(QStringLiteral("商品条码："), this));
    scanRow->addWidget(suiEdit1);
    scanRow->addWidget(detail::newLabel(QStringLiteral("其它费用："), this));
    scanRow->addWidget(suiEdit3);
    scanRow->addSpacing(12);
    scanRow->addWidget(Label10);
    scanRow->addSpacing(12);
    scanRow->addWidget(Label4);
    scanRow->addStretch();
    scanRow->addWidget(SpeedButton1);
    scanRow->addWidget(SpeedButton2);
    scanRow->addWidget(Label11);

    BitBtn1 = NewEntryWindowButton(QStringLiteral("入库[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn3 = NewEntryWindowButton(QStringLiteral("清空[&E]"), QStringLiteral("BitBtn3"), this);
    suiButton1 =
        NewEntryWindowButton(QStringLiteral("关闭[&C]"), QStringLiteral("suiButton1"), this);
    auto *note = new QLabel(QStringLiteral("*用户可以不通过采购环节，直接从该处入库。"), this);
    note->setStyleSheet(QStringLiteral("color: grey;"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(note);
    footer->addStretch();
    footer->addWidget(BitBtn1);
    footer->addWidget(BitBtn3);
    footer->addWidget(suiButton1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(header);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(scanRow);
    layout->addLayout(footer);
    resize(820, 560);

    // The hooks are installed after all widgets exist, since the handlers they call read suiEdit3
    // and the header boxes and write Label4 and Label10.
    EntryGridHooks hooks;
    hooks.edited = [this](int row, int column) { suitempStringGrid1SetEditText(row, column); };
    hooks.selected = [this](int row, int column) { suitempStringGrid1SelectCell(row, column); };
    hooks.buttonPressed = [this](int column) {
        if (column == GoodsNOColumn)
            BitBtn4Click();
        else if (column == ClassColumn)
            suiButton3Click();
    };
    // A cleared row has no amount left to work out, but its old figures must leave the sums, so
    // the totals alone are refreshed.
    hooks.rowCleared = [this](int) { showTotals(); };
    lines()->setHooks(hooks);

    using Self = TForm_StockIN;
    connect(suiButton2, &QToolButton::clicked, this, Guarded(this, &Self::suiButton2Click));
    connect(suiEdit1, &QLineEdit::returnPressed, this, Guarded(this, &Self::suiEdit1KeyPress));
    // textChanged also fires when the program sets the text, so the totals follow the fees however
    // they change.
    connect(suiEdit3, &QLineEdit::textChanged, this, [this] { suiEdit3Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &Self::suitempBitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &Self::suitempBitBtn3Click));
    connect(suiButton1, &QPushButton::clicked, this, &Self::suiButton1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, &Self::SpeedButton2Click));
    connect(Label11, &QToolButton::clicked, this, &Self::Label11Click);
    // The filter is needed for what these boxes don't report by the signals used here: gaining the
    // focus, and single key presses.
    for (QWidget *watched : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                             static_cast<QWidget *>(suiEdit3)})
        watched->installEventFilter(this);
}

EntryGridModel *TForm_StockIN::lines() const
{
    return StringGrid1->lines();
}

int TForm_StockIN::CurrentRow() const
{
    return lines()->CurrentRow();
}

void TForm_StockIN::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.askedShowsOnly = event});
}

// Loads the two drop-down lists when their boxes gain the focus, moves on with Enter from reason
// to provider to grid, and checks the fees while they are typed. Returning true ends the key's
// journey; otherwise Enter could travel on to the dialog, where Qt may press a default button.
bool TForm_StockIN::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ComboBox1)
            RunGuarded([this] { ComboBox1Enter(); });
        else if (watched == ComboBox2)
            RunGuarded([this] { ComboBox2Enter(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter,
        // so both are tested.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == ComboBox1 && enter) {
            ComboBox2->setFocus();
            return true;
        }
        if (watched == ComboBox2 && enter) {
            StringGrid1->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, skip the check. The filter runs before the box
        // takes the key, so the text judged is the one from before this keystroke, and the key
        // still reaches the box afterwards.
        if (watched == suiEdit3 && !key->text().isEmpty())
            suiEdit3KeyPress();
    }
    return QDialog::eventFilter(watched, event);
}

// Prepares the window for its first bill. The focus is set last, so that selecting the first goods
// cell doesn't keep it from the provider box, and that focus in turn makes ComboBox2Enter load the
// provider names.
void TForm_StockIN::FormShow()
{
    Edit1->setText(GetNextDocumentNo(QStringLiteral("RKD"), false));
    LoadGridLayout();
    StringGrid1->selectCell(1, GoodsNOColumn);
    suiEdit2->setText(Clock::dateText(Clock::today()));
    ComboBox2->setFocus();
}

void TForm_StockIN::LoadGridLayout()
{
    lines()->LoadGridLayout();
}

void TForm_StockIN::SaveGridLayout()
{
    lines()->SaveGridLayout();
}

// ---- lines

void TForm_StockIN::suitempStringGrid1SetEditText(int row, int column)
{
    // Runs for an edit in any column. The variable goodsNO holds the edited cell whatever its
    // column, and counts as a goods number only after the column test.
    EntryGridModel *grid = lines();
    const QString goodsNO = grid->cell(row, column);
    if (column == GoodsNOColumn && !goodsNO.isEmpty()) {
        // Two rows are enough to tell a unique number from an ambiguous one. With no match or two,
        // the row keeps what it has.
        const Db::Rows found =
            Db::select(MainConnStr,
                       QStringLiteral("SELECT Name, Unit, Spec, Class, Price_cost FROM zt_Goods "
                                      "WHERE GoodsNO = ? LIMIT 2"),
                       {goodsNO});
        // Each keystroke that makes a catalogue number fills the row again; spec and
        // quantity stay as the first match left them.
        if (found.size() == 1) {
            // The values are read by their place in the SELECT: 0 Name, 1 Unit, 2 Spec, 3 Class, 4
            // Price_cost. A change to the column list must be carried over here.
            const QSqlRecord &goods = found.first();
            grid->setCell(row, NameColumn, goods.value(0).toString());
            grid->setCell(row, ClassColumn, goods.value(3).toString());
            grid->setCell(row, UnitColumn, goods.value(1).toString());
            if (grid->cell(row, SpecColumn).isEmpty())
                grid->setCell(row, SpecColumn, goods.value(2).toString());
            // With a quantity of 1 the recalculation below can give an amount at once; a 3 typed
            // beforehand stays 3.
            if (grid->cell(row, CountColumn).isEmpty())
                grid->setCell(row, CountColumn, QStringLiteral("1"));
            grid->setCell(row, PriceColumn, detail::priceText(goods.value(4)));
            grid->setCell(row, PlaceColumn, LookupStockPlace(goodsNO));
        }
    }
    // The range test relies on the order of the grid's columns. It takes in the amount itself, so
    // a typed amount is replaced by quantity times price whenever both are numbers.
    if (column == GoodsNOColumn || (column >= CountColumn && column <= AmountColumn))
        RecalcRow(row);
}

void TForm_StockIN::suitempStringGrid1SelectCell(int row, int column)
{
    // Entering one of these cells brings the amount up to date as well, without an edit.
    if (column >= CountColumn && column <= AmountColumn)
        RecalcRow(row);
}

// Sets the row's amount from its quantity and price: 3 and 2.5 give 7.5. If either is empty or not
// a number, the amount stays as it was, but the totals are refreshed in every case.
void TForm_StockIN::RecalcRow(int row)
{
    EntryGridModel *grid = lines();
    const QString count = grid->cell(row, CountColumn);
    const QString price = grid->cell(row, PriceColumn);
    double quantity = 0;
    double unitPrice = 0;
    if (!count.isEmpty() && !price.isEmpty() && ParseMoneyText(count, &quantity) &&
        ParseMoneyText(price, &unitPrice)) {
        // The amount the line keeps, shown exactly; past every range a number still, which the
        // check of posting refuses as such.
        const MoneyFigure amount = WrittenProduct(quantity, unitPrice);
        grid->setCell(row, AmountColumn,
                      amount.beyondReach() ? Text::generalNumber(quantity * unitPrice)
                                           : amount.text());
    }
    showTotals();
}

// Both sums are worked out anew from the whole bill, with no running total to keep in step when
// rows are filled, cleared or overwritten.
void TForm_StockIN::showTotals()
{
    Label4->setText(QStringLiteral("金额合计：") + QVariant::fromValue(SumAmount()).toString());
    Label10->setText(QStringLiteral("数量合计：") + Text::generalNumber(SumCount()));
}

// Takes the total from the full bill, which carries the other fees along with the lines.
MoneyFigure TForm_StockIN::SumAmount() const
{
    return StockInAmountTotal(Bill());
}

double TForm_StockIN::SumCount() const
{
    return StockInQuantityTotal(Bill());
}

// Takes a snapshot of the window with quantities, prices, amounts and fees as typed. Nothing is
// checked or converted here; that is up to the functions receiving the bill.
StockInBill TForm_StockIN::Bill() const
{
    StockInBill bill;
    bill.date = suiEdit2->text();
    bill.reason = ComboBox1->currentText();
    bill.provider = ComboBox2->currentText();
    bill.otherFees = suiEdit3->text();
    const EntryGridModel *grid = lines();
    // Each line keeps its grid row, because its place in the list can differ: if rows 1 and 3 hold
    // lines, they stand at 0 and 1 in the list but keep 1 and 3.
    for (const int row : grid->lineRowNumbers()) {
        StockInLine line;
        line.row = row;
        line.goodsNO = grid->cell(row, GoodsNOColumn);
        line.name = grid->cell(row, NameColumn);
        line.classPath = grid->cell(row, ClassColumn);
        line.spec = grid->cell(row, SpecColumn);
        line.unit = grid->cell(row, UnitColumn);
        line.count = grid->cell(row, CountColumn);
        line.price = grid->cell(row, PriceColumn);
        line.amount = grid->cell(row, AmountColumn);
        line.remark = grid->cell(row, RemarkColumn);
        line.place = grid->cell(row, PlaceColumn);
        bill.lines.append(line);
    }
    return bill;
}

// ---- scan and pickers

void TForm_StockIN::suiEdit1KeyPress()
{
    // Builds the cells for a scanned article. The amount equals the price because the quantity
    // starts at 1.
    const auto newLine = [](const QSqlRecord &goods) {
        const QString goodsNO = goods.value(QStringLiteral("GoodsNO")).toString();
        const QString price = detail::priceText(goods.value(QStringLiteral("Price_cost")));
        return EntryCells{{GoodsNOColumn, goodsNO},
                          {NameColumn, goods.value(QStringLiteral("Name")).toString()},
                          {ClassColumn, goods.value(QStringLiteral("Class")).toString()},
                          {UnitColumn, goods.value(QStringLiteral("Unit")).toString()},
                          {SpecColumn, goods.value(QStringLiteral("Spec")).toString()},
                          {CountColumn, QStringLiteral("1")},
                          {PriceColumn, price},
                          {AmountColumn, price},
                          {PlaceColumn, LookupStockPlace(goodsNO)}};
    };
    const EntryGridModel::ScanResult scan = lines()->scanBarcode(suiEdit1->text(), newLine);
    // Grid rows count from 1, so a row of 0 or less means there is no line to recalculate.
    if (scan.row > 0)
        RecalcRow(scan.row);
    if (scan.clearsBox())
        suiEdit1->clear();
}

void TForm_StockIN::BitBtn4Click()
{
    const EntryPick pick = RunGoodsPicker(this);
    // The row is read after the modal picker has closed, so the pick goes to the row current at
    // that moment.
    const int row = CurrentRow();
    // Unlike a typed goods number, a pick overwrites specification and quantity too. The amount is
    // not among the cells, as RecalcRow supplies it from 1 times the price.
    if (EntryGridModel::acceptPick(pick))
        lines()->fillRow(row, {{GoodsNOColumn, pick.goodsNO},
                               {NameColumn, pick.name},
                               {ClassColumn, pick.classPath},
                               {UnitColumn, pick.unit},
                               {SpecColumn, pick.spec},
                               {CountColumn, QStringLiteral("1")},
                               {PriceColumn, detail::priceTextOr0(pick.priceCost)},
                               {PlaceColumn, LookupStockPlace(pick.goodsNO)}});
    RecalcRow(row);
}

void TForm_StockIN::suiButton3Click()
{
    TForm_selGoodsClass picker(this);
    picker.exec();
    // An empty path means nothing was chosen, and the cell keeps its class.
    if (!picker.SelClassPath.isEmpty())
        lines()->setCell(CurrentRow(), ClassColumn, picker.SelClassPath);
}

void TForm_StockIN::suiButton2Click()
{
    TForm_selProvider picker(this);
    picker.exec();
    // The name goes in as edit text, so it need not be in the drop-down list. An empty one leaves
    // the box alone.
    if (!picker.SelProviderName.isEmpty())
        ComboBox2->setEditText(picker.SelProviderName);
}

// ---- header boxes

void TForm_StockIN::ComboBox1Enter()
{
    // The list is read once and then kept. If no reasons came back the count stays 0, and the next
    // focus tries again.
    if (ComboBox1->count() > 0)
        return;
    const QStringList reasons = StockInReasonList();
    if (!reasons.isEmpty())
        ComboBox1->replaceItems(reasons);
}

void TForm_StockIN::ComboBox2Enter()
{
    if (ComboBox2->count() > 0)
        return;
    const QStringList names = SortedProviderNames();
    if (!names.isEmpty())
        ComboBox2->replaceItems(names);
}

void TForm_StockIN::suiEdit3KeyPress()
{
    const QString text = suiEdit3->text();
    // An empty box and a lone "-" pass, as they are the beginnings of a number still being typed.
    if (text.isEmpty() || text == QStringLiteral("-") || ParseMoneyText(text))
        return;
    dialogs().info(QStringLiteral("请输入数字"));
    suiEdit3->setFocus();
}

void TForm_StockIN::suiEdit3Change()
{
    showTotals();
}

// ---- commands

bool TForm_StockIN::ValidateGrid()
{
    // Mind the sense of the result: true means the bill was refused and the user told why, false
    // that it may be posted. For a reason, date or fees at fault the focus goes to that box;
    // otherwise it stays where it is.
    const StockBillCheck check = CheckStockInBill(Bill());
    if (check.passed())
        return false;
    dialogs().info(check.message);
    if (check.field == StockBillCheck::Field::Reason)
        ComboBox1->setFocus();
    else if (check.field == StockBillCheck::Field::Date)
        suiEdit2->setFocus();
    else if (check.field == StockBillCheck::Field::OtherFees)
        suiEdit3->setFocus();
    return true;
}

void TForm_StockIN::suitempBitBtn1Click()
{
    if (ValidateGrid())
        return;
    StockBillCheck check;
    // The bill is gathered again and checked once more during posting. The returned number counts
    // only if that check passed; after a refusal the entry stays in place for correction.
    const QString number = PostStockInBill(Bill(), &check);
    if (!check.passed()) {
        // The catalogue changed since the check (the other program): say what stops it now.
        dialogs().info(check.message);
        return;
    }
    // The posted bill's own number stands in the window while the success message is open. The
    // next number replaces it only after the lines are cleared.
    Edit1->setText(number);
    dialogs().info(QStringLiteral("入库成功！"));
    suitempBitBtn3Click();
    Edit1->setText(GetNextDocumentNo(QStringLiteral("RKD"), false));
}

void TForm_StockIN::suitempBitBtn3Click()
{
    // Only the lines go. Reason, provider, date and other fees keep their text, after a posting
    // too, and so carry over to the next bill.
    lines()->clearLines();
}

void TForm_StockIN::suiButton1Click()
{
    close();
}

void TForm_StockIN::SpeedButton1Click()
{
    SaveGridLayout();
}

void TForm_StockIN::SpeedButton2Click()
{
    // The import writes from row 1 on, over whatever is typed there.
    if (!lines()->lineRowNumbers().isEmpty() &&
        dialogs().ask(QStringLiteral("表格中已有货品，导入的货品将从第1行起覆盖，继续吗？"),
                      QStringLiteral("请确认"),
                      UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes)
        return;
    // Path and sheet are declared outside the block so that they outlive the chooser, which is
    // destroyed before the workbook is read.
    QString path;
    QString sheet;
    {
        TForm_InputExcel chooser(this);
        chooser.exec();
        path = WorkbookPathOf(chooser.ExcelConnStr);
        sheet = chooser.SheetName;
    }
    if (path.isEmpty())
        return;
    const StockInSheetRows sheetRows = ReadStockInSheet(path, sheet, EntryGridModel::LastRow);
    // The error is tested before the first row is written, so a failed read leaves the grid
    // untouched.
    if (!sheetRows.error.isEmpty()) {
        dialogs().error(sheetRows.error);
        return;
    }
    EntryGridModel *grid = lines();
    // Three imported rows fill rows 1 to 3 and leave 4 as the current row. Lines typed further
    // down than the import reaches are not overwritten by it.
    int row = 1;
    for (const EntryCells &cells : sheetRows.rows)
        grid->fillRow(row++, cells);
    grid->setCurrentRow(row);
    // RecalcRow is not called for imported rows; just the sums are refreshed here.
    showTotals();
}

void TForm_StockIN::Label11Click()
{
    // Opens the sample from the program's folder with the application the system uses for such
    // files. fromLocalFile keeps a drive letter from being taken for a URL scheme.
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir(AppDir).filePath(QStringLiteral("sample_StockIN.xlsx"))));
}
