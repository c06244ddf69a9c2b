// The order-stage frame: what it binds itself, the first show, the splitter memory and the
// operations the windows share.

#include "catalogue/ShopRecord.h"
#include "order/review/OrderStageFrame.h"

#include "catalogue/ShowPic.h"
#include "order/review/OrderEdits.h"
#include "order/review/OrderGoodsList.h"
#include "order/review/OrderSearchConditions.h"
#include "order/review/OrderSearchData.h"
#include "order/review/SoldItemsWebTab.h"
#include "order/review/ColourRunsText.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/ShowMemo.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace orderstageframeactions_detail {

// Runs the handler at every click on the tree, on a node or beside the nodes; the selection
// follows the press, so the handler runs once it has. Keys that move the selection do not count.
class TreeClickFilter : public QObject
{
public:
    // As a child of `parent`, the filter is deleted together with the tree it watches.
    TreeClickFilter(QObject *parent, std::function<void()> clicked)
        : QObject(parent)
        , m_clicked(std::move(clicked))
    {}

protected:
    // Acts at the release of the left button, when the press has already moved the selection. The
    // event is then passed on, so the tree still handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            RunGuarded(m_clicked);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

// Gives the find box `values` as its list; the text in the box stays.
void setFindList(QComboBox *findBox, const QStringList &values)
{
    // The text is saved first because clear() empties the box and addItems makes the first value
    // current. With "abc" typed and the values x and y, the box would read x; index -1 drops that
    // choice and the last step puts "abc" back.
    const QString text = findBox->currentText();
    findBox->clear();
    findBox->addItems(values);
    findBox->setCurrentIndex(-1);
    findBox->setEditText(text);
}

// QLineEdit copies just its selection, hence the select first. An empty box leaves the clipboard
// as it was.
void copyBox(QLineEdit *box)
{
    box->selectAll();
    box->copy();
}

} // namespace orderstageframeactions_detail

// Runs once, at the end of the constructor; a second run would double the connections. Handlers
// given as pointers to virtual methods reach the window's own versions when the signal comes.
void OrderStageFrame::connectParts()
{
    using namespace orderstageframeactions_detail;
    using F = OrderStageFrame;
    connect(Label7, &QToolButton::clicked, this, Guarded(this, &F::Label7Click));
    // Ticks over the whole list, also the part of a stage still coming in.
    connect(m_tickAllLink, &QToolButton::clicked, this, [this] {
        RunGuarded([this] {
            ListView2->finishFill();
            ListView2->rows()->tickAll();
        });
    });
    connect(m_invertLink, &QToolButton::clicked, this, [this] {
        RunGuarded([this] {
            ListView2->finishFill();
            ListView2->rows()->invertTicks();
        });
    });
    connect(m_queryButton, &QPushButton::clicked, this, Guarded(this, &F::queryClicked));
    // Enter goes through the button's click, so it does nothing while runSearch keeps the button
    // disabled.
    connect(Edit_Find->lineEdit(), &QLineEdit::returnPressed, m_queryButton, &QPushButton::click);
    // A kind picked or typed (each character); never one the program sets.
    connect(ComboBox1, &QComboBox::activated, this, Guarded(this, &F::ComboBox1Change));
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(this, &F::ComboBox1Change));
    // itemClicked is silent beside the nodes, so the wider rule needs an event filter. It sits on
    // the viewport because that is the widget that receives a scroll area's mouse events.
    if (m_spec.treeClicksBesideNodes)
        TreeView1->viewport()->installEventFilter(
            new TreeClickFilter(TreeView1, [this] { TreeView1Click(); }));
    else
        connect(TreeView1, &QTreeWidget::itemClicked, this, Guarded(this, &F::TreeView1Click));

    // A tab is loaded when it comes to the front, so the hidden one may still show an earlier
    // order until then.
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded(this, &F::PageControl1Change));
    // The pane numbers here must match those in restoreSizes, or a size would be given back to the
    // wrong pane. The signal comes from a dragged handle and not from setSizes, so restoring does
    // not store again.
    connect(m_treeSplitter, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { storeSize(m_spec.tree, m_treeSplitter, 0); }); });
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { storeSize(m_spec.list, Splitter1, 1); }); });
    connect(Splitter2, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { storeSize(m_spec.goods, Splitter2, 1); }); });

    for (int i = 0; i < 4; ++i) {
        // A slot is null when its box has no copy button; where there is a button, the box of the
        // same index exists too.
        if (QToolButton *copy = m_copyButtons[i])
            connect(copy, &QToolButton::clicked, this, [box = m_infoBoxes[i]] { copyBox(box); });
    }
    connect(m_enlargeButton, &QToolButton::clicked, this, &F::showRemarksEnlarged);
    // currentTextChanged also fires for text set by code, unless the box's signals are blocked.
    if (m_spec.markStoredAsTyped)
        // Every change of the text is stored, as typed.
        connect(suiComboBox1, &QComboBox::currentTextChanged, this,
                [this](const QString &text) { RunGuarded([&] { ListView2->SetMark(text); }); });
    else
        // Only a mark picked from the list is stored; typing stores nothing.
        connect(suiComboBox1, &QComboBox::activated, this, [this] {
            RunGuarded([this] { ListView2->SetMark(suiComboBox1->currentText()); });
        });
    connect(ListView1, &ListTable::listDoubleClicked, this, Guarded(this, &F::showSelectedGoods));
    // An order that leaves the list (settled, merged, cancelled, shipped) takes its selection
    // along; the panes under the list must not go on showing it. A new load that finds nothing
    // keeps them.
    connect(ListView2->rows(), &OrderListModel::orderRowRemoved, this, [this] {
        // When another row became current on the removal, the panes belong to that one and stay.
        if (ListView2->currentRow() < 0)
            clearOrderPanes();
    });
    connect(ListView2, &OrderList::countChanged, this, &F::showListCount);
    PopUpOnRightClick(ListView2, PopupMenu1);
    PopUpOnRightClick(ListView1, PopupMenu2);
}

void OrderStageFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The order matters: showStage comes last and can rely on the marks, the opened tree and the
    // search kind. The steps before it that read stored values have a guard each, so they are
    // handled one by one.
    runOnFirstShow(m_shown, [this] {
        // The remembered sizes apply to the window as laid out.
        RunGuarded([this] { restoreSizes(); });
        RunGuarded([this] { LoadTradeMarks(); });
        Edit_Find->setFocus();
        TreeView1->expandAll();
        RunGuarded([this] {
            // Putting back the remembered kind starts no search.
            const QSignalBlocker blocker(ComboBox1);
            const int kind = LoadStyleValue(m_spec.kindKey, m_spec.defaultKind);
            ComboBox1->setCurrentIndex(kind);
            // A position outside the list, such as the -1 that changeQuickSearchKind stores for a
            // typed kind, has an empty item text, so the box comes up empty.
            ComboBox1->setEditText(ComboBox1->itemText(kind));
        });
        showStage();
    });
}

void OrderStageFrame::restoreSizes()
{
    // Which pane is remembered: the first of the tree splitter, the second of the other two, as in
    // connectParts.
    const struct
    {
        const FrameSplitter &spec;
        QSplitter *splitter;
        int pane;
    } splitters[] = {{m_spec.tree, m_treeSplitter, 0},
                     {m_spec.list, Splitter1, 1},
                     {m_spec.goods, Splitter2, 1}};
    for (const auto &s : splitters) {
        // -1 stands both for a splitter without a key and for a size never stored, and keeps the
        // design sizes. A stored 0 is valid: it is a pane dragged shut.
        const int size = s.spec.key.isEmpty() ? -1 : LoadStyleValue(s.spec.key, -1);
        if (size < 0)
            continue;
        // The other pane keeps the rest.
        const QList<int> sizes = s.splitter->sizes();
        // Panes of 200 and 600 with a remembered 300 leave 500 for the other, giving {300, 500}
        // for pane 0 or {500, 300} for pane 1. A remembered 900 would leave -100, so the other
        // pane gets at least 1, and the splitter fits both to its room.
        const int rest = qMax(1, sizes.value(0) + sizes.value(1) - size);
        s.splitter->setSizes(s.pane == 0 ? QList<int>{size, rest} : QList<int>{rest, size});
    }
}

// Called at each move of the handle, with the same pane number that restoreSizes uses; a splitter
// without a key stores nothing.
void OrderStageFrame::storeSize(const FrameSplitter &splitter, QSplitter *widget, int pane)
{
    if (!splitter.key.isEmpty())
        SaveStyleValue(splitter.key, widget->sizes().value(pane), QString());
}

// The click is connected at the first binding and looks its operation up in m_operations when it
// comes. Binding again therefore swaps the stored function; a second connect would run the
// operation twice per click.
void OrderStageFrame::bindOperation(QAbstractButton *button, std::function<void()> run)
{
    if (!m_operations.contains(button))
        connect(button, &QAbstractButton::clicked, this, [this, button] { runOperation(button); });
    m_operations.insert(button, std::move(run));
    button->setEnabled(true);
    // The hook comes after the control was switched on, so a window's override has the last word
    // on its state.
    operationBound(button);
}

// The same steps for a menu entry, whose signal is triggered instead of clicked.
void OrderStageFrame::bindOperation(QAction *action, std::function<void()> run)
{
    if (!m_operations.contains(action))
        connect(action, &QAction::triggered, this, [this, action] { runOperation(action); });
    m_operations.insert(action, std::move(run));
    action->setEnabled(true);
    operationBound(action);
}

// Null, or an object that is neither a button nor an action, is passed over without a binding.
void OrderStageFrame::bindOperation(QObject *control, std::function<void()> run)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        bindOperation(button, std::move(run));
    else if (auto *action = qobject_cast<QAction *>(control))
        bindOperation(action, std::move(run));
}

void OrderStageFrame::operationBound(QObject *)
{}

// True says that an operation was bound, not that it succeeded: the guard around the run reports
// nothing back here.
bool OrderStageFrame::runOperation(const QObject *control)
{
    const auto found = m_operations.constFind(control);
    if (found == m_operations.constEnd())
        return false;
    // A copy: the operation may bind again while it runs.
    const std::function<void()> run = found.value();
    // Operations see every order of the list.
    RunGuarded([this, &run] {
        // Rows still coming in are loaded first, so actionRows and the ticks cover the whole list.
        ListView2->finishFill();
        run();
    });
    return true;
}

// An operation that was never bound stays disabled even when `on` is true.
void OrderStageFrame::enableOperation(QObject *control, bool on)
{
    const bool enabled = on && isBound(control);
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setEnabled(enabled);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setEnabled(enabled);
}

// Working from the end keeps the remaining numbers valid when rows are removed: for ticks on 2, 5
// and 7 the answer is 7, 5, 2, and taking out row 7 moves neither 5 nor 2.
QList<int> OrderStageFrame::tickedRowsLastFirst() const
{
    QList<int> rows = ListView2->rows()->tickedRows();
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// Ticks win over the current row: with 1 and 4 ticked and row 9 current the answer is 4, 1;
// without ticks it is 9. With no current row either it is empty, so callers have nothing to loop
// over.
QList<int> OrderStageFrame::actionRows() const
{
    const QList<int> ticked = tickedRowsLastFirst();
    if (!ticked.isEmpty())
        return ticked;
    const int row = ListView2->currentRow();
    return row < 0 ? QList<int>() : QList<int>{row};
}

// Without a current order the panes are left as they are; emptying them is the work of
// clearOrderPanes.
void OrderStageFrame::PageControl1Change()
{
    if (ListView2->currentRow() < 0)
        return;
    if (PageControl1->currentWidget() == TabSheet1)
        LoadGoodsLines();
    else if (PageControl1->currentWidget() == TabSheet2)
        showSecondTab();
}

void OrderStageFrame::showSecondTab()
{
    showBuyerOnWebTab();
}

// m_webTab is null in a window whose spec has no web tab, and then nothing happens.
void OrderStageFrame::showBuyerOnWebTab()
{
    if (m_webTab && ListView2->currentRow() >= 0)
        m_webTab->showBuyer(ListView2->currentKey());
}

// Loads by the order's key and not by its row number; without a current order the old lines stay.
void OrderStageFrame::LoadGoodsLines()
{
    if (ListView2->currentRow() >= 0)
        ListView1->LoadGoodsLines(ListView2->currentKey());
}

void OrderStageFrame::LoadTradeMarks()
{
    ListView2->LoadTradeMarks(suiComboBox1);
}

// The text is kept beside the box because the box may change it: QTextEdit turns line ends into
// its own, and the user may type into an editable one. Colouring works from the kept text.
void OrderStageFrame::setRemarkBox(const QString &text)
{
    m_remarkBoxText = text;
    Memo1->setPlainText(text);
}

// The window's own rule is used when the spec has one, else the common RemarkColourRuns. The runs
// are computed on m_remarkBoxText, so setRemarkBox has to come before this.
void OrderStageFrame::ColourRemarkBox(const QString &buyerMessage)
{
    const auto runs = m_spec.remarkRuns ? m_spec.remarkRuns : RemarkColourRuns;
    PaintColourRuns(Memo1, m_remarkBoxText, runs(m_remarkBoxText, buyerMessage),
                    palette().color(QPalette::WindowText));
}

// Both texts have to be filled for the current order before the call; the text is set first, then
// coloured.
void OrderStageFrame::showRemarks()
{
    setRemarkBox(RemarkBoxText(CustomerNeedsText, RemarkText));
    ColourRemarkBox(CustomerNeedsText);
}

void OrderStageFrame::clearOrderPanes()
{
    ListView1->clearLines();
    clearRemarks();
    // Slots beyond the boxes of the spec are null.
    for (QLineEdit *box : m_infoBoxes) {
        if (box)
            box->clear();
    }
}

// Panel 1 is emptied when no row is current, so it does not keep the place of an earlier one.
void OrderStageFrame::showListCount()
{
    setStatusText(0, ListView2->totalText());
    const int row = ListView2->currentRow();
    setStatusText(1, row >= 0 ? ListView2->positionText(row) : QString());
}

void OrderStageFrame::clearRemarks()
{
    RemarkText.clear();
    CustomerNeedsText.clear();
    setRemarkBox(QString());
}

std::optional<QString> OrderStageFrame::askRemark()
{
    if (ListView2->currentRow() < 0)
        return std::nullopt;
    const std::optional<QString> typed =
        dialogs().input(QStringLiteral("输入备注"), QStringLiteral("备注："), QStringLiteral(" "));
    // Blanks alone count as no entry, but an entry with other characters is returned with its
    // blanks, untrimmed.
    if (!typed || Text::trim(*typed).isEmpty())
        return std::nullopt;
    return typed;
}

void OrderStageFrame::appendRemark()
{
    // The key is read before the dialog opens, so the remark goes to the order that was current
    // when the user asked. Without a current order askRemark answers nothing and the key is not
    // used.
    const QString key = ListView2->currentKey();
    const std::optional<QString> typed = askRemark();
    if (!typed)
        return;
    // The answer replaces RemarkText, so the box shows the remark as AppendOrderRemark returned
    // it.
    RemarkText = AppendOrderRemark(key, *typed);
    showRemarks();
}

void OrderStageFrame::showRemarksEnlarged()
{
    QString text = m_remarkBoxText;
    if (m_spec.remarksEditable) {
        // The box as the user sees it, typing included.
        text = Memo1->toPlainText();
        // Going to plain line feeds first keeps an existing pair from becoming "\r\r\n":
        // "a\r\nb\nc" turns into "a\nb\nc" and then "a\r\nb\r\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\n', QStringLiteral("\r\n"));
    }
    TForm_ShowMemo viewer(this);
    viewer.MemoText = text;
    viewer.exec();
}

// Without a selected line no viewer opens; otherwise exec() holds this method until the viewer is
// closed.
void OrderStageFrame::showSelectedGoods()
{
    if (ListView1->selectedLine() < 0)
        return;
    TForm_ShowPic viewer(this);
    viewer.GoodsNumber = ListView1->selectedGoodsNo();
    viewer.exec();
}

void OrderStageFrame::runSearch(const std::function<QString(const QString &)> &prepare,
                                const std::function<void(const QString &)> &search)
{
    // `prepare` decides what counts as no text; when it answers empty, the search does not run and
    // whatever stood in the box is removed.
    const QString text = prepare(Edit_Find->currentText());
    if (text.isEmpty()) {
        dialogs().message(QStringLiteral("请输入查询内容后再查询！"));
        Edit_Find->setFocus();
        Edit_Find->setEditText(QString());
        return;
    }
    // A disabled button ignores click(), so neither the mouse nor Enter can start a second search
    // while this one runs.
    m_queryButton->setEnabled(false);
    // A failed search leaves the button usable for the next one.
    const auto enableAgain = qScopeGuard([this] { m_queryButton->setEnabled(true); });
    search(text);
    Edit_Find->setFocus();
}

// Looks the text up instead of asking for the current index, since typing can leave the index on
// an earlier pick. The match is exact, capitals included; text that is no kind gives -1, as does
// an empty box.
int OrderStageFrame::searchKind() const
{
    const QString text = ComboBox1->currentText();
    return text.isEmpty() ? -1
                          : ComboBox1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool OrderStageFrame::changeQuickSearchKind(const QString &remark)
{
    using orderstageframeactions_detail::setFindList;
    // The kind is read once and serves both the stored value and the choice below. A typed text
    // that matches no kind is stored as -1.
    const int kind = searchKind();
    setFindList(Edit_Find, {});
    SaveStyleValue(m_spec.kindKey, kind, remark);
    Edit_Find->setFocus();
    switch (QuickSearchKindChoice(m_spec.profile, kind)) {
    case KindChoice::Nothing:
        return false;
    case KindChoice::ReloadAll:
        return true;
    case KindChoice::FillList:
        // The offered values depend on the list's stage as well as the kind; setFindList keeps
        // what the user has typed.
        setFindList(Edit_Find,
                    FindListValues(FindListQuery(m_spec.profile, kind, ListView2->Stage())));
        return false;
    }
    return false;
}

// The default answer asks for nothing: no reload and no condition. It is returned when no node is
// selected, for inert nodes and for the two roots.
OrderStageFrame::TreeClick OrderStageFrame::clickFilterTree()
{
    QTreeWidgetItem *node = SelectedTreeNode(TreeView1);
    if (!node)
        return {};
    // A root reads its children at the first click only.
    const auto addChildren = [node](QStringList (*read)()) {
        // Children already there are kept without another read. A read that finds no names leaves
        // the count at 0, so the next click reads again.
        if (node->childCount() > 0)
            return;
        for (const QString &caption : read())
            new QTreeWidgetItem(node, {caption});
        node->setExpanded(true);
    };
    // The node's caption decides its role, so a changed caption in the tree must be matched by
    // FilterTreeNodeRole.
    switch (FilterTreeNodeRole(m_spec.profile, node->text(0))) {
    case TreeNodeRole::Inert:
        return {};
    case TreeNodeRole::ShopRoot:
        addChildren([] { return ReadShopNames(); });
        return {};
    case TreeNodeRole::MarkRoot:
        addChildren(FilterTreeMarkNames);
        return {};
    case TreeNodeRole::Filter:
        break;
    }
    // The parent's caption goes along because a shop or mark name does not say by itself which
    // root it stands under; for a top-level node it is empty.
    const QString parent = node->parent() ? node->parent()->text(0) : QString();
    // The reload is asked for even when the node has no condition, so the caller has to handle a
    // condition without a value.
    return {true, FilterTreeCondition(m_spec.profile, node->text(0), parent, Clock::today(),
                                      ListView2->Stage())};
}
