// The search window's quick search, filter tree and advanced search.

#include "order/review/Tradesearch.h"

#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/OrderWindowParts.h"
#include "order/review/SuperSH.h"
#include "ui/PagedListBar.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>

void TForm_TradeSearch::ComboBox1Change()
{
    if (!ChangeSearchKind(OrderListProfile::Search, ComboBox1, Edit_Find,
                          QStringLiteral("TradeSearch_SelIndex"),
                          QStringLiteral("订单查询-默认查询条件")))
        return;
    ListView2->Condition = {};
    QueryFirstPage();
}

void TForm_TradeSearch::BitBtn1Click()
{
    const QString text = TakeFindText(Edit_Find);
    if (text.isEmpty())
        return;
    ListView2->Condition =
        QuickSearchCondition(OrderListProfile::Search, SearchKindIndex(ComboBox1), text);
    BitBtn1->setEnabled(false);
    // A failed reload leaves the button usable for the next search.
    const auto enableAgain = qScopeGuard([this] { BitBtn1->setEnabled(true); });
    QueryFirstPage();
    Edit_Find->setFocus();
}

void TForm_TradeSearch::TreeView1Click()
{
    const FilterTreeClick click =
        ClickFilterTreeNode(OrderListProfile::Search, SelectedTreeNode(TreeView1));
    if (!click.reload)
        return;
    ListView2->Condition = click.condition.value_or(BoundSql{});
    QueryFirstPage();
}

void TForm_TradeSearch::SpeedButton8Click()
{
    BoundSql condition;
    {
        TForm_SuperSH dialog(this);
        dialog.exec();
        condition = dialog.WhereClause;
    }
    if (condition.isEmpty())
        return;
    ListView2->Condition = condition;
    QueryFirstPage();
    for (QToolButton *button : {Pager->SpeedButton15, Pager->SpeedButton16, Pager->SpeedButton20,
                                Pager->SpeedButton21, Pager->SpeedButton22})
        button->setEnabled(true);
}
