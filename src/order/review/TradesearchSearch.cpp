// The search window's quick search, filter tree and advanced search.

#include "order/review/Tradesearch.h"

#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/OrderWindowParts.h"
#include "order/review/SuperSH.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/PagedListBar.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>

void TForm_TradeSearch::ComboBox1Change()
{
    const int kind = SearchKindIndex(ComboBox1);
    SetFindList(Edit_Find, {});
    SaveStyleValue(QStringLiteral("TradeSearch_SelIndex"), kind,
                   QStringLiteral("订单查询-默认查询条件"));
    Edit_Find->setFocus();
    switch (QuickSearchKindChoice(OrderListProfile::Search, kind)) {
    case KindChoice::Nothing:
        return;
    case KindChoice::ReloadAll:
        ListView2->Condition = {};
        QueryFirstPage();
        return;
    case KindChoice::FillList:
        SetFindList(Edit_Find, FindListValues(FindListQuery(OrderListProfile::Search, kind)));
        return;
    }
}

void TForm_TradeSearch::BitBtn1Click()
{
    const QString text = PreparedFindText(Edit_Find->currentText());
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        Edit_Find->setFocus();
        Edit_Find->setEditText(QString());
        return;
    }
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
    QTreeWidgetItem *node = SelectedTreeNode(TreeView1);
    if (!node)
        return;
    switch (FilterTreeNodeRole(OrderListProfile::Search, node->text(0))) {
    case TreeNodeRole::Inert:
    case TreeNodeRole::MarkRoot:
        return;
    case TreeNodeRole::ShopRoot:
        if (node->childCount() == 0)
            AddTreeNodes(node, FilterTreeShopNames());
        return;
    case TreeNodeRole::Filter:
        break;
    }
    const QString parent = node->parent() ? node->parent()->text(0) : QString();
    ListView2->Condition =
        FilterTreeCondition(OrderListProfile::Search, node->text(0), parent, Clock::today())
            .value_or(BoundSql{});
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
