// The review window's quick search and filter tree.

#include "order/review/Contact.h"

#include "order/review/OrderSearchConditions.h"

void TForm_contact::ComboBox1Change()
{
    if (!changeQuickSearchKind(QStringLiteral("确认订单-默认查询条件")))
        return;
    // The whole stage, newest first; the condition and the count on show stay.
    ListView2->showQuery({QStringLiteral("SELECT ") + ListView2->FieldList() +
                              QStringLiteral(" FROM V_Tradef2 WHERE TradeStatus=? "
                                             "ORDER BY RecID DESC"),
                          {ListView2->Stage()}});
}

void TForm_contact::BitBtn7Click()
{
    runSearch(PreparedFindText, [this](const QString &text) {
        QueryStagePage(
            QuickSearchCondition(OrderListProfile::Review, searchKind(), text, ListView2->Stage()));
    });
}

void TForm_contact::TreeView1Click()
{
    const TreeClick click = clickFilterTree();
    if (!click.reload)
        return;
    // A node without a filter of its own lists the condition on show again.
    QueryStagePage(click.condition.value_or(ListView2->Condition()));
}
