/*
 * Joins a table view, a small model and one line edit to the cells object, which holds the texts
 * and the current position. Keys, clicks and typed text go out to the cells' handlers; the table's
 * current index and the editor follow when the cells signal a change. Cell positions count the
 * fixed row and column while model positions do not, so each crossing between them adds or takes
 * away 1. Two flags, m_syncing and m_applyingWidths, mark changes that came from the cells, so
 * that they are not sent back as if the user had made them.
 */
#include "ui/StringGridView.h"

#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace stringgridview_detail {

// The cells as the table shows them: row 0 and column 0 become the headers.
class CellsModel : public QAbstractTableModel
{
public:
    // The cells are borrowed, not owned, and are read at every paint, so they must live as long as
    // this model. Each change of length is bracketed by a begin and an end call, as Qt's models
    // require.
    CellsModel(StringGridCells *cells, QObject *parent)
        : QAbstractTableModel(parent)
        , m_cells(cells)
    {
        QObject::connect(cells, &StringGridCells::cellChanged, this,
                         [this](int row, int column) { cellChanged(row, column); });
        // Captions and row numbers survive a clearing, so only the data range is announced and no
        // header change.
        QObject::connect(cells, &StringGridCells::linesReset, this, [this] {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        });
        QObject::connect(cells, &StringGridCells::lineCountAboutToChange, this,
                         [this] { beginResetModel(); });
        QObject::connect(cells, &StringGridCells::lineCountChanged, this,
                         [this] { endResetModel(); });
        // Model rows start at the first line (row 1 of the cells).
        QObject::connect(cells, &StringGridCells::linesAboutToBeAppended, this,
                         [this](int first, int last) {
                             // Appending cell rows 4 to 5 inserts model rows 3 to 4.
                             beginInsertRows(QModelIndex(), first - 1, last - 1);
                         });
        QObject::connect(cells, &StringGridCells::linesAppended, this,
                         [this] { endInsertRows(); });
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A table has no child rows, so a valid parent counts none.
        return parent.isValid() ? 0 : m_cells->rowCount() - 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_cells->columnCount() - 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        if (role == Qt::BackgroundRole) {
            // An invalid colour becomes an empty QVariant, which leaves the background to the
            // table.
            const QColor colour = m_cells->cellBackground(index.row() + 1, index.column() + 1);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        if (role != Qt::DisplayRole)
            return QVariant();
        return m_cells->cell(index.row() + 1, index.column() + 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        return orientation == Qt::Horizontal ? m_cells->cell(0, section + 1)
                                             : m_cells->cell(section + 1, 0);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // ItemIsEditable is left out because the text is edited in the view's own line edit, never
        // through a delegate.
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

    StringGridCells *m_cells;
};

} // namespace stringgridview_detail

StringGridView::StringGridView(StringGridCells *cells, QWidget *parent)
    : QTableView(parent)
    , m_gridCells(cells)
{
    // Made before the view's own connections below: Qt calls slots in the order they were
    // connected, so the model has finished its reset or row change before the view looks up an
    // index in it.
    m_cellsModel = new stringgridview_detail::CellsModel(cells, this);
    setModel(m_cellsModel);
    configureFixedCells();

    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);

    // A child of the viewport, so the rectangles from cellRect can be used as its geometry
    // unchanged.
    InplaceEditor = new QLineEdit(viewport());
    InplaceEditor->setObjectName(QStringLiteral("InplaceEditor"));
    InplaceEditor->setFrame(false);
    InplaceEditor->setContextMenuPolicy(Qt::NoContextMenu);
    InplaceEditor->installEventFilter(this);
    ShowWiderTextCut(InplaceEditor);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { viewCurrentChanged(current); });
    connect(cells, &StringGridCells::currentCellChanged, this,
            &StringGridView::modelCurrentChanged);
    connect(cells, &StringGridCells::overlaysChanged, this, &StringGridView::placeOverlays);
    connect(cells, &StringGridCells::repaintRequested, this, [this] {
        viewport()->update();
        verticalHeader()->viewport()->update();
    });
    connect(cells, &StringGridCells::columnWidthsChanged, this, &StringGridView::applyWidths);
    // The comparison matters while someone types: if editText stores the typed text in the cell,
    // the texts are equal here and setText, which would move the cursor to the end, is not called.
    connect(cells, &StringGridCells::cellChanged, this, [this](int row, int column) {
        if (row == m_gridCells->currentRow() && column == m_gridCells->currentColumn() &&
            InplaceEditor->text() != m_gridCells->cell(row, column))
            InplaceEditor->setText(m_gridCells->cell(row, column));
    });
    connect(cells, &StringGridCells::linesReset, this,
            [this] { syncEditor(m_gridCells->currentRow(), m_gridCells->currentColumn()); });
    // A model reset drops the table's current index, so it is set again from the cells, which kept
    // theirs.
    connect(cells, &StringGridCells::lineCountChanged, this, [this] {
        modelCurrentChanged(m_gridCells->currentRow(), m_gridCells->currentColumn());
    });
    // textEdited comes only from the user's typing, so a setText by the program never runs the
    // rules of editText. textChanged comes from both, since the width has to fit either way.
    connect(InplaceEditor, &QLineEdit::textEdited, this, &StringGridView::editorTextEdited);
    connect(InplaceEditor, &QLineEdit::textChanged, this, [this] {
        if (!InplaceEditor->isHidden())
            fitEditor(cellRect(m_gridCells->currentRow(), m_gridCells->currentColumn()));
    });

    // Widths come first, so that the scrolling and the editor's place are worked out on the final
    // columns. While this constructor runs, placeCellWidgets is the empty one of this class; a
    // derived grid's widgets are placed by later calls.
    applyWidths();
    modelCurrentChanged(cells->currentRow(), cells->currentColumn());
}

void StringGridView::setFixedCells(QHeaderView *horizontal, QHeaderView *vertical)
{
    // New headers carry none of the settings or connections of the old ones, so both are made
    // again before the widths are applied. applyWidths ends in placeCellWidgets, so whatever a
    // derived class's version uses must be ready before this call.
    setHorizontalHeader(horizontal);
    setVerticalHeader(vertical);
    configureFixedCells();
    applyWidths();
}

void StringGridView::configureFixedCells()
{
    QHeaderView *horizontal = horizontalHeader();
    QHeaderView *vertical = verticalHeader();
    horizontal->setSectionsMovable(false);
    horizontal->setStretchLastSection(false);
    // The style's own minimum could be more than the widths and the row height the cells ask for.
    horizontal->setMinimumSectionSize(0);
    horizontal->setSectionResizeMode(m_gridCells->widthsDraggable() ? QHeaderView::Interactive
                                                                    : QHeaderView::Fixed);
    horizontal->setFixedHeight(m_gridCells->rowHeight());
    vertical->setSectionsMovable(false);
    vertical->setMinimumSectionSize(1);
    vertical->setDefaultSectionSize(m_gridCells->rowHeight());
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed cells select nothing, as in a string grid.
    horizontal->setSectionsClickable(false);
    vertical->setSectionsClickable(false);
    // Section 0 is column 1 of the cells. Only a size that applyWidths did not set is written
    // back, but the overlays move in both cases, since any resized column can shift the current
    // cell.
    connect(horizontal, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (!m_applyingWidths)
            m_gridCells->setColumnWidth(section + 1, width);
        placeOverlays();
    });
}

void StringGridView::applyWidths()
{
    m_applyingWidths = true;
    const QList<int> &widths = m_gridCells->columnWidths();
    // Column 0 of the cells is the vertical header, so its width goes to the header itself and the
    // sections start at column 1.
    verticalHeader()->setFixedWidth(widths.value(0));
    for (int column = 1; column < widths.size(); ++column)
        horizontalHeader()->resizeSection(column - 1, widths[column]);
    m_applyingWidths = false;
    placeOverlays();
}

void StringGridView::selectCell(int row, int column)
{
    // The table's own index is not touched here; it moves when the cells answer with
    // currentCellChanged.
    m_gridCells->selectCell(row, column);
}

QRect StringGridView::cellRect(int row, int column) const
{
    return visualRect(m_cellsModel->index(row - 1, column - 1));
}

void StringGridView::viewCurrentChanged(const QModelIndex &current)
{
    // Skips the index changes made by modelCurrentChanged, which the cells already know of.
    // Without this a selection made by the cells would run selectCell a second time.
    if (m_syncing || !current.isValid())
        return;
    if (current.row() + 1 == m_gridCells->currentRow() &&
        current.column() + 1 == m_gridCells->currentColumn())
        return;
    RunGuarded([&] { m_gridCells->selectCell(current.row() + 1, current.column() + 1); });
}

void StringGridView::modelCurrentChanged(int row, int column)
{
    const QModelIndex index = m_cellsModel->index(row - 1, column - 1);
    if (selectionModel()->currentIndex() != index) {
        m_syncing = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    }
    // Scrolling comes before the overlays are placed, because it changes the rectangle they are
    // placed on.
    scrollTo(index);
    syncEditor(row, column);
    placeOverlays();
}

void StringGridView::syncEditor(int row, int column)
{
    const QString text = m_gridCells->cell(row, column);
    // For "12.50" the selection starts at 5 and runs -5, which leaves the cursor at 0. With
    // everything selected, editorKey also lets Left and Right leave the cell at once.
    InplaceEditor->setText(text);
    // All of it chosen, so that typing replaces it, with the cursor at the start: a text wider
    // than the whole view shows its start rather than its end.
    InplaceEditor->setSelection(int(text.size()), -int(text.size()));
}

void StringGridView::fitEditor(const QRect &cell)
{
    if (!cell.isValid())
        return;
    QRect place = cell.adjusted(0, 0, -1, -1);
    // A line edit keeps two pixels on each side of its text, and one for the cursor.
    const int needed = InplaceEditor->fontMetrics().horizontalAdvance(InplaceEditor->text()) + 6;
    // The editor may cover neighbouring cells but not pass the viewport. A cell at x 200, 59
    // pixels wide after the cut above, with 90 needed and a room of 250, would end at 289; it is
    // moved left to cover 160 to 249.
    const int room = viewport()->width();
    // Only while someone types in it: a grid left keeps every cell in view, the current one
    // showing its text cut.
    if (InplaceEditor->hasFocus() && needed > place.width() && room > 0) {
        place.setWidth(qMin(needed, room));
        if (place.right() >= room)
            place.moveRight(room - 1);
        // Happens when the cell is partly scrolled out on the left. The width is at most room, so
        // moving to 0 cannot push the right end out again.
        if (place.left() < 0)
            place.moveLeft(0);
    }
    InplaceEditor->setGeometry(place);
}

void StringGridView::placeCellButton(QWidget *button, const QRect &cell, bool shown)
{
    if (!shown || !cell.isValid()) {
        button->hide();
        return;
    }
    // Its right edge one pixel right of the cell's, its top one pixel below the cell's.
    button->move(cell.x() + cell.width() + 1 - button->width(), cell.y() + 1);
    button->raise();
    button->show();
}

void StringGridView::placeOverlays()
{
    // The header's resize signal is connected before the editor is made, so a call can come while
    // there is none.
    if (!InplaceEditor)
        return;
    const QRect rect = cellRect(m_gridCells->currentRow(), m_gridCells->currentColumn());
    if (m_gridCells->editingInPlace() && rect.isValid()) {
        // Read before the proxy is set, as focus may be on the table itself after a time with the
        // editor off. It is then handed on, so that typing goes into the cell.
        const bool viewHadFocus = QApplication::focusWidget() == this;
        fitEditor(rect);
        InplaceEditor->show();
        setFocusProxy(InplaceEditor);
        if (viewHadFocus)
            InplaceEditor->setFocus();
    } else {
        const bool hadFocus = InplaceEditor->hasFocus();
        // The proxy goes first, or setFocus would lead straight back to the editor. Hiding comes
        // last, because Qt passes the focus of a hidden widget on to another one, which could take
        // it out of the grid.
        setFocusProxy(nullptr);
        if (hadFocus)
            setFocus();
        InplaceEditor->hide();
    }
    placeCellWidgets(rect);
}

void StringGridView::scrollContentsBy(int dx, int dy)
{
    // The base class moves the contents first, so that cellRect already gives the scrolled
    // position.
    QTableView::scrollContentsBy(dx, dy);
    placeOverlays();
}

void StringGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The viewport's width limits how far the editor may reach, so a new size can change its
    // geometry even when the cell stays put.
    placeOverlays();
}

void StringGridView::editorTextEdited(const QString &text)
{
    const int row = m_gridCells->currentRow();
    const int column = m_gridCells->currentColumn();
    RunGuarded([&] { m_gridCells->editText(row, column, text); });
}

void StringGridView::doubleClicked()
{
    RunGuarded([this] { m_gridCells->doubleClick(); });
}

void StringGridView::enterKey()
{
    RunGuarded([this] { m_gridCells->keyPress(QLatin1Char('\r')); });
}

void StringGridView::typed(QChar key)
{
    RunGuarded([&] { m_gridCells->keyPress(key); });
}

void StringGridView::moveBy(int rows, int columns)
{
    // Clamped to the lines: Up in row 1 gives row 1 again, and then no selectCell runs, so
    // pressing against an edge has no effect on the cells. Row 0 and column 0 cannot be reached
    // this way.
    const int row = qBound(1, m_gridCells->currentRow() + rows, m_gridCells->rowCount() - 1);
    const int column =
        qBound(1, m_gridCells->currentColumn() + columns, m_gridCells->columnCount() - 1);
    if (row != m_gridCells->currentRow() || column != m_gridCells->currentColumn())
        RunGuarded([&] { m_gridCells->selectCell(row, column); });
}

bool StringGridView::editorKey(QKeyEvent *event)
{
    // True when nothing or the whole text is selected. Left and Right leave the cell only then,
    // and without a selection only from the matching end of the text. In "123" with the cursor
    // after the 1, Right stays in the editor; with all of it selected, Right goes to the next
    // column. An empty text lets both through.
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
    // keyPress hears of the character before the line edit has inserted it, so editText follows
    // afterwards. Returning false lets the line edit handle the key. Control characters such as
    // Backspace's count as text too.
    if (!event->text().isEmpty())
        typed(event->text().at(0));
    return false;
}

bool StringGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == InplaceEditor) {
        if (event->type() == QEvent::KeyPress)
            return editorKey(static_cast<QKeyEvent *>(event));
        // fitEditor looks at the focus, so gaining it may widen the editor and losing it brings it
        // back to its cell. The event still goes on to the line edit.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            !InplaceEditor->isHidden())
            fitEditor(cellRect(m_gridCells->currentRow(), m_gridCells->currentColumn()));
        if (event->type() == QEvent::MouseButtonDblClick) {
            doubleClicked();
            // Swallowed, so the line edit does not also select a word.
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void StringGridView::keyPressEvent(QKeyEvent *event)
{
    // Reached while the editor is off.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterKey();
        return;
    }
    if (!event->text().isEmpty())
        typed(event->text().at(0));
    // With no text cursor to move, Left and Right always walk. The arrows do not reach the base
    // class, whose own navigation would move the index without the bounds of moveBy.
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

void StringGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the empty area beyond the cells does nothing. One on the open editor
    // arrives through eventFilter instead.
    if (indexAt(event->position().toPoint()).isValid())
        doubleClicked();
}

QString StringGridShownText(const QFontMetrics &metrics, const QString &text, int room)
{
    // room is negative when the cell is narrower than the left margin, and is then taken as 0.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, qMax(0, room));
    // Drawn clipped, the ellipsis still says that the cell holds something.
    return shown.isEmpty() && !text.isEmpty() ? QStringLiteral("…") : shown;
}

void DrawStringGridCellText(QPainter *painter, const QRect &cell, const QString &text, int left)
{
    const QFontMetrics metrics = painter->fontMetrics();
    // The bounding rectangle of the actual text takes in glyphs from a fallback font, which
    // metrics.height() leaves out.
    const int line = qMax(metrics.height(), metrics.boundingRect(text).height());
    // In a cell 19 high, a line of 13 starts at 5, one of 17 at 2, and one of 22 at 0, where its
    // lower end runs over.
    const int top = qBound(0, cell.height() - line, 5);
    painter->drawText(cell.adjusted(left, top, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                      StringGridShownText(metrics, text, cell.width() - left));
}
