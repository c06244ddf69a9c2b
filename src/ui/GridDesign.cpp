/*
 * Lets the user put together an ordered list of columns from a table's fields and store it as a
 * grid's layout. Each time the dialog is shown it fills both lists from TableName and GridName, so
 * the caller sets these first. The right-hand list is itself the working copy: adding, deleting
 * and moving change its rows, and "确定" reads them back through chosenColumns() and saves them.
 * Until then the stored layout is untouched, so cancelling has nothing to undo.
 */
#include "ui/GridDesign.h"

#include "ui/Guarded.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace griddesign_detail {

// Both lists share one column order: caption 0, field name 1, width 2. addColumn(), columnOf() and
// setColumn() rely on these positions.
QTreeWidget *columnList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("列名"), QStringLiteral("字段"), QStringLiteral("宽度")});
    list->setColumnHidden(1, true); // the field name is carried, not shown
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->resizeSection(0, 130);
    list->setMinimumSize(200, 280);
    return list;
}

// Constructing the item with the list as parent appends it as the last row and gives the list
// ownership.
void addColumn(QTreeWidget *list, const GridColumn &column)
{
    auto *item = new QTreeWidgetItem(list);
    item->setText(0, column.caption);
    item->setText(1, column.fieldName);
    item->setText(2, QString::number(column.width));
}

// The item's texts are the only store, so the width makes a round trip: 130 is kept as "130" and
// read back as 130.
GridColumn columnOf(const QTreeWidgetItem *item)
{
    return GridColumn{item->text(0), item->text(1), item->text(2).toInt()};
}

// Overwrites an existing row without replacing its item, so the list's current item and selection
// stay put; moveChosen() depends on that.
void setColumn(QTreeWidgetItem *item, const GridColumn &column)
{
    item->setText(0, column.caption);
    item->setText(1, column.fieldName);
    item->setText(2, QString::number(column.width));
}

} // namespace griddesign_detail

TForm_GridDesign::TForm_GridDesign(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    using namespace griddesign_detail;
    setObjectName(QStringLiteral("Form_GridDesign"));
    setWindowTitle(QStringLiteral("列配置"));

    ListView1 = columnList(this, QStringLiteral("ListView1"));
    ListView2 = columnList(this, QStringLiteral("ListView2"));
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("添加>>"));
    Button2 = button(QStringLiteral("Button2"), QStringLiteral("<<删除"));
    Button3 = button(QStringLiteral("Button3"), QStringLiteral("上移"));
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("下移"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("确定"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("取消"));
    Label3 = new QLabel(QStringLiteral("列宽可以在显示表格中拉拽调整"), this);
    Label3->setObjectName(QStringLiteral("Label3"));

    auto *label1 = new QLabel(QStringLiteral("备选列："), this);
    label1->setBuddy(ListView1);
    auto *label2 = new QLabel(QStringLiteral("已选列："), this);
    label2->setBuddy(ListView2);

    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(Button1);
    middle->addWidget(Button2);
    middle->addSpacing(16);
    middle->addWidget(Button3);
    middle->addWidget(Button4);
    middle->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label3);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(label2, 0, 2);
    layout->addWidget(ListView1, 1, 0);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(ListView2, 1, 2);
    layout->addLayout(bottom, 2, 0, 1, 3);
    // Ties the window to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The two handlers wrapped in Guarded are those that call the field index or layout functions;
    // the others work on the widgets alone.
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_GridDesign::Button1Click));
    connect(Button2, &QPushButton::clicked, this, &TForm_GridDesign::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm_GridDesign::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm_GridDesign::Button4Click);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_GridDesign::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_GridDesign::BitBtn2Click);
}

void TForm_GridDesign::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Filling the lists again then would throw away choices not yet saved.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_GridDesign::FormShow()
{
    // Emptied first, because the same dialog object can be shown more than once and the rows would
    // pile up. Saved is reset for the same reason: a 1 from an earlier run must not outlast a
    // cancel.
    ListView1->clear();
    ListView2->clear();
    Saved = 0;
    for (const GridColumn &field : GridFieldIndex(TableName))
        griddesign_detail::addColumn(ListView1, field);
    for (const GridColumn &column : LoadGridLayout(GridName))
        griddesign_detail::addColumn(ListView2, column);
}

void TForm_GridDesign::Button1Click()
{
    const QTreeWidgetItem *selected = ListView1->currentItem();
    // A current item need not be selected, so both are tested and nothing is added unless a row is
    // visibly chosen.
    if (!selected || !selected->isSelected())
        return;
    // Looked up again by the field name in the hidden column; a name the index does not know adds
    // nothing.
    if (const auto field = GridFieldIndexEntry(TableName, selected->text(1)))
        griddesign_detail::addColumn(ListView2, *field);
}

void TForm_GridDesign::Button2Click()
{
    QTreeWidgetItem *selected = ListView2->currentItem();
    // Deleting a tree item also takes it out of its list. The field stays on offer at the left,
    // since adding never removed it there.
    if (selected && selected->isSelected())
        delete selected;
}

void TForm_GridDesign::Button3Click()
{
    moveChosen(-1);
}

void TForm_GridDesign::Button4Click()
{
    moveChosen(1);
}

// Exchanges the selected column with its neighbour; the selection keeps its position.
void TForm_GridDesign::moveChosen(int step)
{
    QTreeWidgetItem *selected = ListView2->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const int row = ListView2->indexOfTopLevelItem(selected);
    const int other = row + step;
    // The first row has no neighbour above (other is -1) and the last none below (other equals the
    // count), so such a move does nothing.
    if (other < 0 || other >= ListView2->topLevelItemCount())
        return;
    QTreeWidgetItem *neighbour = ListView2->topLevelItem(other);
    // Saved before the row is overwritten. With A, B, C, the second row selected and step -1, row
    // is 1 and other is 0: B is kept in `a`, row 1 takes A, row 0 takes B, giving B, A, C.
    const GridColumn a = griddesign_detail::columnOf(selected);
    griddesign_detail::setColumn(selected, griddesign_detail::columnOf(neighbour));
    griddesign_detail::setColumn(neighbour, a);
}

// The order from top to bottom is the order passed to SaveGridLayout(). An empty list gives an
// empty layout.
QList<GridColumn> TForm_GridDesign::chosenColumns() const
{
    QList<GridColumn> columns;
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
        columns.append(griddesign_detail::columnOf(ListView2->topLevelItem(i)));
    return columns;
}

void TForm_GridDesign::BitBtn1Click()
{
    // A layout that cannot be written leaves the dialog open and Saved at 0.
    SaveGridLayout(GridName, chosenColumns());
    // Set before accept(), so the caller finds it in place once the dialog has closed.
    Saved = 1;
    accept();
}

void TForm_GridDesign::BitBtn2Click()
{
    reject();
}
