#include "ui/RowColours.h"

#include "ui/RecordGrid.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace rowcolours_detail {

// Draws a row in the colours of its rule and hands the cell itself to the delegate the list
// had (numbers in their general form, ticks of yes/no columns).
class RowColourDelegate : public QStyledItemDelegate
{
public:
    RowColourDelegate(RecordGrid *list, std::function<LayoutRowColours(int row)> rule)
        : QStyledItemDelegate(list)
        , m_rule(std::move(rule))
        , m_cells(qobject_cast<QStyledItemDelegate *>(list->itemDelegate()))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const LayoutRowColours colours = m_rule(index.row());
        QStyleOptionViewItem cell = option;
        // The row's colours take the place of the selection's.
        cell.state &= ~QStyle::State_Selected;
        if (colours.background.isValid())
            painter->fillRect(option.rect, colours.background);
        if (colours.text.isValid()) {
            cell.palette.setColor(QPalette::Text, colours.text);
            cell.palette.setColor(QPalette::HighlightedText, colours.text);
        }
        if (m_cells)
            m_cells->paint(painter, cell, index);
        else
            QStyledItemDelegate::paint(painter, cell, index);
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return m_cells ? m_cells->displayText(value, locale)
                       : QStyledItemDelegate::displayText(value, locale);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_cells ? m_cells->sizeHint(option, index)
                       : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    std::function<LayoutRowColours(int row)> m_rule;
    QStyledItemDelegate *m_cells;
};

} // namespace rowcolours_detail

void DrawRowsInColours(RecordGrid *list, std::function<LayoutRowColours(int row)> rule)
{
    list->setItemDelegate(new rowcolours_detail::RowColourDelegate(list, std::move(rule)));
    // A tick recolours the whole row, not only the cell of its box.
    QObject::connect(list->records(), &QAbstractItemModel::dataChanged, list,
                     [list](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                         if (roles.contains(Qt::CheckStateRole))
                             list->viewport()->update();
                     });
}

LayoutRowColours TickedOrSelectedColours(const RecordGrid *list, int row, LayoutRowColours own,
                                         const LayoutRowColours &ticked)
{
    if (!list->records()->isTicked(row) &&
        !list->selectionModel()->isRowSelected(row, QModelIndex()))
        return own;
    own.background = ticked.background;
    if (ticked.text.isValid())
        own.text = ticked.text;
    return own;
}
