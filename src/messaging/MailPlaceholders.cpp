/*
 * Turns one static table of placeholder rows into the data behind the mail template editor's
 * buttons and insert menu, and finds the stretches of a text to highlight. MailPlaceholderTable
 * converts the raw rows once, and the tab list and the menu are both derived from its result, so a
 * new row in kRows reaches them without further code. The exception is the 交易 menu, which follows
 * a name list of its own. HighlightPlaceholders works on the text alone and does not check names
 * against the table.
 */
#include "messaging/MailPlaceholders.h"

#include <algorithm>

namespace mailplaceholders_detail {

// One raw table row in UTF-8. The name is what ends up in the template text and may differ from
// both captions: the button [邮政编码] and the menu entry 邮政编码 stand for the name 收货邮编. An empty
// button or menu string keeps the row out of that place.
struct Row
{
    const char *group;
    const char *button;
    const char *name;
    const char *menu;
    const char *tip;
};

// Group, button caption, placeholder name, insert menu entry, tool tip.
const Row kRows[] = {
    {"交易", "[交易编码]", "交易编码", "[交易编码]", ""},
    {"交易", "[成交时间]", "成交时间", "[成交时间]", ""},
    {"交易", "[店铺名称]", "店铺名称", "[店铺名称]", ""},
    {"交易", "[应收邮资]", "应收邮资", "[应收邮资]", "买家应该付的邮资"},
    {"交易", "[款项合计]", "款项合计", "[款项合计]", "邮资和货款合计，买家应付款。"},
    {"交易", "[收款时间]", "收款时间", "[收款时间]", ""},
    {"交易", "[实际收款]", "实际收款", "[实际收款]", ""},
    {"交易", "[发货时间]", "发货时间", "[发货时间]", ""},
    {"交易", "[发货方式]", "发货方式", "[发货方式]", ""},
    {"交易", "[包裹编号]", "包裹编号", "[包裹编号]", ""},
    {"交易", "[交易链接]", "交易链接", "[交易链接]", ""},
    {"交易", "[包裹重量]", "包裹重量", "", ""},
    {"货品", "[商品列表]", "商品列表", "[商品列表]", ""},
    {"货品", "[商品名称]", "商品名称", "[商品名称]", ""},
    {"货品", "[商品单价]", "商品单价", "[商品单价]", ""},
    {"货品", "[商品数量]", "商品数量", "[商品数量]", ""},
    {"货品", "[货款合计]", "货款合计", "[货款合计]", ""},
    {"货品", "[商品列表(英文表头)]", "商品列表E", "[商品列表（英文表头）]", ""},
    {"收货人", "[收货人]", "收货人", "收货人", ""},
    {"收货人", "[收货地址]", "收货地址", "收货地址", ""},
    {"收货人", "[邮政编码]", "收货邮编", "邮政编码", ""},
    {"收货人", "[联系电话]", "收货联系电话", "联系电话", ""},
    {"收货人", "[城市]", "收货城市", "城市", ""},
    {"客户", "[客户姓名]", "客户姓名", "[客户姓名]", ""},
    {"客户", "[客户网名]", "客户网名", "[客户网名]", ""},
    {"客户", "[客户地址]", "客户地址", "[客户地址]", ""},
    {"客户", "[客户Email]", "客户电邮", "[客户Email]", ""},
    {"客户", "[客户电话]", "客户电话", "[客户电话]", ""},
    {"客户", "[客户城市]", "客户城市", "[客户城市]", ""},
    {"客户", "[客户邮编]", "客户邮编", "[客户邮编]", ""},
    {"客户", "[客户QQ]", "客户QQ", "[客户QQ]", ""},
    {"客户", "[预存余额]", "预存余额", "[预存余额]", ""},
    {"店主", "", "我的网名", "[我的网名]", ""},
    {"店主", "", "我的姓名", "[我的姓名]", ""},
    {"店主", "", "我的电话", "[我的电话]", ""},
    {"店主", "", "我的手机", "[我的手机]", ""},
    {"店主", "", "我的Email", "[我的Email]", ""},
    {"店主", "", "我的QQ", "[我的QQ]", ""},
    {"店主", "", "我的主页", "[我的主页]", ""},
    {"店主", "", "我的地址", "[我的地址]", ""},
    {"店主", "", "我的邮编", "[我的邮编]", ""},
    {"店主", "", "可接受汇款方式", "[汇款方式]", ""},
    {"店主", "", "交易须知", "[交易须知]", ""},
    {"系统", "[当前时间]", "当前时间", "[当前时间]", ""},
    {"系统", "[当前日期]", "当前日期", "[当前日期]", ""},
};

// The 交易 menu lists the order's values with the receiver among them, by placeholder name.
const char *const kTradeMenuOrder[] = {"交易编码", "成交时间", "店铺名称", "应收邮资",
                                       "款项合计", "收款时间", "实际收款", "发货时间",
                                       "发货方式", "收货人",   "包裹编号", "交易链接"};

// The English goods list stands apart from the other goods entries.
const char kSeparatedEntry[] = "商品列表E";

// These are compared with the group text in kRows, so the spelling must match exactly or the menu
// group comes out empty. 交易 is absent because it is built separately from kTradeMenuOrder.
const char *const kMenuGroups[] = {"货品", "收货人", "客户", "店主", "系统"};

// Wraps a bare name in its markers, so 收货邮编 becomes {.收货邮编.}. Menu building compares these
// finished texts, so both sides must be made here.
QString placeholderOf(const char *name)
{
    return QStringLiteral("{.") + QString::fromUtf8(name) + QStringLiteral(".}");
}

} // namespace mailplaceholders_detail

const QList<MailPlaceholder> &MailPlaceholderTable()
{
    using namespace mailplaceholders_detail;
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const QList<MailPlaceholder> table = [] {
        QList<MailPlaceholder> rows;
        for (const Row &row : kRows)
            rows.append({QString::fromUtf8(row.group), QString::fromUtf8(row.button),
                         placeholderOf(row.name), QString::fromUtf8(row.menu),
                         QString::fromUtf8(row.tip)});
        return rows;
    }();
    return table;
}

QStringList MailPlaceholderTabs()
{
    QStringList tabs;
    for (const MailPlaceholder &placeholder : MailPlaceholderTable()) {
        // Rows without a button are passed over, which is why 店主 yields no tab. A group takes its
        // place at its first row with a button, so the tab order follows kRows.
        if (!placeholder.buttonCaption.isEmpty() && !tabs.contains(placeholder.group))
            tabs << placeholder.group;
    }
    return tabs;
}

const QList<MailMenuGroup> &MailPlaceholderMenu()
{
    using namespace mailplaceholders_detail;
    static const QList<MailMenuGroup> menu = [] {
        const QList<MailPlaceholder> &table = MailPlaceholderTable();
        QList<MailMenuGroup> groups;
        MailMenuGroup trade{QStringLiteral("交易"), {}};
        // The name list is the outer loop, so it sets the order and decides what is included. 收货人
        // is found here although its row belongs to another group, while 包裹重量 is not listed and
        // stays out. A name without a row in the table adds nothing.
        for (const char *name : kTradeMenuOrder) {
            const QString text = placeholderOf(name);
            for (const MailPlaceholder &placeholder : table) {
                // In the 交易 menu every entry reads as its button does.
                if (placeholder.text == text)
                    trade.entries.append({placeholder.buttonCaption, text});
            }
        }
        groups.append(trade);
        for (const char *groupName : kMenuGroups) {
            MailMenuGroup group{QString::fromUtf8(groupName), {}};
            for (const MailPlaceholder &placeholder : table) {
                // 收货人 therefore appears a second time under its own group, there with its menu
                // caption and without brackets. The third value of the entry asks for a separator
                // and is true just for the English goods list.
                if (placeholder.group == group.caption && !placeholder.menuEntry.isEmpty())
                    group.entries.append({placeholder.menuEntry, placeholder.text,
                                          placeholder.text == placeholderOf(kSeparatedEntry)});
            }
            groups.append(group);
        }
        return groups;
    }();
    return menu;
}

QList<TextSpan> HighlightPlaceholders(const QString &text)
{
    QList<TextSpan> spans;
    const int size = int(text.size());
    for (int start = text.indexOf(QLatin1String("{.")); start >= 0;
         start = text.indexOf(QLatin1String("{."), start + 1)) {
        // The search starts two characters on, past the dot of the opening marker itself. In "Hi
        // {.A.}!" the marker is at 3 and the next dot at 6, so the end is 8 and the span is {3,
        // 5}. The min matters when that dot is the last character: "{.A." ends at 4, not 5.
        const int dot = text.indexOf(u'.', start + 2);
        const int end = dot < 0 ? size : std::min(dot + 2, size);
        spans.append({start, end - start});
    }
    return spans;
}
