// The shipping window's filter tree, search bar and locate box.

#include "order/shipping/Gatheringconsigment.h"

#include "order/shipping/ShippingConditions.h"
#include "order/shipping/ShippingData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace gatheringconsigmentsearch_detail {

// Describes a tree item by its text, its depth and its direct parent. For 货运单未打印 below a style of
// 货运方式 the first pass sets parentText to the style and level to 1, the second only raises level to
// 2. A root keeps the node's initial level and parentText.
ShippingTreeNode nodeOf(const QTreeWidgetItem *item)
{
    ShippingTreeNode node;
    node.text = item->text(0);
    // Only items tagged in buildBar carry this role; for the others the data is empty and toBool
    // gives false.
    node.designed = item->data(0, Qt::UserRole).toBool();
    for (const QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent()) {
        if (node.level == 0)
            node.parentText = parent->text(0);
        ++node.level;
    }
    return node;
}

} // namespace gatheringconsigmentsearch_detail

void TForm_gatheringconsigment::TreeView1Click()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item)
        return;
    const ShippingTreeNode node = gatheringconsigmentsearch_detail::nodeOf(item);
    // Only the roots themselves: a shop or style of the same name filters by itself.
    if (node.level == 0 && node.text == QStringLiteral("状态"))
        return;
    // These roots filter nothing themselves. The first click reads their children, and later
    // clicks find them present and do nothing; a root whose read gave no children is read again at
    // the next click.
    if (node.level == 0 && LazyTreeRoots().contains(node.text)) {
        if (item->childCount() == 0)
            addTreeChildren(item);
        return;
    }
    // A node without a query of its own leaves the present list and ListSql untouched.
    const std::optional<BoundSql> sql = TreeNodeListSql(node, ListView2->FieldList());
    if (!sql)
        return;
    ListSql = *sql;
    LoadOrderList();
}

void TForm_gatheringconsigment::addTreeChildren(QTreeWidgetItem *root)
{
    const bool styles = root->text(0) == QStringLiteral("货运方式");
    for (const QString &text : ReadTreeChildren(root->text(0))) {
        auto *child = new QTreeWidgetItem(root, {text});
        if (!styles)
            continue;
        // Only styles get this third level, so that one style can be narrowed by whether its
        // waybill was printed. The parent given to the constructor puts the item in the tree and
        // owns it.
        for (const QString &state :
             {QStringLiteral("货运单未打印"), QStringLiteral("货运单已打印")})
            new QTreeWidgetItem(child, {state});
    }
    root->setExpanded(true);
}

// The text is set twice because the box loses it twice: clear empties the edit field, and adding
// items to an empty combo box makes the first one current and writes it over the text.
void TForm_gatheringconsigment::ComboBox1Change()
{
    // The drop-down list goes, the text typed stays.
    const QString typed = Edit_Find->currentText();
    Edit_Find->clear();
    Edit_Find->setEditText(typed);
    const int mode = ShippingSearchMode(ComboBox1->currentText());
    // Saved before the branch below, so a mode that lists the whole stage is remembered as well.
    SaveStyleValue(ShippingSearchModeKey, mode, ShippingSearchModeRemark);
    Edit_Find->setFocus();
    // A mode of 0 or less has no text to search for: the full stage list is loaded at once and no
    // suggestions are offered.
    if (mode <= 0) {
        ListSql = StageListSql(ListView2->FieldList());
        LoadOrderList();
        return;
    }
    Edit_Find->addItems(ReadSearchSuggestions(mode));
    Edit_Find->setEditText(typed);
}

void TForm_gatheringconsigment::BitBtn7Click()
{
    // The mode is read inside the callback, so it is the one chosen at the moment the search runs.
    runSearch(ShippingSearchText, [this](const QString &text) {
        ListSql = SearchListSql(ShippingSearchMode(ComboBox1->currentText()), text);
        LoadOrderList();
    });
}

void TForm_gatheringconsigment::suiEdit2KeyPress()
{
    const QString text = suiEdit2->text();
    if (!text.isEmpty()) {
        // The order must be loaded before runOperation, which works on whatever the list then has
        // selected.
        ListSql = LocateListSql(text, ListView2->FieldList());
        LoadOrderList();
        // The scanned order is selected: ship it at once (once 发货确认 is built).
        runOperation(BitBtn2);
    }
    // Emptied in every case, so the next scan does not get appended to this one.
    suiEdit2->clear();
}
