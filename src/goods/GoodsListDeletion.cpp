// Commands of the goods catalogue window that delete goods or move them between classes, and
// the goods labels.

#include "goods/GoodsList.h"

#include "goods/GoodsClassTree.h"
#include "goods/GoodsDeletion.h"
#include "goods/GoodsLabels.h"
#include "goods/PrintBarCode.h"
#include "goods/SelGoodsClass.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/LayoutList.h"

#include <QTreeWidget>

namespace goodslistdeletion_detail {

const QString RecIdField = QStringLiteral("RecID");

// The goods a node of the class tree stands for.
GoodsClassNode nodeGoods(const TForm_GoodsList &window, QTreeWidgetItem *node, bool unclassified)
{
    // This test has to come first: a node that is not a class falls through to all goods, and
    // taking the unclassified node for that would widen a deletion to the whole catalogue.
    if (unclassified)
        return {GoodsClassNode::Kind::Unclassified, QString()};
    if (!GoodsClassTree::isClassNode(node))
        return {GoodsClassNode::Kind::All, QString()};
    return {GoodsClassNode::Kind::Class, window.GetNodeClassPath(node)};
}

} // namespace goodslistdeletion_detail

void TForm_GoodsList::SpeedButton13Click()
{
    // One question covers the whole selection; the rows are then deleted one by one through
    // deleteGoodsRow.
    if (dialogs().ask(QStringLiteral("确定要删除所选货品吗？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::YesNo) != UserDialogs::Answer::Yes)
        return;
    // The refusals are told once the goods deleted are out of the list.
    ListView2->DeleteRows([this](int row, bool) { return deleteGoodsRow(row); });
}

ListRowDeletion TForm_GoodsList::deleteGoodsRow(int row)
{
    // The goods is deleted by its RecID; the number is read only for the message, and before the
    // deletion while the row is still there.
    const QString goodsNo = ListView2->hiddenValue(row, QStringLiteral("GoodsNO"));
    const GoodsDeletion result = DeleteGoodsByNo(
        ListView2->hiddenValue(row, goodslistdeletion_detail::RecIdField).toLongLong());
    return {result == GoodsDeletion::Deleted, GoodsDeletionMessage(goodsNo, result)};
}

QTreeWidgetItem *TForm_GoodsList::selectedClassNode() const
{
    // In Qt an item can be current without being selected, so both are checked before a class
    // command acts on it.
    QTreeWidgetItem *node = TreeView1->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

void TForm_GoodsList::N4Click()
{
    QTreeWidgetItem *node = selectedClassNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择有效的节点！"));
        return;
    }
    if (dialogs().ask(QStringLiteral("删除后将不能恢复，确定删除吗？"), QStringLiteral("请确认"),
                      UserDialogs::Buttons::OkCancel) != UserDialogs::Answer::Ok)
        return;
    // The unclassified node is recognised by its pointer, not by its caption. Unlike the move
    // below, the deletion also accepts the node for all goods and classes with subclasses.
    DeleteClassGoods(goodslistdeletion_detail::nodeGoods(*this, node, node == m_unclassifiedNode));
    LoadGoodsPage();
}

void TForm_GoodsList::N15Click()
{
    QTreeWidgetItem *node = selectedClassNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择有效的节点！"));
        return;
    }
    // Goods are moved only out of a class without subclasses or out of the unclassified node.
    if (node == m_allNode || GoodsClassTree::showsSubclasses(node)) {
        dialogs().message(QStringLiteral("无效的类别"));
        return;
    }
    TForm_selGoodsClass picker(this);
    picker.exec();
    // An empty path means no target class was picked, so nothing moves.
    if (picker.SelClassPath.isEmpty())
        return;
    MoveClassGoods(goodslistdeletion_detail::nodeGoods(*this, node, node == m_unclassifiedNode),
                   picker.SelClassPath);
    LoadGoodsPage();
}

void TForm_GoodsList::SpeedButton7Click()
{
    QList<qint64> recIds;
    for (const int row : ListView2->records()->tickedRows())
        recIds << ListView2->hiddenValue(row, goodslistdeletion_detail::RecIdField).toLongLong();
    // Runs before the check for ticks, so it also gets an empty list when no row is ticked.
    WriteGoodsLabels(recIds);
    if (!recIds.isEmpty()) {
        PrintGoodsLabelRows(this);
        return;
    }
    // Without ticks the first selected row is used, and its goods goes to the single label dialog.
    const int row = ListView2->firstSelectedRow();
    if (row < 0)
        return;
    TForm_PrintBarCode dialog(this);
    dialog.GoodsRecID = ListView2->hiddenValue(row, goodslistdeletion_detail::RecIdField).toInt();
    dialog.exec();
}
