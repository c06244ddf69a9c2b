#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QTextEdit;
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
