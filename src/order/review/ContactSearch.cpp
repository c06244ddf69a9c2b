// The review window's quick search and filter tree.

#include "order/review/Contact.h"

#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/OrderWindowParts.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

void TForm_contact::ComboBox1Change()
{
    const int kind = SearchKindIndex(ComboBox1);
    SetFindList(Edit_Find, {});
    SaveStyleValue(QStringLiteral("Contact_SelIndex"), kind,
                   QStringLiteral("确认订单-默认查询条件"));
    Edit_Find->setFocus();
    switch (QuickSearchKindChoice(OrderListProfile::Review, kind)) {
    case KindChoice::Nothing:
        return;
    case KindChoice::ReloadAll:
        // The whole stage, newest first; the condition and the count on show stay.
        ListView2->PageSql = {QStringLiteral("SELECT ") + ListView2->FieldList +
                                  QStringLiteral(" FROM V_Tradef2 WHERE TradeStatus=? "
                                                 "ORDER BY RecID DESC"),
                              {ListView2->Stage}};
        LoadListRows();
        return;
    case KindChoice::FillList:
        SetFindList(Edit_Find, FindListValues(FindListQuery(OrderListProfile::Review, kind,
                                                            ListView2->Stage)));
        return;
    }
}

void TForm_contact::BitBtn7Click()
{
    const QString text = PreparedFindText(Edit_Find->currentText());
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        Edit_Find->setFocus();
        Edit_Find->setEditText(QString());
        return;
    }
    ListView2->Condition = QuickSearchCondition(OrderListProfile::Review,
                                                SearchKindIndex(ComboBox1), text, ListView2->Stage);
    BitBtn7->setEnabled(false);
    // A failed reload leaves the button usable for the next search.
    const auto enableAgain = qScopeGuard([this] { BitBtn7->setEnabled(true); });
    QueryStagePage();
    Edit_Find->setFocus();
}

void TForm_contact::TreeView1Click()
{
    QTreeWidgetItem *node = SelectedTreeNode(TreeView1);
    if (!node)
        return;
    switch (FilterTreeNodeRole(OrderListProfile::Review, node->text(0))) {
    case TreeNodeRole::Inert:
        return;
    case TreeNodeRole::ShopRoot:
        if (node->childCount() == 0)
            AddTreeNodes(node, FilterTreeShopNames());
        return;
    case TreeNodeRole::MarkRoot:
        if (node->childCount() == 0)
            AddTreeNodes(node, FilterTreeMarkNames());
        return;
    case TreeNodeRole::Filter:
        break;
    }
    const QString parent = node->parent() ? node->parent()->text(0) : QString();
    // A node without a filter of its own lists the condition on show again.
    if (const auto condition = FilterTreeCondition(OrderListProfile::Review, node->text(0), parent,
                                                   Clock::today(), ListView2->Stage))
        ListView2->Condition = *condition;
    QueryStagePage();
}
