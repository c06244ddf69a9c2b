/*
 * Shows the page links, page label and two status panels that belong to a LayoutList. A click only
 * asks the list for another page; the texts and the enabled links are refreshed from the list's
 * signals, so they also follow loads and counts that did not start here. The bar keeps no paging
 * state of its own and reads it from the list each time.
 */
#include "ui/LayoutListBar.h"

#include "ui/Guarded.h"
#include "ui/LayoutList.h"
#include "ui/DialogParts.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

LayoutListBar::LayoutListBar(LayoutList *list, const Names &names, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows the total of the last count, panel 1 the position of the current row.
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(names.panelWidth);
        StatusBar1->addWidget(m_panels[i]);
    }
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    FirstLink = NewLinkButton(QStringLiteral("首页"), names.first, this);
    PreviousLink = NewLinkButton(QStringLiteral("上一页"), names.previous, this);
    NextLink = NewLinkButton(QStringLiteral("下一页"), names.next, this);
    LastLink = NewLinkButton(QStringLiteral("尾页"), names.last, this);
    AllLink = NewLinkButton(QStringLiteral("全部"), names.all, this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Label5);
    for (QToolButton *link : {FirstLink, PreviousLink, NextLink, LastLink, AllLink})
        layout->addWidget(link);
    // An empty layout that holds a place between the links and the status bar; widgets added to it
    // later appear there.
    m_extras = new QHBoxLayout;
    layout->addLayout(m_extras);
    // The stretch of 1 gives the status bar the width the links leave over.
    layout->addWidget(StatusBar1, 1);

    // The page queries may throw, so each click runs through Guarded instead of letting the
    // exception out into Qt's event loop.
    connect(FirstLink, &QToolButton::clicked, this, Guarded(this, &LayoutListBar::firstClick));
    connect(PreviousLink, &QToolButton::clicked, this,
            Guarded(this, &LayoutListBar::previousClick));
    connect(NextLink, &QToolButton::clicked, this, Guarded(this, &LayoutListBar::nextClick));
    connect(LastLink, &QToolButton::clicked, this, Guarded(this, &LayoutListBar::lastClick));
    connect(AllLink, &QToolButton::clicked, this, Guarded(this, &LayoutListBar::allClick));
    connect(m_list, &LayoutList::filterCounted, this, [this] {
        m_panels[0]->setText(m_list->totalText());
        Label5->setText(m_list->pageText());
    });
    connect(m_list, &LayoutList::pageLoaded, this, [this] { Label5->setText(m_list->pageText()); });
    connect(m_list, &LayoutList::selectionMoved, this,
            [this](int row) { m_panels[1]->setText(m_list->positionText(row)); });
    // A new count can also change the position text, so it is worked out again for the current
    // row, or cleared when no row is current.
    connect(m_list, &LayoutList::countChanged, this, [this] {
        m_panels[0]->setText(m_list->totalText());
        Label5->setText(m_list->pageText());
        const int row = m_list->currentRow();
        m_panels[1]->setText(row >= 0 ? m_list->positionText(row) : QString());
    });
    connect(m_list, &LayoutList::pageButtonsChanged, this, &LayoutListBar::showButtonStates);
    // The signal tells of later changes only, so the starting states are read once here.
    showButtonStates();
}

// Whether a page was loaded can be ignored here, since the label changes on the list's pageLoaded
// signal and not on the click.
void LayoutListBar::firstClick()
{
    m_list->firstPage();
}

void LayoutListBar::previousClick()
{
    m_list->previousPage();
}

void LayoutListBar::nextClick()
{
    m_list->nextPage();
}

void LayoutListBar::lastClick()
{
    m_list->lastPage();
}

void LayoutListBar::allClick()
{
    // Keeps a second click from starting the load again while the first is still running.
    AllLink->setEnabled(false);
    // Enabled again also when the load fails.
    const auto enableAgain = qScopeGuard([this] { AllLink->setEnabled(true); });
    m_list->showAll();
}

QString LayoutListBar::panelText(int index) const
{
    return index >= 0 && index < 2 ? m_panels[index]->text() : QString();
}

// AllLink is left out because allClick alone switches it off and on.
void LayoutListBar::showButtonStates()
{
    const LayoutList::PageButtons &buttons = m_list->pageButtons();
    FirstLink->setEnabled(buttons.first);
    PreviousLink->setEnabled(buttons.previous);
    NextLink->setEnabled(buttons.next);
    LastLink->setEnabled(buttons.last);
}
