#include "order/registration/OrderGoodsGrid.h"

#include "catalogue/SelGoods.h"
#include "catalogue/SelGoodsBatchTrade.h"
#include "platform/dialogs/UserDialogs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <exception>

namespace ordergoodsgrid_detail {

QColor fixedColour(OrderGridPalette palette)
{
    return palette == OrderGridPalette::Classic ? QColor(192, 220, 192) : QColor(198, 211, 239);
}

QColor lineColour(OrderGridPalette palette)
{
    return palette == OrderGridPalette::Classic ? QColor(160, 160, 164)
                                                : QApplication::palette().color(QPalette::Window);
}

QColor fillColour(OrderGridCellLook::Fill fill, const QColor &grid)
{
    using Fill = OrderGridCellLook::Fill;
    switch (fill) {
    case Fill::Grid:
        break;
    case Fill::Yellow:
        return Qt::yellow;
    case Fill::InfoTip:
        return QApplication::palette().color(QPalette::ToolTipBase);
    case Fill::Red:
        return Qt::red;
    case Fill::ButtonFace:
        return QApplication::palette().color(QPalette::Button);
    }
    return grid;
}

// Text from the cell's left edge, 5 pixels below its top where the font leaves room for it.
void drawCellText(QPainter *painter, const QRect &rect, const QString &text)
{
    const int top = qBound(0, rect.height() - painter->fontMetrics().height(), 5);
    painter->drawText(rect.adjusted(1, top, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

// The model's cells as the table shows them: row 0 and column 0 become the headers.
class CellsModel : public QAbstractTableModel
{
public:
    explicit CellsModel(OrderGoodsGridModel *lines, QObject *parent)
        : QAbstractTableModel(parent)
        , m_lines(lines)
    {
        QObject::connect(lines, &OrderGoodsGridModel::cellChanged, this,
                         [this](int row, int column) { cellChanged(row, column); });
        QObject::connect(lines, &OrderGoodsGridModel::linesReset, this, [this] {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_lines->rowCount() - 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_lines->columnCount() - 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return m_lines->cell(index.row() + 1, index.column() + 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return orientation == Qt::Horizontal ? m_lines->cell(0, section + 1)
                                             : m_lines->cell(section + 1, 0);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    void cellChanged(int row, int column)
    {
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
        else if (column == 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else
            emit dataChanged(index(row - 1, column - 1), index(row - 1, column - 1));
    }

    OrderGoodsGridModel *m_lines;
};

// Paints a line cell as the model's look says, over the base colour.
class CellPainter : public QStyledItemDelegate
{
public:
    CellPainter(OrderGoodsGridModel *lines, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_lines(lines)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const OrderGridCellLook look = m_lines->cellLook(index.row() + 1, index.column() + 1);
        painter->save();
        painter->fillRect(option.rect, fillColour(look.fill, option.palette.color(QPalette::Base)));
        if (look.frame) {
            painter->setPen(Qt::darkRed);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->setPen(option.palette.color(QPalette::Text));
        drawCellText(painter, option.rect, index.data().toString());
        painter->restore();
    }

private:
    OrderGoodsGridModel *m_lines;
};

// The fixed row of captions and the fixed column of row numbers.
class FixedCells : public QHeaderView
{
public:
    FixedCells(Qt::Orientation orientation, OrderGoodsGridModel *lines, QWidget *parent)
        : QHeaderView(orientation, parent)
        , m_lines(lines)
    {}

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const OrderGridPalette palette = m_lines->traits().palette;
        QColor colour = fixedColour(palette);
        if (orientation() == Qt::Vertical)
            colour = fillColour(m_lines->cellLook(logicalIndex + 1, 0).fill, colour);
        painter->save();
        painter->fillRect(rect, colour);
        painter->setPen(lineColour(palette).darker(120));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(QApplication::palette().color(QPalette::Text));
        const QString text = orientation() == Qt::Horizontal ? m_lines->cell(0, logicalIndex + 1)
                                                             : m_lines->cell(logicalIndex + 1, 0);
        drawCellText(painter, rect, text);
        painter->restore();
    }

private:
    OrderGoodsGridModel *m_lines;
};

} // namespace ordergoodsgrid_detail

namespace gridview = ordergoodsgrid_detail;

OrderGoodsGrid::OrderGoodsGrid(OrderGridVariant variant, OrderGoodsGridHost *host, QWidget *parent)
    : QTableView(parent)
{
    m_lines = new OrderGoodsGridModel(variant, host, this);
    m_lines->setPickers(this);
    buildUi();
}

OrderGoodsGrid::~OrderGoodsGrid()
{
    m_lines->setPickers(nullptr);
}

template <typename Step> void OrderGoodsGrid::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void OrderGoodsGrid::buildUi()
{
    const OrderGridTraits &traits = m_lines->traits();
    setObjectName(QStringLiteral("StringGrid1"));
    setToolTip(traits.hint);

    auto *horizontal = new gridview::FixedCells(Qt::Horizontal, m_lines, this);
    auto *vertical = new gridview::FixedCells(Qt::Vertical, m_lines, this);
    setHorizontalHeader(horizontal);
    setVerticalHeader(vertical);
    m_cells = new gridview::CellsModel(m_lines, this);
    setModel(m_cells);
    setItemDelegate(new gridview::CellPainter(m_lines, this));

    horizontal->setSectionsMovable(false);
    horizontal->setStretchLastSection(false);
    horizontal->setMinimumSectionSize(0);
    horizontal->setSectionResizeMode(traits.widthsDraggable ? QHeaderView::Interactive
                                                            : QHeaderView::Fixed);
    horizontal->setFixedHeight(traits.rowHeight);
    vertical->setSectionsMovable(false);
    vertical->setMinimumSectionSize(1);
    vertical->setDefaultSectionSize(traits.rowHeight);
    vertical->setSectionResizeMode(QHeaderView::Fixed);

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // Fixed cells select nothing, as in a string grid.
    horizontal->setSectionsClickable(false);
    vertical->setSectionsClickable(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                      .arg(gridview::lineColour(traits.palette).name()));

    InplaceEditor = new QLineEdit(viewport());
    InplaceEditor->setObjectName(QStringLiteral("InplaceEditor"));
    InplaceEditor->setFrame(false);
    InplaceEditor->setContextMenuPolicy(Qt::NoContextMenu);
    InplaceEditor->installEventFilter(this);

    BitBtn4 = new QToolButton(viewport());
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setText(QStringLiteral("..."));
    BitBtn4->resize(18, traits.rowHeight - 2);
    BitBtn4->hide();

    suiComboBox18 = new QComboBox(viewport());
    suiComboBox18->setObjectName(QStringLiteral("suiComboBox18"));
    suiComboBox18->addItems({OrderGoodsGridModel::Tick, OrderGoodsGridModel::Cross});
    suiComboBox18->setStyleSheet(QStringLiteral("QComboBox { background: yellow; }"));
    suiComboBox18->setCurrentIndex(-1);
    suiComboBox18->hide();

    N1 = new QAction(QStringLiteral("删除"), this);
    N1->setObjectName(QStringLiteral("N1"));
    if (traits.popupDelete) {
        addAction(N1);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    applyWidths();
    applyGiftBoxWidth();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
    connect(m_lines, &OrderGoodsGridModel::currentCellChanged, this,
            &OrderGoodsGrid::modelCurrentChanged);
    connect(m_lines, &OrderGoodsGridModel::overlaysChanged, this, &OrderGoodsGrid::placeOverlays);
    connect(m_lines, &OrderGoodsGridModel::repaintRequested, this, [this] {
        viewport()->update();
        verticalHeader()->viewport()->update();
    });
    connect(m_lines, &OrderGoodsGridModel::columnWidthsChanged, this, &OrderGoodsGrid::applyWidths);
    connect(m_lines, &OrderGoodsGridModel::cellChanged, this, [this](int row, int column) {
        if (row == m_lines->currentRow() && column == m_lines->currentColumn() &&
            InplaceEditor->text() != m_lines->cell(row, column))
            InplaceEditor->setText(m_lines->cell(row, column));
    });
    connect(m_lines, &OrderGoodsGridModel::linesReset, this,
            [this] { syncEditor(m_lines->currentRow(), m_lines->currentColumn()); });
    connect(horizontal, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (!m_applyingWidths)
            m_lines->setColumnWidth(section + 1, width);
        placeOverlays();
    });
    connect(InplaceEditor, &QLineEdit::textEdited, this, &OrderGoodsGrid::editorTextEdited);
    connect(BitBtn4, &QToolButton::clicked, this,
            [this] { guarded([this] { m_lines->BitBtn4Click(); }); });
    connect(suiComboBox18, &QComboBox::activated, this, &OrderGoodsGrid::giftChosen);
    connect(N1, &QAction::triggered, this, &OrderGoodsGrid::deleteLine);

    modelCurrentChanged(m_lines->currentRow(), m_lines->currentColumn());
}

void OrderGoodsGrid::applyWidths()
{
    m_applyingWidths = true;
    const QList<int> &widths = m_lines->columnWidths();
    verticalHeader()->setFixedWidth(widths.value(0));
    for (int column = 1; column < widths.size(); ++column)
        horizontalHeader()->resizeSection(column - 1, widths[column]);
    m_applyingWidths = false;
    placeOverlays();
}

void OrderGoodsGrid::applyGiftBoxWidth()
{
    const int column = m_lines->traits().giftColumn;
    m_giftWidth = column > 0 ? m_lines->columnWidths().value(column) : 0;
    placeOverlays();
}

void OrderGoodsGrid::selectCell(int row, int column)
{
    m_lines->StringGrid1SelectCell(row, column);
}

void OrderGoodsGrid::viewCurrentChanged(const QModelIndex &current)
{
    if (m_syncing || !current.isValid())
        return;
    if (current.row() + 1 == m_lines->currentRow() &&
        current.column() + 1 == m_lines->currentColumn())
        return;
    guarded([&] { m_lines->StringGrid1SelectCell(current.row() + 1, current.column() + 1); });
}

void OrderGoodsGrid::modelCurrentChanged(int row, int column)
{
    const QModelIndex index = m_cells->index(row - 1, column - 1);
    if (selectionModel()->currentIndex() != index) {
        m_syncing = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    }
    scrollTo(index);
    syncEditor(row, column);
    placeOverlays();
}

void OrderGoodsGrid::syncEditor(int row, int column)
{
    InplaceEditor->setText(m_lines->cell(row, column));
    InplaceEditor->selectAll();
}

void OrderGoodsGrid::placeOverlays()
{
    if (!m_lines || !InplaceEditor)
        return;
    const QRect rect =
        visualRect(m_cells->index(m_lines->currentRow() - 1, m_lines->currentColumn() - 1));

    const bool editing = m_lines->editingInPlace() && rect.isValid();
    if (editing) {
        const bool viewHadFocus = QApplication::focusWidget() == this;
        InplaceEditor->setGeometry(rect.adjusted(0, 0, -1, -1));
        InplaceEditor->show();
        setFocusProxy(InplaceEditor);
        if (viewHadFocus)
            InplaceEditor->setFocus();
    } else {
        const bool hadFocus = InplaceEditor->hasFocus();
        setFocusProxy(nullptr);
        if (hadFocus)
            setFocus();
        InplaceEditor->hide();
    }

    if (m_lines->pickerButtonShown() && rect.isValid()) {
        // Its right edge one pixel right of the cell's, its top one pixel below the cell's.
        BitBtn4->move(rect.x() + rect.width() + 1 - BitBtn4->width(), rect.y() + 1);
        BitBtn4->raise();
        BitBtn4->show();
    } else {
        BitBtn4->hide();
    }

    if (m_lines->giftBoxShown() && rect.isValid()) {
        suiComboBox18->setGeometry(rect.x() + 1, rect.y() + 1, m_giftWidth,
                                   m_lines->traits().rowHeight - 1);
        suiComboBox18->setCurrentIndex(suiComboBox18->findText(m_lines->giftBoxText()));
        suiComboBox18->raise();
        suiComboBox18->show();
    } else {
        suiComboBox18->hide();
        suiComboBox18->setCurrentIndex(-1);
    }
}

void OrderGoodsGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeOverlays();
}

void OrderGoodsGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeOverlays();
}

void OrderGoodsGrid::editorTextEdited(const QString &text)
{
    const int row = m_lines->currentRow();
    const int column = m_lines->currentColumn();
    guarded([&] { m_lines->StringGrid1SetEditText(row, column, text); });
}

void OrderGoodsGrid::giftChosen(int index)
{
    const QString mark = suiComboBox18->itemText(index);
    guarded([&] { m_lines->suiComboBox18Change(mark); });
}

void OrderGoodsGrid::deleteLine()
{
    guarded([this] { m_lines->StringGrid1DblClick(); });
}

void OrderGoodsGrid::enterKey()
{
    guarded([this] { m_lines->StringGrid1KeyPress(QLatin1Char('\r')); });
}

void OrderGoodsGrid::typed(QChar key)
{
    guarded([&] { m_lines->StringGrid1KeyPress(key); });
}

void OrderGoodsGrid::moveBy(int rows, int columns)
{
    const int row = qBound(1, m_lines->currentRow() + rows, m_lines->rowCount() - 1);
    const int column = qBound(1, m_lines->currentColumn() + columns, m_lines->columnCount() - 1);
    if (row != m_lines->currentRow() || column != m_lines->currentColumn())
        guarded([&] { m_lines->StringGrid1SelectCell(row, column); });
}

bool OrderGoodsGrid::editorKey(QKeyEvent *event)
{
    const bool wholeOrNone = !InplaceEditor->hasSelectedText() ||
                             InplaceEditor->selectedText().size() == InplaceEditor->text().size();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterKey();
        return true;
    case Qt::Key_Up:
        moveBy(-1, 0);
        return true;
    case Qt::Key_Down:
        moveBy(1, 0);
        return true;
    case Qt::Key_Left:
        if (wholeOrNone &&
            (InplaceEditor->cursorPosition() == 0 || InplaceEditor->hasSelectedText())) {
            moveBy(0, -1);
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (wholeOrNone && (InplaceEditor->cursorPosition() == InplaceEditor->text().size() ||
                            InplaceEditor->hasSelectedText())) {
            moveBy(0, 1);
            return true;
        }
        return false;
    default:
        break;
    }
    if (!event->text().isEmpty())
        typed(event->text().at(0));
    return false;
}

bool OrderGoodsGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == InplaceEditor) {
        if (event->type() == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::MouseButtonDblClick) {
            deleteLine();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void OrderGoodsGrid::keyPressEvent(QKeyEvent *event)
{
    // Reached while the editor is off (规格 in the amendment dialog).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterKey();
        return;
    }
    if (!event->text().isEmpty())
        typed(event->text().at(0));
    switch (event->key()) {
    case Qt::Key_Up:
        moveBy(-1, 0);
        return;
    case Qt::Key_Down:
        moveBy(1, 0);
        return;
    case Qt::Key_Left:
        moveBy(0, -1);
        return;
    case Qt::Key_Right:
        moveBy(0, 1);
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void OrderGoodsGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid())
        deleteLine();
}

void OrderGoodsGrid::attachBarcodeBox(QLineEdit *box)
{
    connect(box, &QLineEdit::returnPressed, this, [this, box] {
        guarded([&] {
            if (m_lines->ScanBarcode(box->text()))
                box->clear();
        });
    });
}

void OrderGoodsGrid::SpeedButton6Click()
{
    guarded([this] { m_lines->SpeedButton6Click(); });
}

void OrderGoodsGrid::SpeedButton3Click()
{
    guarded([this] { m_lines->RepriceLines(); });
}

void OrderGoodsGrid::SpeedButton4Click()
{
    guarded([this] { m_lines->SaveGridLayout(); });
    applyGiftBoxWidth();
}

void OrderGoodsGrid::LoadGridLayout()
{
    guarded([this] { m_lines->LoadGridLayout(); });
    applyGiftBoxWidth();
}

std::optional<PickedGoods> OrderGoodsGrid::pickGoods()
{
    TForm_selgoods picker(this);
    picker.exec();
    if (picker.SelGoodsNO.isEmpty())
        return std::nullopt;
    return PickedGoods{picker.SelGoodsNO, picker.SelGoodsName, picker.SelSpec, picker.SelUnit,
                       picker.SelKind};
}

bool OrderGoodsGrid::pickBatch(const QString &priceType)
{
    TForm_selgoods_batch_Trade picker(this);
    picker.PriceType = priceType;
    picker.exec();
    return picker.Confirmed;
}
