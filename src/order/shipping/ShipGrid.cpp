/*
 * Supplies the grid that the batch and consignment dialogs fill with orders, together with its
 * in-cell choice boxes. The ShipGrid functions prepare cells, find free rows and keep the order
 * key beside the shown number. ShipGridDialog uses them to lay out the shared columns and add
 * orders, and puts a ShipChoiceDelegate on the courier column. That delegate opens a
 * FillOnDropDownBox in the current cell and writes its text to the grid on each change. Loading
 * text or lists into a box is therefore done with signals blocked, so that only the user's changes
 * reach a cell.
 */
#include "order/shipping/ShipGrid.h"

#include "order/shipping/ShipOrders.h"
#include "order/shipping/TradePackage.h"
#include "platform/datetime/Clock.h"
#include "ui/GridLayout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FillOnDropDownBox::FillOnDropDownBox(std::function<QStringList()> fill, QWidget *parent)
    : QComboBox(parent)
    , m_fill(std::move(fill))
{
    setEditable(true);
    // Typed text stays out of the list, and without a completer it is not extended to a similar
    // entry, so a name missing from the list can be entered exactly.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(100);
}

void FillOnDropDownBox::showPopup()
{
    // The list has to be filled first, since QComboBox opens no popup for an empty list.
    fillList();
    QComboBox::showPopup();
}

// Adding items to an empty box makes the first one current and replaces the text. With "B" in the
// box and the list A, B, C, the box would turn to A; so the text is saved, the index is reset and
// "B" is put back. The blocked signals keep the passing A out of the grid cell. An empty result
// leaves the count at 0, so the next drop-down asks again.
void FillOnDropDownBox::fillList()
{
    if (count() > 0 || !m_fill)
        return;
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    addItems(m_fill());
    setCurrentIndex(-1);
    setEditText(text);
}

namespace ShipGrid {

void Setup(QTableWidget *grid, const QList<Column> &columns, int rows)
{
    grid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const Column &column : columns)
        titles.append(column.title);
    grid->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < columns.size(); ++c) {
        const Column &column = columns.at(c);
        grid->setColumnWidth(c, FittedColumnWidth(column.width, column.title, column.sample));
    }
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->setRowCount(rows);
    // Every cell gets an item at once. A cell without one is editable by default in QTableWidget,
    // so the fixed columns would otherwise accept typing in empty rows.
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int c = 0; c < columns.size(); ++c)
            SetCellText(grid, row, c,
                        c == RowNumberColumn ? QString::number(ShownRow(row)) : QString());
    }
}

// A row counts as taken once its trade number cell has text, so the first row without one is
// returned. When all 499 offered rows are taken, a row is added at index 499 and numbered 500.
int NextFreeRow(QTableWidget *grid)
{
    int row = 0;
    while (row < grid->rowCount() && !CellText(grid, row, TradeNoColumn).isEmpty())
        ++row;
    if (row == grid->rowCount()) {
        grid->insertRow(row);
        for (int c = 0; c < grid->columnCount(); ++c)
            SetCellText(grid, row, c,
                        c == RowNumberColumn ? QString::number(ShownRow(row)) : QString());
    }
    return row;
}

QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // Flags and background are set only when the item is created: columns 0 to 3 become
        // read-only and look like buttons, columns from 4 on stay editable. Later calls change
        // nothing but the text.
        if (column < FixedColumns) {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setBackground(grid->palette().brush(QPalette::Button));
        }
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

QString RowKey(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *item = grid->item(row, TradeNoColumn);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void SetRowKey(QTableWidget *grid, int row, const QString &key)
{
    // The key hangs on the item of the trade number cell, so that item has to exist first. It is
    // stored under the user role, apart from the shown text, and setting the text again does not
    // disturb it.
    if (!grid->item(row, TradeNoColumn))
        SetCellText(grid, row, TradeNoColumn, QString());
    grid->item(row, TradeNoColumn)->setData(Qt::UserRole, key);
}

void SelectCell(QTableWidget *grid, int row, int column)
{
    grid->setCurrentCell(row, column);
    grid->setFocus();
}

} // namespace ShipGrid

ShipChoiceDelegate::ShipChoiceDelegate(const QString &boxName, std::function<QStringList()> fill,
                                       QObject *parent)
    : QStyledItemDelegate(parent)
    , m_boxName(boxName)
    , m_fill(std::move(fill))
{}

QWidget *ShipChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *box = new FillOnDropDownBox(
        [this] {
            // The list is kept in the delegate because each cell opens a new box. An empty list
            // counts as read as well, so the source is asked once at most.
            if (!m_items)
                m_items = m_fill ? m_fill() : QStringList();
            return *m_items;
        },
        parent);
    box->setObjectName(m_boxName);
    box->setAutoFillBackground(true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, Qt::yellow);
    colours.setColor(QPalette::Button, Qt::yellow);
    box->setPalette(colours);
    box->lineEdit()->setPalette(colours);
    // createEditor is const, but emitting commitData needs a non-const delegate.
    auto *self = const_cast<ShipChoiceDelegate *>(this);
    // Commits on every change and does not wait for the editor to close: typing "AB" writes "A"
    // and then "AB".
    connect(box, &QComboBox::currentTextChanged, self, [self, box] { emit self->commitData(box); });
    return box;
}

void ShipChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // Blocked so that showing the cell's own text in the box is not committed back as if the user
    // had changed it.
    const QSignalBlocker blocker(box);
    box->setEditText(index.data(Qt::EditRole).toString());
}

void ShipChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    const QString text = static_cast<QComboBox *>(editor)->currentText();
    // A row without an order takes nothing, and clearing the box keeps the cell.
    const QString tradeNo =
        model->index(index.row(), ShipGrid::TradeNoColumn).data(Qt::DisplayRole).toString();
    if (text.isEmpty() || tradeNo.isEmpty())
        return;
    model->setData(index, text, Qt::EditRole);
}

void ShipChoiceDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    // One pixel wider and taller than the cell, as the box sits over its lines.
    editor->setGeometry(option.rect.adjusted(0, 0, 1, 1));
}

ShipGridDialog::ShipGridDialog(QWidget *owner, const QString &objectName, int waybillWidth,
                               const QList<ShipGrid::Column> &moreColumns,
                               const QString &courierBoxName, int width)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("批量发货"));
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The order must match the Column enum, from 0 for the row number to 6 for the waybill. The
    // columns passed in by the derived dialog therefore start at 7.
    const QList<ShipGrid::Column> columns =
        QList<ShipGrid::Column>{
            {QString(), 30},
            {QStringLiteral("订单编号"), 80, FittingSample(QStringLiteral("TradeNO"))},
            {QStringLiteral("客户网名"), 80, FittingSample(QStringLiteral("CustomerID"))},
            {QStringLiteral("收件人"), 80},
            {QStringLiteral("发货时间"), 80, QStringLiteral("2012-03-19")},
            {QStringLiteral("发货方式"), 80},
            {QStringLiteral("包裹单号"), waybillWidth, FittingSample(QStringLiteral("PostID"))}} +
        moreColumns;
    ShipGrid::Setup(StringGrid1, columns);
    // The view does not take ownership of a column delegate, so the grid is made its parent.
    StringGrid1->setItemDelegateForColumn(
        CourierColumn, new ShipChoiceDelegate(courierBoxName, &ReadCourierNames, StringGrid1));

    SpeedButton2 = new QPushButton(QStringLiteral("确认"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    suiButton1 = new QPushButton(QStringLiteral("取消"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    // Keeps Enter, pressed while typing in the grid, from clicking a button.
    for (QPushButton *button : {SpeedButton2, suiButton1})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(suiButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    // Wide enough for every column, as far as the screen allows.
    int columnsWidth = 2 * StringGrid1->frameWidth() + 24;
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
        columnsWidth += StringGrid1->columnWidth(c);
    const QMargins margins = layout->contentsMargins();
    // The wider of the asked width and the width needed by the columns is used, up to 1366. Asked
    // for 900 with 950 of columns and margins of 9 on each side, the window gets 968; a need of
    // 1500 is cut to 1366.
    resize(qMin(1366, qMax(width, columnsWidth + margins.left() + margins.right())), 420);

    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid1SelectCell(row, column); });
}

// Follows the grid's current cell, and becomes -1 if the grid has no current cell any more.
void ShipGridDialog::StringGrid1SelectCell(int row, int)
{
    CurrentRow = row;
}

// Writing the trade number is what marks the row as taken; the key stored with it is what
// identifies the order. The cells are set directly, not through the delegate, so an empty courier
// is written too. Columns after the waybill are left to the caller, which gets the row for that
// purpose.
int ShipGridDialog::addOrderRow(const ShipGridOrder &order)
{
    using namespace ShipGrid;
    const int row = NextFreeRow(StringGrid1);
    SetCellText(StringGrid1, row, TradeNoColumn, order.tradeNo);
    SetRowKey(StringGrid1, row, order.id);
    SetCellText(StringGrid1, row, CustomerColumn, order.customerId);
    SetCellText(StringGrid1, row, ReceiverColumn, order.sndTo);
    SetCellText(StringGrid1, row, DateColumn, Clock::dateText(Clock::today()));
    SetCellText(StringGrid1, row, CourierColumn, order.sndStyle);
    SetCellText(StringGrid1, row, WaybillColumn, order.postId);
    return row;
}

void ShipGridDialog::commitCellBox()
{
    // Leaving a cell makes the view commit and close its editor. The row number column is the
    // target because it is read-only and opens no new editor, and staying in the same row keeps
    // CurrentRow unchanged.
    StringGrid1->setCurrentCell(StringGrid1->currentRow(), ShipGrid::RowNumberColumn);
}
