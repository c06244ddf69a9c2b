// The review window's quick search and filter tree.

#include "order/review/Contact.h"

#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/OrderWindowParts.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

void TForm_contact::ComboBox1Change()
{
    if (!ChangeSearchKind(OrderListProfile::Review, ComboBox1, Edit_Find,
                          QStringLiteral("Contact_SelIndex"),
                          QStringLiteral("确认订单-默认查询条件"), ListView2->Stage))
        return;
    // The whole stage, newest first; the condition and the count on show stay.
    ListView2->PageSql = {QStringLiteral("SELECT ") + ListView2->FieldList +
                              QStringLiteral(" FROM V_Tradef2 WHERE TradeStatus=? "
                                             "ORDER BY RecID DESC"),
                          {ListView2->Stage}};
    LoadListRows();
}

void TForm_contact::BitBtn7Click()
{
    const QString text = TakeFindText(Edit_Find);
    if (text.isEmpty())
        return;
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
    const FilterTreeClick click =
        ClickFilterTreeNode(OrderListProfile::Review, SelectedTreeNode(TreeView1), ListView2->Stage);
    if (!click.reload)
        return;
    // A node without a filter of its own lists the condition on show again.
    if (click.condition)
        ListView2->Condition = *click.condition;
    QueryStagePage();
}
