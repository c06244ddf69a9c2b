/*
 * Finds, clicks and reads the nodes of a QTreeWidget for the window tests. The click helpers send
 * mouse events to the viewport at a node's position, so the tree reacts as it would to a user; the
 * reading helpers return texts in display order.
 */
#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

// Clicking through class trees and the dialogs their windows run modally.
namespace classtreehelpers {

// Every goods as "number=class path", in the order they were added.
inline QStringList goodsPaths()
{
    return rows::goodsColumn("Class");
}

// Searches all levels and returns the first exact match, or nullptr; with equal texts in several
// branches the caller cannot choose which.
inline QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// visualItemRect gives viewport coordinates, so the node must be scrolled into view first or the
// click misses it.
inline void clickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

inline void doubleClickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    clickNode(tree, node);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

inline QStringList childTexts(const QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

inline QStringList topTexts(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

using testkit::onNextDialog;

} // namespace classtreehelpers
