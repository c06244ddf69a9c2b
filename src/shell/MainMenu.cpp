/*
 * Builds the main window's menu bar from one constant table and runs the commands behind its
 * items. The item name ties everything together: it is the object name of the menu action, the key
 * in m_commands and the "command" property of a tool button. buildMenu leaves each item disabled;
 * bindWindow and bindAction then store what a command does and enable whatever shows it. A
 * triggered item reaches runMenuCommand, which takes the work from the binding and, for a window,
 * the way of opening it from the table row. The menu has to be built before commands are bound,
 * because buildMenu disables its items without looking at m_commands.
 */
#include "shell/Main.h"

#include "shell/MainTabStrip.h"
#include "shell/Navigation.h"
#include "ui/Guarded.h"

#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace mainmenu_detail {

// How a command opens its window: Tab looks for an open copy under `window` and gives a new
// one its tab; Modal runs a dialog (ModalAlone first closes the other child windows, and opens
// nothing while one refuses); Analysis closes them likewise and opens a fresh one without a
// tab; Own runs a sequence of its own.
enum class Opens { None, Tab, Modal, ModalAlone, Analysis, Own };

// One line of the menu bar. The strings are UTF-8 literals, and a null status or after differs
// from an empty one: null leaves the command panel as it is, except for a Tab row, which then
// shows its window caption.
struct Row
{
    // Also the key under which buildMenu finds the menu again, so rows of one menu must spell it
    // identically; a differing spelling starts a second menu. "客户[&C]/批量导入" is the submenu 批量导入
    // inside 客户[&C].
    const char *menu;    // top-level menu, "/" and a submenu
    // Must be unique among the named rows, since rowOf keeps the last row inserted under a name.
    const char *name;    // item name; empty for a separator or an item without command
    const char *caption; // "-" for a separator
    // Shortcut in QKeySequence's text form, such as "Ctrl+G"; an empty text gives the item no
    // shortcut.
    const char *keys;
    bool visible;
    // Consulted for commands bound with bindWindow; a command bound with bindAction runs its
    // function whatever stands here.
    Opens opens;
    // It may differ from the item's caption: N157 is 组合装货品 in the menu, but its window is looked
    // up as 组合装产品.
    const char *window; // Tab: the caption of the window
    const char *status; // command panel text before the window opens
    // Read for Modal and ModalAlone alone; with null the status text stays in the panel after the
    // dialog has closed.
    const char *after;  // command panel text after a dialog has closed
};

using enum Opens;

// The menu bar in display order.
const Row Rows[] = {
    {"系统[&M]", "N131", "系统初始化", "", true, Modal, "", " 系统初始化", " 欢迎使用"},
    {"系统[&M]", "N130", "系统设置", "", true, Modal, "", " 系统设置", " 欢迎使用"},
    {"系统[&M]", "", "系统优化", "", false, None, "", nullptr, nullptr},
    {"系统[&M]", "N146", "历史数据归档", "", false, Modal, "", " 历史数据归档", " 欢迎使用"},
    {"系统[&M]", "", "-", "", true, None, "", nullptr, nullptr},
    {"系统[&M]", "N55", "导入个人版（2.1）数据", "", false, Own, "", nullptr, nullptr},
    {"系统[&M]", "N135", "数据备份", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "N136", "数据恢复", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "", "后台数据库", "", false, None, "", nullptr, nullptr},
    {"系统[&M]", "Excel2", "从Excel导入数据", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "N191", "导入2.1个人版数据", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "", "-", "", true, None, "", nullptr, nullptr},
    {"系统[&M]", "N149", "修改密码", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "N150", "注销", "", true, Own, "", nullptr, nullptr},
    {"系统[&M]", "N70", "锁定", "", false, Own, "", nullptr, nullptr},
    {"系统[&M]", "N151", "退出", "Ctrl+E", true, Own, "", nullptr, nullptr},

    {"目录[&L]", "T1", "店铺目录", "", true, Tab, "店铺目录", nullptr, nullptr},
    {"目录[&L]", "", "-", "", true, None, "", nullptr, nullptr},
    {"目录[&L]", "N18", "货品分类", "", true, Modal, "", " 商品分类目录", " 欢迎使用"},
    {"目录[&L]", "N23", "货品目录", "Ctrl+G", true, Tab, "货品目录", " 货品目录", nullptr},
    {"目录[&L]", "N157", "组合装货品", "", true, Tab, "组合装产品", nullptr, nullptr},
    {"目录[&L]", "", "-", "", true, None, "", nullptr, nullptr},
    {"目录[&L]", "N19", "供应商目录", "", true, Tab, "供应商目录", " 供应商目录", nullptr},
    {"目录[&L]", "", "-", "", true, None, "", nullptr, nullptr},
    {"目录[&L]", "N124", "发货方式目录", "", true, Modal, "", " 发货方式目录", " 欢迎使用"},
    {"目录[&L]", "N160", "包装方式目录", "", true, Modal, "", " 产品包装目录", " 欢迎使用"},
    {"目录[&L]", "N16", "发货方式匹配", "", false, Modal, "", " 发货方式匹配", " 欢迎使用"},
    {"目录[&L]", "N268", "国内物流设置", "", false, Modal, "", " 国内物流设置", " 欢迎使用"},
    {"目录[&L]", "", "-", "", true, None, "", nullptr, nullptr},
    {"目录[&L]", "N30", "其它", "", true, Modal, "", " 其它目录", " 欢迎使用"},

    {"客户[&C]", "N67", "客户分类", "", true, Modal, "", " 客户分类", "欢迎使用"},
    {"客户[&C]", "N108", "会员等级", "", true, Modal, "", " 会员等级", "欢迎使用"},
    {"客户[&C]", "", "-", "", true, None, "", nullptr, nullptr},
    {"客户[&C]", "N7", "客户管理", "F5", true, Tab, "客户管理", " 客户管理", nullptr},
    {"客户[&C]/批量导入", "N204", "积分初始化", "", true, Own, "", nullptr, nullptr},
    {"客户[&C]/批量导入", "N207", "预存款初始化", "", true, Own, "", nullptr, nullptr},

    {"销售[&B]/第①步.新建订单", "N171", "订单下载", "", false, Tab, "订单下载", nullptr, nullptr},
    {"销售[&B]/第①步.新建订单", "API1", "API接口", "", true, Tab, "API订单", nullptr, nullptr},
    {"销售[&B]/第①步.新建订单", "N21", "手工新建", "F1", true, Tab, "订单登记", " 订单登记",
     nullptr},
    {"销售[&B]/第①步.新建订单", "Excel1", "Excel导入", "", true, ModalAlone, "", " Excel导入订单",
     " 欢迎使用"},
    {"销售[&B]", "N33", "第②步.订单审核", "F2", true, Tab, "订单审核", nullptr, nullptr},
    {"销售[&B]", "N63", "第③步.发货出库", "F3", true, Tab, "发货出库", " 发货出库", nullptr},
    {"销售[&B]", "", "-", "", true, None, "", nullptr, nullptr},
    {"销售[&B]", "N161", "现款销售", "F7", true, Tab, "现款销售", " 现款销售", nullptr},
    {"销售[&B]", "", "-", "", true, None, "", nullptr, nullptr},
    {"销售[&B]", "", "售后跟踪", "", false, None, "", nullptr, nullptr},
    {"销售[&B]", "N163", "订单查询", "F6", true, Tab, "订单查询", nullptr, nullptr},
    {"销售[&B]/快递代收", "N35", "收代收款", "", true, Tab, "收快递代收款", "收快递代收款",
     nullptr},
    {"销售[&B]/快递代收", "N5", "已收代收款查询", "", true, Tab, "快递代收款单查询", " 代收款查询",
     nullptr},
    {"销售[&B]/邮资月结", "N99", "付月结邮资", "", true, Tab, "邮资结算", nullptr, nullptr},
    {"销售[&B]/邮资月结", "N105", "已付月结邮资查询", "", true, Tab, "邮资月结付款单查询",
     "已付月结邮资查询", nullptr},

    {"库存[&S]/入库管理", "N46", "货品入库", "F10", true, Modal, "", " 货品入库", "欢迎使用"},
    {"库存[&S]/入库管理", "", "-", "", true, None, "", nullptr, nullptr},
    {"库存[&S]/入库管理", "N152", "入库单查询", "", true, Tab, "入库单", " 入库单查询", nullptr},
    {"库存[&S]/出库管理", "N89", "货品出库", "", true, Modal, "", " 货品出库", "欢迎使用"},
    {"库存[&S]/出库管理", "", "-", "", true, None, "", nullptr, nullptr},
    {"库存[&S]/出库管理", "N154", "出库单查询", "", true, Tab, "出库单", " 出库单查询", nullptr},
    {"库存[&S]", "", "-", "", true, None, "", nullptr, nullptr},
    {"库存[&S]", "N86", "当前库存", "F9", true, Tab, "当前库存", " 当前库存", nullptr},
    {"库存[&S]", "N65", "今日断货", "", true, Modal, "", " 今日断货", " 欢迎使用"},
    {"库存[&S]", "", "-", "", true, None, "", nullptr, nullptr},
    {"库存[&S]/盘点管理", "N87", "库存盘点", "", true, Tab, "库存盘点", " 库存盘点", nullptr},
    {"库存[&S]/盘点管理", "", "-", "", true, None, "", nullptr, nullptr},
    {"库存[&S]/盘点管理", "N155", "盘点单查询", "", true, Tab, "盘点单查询", " 盘点单查询",
     nullptr},
    {"库存[&S]", "N59", "组装拆卸", "", true, Modal, "", " 组装拆卸", "欢迎使用"},

    {"统计[&A]", "N61", "发货公告", "", true, Modal, "", " 发货公告", " 欢迎使用"},
    {"统计[&A]", "N172", "经营看板", "", false, Modal, "", " 经营看板", " 欢迎使用"},
    {"统计[&A]/销售统计", "N39", "销售日报表", "", true, Tab, "业务分日统计", " 销售日报表",
     nullptr},
    {"统计[&A]/销售统计", "", "-", "", true, None, "", nullptr, nullptr},
    {"统计[&A]/销售统计", "N213", "销售明细帐", "", true, Tab, "销售明细账", " 销售明细账",
     nullptr},
    {"统计[&A]/销售统计", "N214", "销售汇总帐", "", true, Tab, "销售汇总账", " 销售汇总帐",
     nullptr},
    {"统计[&A]/仓库统计", "N32", "入库明细账", "", true, Tab, "入库明细账", " 入库明细账", nullptr},
    {"统计[&A]/仓库统计", "N128", "出库明细账", "", true, Tab, "出库明细账", " 出库明细账",
     nullptr},
    {"统计[&A]/仓库统计", "", "-", "", true, None, "", nullptr, nullptr},
    {"统计[&A]/仓库统计", "N219", "入库汇总账", "", true, Tab, "入库汇总账", " 入库汇总账",
     nullptr},
    {"统计[&A]/仓库统计", "N221", "出库汇总账", "", true, Tab, "出库汇总账", " 出库汇总账",
     nullptr},
    {"统计[&A]/仓库统计", "", "-", "", true, None, "", nullptr, nullptr},
    {"统计[&A]/仓库统计", "N174", "进出库报表", "", true, Tab, "进出库报表", " 进出库报表",
     nullptr},
    {"统计[&A]/客户统计", "N38", "客户排行", "", true, Tab, "客户排行", " 客户排行", nullptr},
    {"统计[&A]/客户统计", "N242", "积分增减报表", "", true, Tab, "积分增减报表", " 积分增减报表",
     nullptr},
    {"统计[&A]/客户统计", "N250", "预存款进出报表", "", true, Tab, "预存款进出报表",
     " 预存款进出报表", nullptr},
    {"统计[&A]/发货统计", "N45", "店铺发货统计", "", true, Modal, "", " 店铺发货统计", nullptr},
    {"统计[&A]/发货统计", "N92", "配送费用(邮资)", "", true, Tab, "配送费用统计", " 配送费用(邮资)",
     nullptr},
    {"统计[&A]/发货统计", "N40", "邮资收益", "", true, Modal, "", " 邮资收益", " 欢迎使用"},
    {"统计[&A]", "N127", "店铺业绩", "", true, Tab, "店铺业绩统计", " 店铺业绩", nullptr},

    {"分析[&J]/综合统计", "N97", "日经营历程", "", false, Analysis, "", " 日经营历程", nullptr},
    {"分析[&J]/综合统计", "N176", "月经营历程", "", false, Analysis, "", " 月经营历程", nullptr},
    {"分析[&J]/货品库存", "N184", "单品进价分析", "", false, Analysis, "", " 单品进价分析",
     nullptr},
    {"分析[&J]/货品库存", "N180", "商品畅销分析", "", false, Analysis, "", " 商品畅销分析",
     nullptr},
    {"分析[&J]/货品库存", "N264", "滞销商品分析", "", false, Modal, "", " 滞销商品分析",
     " 欢迎使用"},
    {"分析[&J]/货品库存", "N182", "售出商品分布", "", false, Analysis, "", " 售出商品统计",
     nullptr},
    {"分析[&J]/货品库存", "N183", "在库货品分布", "", false, Analysis, "", " 在库货品分布",
     nullptr},
    {"分析[&J]/客户统计", "N186", "客户贡献分析", "", false, Analysis, "", " 客户贡献分析",
     nullptr},
    {"分析[&J]/客户统计", "N28", "重复购买统计", "", false, Analysis, "", " 重复购买统计", nullptr},
    {"分析[&J]/客户统计", "N17", "客户分布统计", "", false, Analysis, "", " 客户分布统计", nullptr},
    {"分析[&J]/客户统计", "N114", "客户增长情况", "", false, Analysis, "", " 客户增长情况",
     nullptr},
    {"分析[&J]/客户统计", "N49", "流失客户统计", "", false, Analysis, "", " 流失客户统计", nullptr},
    {"分析[&J]/客户统计", "", "-", "", false, None, "", nullptr, nullptr},
    {"分析[&J]/客户统计", "N229", "客单价分析", "", false, ModalAlone, "", " 客单价分析", nullptr},
    {"分析[&J]", "", "-", "", false, None, "", nullptr, nullptr},
    {"分析[&J]/数据挖掘", "N26", "业务排行", "", false, Analysis, "", " 业务排行", nullptr},
    {"分析[&J]/数据挖掘", "N187", "供应商分析", "", false, Analysis, "", " 供应商分析", nullptr},
    {"分析[&J]/数据挖掘", "N188", "定单处理周期", "", false, Analysis, "", " 定单处理周期",
     nullptr},
    {"分析[&J]/数据挖掘", "N251", "邮资月度统计", "", false, Analysis, "", " 邮资月度统计",
     nullptr},
    {"分析[&J]/数据挖掘", "N118", "店铺情况统计", "", false, Analysis, "", " 店铺情况统计",
     nullptr},

    {"自定义[&D]", "N209", "工具栏", "", false, Own, "", nullptr, nullptr},
    {"自定义[&D]", "", "-", "", false, None, "", nullptr, nullptr},
    {"自定义[&D]", "N79", "报表配置", "", true, Modal, "", " 报表配置", " 欢迎使用"},
    {"自定义[&D]", "N57", "其它界面布局", "", true, Modal, "", " 界面布局", " 欢迎使用"},
    {"自定义[&D]", "", "-", "", true, None, "", nullptr, nullptr},
    {"自定义[&D]", "", "订单解析模板", "", false, None, "", nullptr, nullptr},
    {"自定义[&D]", "N223", "货运单货品项", "", true, Modal, "", " 货运单货品项", " 欢迎使用"},
    {"自定义[&D]", "N193", "自定义字段", "", true, Modal, "", " 自定义字段", " 欢迎使用"},
    {"自定义[&D]", "N12", "订单标记", "", true, Modal, "", " 订单标记", " 欢迎使用"},

    {"服务[&T]", "N96", "检查最新版本", "", true, Own, "", nullptr, nullptr},
    {"服务[&T]", "", "-", "", true, None, "", nullptr, nullptr},
    {"服务[&T]", "N159", "邮件模板", "", true, Modal, "", " 邮件模板", " 欢迎使用"},
    {"服务[&T]", "N14", "手机短信", "", true, Modal, "", nullptr, nullptr},
    {"服务[&T]", "N142", "打印快递单", "", true, Modal, "", nullptr, nullptr},
    {"服务[&T]", "N95", "浏览器插件", "", true, Modal, "", " 浏览器插件", " 欢迎使用"},
    {"服务[&T]", "N15", "计算器", "", true, Own, "", nullptr, nullptr},
    {"服务[&T]", "N140", "记事本", "", true, Modal, "", " 记事本", " 欢迎使用"},

    {"帮助[&H]", "N13", "官方网站", "", true, Own, "", nullptr, nullptr},
    {"帮助[&H]", "N71", "用户手册", "", true, Own, "", nullptr, nullptr},
    {"帮助[&H]", "N66", "安装目录", "", true, Own, "", nullptr, nullptr},
    {"帮助[&H]", "", "-", "", false, None, "", nullptr, nullptr},
    {"帮助[&H]", "N3", "检测新版本", "", true, Own, "", nullptr, nullptr},
    {"帮助[&H]", "N76", "关于", "", true, Modal, "", nullptr, nullptr},
};

// The top-level menu hidden as a whole.
const QString HiddenMenu = QStringLiteral("分析[&J]");

// Finds the table row of a command, or null when the name has no row. The returned pointer stays
// valid for the whole run because it points into the constant table.
const Row *rowOf(const QString &name)
{
    // Built on the first call and kept, so later lookups don't walk the table again.
    static const QHash<QString, const Row *> byName = [] {
        QHash<QString, const Row *> rows;
        for (const Row &row : Rows) {
            // Separators and items without a command share the empty name; they are left out so
            // that an empty name finds no row.
            if (*row.name)
                rows.insert(QString::fromUtf8(row.name), &row);
        }
        return rows;
    }();
    // For a missing key, value() gives a default-constructed pointer, which is null.
    return byName.value(name);
}

// Converts a table string for Qt. The captions are Chinese, so reading them as Latin-1 would
// garble them.
QString text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace mainmenu_detail

// Creates menus, items and shortcuts in table order and connects the named items to
// runMenuCommand. Call it once: the map of menus lives for one call, so a second call would add
// all the menus again.
void TForm_main::buildMenu()
{
    using mainmenu_detail::text;
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Menus made so far, keyed by their full path as written in the rows.
    QHash<QString, QMenu *> menus;
    // Returns the menu for a path and creates it at its first use. A submenu's parent must already
    // be in the map, because the parent is looked up here and not created.
    const auto menuOf = [&](const QString &path) {
        if (QMenu *menu = menus.value(path))
            return menu;
        // The first slash splits the path, so there are two levels at most. In "销售[&B]/快递代收" it is
        // at index 6: left(6) is the parent 销售[&B] and mid(7) the caption 快递代收. A top-level path
        // gives -1.
        const int slash = path.indexOf(u'/');
        QMenu *menu = nullptr;
        if (slash < 0) {
            menu = bar->addMenu(path);
            // The hidden menu is still created with all its items, so findChild and the bindings
            // work for them as for visible ones.
            menu->menuAction()->setVisible(path != mainmenu_detail::HiddenMenu);
        } else {
            QMenu *parentMenu = menus.value(path.left(slash));
            menu = parentMenu->addMenu(path.mid(slash + 1));
        }
        // By default Qt hides leading, trailing and doubled separators. With this off, the visible
        // flag of the row alone decides, even where neighbouring items are hidden.
        menu->setSeparatorsCollapsible(false);
        menus.insert(path, menu);
        return menu;
    };

    // A menu or submenu takes its place where its first row stands, so moving rows also moves
    // menus.
    for (const mainmenu_detail::Row &row : mainmenu_detail::Rows) {
        const QString path = text(row.menu);
        // Makes the parent first, as menuOf needs it. For 客户[&C]/批量导入 this line asks for 客户[&C],
        // and the next call then adds the submenu to it.
        if (path.contains(u'/'))
            menuOf(path.left(path.indexOf(u'/')));
        QMenu *menu = menuOf(path);
        QAction *action = nullptr;
        if (text(row.caption) == QStringLiteral("-")) {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(text(row.caption));
            action->setShortcut(QKeySequence(text(row.keys)));
            const QString name = text(row.name);
            // An item with a caption but no name gets no connection and cannot be bound, so it
            // stays disabled.
            if (!name.isEmpty()) {
                // updateCommandState finds the item by this object name.
                action->setObjectName(name);
                // The action itself travels along as the sender, so a function bound with
                // bindAction can tell what triggered it.
                connect(action, &QAction::triggered, this,
                        [this, name, action] { runMenuCommand(name, action); });
            }
        }
        action->setVisible(row.visible);
        // Items wait here for their binding. A command that is never bound stays visible if its
        // row says so, but greyed out.
        action->setEnabled(false);
    }

    // The lookup goes through the object name, so this must follow the loop that sets the names.
    if (QAction *goods = findChild<QAction *>(QStringLiteral("N23")))
        goods->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    if (QAction *sets = findChild<QAction *>(QStringLiteral("N157")))
        sets->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
}

// Binds a command that opens a window. How it opens comes from the table row, so the name needs a
// row whose opens is Tab, Modal, ModalAlone or Analysis; otherwise the command is enabled but
// opens nothing. afterShow is used for Tab windows alone.
void TForm_main::bindWindow(const QString &name, std::function<QWidget *()> create,
                            std::function<void(QWidget *)> afterShow)
{
    // The empty third member marks this as a window binding. Binding a name again replaces its
    // earlier binding.
    m_commands.insert(name, Binding{std::move(create), std::move(afterShow), {}});
    updateCommandState(name);
}

// Binds a command that runs a function of its own. The function takes precedence over the table
// row, so it also works for a name without a row.
void TForm_main::bindAction(const QString &name, std::function<void(QObject *)> run)
{
    m_commands.insert(name, Binding{{}, {}, std::move(run)});
    updateCommandState(name);
}

// A command is ready as soon as it has a binding; whether its work can succeed at the moment is
// not tested here.
bool TForm_main::commandReady(const QString &name) const
{
    return m_commands.contains(name);
}

// Brings everything that offers the command into line with its binding: the menu item, the tool
// buttons and the links on open navigation pages.
void TForm_main::updateCommandState(const QString &name)
{
    const bool ready = commandReady(name);
    // A command may have no menu item; findChild then returns null and the buttons and pages are
    // still updated.
    if (QAction *action = findChild<QAction *>(name))
        action->setEnabled(ready);
    // The loop goes on after a match, so several buttons may share one command. Buttons already
    // deleted have become null through QPointer and are skipped.
    for (const QPointer<QToolButton> &button : std::as_const(ToolButtons)) {
        if (button && button->property("command").toString() == name)
            button->setEnabled(ready);
    }
    // The pages are refreshed whichever command changed, since their links are not looked up by
    // name here.
    for (QWidget *window : childWindows()) {
        if (auto *page = qobject_cast<TForm_Navigate *>(window))
            page->refreshLinks();
    }
}

// Runs a bound command. A menu item arrives here with its action as sender, but other callers,
// such as the tray's calculator entry, come with a name alone and may ask for a command whose item
// is disabled or unbound.
void TForm_main::runMenuCommand(const QString &name, QObject *sender)
{
    using mainmenu_detail::Opens;
    const auto binding = m_commands.constFind(name);
    const mainmenu_detail::Row *row = mainmenu_detail::rowOf(name);
    // A name without a binding is ignored.
    if (binding == m_commands.constEnd())
        return;
    RunGuarded([&] {
        // The binding's own function goes first. Without a row nothing says how to open a window,
        // so a window binding ends here without creating one.
        if (binding->run || !row) {
            if (binding->run)
                binding->run(sender);
            return;
        }
        // Writes to the command panel unless the row holds null, which keeps the text already
        // there.
        const auto status = [this](const char *value) {
            if (value)
                setStatusPanel(2, QString::fromUtf8(value));
        };
        switch (row->opens) {
        case Opens::Tab:
            // A window without a text of its own names itself, so it never keeps the text
            // of the window that was in front before it.
            if (row->status)
                status(row->status);
            else
                setStatusPanel(2, QStringLiteral(" ") + QString::fromUtf8(row->window));
            // The create function is handed over uncalled, so no new window has to be built when a
            // copy is already open.
            openChildTab(QString::fromUtf8(row->window), binding->create, binding->afterShow);
            break;
        case Opens::ModalAlone:
        case Opens::Modal:
            // Both kinds run a dialog. If a child window refuses to close, ModalAlone stops before
            // the panel text changes and before the dialog is created.
            if (row->opens == Opens::ModalAlone && !CloseOtherChildren())
                break;
            status(row->status);
            // openModal returns once the dialog has closed, so the text set next replaces the
            // status at that moment. N30 shows " 其它目录" while open and " 欢迎使用" afterwards.
            openModal(binding->create());
            status(row->after);
            break;
        case Opens::Analysis:
            if (!CloseOtherChildren())
                break;
            status(row->status);
            // The window stays open after this call, so no closing text follows, and the status
            // remains in the panel.
            openAnalysis(binding->create());
            break;
        // None rows carry no name and so are not found by rowOf. An Own row comes this far when it
        // was bound with bindWindow, and then nothing opens.
        case Opens::None:
        case Opens::Own:
            break;
        }
    });
}

// Takes ownership of the window, runs it if it is a QDialog and deletes it on return. The dialog
// must not set WA_DeleteOnClose, or it would be deleted twice.
void TForm_main::openModal(QWidget *window)
{
    // Holding it here also deletes the window when exec throws or when it is not a dialog.
    std::unique_ptr<QWidget> owner(window);
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->exec();
}

// Shows the window and returns at once, unlike openModal. It is not deleted here, and it gets no
// tab.
void TForm_main::openAnalysis(QWidget *window)
{
    showChild(window);
}
