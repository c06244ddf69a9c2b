/*
 * Builds the widgets around the order lists and wires up how they react to the user. The builders
 * hand out plain pointers to objects that belong to the given owner or to a parent inside it. A
 * change of search kind runs through ChangeSearchKind, which resets and perhaps refills the find
 * box and says whether to reload; TakeFindText later turns the box's text into search text. A tree
 * click reaches the window's handler through an event filter, and ClickFilterTreeNode turns the
 * node into a condition for the list. The search kind and the pane sizes are kept as stored style
 * values.
 */
#include "order/review/OrderWindowParts.h"

#include "core/DataHelpers.h"
#include "order/review/ColourRunsText.h"
#include "order/review/OrderEdits.h"
#include "order/review/OrderList.h"
#include "order/review/OrderListRules.h"
#include "order/review/OrderSearchData.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orderwindowparts_detail {

// Sits on the viewport of a tree and is a child of that tree, so it lives exactly as long as the
// widget it watches and needs no removal.
class TreeClickFilter : public QObject
{
public:
    TreeClickFilter(QObject *parent, std::function<void()> clicked)
        : QObject(parent)
        , m_clicked(std::move(clicked))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The selection follows the press; the handler runs once it has.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            RunGuarded(m_clicked);
        // The event is passed on, not swallowed, so the tree still does its own work on the
        // release after the handler has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

// Changes only the style option, not the painting itself, so text, font and alignment still come
// from the base delegate.
class YellowSelectionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call must come first: it fills the option from the model, including the
        // background brush, and would overwrite a yellow set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            // With the flag left on, the style would paint its selection colours and the brush
            // below would not show.
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = QBrush(OrderYellow);
        }
    }
};

} // namespace orderwindowparts_detail

// Looks the shown text up instead of using currentIndex(), which in an editable box can still
// point at the last picked item after the user has typed something else. The match is exact and
// case-sensitive, so part of a caption gives -1.
int SearchKindIndex(const QComboBox *kindBox)
{
    const QString text = kindBox->currentText();
    return text.isEmpty() ? -1 : kindBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void OnSearchKindChange(QComboBox *kindBox, std::function<void()> changed)
{
    // activated and textEdited fire for user input only; currentIndexChanged and textChanged would
    // also fire when the program sets the box. A box that is not editable has no line edit, so
    // only the pick is connected.
    QObject::connect(kindBox, &QComboBox::activated, kindBox, [changed] { RunGuarded(changed); });
    if (QLineEdit *edit = kindBox->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, kindBox, [changed] { RunGuarded(changed); });
}

void SetFindList(QComboBox *findBox, const QStringList &values)
{
    // The text is saved first and put back last because the steps between overwrite it: clear()
    // empties the edit field, and adding items to an empty box makes the first one current. Index
    // -1 leaves no item chosen, so the restored text stands on its own.
    const QString text = findBox->currentText();
    findBox->clear();
    findBox->addItems(values);
    findBox->setCurrentIndex(-1);
    findBox->setEditText(text);
}

void OnTreeClick(QTreeWidget *tree, std::function<void()> clicked)
{
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // miss the clicks.
    tree->viewport()->installEventFilter(
        new orderwindowparts_detail::TreeClickFilter(tree, std::move(clicked)));
}

QTreeWidgetItem *SelectedTreeNode(const QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void AddTreeNodes(QTreeWidgetItem *parent, const QStringList &captions)
{
    // The constructor hangs the new item under its parent, which then owns it. Calling this twice
    // adds the captions twice; callers check for existing children first.
    for (const QString &caption : captions)
        new QTreeWidgetItem(parent, {caption});
    parent->setExpanded(true);
}

void ShowColouredRemarks(QTextEdit *box, const QString &text, const QString &buyerMessage)
{
    // The plain text goes in before the painting, since setPlainText replaces the whole content.
    // The runs are worked out from the same text, so both calls must get the same string.
    box->setPlainText(text);
    PaintColourRuns(box, text, RemarkColourRuns(text, buyerMessage),
                    box->palette().color(QPalette::WindowText));
}

// selectedRows() promises no order, so the smallest row number is searched for: rows picked as 7,
// 2, 5 give 2. An empty selection leaves the search at the end, which becomes -1. The view needs a
// model first, as it has no selection model before that.
int FirstSelectedRow(const QAbstractItemView *view)
{
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    const auto first =
        std::min_element(selected.cbegin(), selected.cend(),
                         [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return first == selected.cend() ? -1 : first->row();
}

QAction *NewNamedAction(QMenu *menu, const QString &text, const char *name)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Memo and buttons are created under the owner, but the layouts move them into the pane. The memo
// has the only stretch, so extra height goes to the text and the buttons keep theirs.
RemarksPane NewRemarksPane(QWidget *owner, const char *moreName, const char *enlargeName)
{
    RemarksPane parts;
    parts.memo = new QTextEdit(owner);
    parts.memo->setObjectName(QStringLiteral("Memo1"));
    parts.memo->setReadOnly(true);
    parts.moreButton = NewFlatButton(QStringLiteral("补充>>"), moreName, owner);
    parts.enlargeButton = NewFlatButton(QStringLiteral("放大>>"), enlargeName, owner);
    parts.pane = new QWidget(owner);
    auto *layout = new QVBoxLayout(parts.pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parts.memo, 1);
    parts.buttonRow = new QHBoxLayout;
    parts.buttonRow->addWidget(parts.moreButton);
    parts.buttonRow->addWidget(parts.enlargeButton);
    layout->addLayout(parts.buttonRow);
    return parts;
}

QSplitter *NewPaneSplitter(Qt::Orientation orientation, QWidget *first, QWidget *second,
                           int growing, const QList<int> &sizes, QWidget *owner)
{
    auto *splitter = new QSplitter(orientation, owner);
    splitter->addWidget(first);
    splitter->addWidget(second);
    splitter->setStretchFactor(0, growing == 0 ? 1 : 0);
    splitter->setStretchFactor(1, growing == 1 ? 1 : 0);
    // Sizes are set after both panes are in, because setSizes deals them out to the widgets
    // already present, first pane first.
    splitter->setSizes(sizes);
    return splitter;
}

QWidget *NewTabPage(const char *name, QWidget *content, QWidget *owner)
{
    auto *page = new QWidget(owner);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    return page;
}

QWidget *NewStackedPane(QWidget *body, QWidget *foot, QWidget *owner)
{
    auto *pane = new QWidget(owner);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *part : {body, foot})
        layout->addWidget(part, part == body ? 1 : 0);
    return pane;
}

QStatusBar *NewPanelStatusBar(const QList<int> &widths, int stretching, QList<QLabel *> &panels,
                              QWidget *owner)
{
    auto *bar = new QStatusBar(owner);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < widths.size(); ++i) {
        auto *panel = new QLabel(bar);
        // The number comes from the length of the list, not from the loop: if the caller passes a
        // list that already holds two labels, the first new one is StatusPanel2.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(panels.size()));
        panel->setMinimumWidth(widths.at(i));
        bar->addWidget(panel, i == stretching ? 1 : 0);
        panels.append(panel);
    }
    return bar;
}

void RestorePaneSize(QSplitter *splitter, const QString &key, int pane)
{
    // The default -1 stands for nothing stored. A stored 0 is a real size and is restored.
    const int size = LoadStyleValue(key, -1);
    if (size < 0)
        return;
    const QList<int> sizes = splitter->sizes();
    // The total of both panes is kept: with 300 and 500 on screen and 200 stored for pane 0, the
    // result is 200 and 600. A stored size above the total leaves 1 for the other pane, since 0
    // would collapse it.
    const int rest = qMax(1, sizes.value(0) + sizes.value(1) - size);
    splitter->setSizes(pane == 0 ? QList<int>{size, rest} : QList<int>{rest, size});
}

void StorePaneSize(const QSplitter *splitter, const QString &key, int pane)
{
    SaveStyleValue(key, splitter->sizes().value(pane), QString());
}

QTabWidget *NewGoodsTabs(QWidget *goodsPage, QWidget *secondPage, const QString &secondCaption,
                         QWidget *owner)
{
    auto *tabs = new QTabWidget(owner);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(goodsPage, QStringLiteral("货品"));
    tabs->addTab(secondPage, secondCaption);
    return tabs;
}

// The text is judged after prepare has run, so input that prepare reduces to nothing is treated
// like an empty box. Callers can take an empty answer as the sign to stop, as the user has already
// been told.
QString TakeFindText(QComboBox *findBox, const std::function<QString(const QString &)> &prepare)
{
    const QString text = prepare(findBox->currentText());
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        findBox->setFocus();
        findBox->setEditText(QString());
    }
    return text;
}

// Only a filter node asks for a reload; the early returns give the default answer, which leaves
// the list alone.
FilterTreeClick ClickFilterTreeNode(OrderListProfile window, QTreeWidgetItem *node,
                                    const QString &stage)
{
    if (!node)
        return {};
    switch (FilterTreeNodeRole(window, node->text(0))) {
    case TreeNodeRole::Inert:
        return {};
    case TreeNodeRole::ShopRoot:
        // Children are read on demand and kept. If the names come back empty, the node stays
        // childless and the next click reads them again.
        if (node->childCount() == 0)
            AddTreeNodes(node, FilterTreeShopNames());
        return {};
    case TreeNodeRole::MarkRoot:
        if (node->childCount() == 0)
            AddTreeNodes(node, FilterTreeMarkNames());
        return {};
    case TreeNodeRole::Filter:
        break;
    }
    // A node's meaning can depend on the caption above it, so that is passed along; a top-level
    // node passes an empty text. The condition is built for today's date at the moment of the
    // click.
    const QString parent = node->parent() ? node->parent()->text(0) : QString();
    return {true, FilterTreeCondition(window, node->text(0), parent, Clock::today(), stage)};
}

std::optional<QString> AppendRemarkToSelected(const OrderList *list)
{
    const QString key = list->currentKey();
    if (list->currentRow() < 0)
        return std::nullopt;
    // The input starts with a single space, so pressing OK without typing is caught by the trimmed
    // check. The trimming is for that check only: the remark is passed on with its spaces as
    // typed.
    const std::optional<QString> typed =
        dialogs().input(QStringLiteral("输入备注"), QStringLiteral("备注："), QStringLiteral(" "));
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    return AppendOrderRemark(key, *typed);
}

void PopUpOnRightClick(QAbstractItemView *view, QMenu *menu)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so the viewport does the
    // mapping; mapping from the view would be off by its headers. With the menu as context, the
    // connection ends when the menu is deleted.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu, [view, menu](const QPoint &at) {
        menu->popup(view->viewport()->mapToGlobal(at));
    });
}

bool ChangeSearchKind(OrderListProfile window, QComboBox *kindBox, QComboBox *findBox,
                      const QString &key, const QString &remark, const QString &stage)
{
    // The kind is read before anything changes. Typed text gives -1, which is stored and passed on
    // like any other kind.
    const int kind = SearchKindIndex(kindBox);
    // The old list is dropped for every kind, so values of the previous kind cannot stay on offer
    // where the new one has no list.
    SetFindList(findBox, {});
    SaveStyleValue(key, kind, remark);
    findBox->setFocus();
    switch (QuickSearchKindChoice(window, kind)) {
    case KindChoice::Nothing:
        return false;
    case KindChoice::ReloadAll:
        return true;
    case KindChoice::FillList:
        SetFindList(findBox, FindListValues(FindListQuery(window, kind, stage)));
        return false;
    }
    return false;
}

QStyledItemDelegate *NewYellowSelectionDelegate(QObject *parent)
{
    return new orderwindowparts_detail::YellowSelectionDelegate(parent);
}

// Layouts are stored under this text, so changing a name would cut a window off from its saved
// layouts. Any profile other than Review and Search gets the last name.
QString OrderGridName(OrderListProfile profile)
{
    if (profile == OrderListProfile::Review)
        return QStringLiteral("确认订单");
    return profile == OrderListProfile::Search ? QStringLiteral("订单查询")
                                               : QStringLiteral("收款发货");
}

void SetUpOrderTable(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setHighlightSections(false);
}

QComboBox *NewTypingBox(const char *name, QWidget *owner)
{
    auto *box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}
