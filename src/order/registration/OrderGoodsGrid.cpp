/*
 * Shows an OrderGoodsGridModel as a table and passes what the user does in it back to that model.
 * Painting pulls: the delegate and the two header views ask the model for the look and text of a
 * cell when they draw it. Input pushes: the overlay widgets, the menu action, the barcode box and
 * the window's slots call a model method inside RunGuarded, and the model calls back through
 * pickGoods and pickBatch when it needs a dialog.
 */
#include "order/registration/OrderGoodsGrid.h"

#include "catalogue/SelGoods.h"
#include "catalogue/SelGoodsBatchTrade.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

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

// `grid` is the base the caller paints on, so one function serves line cells (the palette's Base)
// and row numbers (the fixed colour); a look of Fill::Grid hands it back unchanged.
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

void drawCellText(QPainter *painter, const QRect &rect, const QString &text)
{
    DrawStringGridCellText(painter, rect, text, 1);
}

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
        // Qt counts lines and columns from 0, while the model keeps captions in row 0 and row
        // numbers in column 0: index (0, 0) is the model's cell (1, 1).
        const OrderGridCellLook look = m_lines->cellLook(index.row() + 1, index.column() + 1);
        painter->save();
        painter->fillRect(option.rect, fillColour(look.fill, option.palette.color(QPalette::Base)));
        if (look.frame) {
            painter->setPen(Qt::darkRed);
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height; without the shrink the right and bottom edges would fall into the
            // neighbouring cells.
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
        // Row numbers ask for the look of column 0. With ButtonFaceAndCurrentRow drawing this
        // tints the number of the current row too; the other drawings leave the fixed colour.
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

// The base class needs the cells before this object's members exist, so the model is made without
// a parent, read back through gridCells() and adopted in the body. The cast holds only while
// gridCells() returns the object passed here.
OrderGoodsGrid::OrderGoodsGrid(OrderGridVariant variant, OrderGoodsGridHost *host, QWidget *parent)
    : StringGridView(new OrderGoodsGridModel(variant, host), parent)
    , m_lines(static_cast<OrderGoodsGridModel *>(gridCells()))
{
    m_lines->setParent(this);
    m_lines->setPickers(this);
    buildUi();
}

OrderGoodsGrid::~OrderGoodsGrid()
{
    // The model is a child, deleted by QObject's destructor after this part of the object is gone;
    // clearing the pointer first keeps it from holding a destroyed OrderGoodsPickers.
    m_lines->setPickers(nullptr);
}

void OrderGoodsGrid::buildUi()
{
    const OrderGridTraits &traits = m_lines->traits();
    setObjectName(QStringLiteral("StringGrid1"));
    setToolTip(traits.hint);
    setFixedCells(new gridview::FixedCells(Qt::Horizontal, m_lines, this),
                  new gridview::FixedCells(Qt::Vertical, m_lines, this));
    setItemDelegate(new gridview::CellPainter(m_lines, this));
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                      .arg(gridview::lineColour(traits.palette).name()));

    BitBtn4 = new QToolButton(viewport());
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setText(QStringLiteral("..."));
    BitBtn4->resize(18, traits.rowHeight - 2);
    BitBtn4->hide();

    m_giftBox = newMarkBox(traits.giftBoxName);
    m_giftBox->setStyleSheet(QStringLiteral("QComboBox { background: yellow; }"));
    if (traits.bundleBox)
        m_bundleBox = newMarkBox(QStringLiteral("suiComboBox18"));
    // Found by object name, so both boxes must exist by now; a name no box in this variant carries
    // leaves its pointer null.
    suiComboBox18 = findChild<QComboBox *>(QStringLiteral("suiComboBox18"));
    suiComboBox15 = findChild<QComboBox *>(QStringLiteral("suiComboBox15"));

    N1 = new QAction(QStringLiteral("删除"), this);
    N1->setObjectName(QStringLiteral("N1"));
    if (traits.popupDelete) {
        addAction(N1);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    connect(BitBtn4, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { m_lines->BitBtn4Click(); }); });
    // `activated` comes only from a choice by the user, so the setCurrentIndex calls in
    // placeCellWidgets do not count as a change of the gift mark.
    connect(m_giftBox, &QComboBox::activated, this, &OrderGoodsGrid::giftChosen);
    connect(N1, &QAction::triggered, this, &OrderGoodsGrid::deleteLine);

    applyGiftBoxWidth();
}

QSize OrderGoodsGrid::minimumSizeHint() const
{
    int columns = 0;
    // Default widths, not the current ones, so loaded or dragged widths do not move the window's
    // minimum; column 0 with the row numbers is part of the sum.
    for (int width : m_lines->defaultWidths())
        columns += width;
    return QSize(TableWidthShowing(this, columns), StringGridView::minimumSizeHint().height());
}

QComboBox *OrderGoodsGrid::newMarkBox(const QString &name)
{
    auto *box = new QComboBox(viewport());
    box->setObjectName(name);
    box->addItems({OrderGoodsGridModel::Tick, OrderGoodsGridModel::Cross});
    // Adding items to an empty combo box selects the first one, so the selection is cleared again.
    box->setCurrentIndex(-1);
    box->hide();
    return box;
}

void OrderGoodsGrid::applyGiftBoxWidth()
{
    const int column = m_lines->traits().giftColumn;
    // The width is kept until the next call, so dragging the column does not resize the drop-down.
    // A gift column of 0 means the variant has none.
    m_giftWidth = column > 0 ? m_lines->columnWidths().value(column) : 0;
    placeOverlays();
}

void OrderGoodsGrid::placeCellWidgets(const QRect &rect)
{
    if (!BitBtn4)
        return;
    placeCellButton(BitBtn4, rect, m_lines->pickerButtonShown());
    const int rowHeight = m_lines->traits().rowHeight;
    if (m_lines->giftBoxShown() && rect.isValid()) {
        m_giftBox->setGeometry(rect.x() + 1, rect.y() + 1, m_giftWidth, rowHeight - 1);
        // findText gives -1 for a text that is neither mark, so an empty gift cell shows an empty
        // drop-down.
        m_giftBox->setCurrentIndex(m_giftBox->findText(m_lines->giftBoxText()));
        m_giftBox->raise();
        m_giftBox->show();
    } else {
        m_giftBox->hide();
        m_giftBox->setCurrentIndex(-1);
    }
    if (m_bundleBox) {
        const int fitColumn = m_lines->traits().fitColumn;
        if (rect.isValid() && m_lines->currentColumn() == fitColumn)
            m_bundleBox->setGeometry(rect.x() + 1, rect.y() + 1,
                                     m_lines->columnWidths().value(fitColumn), rowHeight - 1);
        m_bundleBox->setCurrentIndex(m_bundleBox->findText(m_lines->bundleBoxText()));
        m_bundleBox->hide();
    }
}

void OrderGoodsGrid::giftChosen(int index)
{
    const QString mark = m_giftBox->itemText(index);
    RunGuarded([&] { m_lines->suiComboBox18Change(mark); });
}

void OrderGoodsGrid::deleteLine()
{
    RunGuarded([this] { m_lines->StringGrid1DblClick(); });
}

void OrderGoodsGrid::attachBarcodeBox(QLineEdit *box)
{
    connect(box, &QLineEdit::returnPressed, this, [this, box] {
        RunGuarded([&] {
            if (m_lines->ScanBarcode(box->text()))
                box->clear();
        });
    });
}

void OrderGoodsGrid::SpeedButton6Click()
{
    RunGuarded([this] { m_lines->SpeedButton6Click(); });
}

void OrderGoodsGrid::SpeedButton3Click()
{
    RunGuarded([this] { m_lines->RepriceLines(); });
}

void OrderGoodsGrid::SpeedButton4Click()
{
    RunGuarded([this] { m_lines->SaveGridLayout(); });
    applyGiftBoxWidth();
}

void OrderGoodsGrid::LoadGridLayout()
{
    RunGuarded([this] { m_lines->LoadGridLayout(); });
    applyGiftBoxWidth();
}

std::optional<PickedGoods> OrderGoodsGrid::pickGoods()
{
    TForm_selgoods picker(this);
    picker.exec();
    // The result of exec() is not read: an empty SelGoodsNO is the sign that nothing was picked.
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
