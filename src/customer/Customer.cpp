/*
 * Builds the customer window, fills its tree and turns user input into list filters. The
 * constructor creates the widgets, wires them and fills the tree, but loads no customers; the
 * first show restores the splitter sizes and then FormShow loads the list without a condition.
 * After that a tree click, a chosen search mode or a search text each becomes a condition that
 * goes to ListView1->ApplyFilter, while the refresh commands keep the condition and only reload.
 * Commands that bring their own window are looked up while wiring, and their buttons stay off when
 * no handler is installed.
 */
#include "customer/Customer.h"

#include "customer/CustomerFileData.h"
#include "customer/CustomerLookups.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"
#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/PagedListBar.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/DialogParts.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace customer_detail {

// The design sizes of the tree and the tabs, until the user moves a splitter.
constexpr int TreeWidth = 167;
constexpr int TabsHeight = 193;

// Adds up the two panes without the handle between them. value() yields 0 for a missing index, so
// a splitter with fewer than two panes gives a smaller sum instead of an out-of-range access.
int total(const QSplitter *splitter)
{
    const QList<int> sizes = splitter->sizes();
    return sizes.value(0) + sizes.value(1);
}

} // namespace customer_detail

// buildUi has to come first: FormCreate fills TreeView1 and sets the columns of ListView1, and
// both are null until then.
TForm_Customer::TForm_Customer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Customer"));
    setWindowTitle(QStringLiteral("客户管理"));
    buildUi();
    Guarded(this, &TForm_Customer::FormCreate)();
}

// Creates the widgets from the inside out and connects them at the very end. buildTopBar,
// buildButtonBar, buildTabs and buildMenus each set member pointers that connectHandlers
// dereferences, so it has to stay the last call.
void TForm_Customer::buildUi()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The node texts are the input of CustomerTreeFilter, so editing one in place would change
    // what a click filters for.
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    ListView1 = new LayoutList(CustomerListSpec(), this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy a right click emits customContextMenuRequested, which lets connectHandlers
    // run PopupMenu2Popup before the menu opens.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The colours come from the hidden values of the row, so a row is coloured by what it holds at
    // that moment; a change of blacklist or flag has to reach those values to be seen.
    ListView1->setColourRule([](const LayoutList &list, int row) {
        return CustomerRowColours(list.hiddenValue(row, QStringLiteral("blacklist")),
                                  list.hiddenValue(row, QStringLiteral("flag")));
    });
    // The bar belongs to the list's paging but is laid out in centre, below Splitter2, so it keeps
    // its place when the user drags the tabs higher or lower.
    ListBar = ListView1->bar();
    ListBar->nameLinks({QStringLiteral("SpeedButton20"), QStringLiteral("SpeedButton21"),
                        QStringLiteral("SpeedButton22"), QStringLiteral("SpeedButton23"),
                        QStringLiteral("SpeedButton24")});

    // The list and its button bar form one pane, so the splitter handle moves them together and
    // cannot come between them.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(ListView1, 1);
    upperLayout->addWidget(buildButtonBar());

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->addWidget(upper);
    Splitter2->addWidget(buildTabs());
    // Extra height goes to the list when the window grows, and the tabs keep the height the user
    // gave them.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // The 400 is only a starting share: QSplitter fits the given sizes to the height it really
    // has, so the pair need not add up to it.
    Splitter2->setSizes({400, customer_detail::TabsHeight});

    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(Splitter2, 1);
    centreLayout->addWidget(ListBar);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(centre);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({customer_detail::TreeWidth, 800});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    layout->addWidget(Splitter1, 1);
    buildMenus();
    connectHandlers();
}

QWidget *TForm_Customer::buildTopBar()
{
    using namespace customer_detail;
    auto *bar = new QWidget(this);
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(CustomerSearchModes());
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setPlaceholderText(QStringLiteral("模糊查询 "));
    // addItems makes the first entry current in an empty combo box. Going back to -1 leaves no
    // mode chosen, and only then is the placeholder text visible.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setStyleSheet(QStringLiteral("QComboBox { background-color: #c0c0c0; }"));
    Edit_Find = NewSearchBox(this, bar);
    Edit_Find->setMaxVisibleItems(30);
    // An editable combo box completes typed text from its entries by default. Without the
    // completer a suggestion gets into the search only when the user picks it.
    Edit_Find->setCompleter(nullptr);
    Edit_Find->setMinimumWidth(180);
    BitBtn1 = NewFlatButton(QStringLiteral("查询"), "BitBtn1", bar);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", bar);
    Label3 = NewLinkButton(QStringLiteral("全选"), "Label3", bar);
    Label6 = NewLinkButton(QStringLiteral("反选"), "Label6", bar);
    SpeedButton18 = NewFlatButton(QStringLiteral("新建"), "SpeedButton18", bar);
    SpeedButton11 = NewFlatButton(QStringLiteral("修改"), "SpeedButton11", bar);
    SpeedButton17 = NewFlatButton(QStringLiteral("删除"), "SpeedButton17", bar);
    SpeedButton1 = NewFlatButton(QStringLiteral("导出"), "SpeedButton1", bar);
    SpeedButton1->setToolTip(QStringLiteral("将当前记录导出到Excel格式"));
    SeebackButton = NewFlatButton(QStringLiteral("回访设置"), "SeebackButton", bar);
    DetailButton = NewFlatButton(QStringLiteral("明细"), "DetailButton", bar);
    ListButton = NewFlatButton(QStringLiteral("列表"), "ListButton", bar);
    // These three have no handler. The explicit hide() matters because Qt shows the children of a
    // bar along with it, except those hidden by a call of their own.
    for (QToolButton *button : {SeebackButton, DetailButton, ListButton}) {
        button->setEnabled(false);
        button->hide();
    }

    LayOutListTopBar(bar, ComboBox1, Edit_Find, BitBtn1, {Label7, Label3, Label6},
                     {SpeedButton18, SpeedButton11, SpeedButton17, SpeedButton1, SeebackButton,
                      DetailButton, ListButton});
    return bar;
}

QWidget *TForm_Customer::buildButtonBar()
{
    using namespace customer_detail;
    auto *bar = new QWidget(this);
    SpeedButton16 = NewFlatButton(QStringLiteral("数据整理"), "SpeedButton16", bar);
    SpeedButton4 = NewFlatButton(QStringLiteral("合并客户"), "SpeedButton4", bar);
    SpeedButton10 = NewFlatButton(QStringLiteral("统计"), "SpeedButton10", bar);
    SpeedButton9 = NewFlatButton(QStringLiteral("增减积分"), "SpeedButton9", bar);
    SpeedButton13 = NewFlatButton(QStringLiteral("预存款"), "SpeedButton13", bar);
    SpeedButton8 = NewFlatButton(QStringLiteral("发邮件"), "SpeedButton8", bar);
    SpeedButton12 = NewFlatButton(QStringLiteral("发短信"), "SpeedButton12", bar);
    SpeedButton3 = NewFlatButton(QStringLiteral("QQ"), "SpeedButton3", bar);
    SpeedButton15 = NewFlatButton(QStringLiteral("旺旺"), "SpeedButton15", bar);
    BulkMailButton = NewFlatButton(QStringLiteral("邮件群发"), "BulkMailButton", bar);
    BulkSmsButton = NewFlatButton(QStringLiteral("短信群发"), "BulkSmsButton", bar);
    for (QToolButton *button : {BulkMailButton, BulkSmsButton}) {
        button->setEnabled(false);
        button->hide();
    }
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *button : {SpeedButton16, SpeedButton4, SpeedButton10})
        layout->addWidget(button);
    // The stretch pushes the later buttons to the right edge, so the commands for the file as a
    // whole stand apart from those for customers.
    layout->addStretch();
    for (QToolButton *button : {SpeedButton9, SpeedButton13, SpeedButton8, SpeedButton12,
                                SpeedButton3, SpeedButton15, BulkMailButton, BulkSmsButton})
        layout->addWidget(button);
    return bar;
}

QWidget *TForm_Customer::buildTabs()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Neither this page nor Memo1 gets a parent here; addTab below hands both to the tab widget,
    // which then deletes them with itself.
    auto *tradePage = new QWidget;
    SpeedButton14 = NewFlatButton(QStringLiteral("导出"), "SpeedButton14", tradePage);
    ListView2 = new RecordGrid(tradePage);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setShowGrid(true);
    ListView2->setLoadSelectsFirstRow(false);
    ListView2->setTitleSort(RecordGrid::TitleSort::ByShownText);
    QList<int> moneyColumns;
    // Both bounds are included, so bounds of 3 and 5 would give the columns 3, 4 and 5. They are
    // positions in CustomerTradeColumns: a column inserted before or among them means that the
    // bounds must be adapted.
    for (int column = FirstTradeMoneyColumn; column <= LastTradeMoneyColumn; ++column)
        moneyColumns.append(column);
    ListView2->setNumericColumns(moneyColumns);
    QList<RecordColumn> columns;
    const QList<CustomerTradeColumn> tradeColumns = CustomerTradeColumns();
    for (int i = 0; i < tradeColumns.size(); ++i) {
        RecordColumn column;
        column.title = QString::fromUtf8(tradeColumns.at(i).title);
        column.field = QString::fromLatin1(tradeColumns.at(i).field);
        column.width = tradeColumns.at(i).width;
        // Alignment also goes by position: the columns at index 0 and 16 are left-aligned, the
        // others centred. Reordering CustomerTradeColumns requires a change here too.
        const bool left = i == 0 || i == 16;
        column.alignment = left ? Qt::AlignLeft : Qt::AlignHCenter;
        columns.append(column);
    }
    ListView2->setColumns(columns);
    // Whichever column stands last in CustomerTradeColumns is hidden, so a new visible column has
    // to go before it. The view hides it, the model keeps it. This must follow setColumns, because
    // a column has to exist before it can be hidden.
    ListView2->setColumnHidden(int(tradeColumns.size()) - 1, true);
    // A selected order stands out white on navy, also while the list has no focus.
    QPalette palette = ListView2->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
        palette.setColor(group, QPalette::HighlightedText, QColor(Qt::white));
    }
    ListView2->setPalette(palette);
    auto *tradeLayout = new QVBoxLayout(tradePage);
    tradeLayout->setContentsMargins(2, 2, 2, 2);
    auto *tradeButtons = new QHBoxLayout;
    tradeButtons->addWidget(SpeedButton14);
    tradeButtons->addStretch();
    tradeLayout->addLayout(tradeButtons);
    tradeLayout->addWidget(ListView2, 1);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    Memo1->setPalette(memoPalette);

    // The first page added becomes current and emits currentChanged. PageControl1Change is
    // connected later, in connectHandlers, so it does not run in a half-built window.
    PageControl1->addTab(tradePage, QStringLiteral("交易"));
    PageControl1->addTab(Memo1, QStringLiteral("备注"));
    return PageControl1;
}

void TForm_Customer::buildMenus()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The menu owns the new action; the returned pointer is kept in a member where a handler or an
    // enabled state has to be set later.
    auto add = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    N22 = add(PopupMenu2, "N22", QStringLiteral("邮件联系"));
    thisSpeedButton11Click1 =
        add(PopupMenu2, "thisSpeedButton11Click1", QStringLiteral("编辑记录"));
    N23 = add(PopupMenu2, "N23", QStringLiteral("发送短信"));
    N24 = add(PopupMenu2, "N24", QStringLiteral("交易统计"));
    PrintMenu = PopupMenu2->addMenu(QStringLiteral("打印"));
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    // The entry seen in the parent menu is the submenu's menuAction, so that action has to be
    // hidden and disabled, not the QMenu itself.
    PrintMenu->menuAction()->setVisible(false);
    PrintMenu->menuAction()->setEnabled(false);
    add(PrintMenu, "PrintWaybillItem", QStringLiteral("快递单"))->setEnabled(false);
    add(PrintMenu, "PrintLabelItem", QStringLiteral("包裹标签"))->setEnabled(false);
    PopupMenu2->addSeparator();
    N2 = add(PopupMenu2, "N2", QStringLiteral("增减积分"));
    N3 = add(PopupMenu2, "N3", QStringLiteral("预存款"));
    PopupMenu2->addSeparator();
    N7 = PopupMenu2->addMenu(QStringLiteral("类别"));
    N7->setObjectName(QStringLiteral("N7"));
    PopupMenu2->addSeparator();
    N5 = add(PopupMenu2, "N5", QStringLiteral("打入黑名单"));
    N11 = add(PopupMenu2, "N11", QStringLiteral("撤销黑名单"));
    PopupMenu2->addSeparator();
    N13 = add(PopupMenu2, "N13", QStringLiteral("做标记"));
    N17 = add(PopupMenu2, "N17", QStringLiteral("撤销标记"));
    PopupMenu2->addSeparator();
    N19 = add(PopupMenu2, "N19", QStringLiteral("刷新"));
    N8 = add(PopupMenu2, "N8", QStringLiteral("配置显示列"));
    N9 = add(PopupMenu2, "N9", QStringLiteral("保存表格布局"));
}

// Connects the controls to their handlers through Guarded or RunGuarded. Signals with arguments
// the handler does not take go through a small lambda that drops them; the handler then reads the
// state from the control.
void TForm_Customer::connectHandlers()
{
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this] { Guarded(this, &TForm_Customer::TreeView1Click)(); });
    // activated comes from a choice by the user, not from setCurrentIndex, and also when the same
    // entry is chosen again. So picking the current mode once more applies its filter anew.
    connect(ComboBox1, &QComboBox::activated, this,
            [this] { Guarded(this, &TForm_Customer::ComboBox1Change)(); });
    // Buttons bound by bindCommand must not be listed here as well, or one click would run two
    // handlers.
    const std::pair<QToolButton *, void (TForm_Customer::*)()> buttons[] = {
        {BitBtn1, &TForm_Customer::suitempBitBtn1Click},
        {Label7, &TForm_Customer::Label7Click},
        {Label3, &TForm_Customer::Label3Click},
        {Label6, &TForm_Customer::Label6Click},
        {SpeedButton18, &TForm_Customer::SpeedButton18Click},
        {SpeedButton11, &TForm_Customer::SpeedButton11Click},
        {SpeedButton17, &TForm_Customer::SpeedButton17Click},
        {SpeedButton1, &TForm_Customer::SpeedButton1Click},
        {SpeedButton8, &TForm_Customer::SpeedButton8Click},
        {SpeedButton3, &TForm_Customer::SpeedButton3Click},
        {SpeedButton15, &TForm_Customer::SpeedButton15Click},
        {SpeedButton14, &TForm_Customer::SpeedButton14Click},
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    // N22 and thisSpeedButton11Click1 use the handlers of SpeedButton8 and SpeedButton11, so the
    // menu and the button bar cannot drift apart. N2, N3, N23 and N24 get theirs from bindCommand.
    const std::pair<QAction *, void (TForm_Customer::*)()> actions[] = {
        {N22, &TForm_Customer::SpeedButton8Click},
        {thisSpeedButton11Click1, &TForm_Customer::SpeedButton11Click},
        {N5, &TForm_Customer::N5Click},
        {N11, &TForm_Customer::N11Click},
        {N13, &TForm_Customer::N13Click},
        {N17, &TForm_Customer::N17Click},
        {N19, &TForm_Customer::N19Click},
        {N8, &TForm_Customer::N8Click},
        {N9, &TForm_Customer::N9Click},
    };
    for (const auto &[action, handler] : actions)
        connect(action, &QAction::triggered, this, Guarded(this, handler));

    connect(ListView1, &LayoutList::selectionMoved, this,
            [this](int row) { RunGuarded([&] { ListView1SelectItem(row); }); });
    connect(ListView1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_Customer::SpeedButton11Click));
    // PopupMenu2Popup runs before popup(), so the menu opens in the state it leaves behind. For a
    // scroll area the position is relative to the viewport; mapping it through the list itself
    // would shift the menu by the height of the header.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        Guarded(this, &TForm_Customer::PopupMenu2Popup)();
        PopupMenu2->popup(ListView1->viewport()->mapToGlobal(pos));
    });
    connect(ListView2, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_Customer::ListView2DblClick));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { Guarded(this, &TForm_Customer::PageControl1Change)(); });
    // splitterMoved comes from dragging the handle, not from setSizes, so restoreSizes does not
    // write the sizes it has just read back to the settings.
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this] { Guarded(this, &TForm_Customer::Splitter1Moved)(); });
    connect(Splitter2, &QSplitter::splitterMoved, this,
            [this] { Guarded(this, &TForm_Customer::Splitter2Moved)(); });

    // The mail window comes with the messaging; the contact pages need their hosts.
    SpeedButton8->setEnabled(Openers::customerNotify().installed());
    N22->setEnabled(Openers::customerNotify().installed());
    // The hosts are read once, while the window is being built; nothing here looks again, so a
    // host entered later does not enable the button of a window already open.
    SpeedButton3->setEnabled(!PeerSettings::qqChatHost().isEmpty());
    SpeedButton15->setEnabled(!PeerSettings::wangwangHost().isEmpty());
    bindCommand(CustomerFileCommand::TidyUp, SpeedButton16, nullptr);
    bindCommand(CustomerFileCommand::MergeCustomers, SpeedButton4, nullptr);
    bindCommand(CustomerFileCommand::TradeSummary, SpeedButton10, N24);
    bindCommand(CustomerFileCommand::PointsLedger, SpeedButton9, N2);
    bindCommand(CustomerFileCommand::PreDepositLedger, SpeedButton13, N3);
    bindCommand(CustomerFileCommand::SendSms, SpeedButton12, N23);
    // Has to follow the bindCommand call for SendSms, which enables the button and the menu item
    // on the handler alone; this call then applies the stricter rule.
    updateSmsCommand();
    // Ticks change with a click, 全选, 反选 and every load.
    const RecordTableModel *rows = ListView1->records();
    connect(rows, &QAbstractItemModel::modelReset, this, &TForm_Customer::updateSmsCommand);
    // Removing a row can take away the last tick without any dataChanged, which would leave the
    // SMS command enabled with nothing ticked.
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TForm_Customer::updateSmsCommand);
    connect(rows, &QAbstractItemModel::dataChanged, this, &TForm_Customer::updateSmsCommand);
}

// The handler is needed in either case; on top of it there must be the SMS window or at least one
// ticked row. For example, with the handler but no window, 0 ticked rows turn the command off, and
// ticking one row turns it on through dataChanged.
void TForm_Customer::updateSmsCommand()
{
    const bool usable =
        bool(CustomerFileCommandHandler(CustomerFileCommand::SendSms)) &&
        (Openers::orderSms().installed() || !ListView1->records()->tickedRows().isEmpty());
    SpeedButton12->setEnabled(usable);
    N23->setEnabled(usable);
}

// The handler is looked up once, so one installed later reaches only windows created after that.
// Without a handler the controls are disabled and nothing is connected. The button must not be
// null; the action may be, for commands without a menu item.
void TForm_Customer::bindCommand(CustomerFileCommand command, QToolButton *button, QAction *action)
{
    const CustomerFileHandler handler = CustomerFileCommandHandler(command);
    const bool installed = bool(handler);
    // Captures the handler by value because the local variable is gone when the click comes. The
    // handler gets the window itself and works on its public members.
    auto run = [this, handler] { RunGuarded([&] { handler(*this); }); };
    button->setEnabled(installed);
    if (installed)
        connect(button, &QToolButton::clicked, this, run);
    if (!action)
        return;
    action->setEnabled(installed);
    if (installed)
        connect(action, &QAction::triggered, this, run);
}

// A node carries nothing but its text. TreeView1Click passes on that text and the parent's, so the
// root above a node is what tells a class from a grade of the same name. The columns are set here
// because FormShow loads rows into them.
void TForm_Customer::FormCreate()
{
    TreeView1->clear();
    auto *classes = new QTreeWidgetItem(TreeView1, {CustomerClassRootText});
    // An item created with a parent appends itself and belongs to it, so the pointer need not be
    // kept or deleted.
    for (const QString &name : CustomerClassNames())
        new QTreeWidgetItem(classes, {name});
    new QTreeWidgetItem(classes, {UnclassifiedCustomerText});
    auto *grades = new QTreeWidgetItem(TreeView1, {MemberGradeRootText});
    for (const QString &grade : MemberGradeNames())
        new QTreeWidgetItem(grades, {grade});
    SetupCustomerColumns();
}

void TForm_Customer::SetupCustomerColumns()
{
    ListView1->SetupColumns();
}

// Qt sends a show event each time the window appears, but this work belongs to the first one;
// m_shown keeps track of that. The sizes are restored before FormShow, so the list loads into
// panes that already have them.
void TForm_Customer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] {
        RunGuarded([this] { restoreSizes(); });
        FormShow();
    });
}

// A negative stored value means none, and the design size stays; 0 is valid and stands for a
// collapsed pane. The other pane gets the rest: with a total of 967 and a stored width of 200 the
// sizes are 200 and 767. If the stored width is 1000, qMax turns the rest of -33 into 1, and the
// splitter fits the pair to its real width.
void TForm_Customer::restoreSizes()
{
    using customer_detail::total;
    const int left = LoadCustomerTreeWidth();
    if (left >= 0)
        Splitter1->setSizes({left, qMax(1, total(Splitter1) - left)});
    // Here the stored value is the lower pane, so the rest goes to the upper one: a total of 593
    // and a stored height of 250 give 343 and 250.
    const int bottom = LoadCustomerTabsHeight();
    if (bottom >= 0)
        Splitter2->setSizes({qMax(1, total(Splitter2) - bottom), bottom});
}

void TForm_Customer::FormShow()
{
    TreeView1->expandAll();
    Edit_Find->setFocus();
    {
        // The remembered mode is shown; it filters only when chosen.
        const QSignalBlocker blocker(ComboBox1);
        const int mode = LoadCustomerSearchMode();
        // The stored number may not fit the list of modes. With 12 entries 0 to 11 are accepted;
        // 12 or a negative number becomes -1, which shows the placeholder.
        ComboBox1->setCurrentIndex(mode >= 0 && mode < ComboBox1->count() ? mode : -1);
    }
    // The empty condition is deliberate even when a mode is shown: the window opens on the whole
    // customer file.
    ListView1->ApplyFilter({});
}

// Passes the list its own condition again, so the filter in force stays while the count is
// renewed.
void TForm_Customer::CountCustomerPages()
{
    ListView1->ApplyFilter(ListView1->FilterCondition());
}

void TForm_Customer::LoadCustomerPage()
{
    ListView1->ReloadCounted();
}

void TForm_Customer::TreeView1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    // Ctrl and a click deselect a node but leave it current, so being current is not enough; such
    // a click keeps the filter as it is.
    if (!node || !node->isSelected())
        return;
    // A root node has no parent and passes an empty text, which sets it apart from the entries
    // below it.
    const QString parentText = node->parent() ? node->parent()->text(0) : QString();
    ListView1->ApplyFilter(CustomerTreeFilter(node->text(0), parentText));
}

// An empty text leaves the list as it stands instead of clearing the filter. The mode may be -1
// when none has been chosen, and CustomerSearchCondition receives it as it is.
void TForm_Customer::suitempBitBtn1Click()
{
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    BitBtn1->setEnabled(false);
    // The guard enables the button again however the function ends, also when the query throws; a
    // plain call at the end would be skipped then.
    const auto enableAgain = qScopeGuard([this] { BitBtn1->setEnabled(true); });
    ListView1->ApplyFilter(CustomerSearchCondition(ComboBox1->currentIndex(), text));
}

// There are two kinds of modes. One has a fixed condition and filters at once; the other needs a
// text, so the list stays unchanged and the search box only gets suggestions. The box is reset
// first, so that text and suggestions of the former mode do not remain under the new one.
void TForm_Customer::ComboBox1Change()
{
    ResetSearchBox(Edit_Find);
    const int mode = ComboBox1->currentIndex();
    SaveCustomerSearchMode(mode);
    if (const std::optional<BoundSql> filter = CustomerModeFilter(mode)) {
        ListView1->ApplyFilter(*filter);
        return;
    }
    OfferSearchValues(Edit_Find, CustomerSearchSuggestions(mode));
}

void TForm_Customer::Label7Click()
{
    LoadCustomerPage();
}

// Does the same as Label7Click, but with the menu item switched off until the reload is over, even
// if that fails.
void TForm_Customer::N19Click()
{
    N19->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { N19->setEnabled(true); });
    LoadCustomerPage();
}

void TForm_Customer::N9Click()
{
    ListView1->SaveLayout();
}

void TForm_Customer::N8Click()
{
    ListView1->ConfigureColumns();
}

void TForm_Customer::Splitter1Moved()
{
    SaveCustomerTreeWidth(Splitter1->sizes().value(0));
}

// Stores the lower pane, index 1, because restoreSizes measures from the bottom; Splitter1Moved
// stores index 0, the tree. Each index has to match the pane restoreSizes sets.
void TForm_Customer::Splitter2Moved()
{
    SaveCustomerTabsHeight(Splitter2->sizes().value(1));
}

// Enter in the search box starts the search. Returning true consumes the key, so the combo box
// does not act on it as well. No signal is involved here, so the call brings its own Guarded.
bool TForm_Customer::eventFilter(QObject *watched, QEvent *event)
{
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &TForm_Customer::suitempBitBtn1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
