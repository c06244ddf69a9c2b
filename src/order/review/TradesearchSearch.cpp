// The search window's quick search, filter tree and advanced search.

#include "order/review/Tradesearch.h"

#include "order/review/OrderSearchConditions.h"
#include "order/review/SuperSH.h"
#include "ui/PagedListBar.h"

#include <QToolButton>

void TForm_TradeSearch::ComboBox1Change()
{
    // The braces choose the overload with a condition and pass an empty one, so the whole list is
    // loaded. A call without arguments would repeat the old search.
    if (changeQuickSearchKind(QStringLiteral("订单查询-默认查询条件")))
        QueryFirstPage({});
}

void TForm_TradeSearch::BitBtn1Click()
{
    runSearch(PreparedFindText, [this](const QString &text) {
        QueryFirstPage(QuickSearchCondition(OrderListProfile::Search, searchKind(), text));
    });
}

void TForm_TradeSearch::TreeView1Click()
{
    const TreeClick click = clickFilterTree();
    // A reload without a condition means all orders; a click that asks for no reload leaves the
    // list alone.
    if (click.reload)
        QueryFirstPage(click.condition.value_or(BoundSql{}));
}

void TForm_TradeSearch::SpeedButton8Click()
{
    BoundSql condition;
    {
        // The block copies the condition out and destroys the dialog before the query runs.
        TForm_SuperSH dialog(this);
        dialog.exec();
        condition = dialog.WhereClause;
    }
    if (condition.isEmpty())
        return;
    QueryFirstPage(condition);
    for (QToolButton *button : {Pager->SpeedButton15, Pager->SpeedButton16, Pager->SpeedButton20,
                                Pager->SpeedButton21, Pager->SpeedButton22})
        button->setEnabled(true);
}
