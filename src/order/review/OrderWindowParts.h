#pragma once

#include "order/review/OrderSearchConditions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <optional>

class OrderList;
class QAbstractItemView;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSplitter;
class QObject;
class QStatusBar;
class QStyledItemDelegate;
class QTableView;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Pieces the two order windows share around their lists: the quick search bar, the filter
// tree and the remarks box.

// The search kind of a kind box: the item whose caption the box shows, or -1 for text the user
// typed (an empty box too).
int SearchKindIndex(const QComboBox *kindBox);
// Runs `changed` whenever the user picks a kind or types into the kind box (each character),
// never when the program sets it.
void OnSearchKindChange(QComboBox *kindBox, std::function<void()> changed);
// Gives the find box `values` as its list; the text in the box stays.
void SetFindList(QComboBox *findBox, const QStringList &values);

// Runs `clicked` at every click on the tree, on a node or beside the nodes; the handler acts
// on the node selected after the click. Keys that move the selection do not count.
void OnTreeClick(QTreeWidget *tree, std::function<void()> clicked);
// The selected node, or null.
QTreeWidgetItem *SelectedTreeNode(const QTreeWidget *tree);
// Adds one child per caption under `parent`, in order, and shows them.
void AddTreeNodes(QTreeWidgetItem *parent, const QStringList &captions);

// Shows `text` in the remarks box coloured as the order windows do: the window-text colour,
// bracketed notes grey, the first place of the buyer's message green.
void ShowColouredRemarks(QTextEdit *box, const QString &text, const QString &buyerMessage);

// The selected row that stands first in a list, or -1 when none is selected.
int FirstSelectedRow(const QAbstractItemView *view);

// A popup entry with its object name.
QAction *NewNamedAction(QMenu *menu, const QString &text, const char *name);

// The remarks pane right of an order's goods lines: the read-only remarks box (Memo1) over
// the row of its "补充>>" and "放大>>" buttons.
struct RemarksPane
{
    QWidget *pane = nullptr;
    QTextEdit *memo = nullptr;
    QToolButton *moreButton = nullptr;    // 补充>>
    QToolButton *enlargeButton = nullptr; // 放大>>
    QHBoxLayout *buttonRow = nullptr;
};
RemarksPane NewRemarksPane(QWidget *owner, const char *moreName, const char *enlargeName);

// A splitter of two panes, `first` before `second`; the pane numbered `growing` takes the
// room the window gains.
QSplitter *NewPaneSplitter(Qt::Orientation orientation, QWidget *first, QWidget *second,
                           int growing, const QList<int> &sizes, QWidget *owner);
// A tab page named `name` that `content` fills (none yet: the page gets only its layout).
QWidget *NewTabPage(const char *name, QWidget *content, QWidget *owner);
// `body` over `foot` with no room between them; the body takes the height.
QWidget *NewStackedPane(QWidget *body, QWidget *foot, QWidget *owner);
// The status bar StatusBar1 with one panel per width (StatusPanel0, StatusPanel1, ...),
// appended to `panels`; the panel numbered `stretching` takes the room left (-1: none).
QStatusBar *NewPanelStatusBar(const QList<int> &widths, int stretching, QList<QLabel *> &panels,
                              QWidget *owner);

// Gives pane `pane` (0 or 1) of `splitter` the size stored under `key`, if one is; the other
// pane keeps the rest.
void RestorePaneSize(QSplitter *splitter, const QString &key, int pane);
// Stores the size of pane `pane` of `splitter` under `key`.
void StorePaneSize(const QSplitter *splitter, const QString &key, int pane);

// The tabs PageControl1 under an order list: "货品" on `goodsPage`, then `secondPage`.
QTabWidget *NewGoodsTabs(QWidget *goodsPage, QWidget *secondPage, const QString &secondCaption,
                         QWidget *owner);

// The text of the find box as `prepare` makes it ready for a search; when there is none, says
// so, empties the box, gives it the focus and answers an empty text.
QString TakeFindText(QComboBox *findBox,
                     const std::function<QString(const QString &)> &prepare = PreparedFindText);

// What a click on a node of the filter tree asks of the list.
struct FilterTreeClick
{
    bool reload = false;                // a filter node: list again
    std::optional<BoundSql> condition;  // its condition; none for a node without a filter
};
// A click on `node` (null: none selected) of `window`'s filter tree: a shop or mark root reads
// its children at the first click and leaves the list as it is.
FilterTreeClick ClickFilterTreeNode(OrderListProfile window, QTreeWidgetItem *node,
                                    const QString &stage = ReviewStage);

// "补充>>" of the order windows: asks for a remark to put in front of the selected order's
// remark and stores it. Answers the new remark; nothing when no order is selected or the user
// typed nothing.
std::optional<QString> AppendRemarkToSelected(const OrderList *list);

// Pops `menu` up where the user asks for the context menu of `view`.
void PopUpOnRightClick(QAbstractItemView *view, QMenu *menu);

// A change of the search kind in `kindBox`: the find box loses its list (its text stays), the
// kind is stored under `key`, the find box gets the focus and, for a kind with a list, that
// list. True when the kind asks to list every order again, which each window does its way.
bool ChangeSearchKind(OrderListProfile window, QComboBox *kindBox, QComboBox *findBox,
                      const QString &key, const QString &remark,
                      const QString &stage = ReviewStage);

// The item delegate of the order lists: a selected row is drawn like a ticked one, yellow
// behind its own font colour, not in the selection colours.
QStyledItemDelegate *NewYellowSelectionDelegate(QObject *parent);

// The name under which an order list of `profile` keeps its layouts: its window's stage.
QString OrderGridName(OrderListProfile profile);
// The look the order lists share: whole rows picked, several at a time, nothing edited in
// place, grid lines, no wrapping, 20-pixel rows without numbers, titles that do not light up.
void SetUpOrderTable(QTableView *view);

// An editable drop-down box named `name` whose typed text adds no item to its list.
QComboBox *NewTypingBox(const char *name, QWidget *owner);
