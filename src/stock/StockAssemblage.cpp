/*
 * Lets the user fill two grids, goods to issue and goods to receive, and posts both sides
 * together. Typed cells arrive through each grid's edited hook and picked goods through its button
 * hook; both end up in the grid's model. Confirming gathers the rows from the models, checks them,
 * posts them and empties the grids. The model accessors go through the grid pointers, so they can
 * be used only once buildUi has created the grids.
 */
#include "stock/StockAssemblage.h"

#include "platform/dialogs/UserDialogs.h"
#include "stock/EntryGrid.h"
#include "stock/StockOutGrid.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace stockassemblage_detail {

// The goods picker for the grid's current row: no duplicate test; the quantity is left to
// the user, whose cursor goes there.
void pickInto(QWidget *owner, EntryGrid *grid)
{
    const EntryPick pick = RunGoodsPicker(owner);
    // A pick the model does not accept leaves the row and the cursor as they were.
    if (!EntryGridModel::acceptPick(pick))
        return;
    // Read once, after the picker has closed, so the fill and the cursor move act on the same row.
    const int row = grid->lines()->CurrentRow();
    grid->lines()->fillRow(row, {{AssemblyGrid::GoodsNOColumn, pick.goodsNO},
                                 {AssemblyGrid::NameColumn, pick.name},
                                 {AssemblyGrid::UnitColumn, pick.unit},
                                 {AssemblyGrid::SpecColumn, pick.spec}});
    grid->selectCell(row, AssemblyGrid::CountColumn);
}

QList<StockEntryLine> gridLines(const EntryGridModel *grid)
{
    QList<StockEntryLine> lines;
    // Each line carries its grid row, because the position in the list differs once rows are
    // skipped: if rows 1 and 3 take part, the second line is row 3. The empty string fills the
    // member between quantity and remark, for which no cell is read.
    for (const int row : grid->lineRowNumbers())
        lines.append(
            {row, grid->cell(row, AssemblyGrid::GoodsNOColumn),
             grid->cell(row, AssemblyGrid::NameColumn), grid->cell(row, AssemblyGrid::SpecColumn),
             grid->cell(row, AssemblyGrid::UnitColumn), grid->cell(row, AssemblyGrid::CountColumn),
             QString(), grid->cell(row, AssemblyGrid::RemarkColumn)});
    return lines;
}

QGroupBox *group(const QString &caption, EntryGrid *grid, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    // Adding the grid to the layout makes the box its parent in place of the window, so the box
    // deletes it.
    layout->addWidget(grid);
    return box;
}

} // namespace stockassemblage_detail

TForm_StockAssemblage::TForm_StockAssemblage(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_StockAssemblage"));
    setWindowTitle(QStringLiteral("组装拆卸"));
    buildUi();
}

void TForm_StockAssemblage::buildUi()
{
    StringGrid1 = new EntryGrid(AssemblyGrid::shape(QStringLiteral("BitBtn4")), this);
    StringGrid2 = new EntryGrid(AssemblyGrid::shape(QStringLiteral("BitBtn5")), this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid1->setStyleSheet(QStringLiteral("QAbstractScrollArea { background: #e8e8e8; }"));
    // The picker buttons belong to the grids and are only fetched here, so both grids must exist
    // first.
    BitBtn4 = StringGrid1->button(AssemblyGrid::GoodsNOColumn);
    BitBtn5 = StringGrid2->button(AssemblyGrid::GoodsNOColumn);
    for (QToolButton *button : {BitBtn4, BitBtn5})
        button->setToolTip(QStringLiteral("单击选择商品"));

    BitBtn1 = NewEntryWindowButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn3 = NewEntryWindowButton(QStringLiteral("清空[&E]"), QStringLiteral("BitBtn3"), this);
    suiButton2 =
        NewEntryWindowButton(QStringLiteral("关闭[&C]"), QStringLiteral("suiButton2"), this);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(BitBtn1);
    footer->addWidget(BitBtn3);
    footer->addWidget(suiButton2);

    auto *layout = new QVBoxLayout(this);
    // Both boxes get stretch 1 and so share the spare height equally, while the footer keeps its
    // own.
    layout->addWidget(stockassemblage_detail::group(QStringLiteral("原材料"), StringGrid1, this),
                      1);
    layout->addWidget(stockassemblage_detail::group(QStringLiteral("新产品"), StringGrid2, this),
                      1);
    layout->addLayout(footer);
    resize(680, 620);

    // The hooks capture this window, which contains the grids that call them. The button hook
    // drops its argument, because the picker fills the row the model calls current.
    EntryGridHooks materialHooks;
    materialHooks.edited = [this](int row, int column) { StringGrid1SetEditText(row, column); };
    materialHooks.buttonPressed = [this](int) { BitBtn4Click(); };
    materials()->setHooks(materialHooks);
    EntryGridHooks productHooks;
    productHooks.edited = [this](int row, int column) { StringGrid2SetEditText(row, column); };
    productHooks.buttonPressed = [this](int) { BitBtn5Click(); };
    products()->setHooks(productHooks);

    using Self = TForm_StockAssemblage;
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &Self::BitBtn1Click));
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &Self::BitBtn3Click));
    connect(suiButton2, &QPushButton::clicked, this, &Self::suiButton2Click);
}

EntryGridModel *TForm_StockAssemblage::materials() const
{
    return StringGrid1->lines();
}

EntryGridModel *TForm_StockAssemblage::products() const
{
    return StringGrid2->lines();
}

int TForm_StockAssemblage::CurrentRow1() const
{
    return materials()->CurrentRow();
}

int TForm_StockAssemblage::CurrentRow2() const
{
    return products()->CurrentRow();
}

void TForm_StockAssemblage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.askedShowsOnly = event});
}

void TForm_StockAssemblage::FormShow()
{
    // Selecting a goods-number cell in both grids gives each picker a row to fill before the user
    // has clicked anywhere. The focus is set last and goes to the materials.
    StringGrid1->selectCell(1, AssemblyGrid::GoodsNOColumn);
    StringGrid2->selectCell(1, AssemblyGrid::GoodsNOColumn);
    StringGrid1->setFocus();
}

void TForm_StockAssemblage::StringGrid1SetEditText(int row, int column)
{
    FillTypedGoods(materials(), row, column, 0);
}

void TForm_StockAssemblage::StringGrid2SetEditText(int row, int column)
{
    FillTypedGoods(products(), row, column, 0);
}

void TForm_StockAssemblage::BitBtn4Click()
{
    stockassemblage_detail::pickInto(this, StringGrid1);
}

void TForm_StockAssemblage::BitBtn5Click()
{
    stockassemblage_detail::pickInto(this, StringGrid2);
}

// The two lists have the same type and are told apart by position alone, materials first. Swapping
// them would still compile and would exchange what is issued and what is received.
Assembly TForm_StockAssemblage::Rows() const
{
    return {stockassemblage_detail::gridLines(materials()),
            stockassemblage_detail::gridLines(products())};
}

bool TForm_StockAssemblage::ValidateGrids()
{
    const StockBillCheck check = CheckAssembly(Rows());
    if (!check.passed())
        dialogs().info(check.message);
    return check.passed();
}

void TForm_StockAssemblage::BitBtn1Click()
{
    // A mistake in the grids is reported here, before anything is posted.
    if (!ValidateGrids())
        return;
    // A fresh check has an empty message and so counts as passed; PostAssembly signals a refusal
    // only by filling it in.
    StockBillCheck check;
    PostAssembly(Rows(), &check);
    if (!check.passed()) {
        // The stock moved since the check (the other program): say what stops it now.
        dialogs().info(check.message);
        // Both grids stay filled, so the user can correct the rows and confirm again.
        return;
    }
    dialogs().info(QStringLiteral("组装拆卸操作成功！"));
    // Emptied only after a successful posting; rows left standing would be posted a second time by
    // another press.
    BitBtn3Click();
}

void TForm_StockAssemblage::BitBtn3Click()
{
    materials()->clearLines();
    products()->clearLines();
}

void TForm_StockAssemblage::suiButton2Click()
{
    close();
}
