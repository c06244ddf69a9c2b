#include "ui/RecordGrid.h"

#include "core/MoneyText.h"
#include "ui/GridLayout.h"

#include "ui/ExportGridToExcel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>

namespace recordgrid_detail {

// Yes/no fields the column designer offers for lists; a layout that shows one shows it as a
// tick, as every list shows a yes/no column.
const char *const YesNoLayoutFields[] = {"bSndAdr", "blacklist"};

bool isYesNoLayoutField(const QString &field)
{
    for (const char *name : YesNoLayoutFields) {
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Shows numbers in their general form whatever the locale, and the tick of a yes/no cell in
// the middle of its cell.
class RecordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QVariant check = index.data(Qt::CheckStateRole);
        if (!check.isValid() || !index.data(GridCellTextRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        QStyleOptionViewItem tick = cell;
        const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &cell, widget);
        const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &cell, widget);
        tick.rect =
            QStyle::alignedRect(cell.direction, Qt::AlignCenter, QSize(width, height), cell.rect);
        tick.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
        tick.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return RecordTableModel::valueText(value);
        default:
            if (HoldsMoneyFigure(value))
                return RecordTableModel::valueText(value);
            return QStyledItemDelegate::displayText(value, locale);
        }
    }
};

// Rows a fit looks at besides the last.
constexpr int FittedRows = 300;
// Room a column of words keeps when the list is short of it, in characters.
constexpr int LeastWordCharacters = 6;

// Words a seller reads in part as well: a value with Chinese (or other wide) characters, as
// names and remarks are. Figures, codes, dates and addresses are read whole.
bool isWords(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](const QChar c) { return c.unicode() >= 0x2E80; });
}

} // namespace recordgrid_detail

RecordGrid::RecordGrid(QWidget *parent)
    : ListTable(parent)
    , m_model(new RecordTableModel(this))
    , m_filler(new PartFiller(this))
{
    connect(m_filler, &PartFiller::filled, this, &RecordGrid::filled);
    m_model->setCompleteRows([this] { finishFill(); });
    setModel(m_model);
    setItemDelegate(new recordgrid_detail::RecordDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RecordGrid::titleClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    emit rowMoved(current.row());
            });
}

void RecordGrid::setColumns(const QList<RecordColumn> &columns)
{
    applyColumns(columns, true);
}

void RecordGrid::applyColumns(const QList<RecordColumn> &columns, bool widenToTitles)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const int width = columns.at(i).width;
        if (width <= 0)
            continue;
        if (!widenToTitles) {
            setColumnWidth(i, width);
            continue;
        }
        // A column of figures also fits the sample of its field (GridLayout.h).
        const QString sample = FittingSample(columns.at(i).field);
        const int sampleWidth = sample.isEmpty() ? 0 : FittingWidth(fontMetrics(), sample);
        setColumnWidth(i, std::max({width, titleWidth(i), sampleWidth}));
    }
}

int RecordGrid::titleWidth(int column) const
{
    return m_model->columns().value(column).title.isEmpty()
               ? 0
               : horizontalHeader()->sectionSizeHint(column);
}

void RecordGrid::setRows(const Db::Rows &rows)
{
    // Loading emits one move, to the first row, as opening a data set does.
    m_filler->stop();
    QSignalBlocker blocker(selectionModel());
    m_model->setRows(rows);
    makeFirstRowCurrent(blocker);
}

void RecordGrid::setRowSet(const Db::RowSet &rows, PartFiller::Reader rest)
{
    if (rest)
        m_filler->follow(std::move(rest), RowsInPart, appendPart());
    else
        m_filler->stop();
    QSignalBlocker blocker(selectionModel());
    m_model->setRowSet(rows);
    makeFirstRowCurrent(blocker);
}

PartFiller::Sink RecordGrid::appendPart()
{
    return [this](const Db::RowSet &part) { m_model->appendRowSet(part); };
}

void RecordGrid::fillInParts(const QString &connName, const PartedQuery &query, int rowsInPart)
{
    // A screenful at once; larger parts after it keep the idle steps few.
    const Db::RowSet first =
        m_filler->start(connName, query, PartFiller::FirstPart, rowsInPart, appendPart());
    QSignalBlocker blocker(selectionModel());
    m_model->setRowSet(first);
    makeFirstRowCurrent(blocker);
}

void RecordGrid::finishFill()
{
    m_filler->finish();
}

bool RecordGrid::isFilling() const
{
    return m_filler->isFilling();
}

void RecordGrid::fitColumnsToRows()
{
    using namespace recordgrid_detail;
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    if (rows == 0)
        return;
    QList<int> sampled;
    for (int row = 0; row < qMin(rows, FittedRows); ++row)
        sampled << row;
    if (rows > FittedRows)
        sampled << rows - 1;
    // What the delegate draws a cell with (its font, margins, tick and picture), and a little air.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    constexpr int Air = 4;
    // A text's width to compare rows by: the sum of its characters' widths, each character
    // measured once (kerning aside, which the air covers).
    const QFontMetrics metrics(option.font);
    QHash<char16_t, int> characterWidths;
    const auto textWidth = [&](const QString &text) {
        int width = 0;
        for (const QChar c : text) {
            if (c.isSurrogate())
                return metrics.horizontalAdvance(text);
            auto known = characterWidths.constFind(c.unicode());
            if (known == characterWidths.cend())
                known = characterWidths.insert(c.unicode(), metrics.horizontalAdvance(c));
            width += *known;
        }
        return width;
    };
    const int leastWords =
        fontMetrics().horizontalAdvance(QString(LeastWordCharacters, QChar(0x4E2D))) +
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + Air;

    // Zero-width columns carry values for the program, not for the eye.
    QList<int> visible;
    for (int column = 0; column < columns; ++column) {
        if (!isColumnHidden(column) && columnWidth(column) > 2)
            visible << column;
    }
    // A longer text further down the list (a four-character name below hundreds of
    // two-character ones) is measured too, or it would show cut.
    const QList<int> longest =
        rows > sampled.size() ? m_model->longestTextRows(visible) : QList<int>(visible.size(), -1);

    QList<int> widths(columns, 0);
    QList<int> floors(columns, 0);
    QList<int> wholeWords(columns, 0); // what a column of words needs to show every value whole
    for (int column = 0; column < columns; ++column)
        widths[column] = floors[column] = columnWidth(column);
    for (int i = 0; i < visible.size(); ++i) {
        const int column = visible.at(i);
        // The width the column was made with, not what an earlier fit left.
        const int made = m_model->columns().value(column).width;
        int widest = 0;
        int widestWhole = 0; // of the values read whole
        bool words = false;
        QList<int> measured = sampled;
        if (longest.at(i) >= 0 && !sampled.contains(longest.at(i)))
            measured << longest.at(i);
        const auto measure = [&](const QModelIndex &index, bool whole) {
            const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width() + Air;
            widest = qMax(widest, needed);
            if (whole)
                widestWhole = qMax(widestWhole, needed);
        };
        // Down a column the delegate puts the same room around each text (one font, margins),
        // so of plain one-line texts only the widest of words and the widest read whole are
        // laid out by it; a cell with a tick or a picture, or a text of several lines, is
        // measured as it stands.
        QModelIndex widestWords;
        QModelIndex widestFigures;
        int wordsAdvance = -1;
        int figuresAdvance = -1;
        for (const int row : std::as_const(measured)) {
            const QModelIndex index = m_model->index(row, column);
            const QString shown = shownText(index);
            const bool isWordsText = isWords(shown);
            words = words || isWordsText;
            if (index.data(Qt::CheckStateRole).isValid() ||
                index.data(Qt::DecorationRole).isValid() || shown.contains(u'\n')) {
                measure(index, !isWordsText);
                continue;
            }
            const int advance = textWidth(shown);
            if (isWordsText && advance > wordsAdvance) {
                wordsAdvance = advance;
                widestWords = index;
            } else if (!isWordsText && advance > figuresAdvance) {
                figuresAdvance = advance;
                widestFigures = index;
            }
        }
        if (widestWords.isValid())
            measure(widestWords, false);
        if (widestFigures.isValid())
            measure(widestFigures, true);
        const int least = qMax(titleWidth(column), widestWhole);
        if (words) {
            widths[column] = qMax(least, qMin(made > 0 ? made : columnWidth(column), widest));
            floors[column] = qMin(widths[column], qMax(least, leastWords));
            wholeWords[column] = widest;
        } else {
            widths[column] = floors[column] = least;
        }
    }

    // The room the rows leave beside the vertical scroll bar they will need.
    int room = viewport()->width();
    if (!verticalScrollBar()->isVisible() &&
        rows * verticalHeader()->defaultSectionSize() > viewport()->height())
        room -= verticalScrollBar()->sizeHint().width();
    int excess = -room;
    for (int column = 0; column < columns; ++column) {
        if (!isColumnHidden(column))
            excess += widths.at(column);
    }
    // Room to spare shows more of the words, column by column.
    for (int column = 0; column < columns && excess < 0; ++column) {
        const int more = qMin(-excess, wholeWords.at(column) - widths.at(column));
        if (more > 0) {
            widths[column] += more;
            excess += more;
        }
    }
    while (excess > 0) {
        int widest = -1;
        for (int column = 0; column < columns; ++column) {
            if (widths.at(column) > floors.at(column) &&
                (widest < 0 || widths.at(column) > widths.at(widest)))
                widest = column;
        }
        if (widest < 0)
            break;
        --widths[widest];
        --excess;
    }
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, widths.at(column));
}

QString RecordGrid::shownText(const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    // The delegate writes numbers in their general form, not as the value converts to text.
    if (auto *delegate = qobject_cast<QStyledItemDelegate *>(itemDelegateForIndex(index)))
        return delegate->displayText(value, locale());
    return value.toString();
}

void RecordGrid::makeFirstRowCurrent(QSignalBlocker &blocker)
{
    if (!isEmpty()) {
        const QModelIndex first = m_model->index(0, qMax(0, currentIndex().column()));
        if (m_loadSelectsFirstRow)
            setCurrentIndex(first);
        else
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    blocker.unblock();
    emit rowMoved(isEmpty() ? -1 : 0);
}

void RecordGrid::useLayout(const QString &gridName, const QStringList &fields)
{
    m_layoutName = gridName;
    QList<RecordColumn> columns;
    for (const GridColumn &column : LoadGridLayout(gridName, fields)) {
        columns.append({column.caption, column.fieldName, column.width});
        if (recordgrid_detail::isYesNoLayoutField(column.fieldName))
            columns.last().kind = RecordColumn::Kind::TrueFalse;
    }
    // The widths of a layout are the user's (or the shipped) choice and stay as stored.
    applyColumns(columns, false);
}

void RecordGrid::saveLayout() const
{
    saveShownColumns(m_layoutName);
}

int RecordGrid::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() && index.row() < m_model->rowCount() ? index.row() : -1;
}

int RecordGrid::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QVariant RecordGrid::currentValue(const QString &field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : m_model->value(row, field);
}

QSqlRecord RecordGrid::currentRecord() const
{
    const int row = currentRow();
    return row < 0 ? QSqlRecord() : m_model->record(row);
}

void RecordGrid::moveTo(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
}

void RecordGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    ListTable::keyPressEvent(event);
}

void RecordGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    ListTable::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

void RecordGrid::wheelEvent(QWheelEvent *event)
{
    if (!m_wheelMovesRow) {
        ListTable::wheelEvent(event);
        return;
    }
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0 || isEmpty())
        return;
    const int row = currentRow();
    moveTo(delta > 0 ? row - 1 : row + 1);
}

void RecordGrid::titleClicked(int section)
{
    if (section < 0 || section >= m_model->columns().size())
        return;
    switch (m_titleSort) {
    case TitleSort::None:
        return;
    case TitleSort::ByField:
        if (isEmpty())
            return;
        finishFill();
        // Sorting reloads the rows in their new order, the first one current.
        m_model->sortByField(m_model->columns().at(section).field);
        moveTo(0);
        return;
    case TitleSort::ByShownText:
        sortByTitle(section);
        emit titleSorted(sortColumn(), sortAscending());
        return;
    }
}

void RecordGrid::sortByTitle(int column)
{
    if (column < 0 || column >= m_model->columns().size())
        return;
    finishFill();
    const Qt::SortOrder order = takeTitleClick(column, true);
    if (m_numericColumns.contains(column))
        m_model->sortByShownNumber(column, order);
    else
        m_model->sortByShownText(column, order);
}
