/*
 * Shows a PagedList's figures and page links and passes its rows to the grid, when there is one. A
 * click moves the list first; then the link states are shown, and the rows only if the move loaded
 * some. While a count is still running the four page links are held: they are disabled and their
 * states wait in m_heldStates until showCount() releases them. The list's own button states and
 * the enabled states on screen are therefore two things, and the order of holding, releasing and
 * showing matters.
 */
#include "ui/PagedListBar.h"

#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/PagedList.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

PagedListBar::PagedListBar(PagedList *list, RecordGrid *grid, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_grid(grid)
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Wide enough for a count and a position of six figures.
    const QString widest[2] = {RowCountText(999999), RowPositionText(999999)};
    const int panelWidths[2] = {120, 50};
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(
            qMax(panelWidths[i], m_panels[i]->fontMetrics().horizontalAdvance(widest[i]) + 4));
        StatusBar1->addWidget(m_panels[i]);
    }
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    auto makeLink = [this](const QString &text, const char *name) {
        auto *link = new QToolButton(this);
        link->setObjectName(QString::fromLatin1(name));
        link->setText(text);
        link->setAutoRaise(true);
        return link;
    };
    SpeedButton15 = makeLink(QStringLiteral("首页"), "SpeedButton15");
    SpeedButton16 = makeLink(QStringLiteral("上一页"), "SpeedButton16");
    SpeedButton20 = makeLink(QStringLiteral("下一页"), "SpeedButton20");
    SpeedButton21 = makeLink(QStringLiteral("尾页"), "SpeedButton21");
    SpeedButton22 = makeLink(QStringLiteral("全部"), "SpeedButton22");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StatusBar1, 1);
    layout->addWidget(Label5);
    for (QToolButton *button :
         {SpeedButton15, SpeedButton16, SpeedButton20, SpeedButton21, SpeedButton22})
        layout->addWidget(button);
    m_extras = new QHBoxLayout;
    layout->addLayout(m_extras);

    connect(SpeedButton15, &QToolButton::clicked, this,
            Guarded(this, &PagedListBar::SpeedButton15Click));
    connect(SpeedButton16, &QToolButton::clicked, this,
            Guarded(this, &PagedListBar::SpeedButton16Click));
    connect(SpeedButton20, &QToolButton::clicked, this,
            Guarded(this, &PagedListBar::SpeedButton20Click));
    connect(SpeedButton21, &QToolButton::clicked, this,
            Guarded(this, &PagedListBar::SpeedButton21Click));
    connect(SpeedButton22, &QToolButton::clicked, this,
            Guarded(this, &PagedListBar::SpeedButton22Click));
    if (m_grid) {
        connect(m_grid, &RecordGrid::rowMoved, this, &PagedListBar::showPosition);
        // The list takes the change in before the labels are written, because totalText(),
        // pageText() and positionText() are worked out from it.
        connect(m_grid->records(), &ListRowsModel::listRowsChanged, this, [this](int change) {
            m_list->rowsChanged(change);
            showCountChanged();
        });
    }
    connect(m_list, &PagedList::counted, this, &PagedListBar::showCount);
}

void PagedListBar::setPageLabelVisible(bool visible)
{
    Label5->setVisible(visible);
}

void PagedListBar::loadFirstPage(const BoundSql &condition)
{
    // A hold left from the last condition is released first. Otherwise the hold at the end would
    // find m_held already set and return, and m_heldStates would still be those of the earlier
    // condition.
    holdPageButtons(false);
    m_list->setCondition(condition);
    if (m_list->linkRules() != PageLinkRules::Catalogue ||
        (m_list->buttonsFollowCount() && m_list->isCounted()))
        showButtonStates();
    showLoaded();
    m_panels[0]->setText(m_list->totalText());
    // Last, because holding records the states the links have at this moment.
    holdPageButtons(!m_list->isCounted());
}

void PagedListBar::enablePageButtons()
{
    m_list->enableAllButtons();
    // During a hold the links stay disabled, so the enabled states are put where the release will
    // pick them up. 全部 is never held and is enabled at once.
    for (bool &state : m_heldStates)
        state = true;
    if (!m_held)
        showButtonStates();
    SpeedButton22->setEnabled(true);
}

void PagedListBar::SpeedButton15Click()
{
    showMove(m_list->firstPage());
}

void PagedListBar::SpeedButton16Click()
{
    showMove(m_list->previousPage());
}

void PagedListBar::SpeedButton20Click()
{
    showMove(m_list->nextPage());
}

void PagedListBar::SpeedButton21Click()
{
    showMove(m_list->lastPage());
}

void PagedListBar::SpeedButton22Click()
{
    m_list->showAll();
    showLoaded();
}

void PagedListBar::showMove(bool loaded)
{
    // A refused move can still turn links off, so the states are shown even when no rows were
    // loaded.
    showButtonStates();
    if (loaded)
        showLoaded();
}

void PagedListBar::nameLinks(const QStringList &names)
{
    QToolButton *const links[5] = {SpeedButton15, SpeedButton16, SpeedButton20, SpeedButton21,
                                   SpeedButton22};
    for (int i = 0; i < 5 && i < names.size(); ++i)
        links[i]->setObjectName(names.at(i));
}

QString PagedListBar::panelText(int index) const
{
    return index >= 0 && index < 2 ? m_panels[index]->text() : QString();
}

void PagedListBar::showLoaded()
{
    Label5->setText(m_list->pageText());
    // The grid gets the rows read so far together with the reader for the remainder, which is
    // empty when page() holds the whole page.
    if (m_grid)
        m_grid->setRowSet(m_list->page(), m_list->restOfPage());
    emit pageLoaded();
}

void PagedListBar::showCount()
{
    Label5->setText(m_list->pageText());
    m_panels[0]->setText(m_list->totalText());
    // The release puts the held states back, so it comes before showButtonStates(); the other way
    // round it would overwrite the states set by the new count.
    holdPageButtons(false);
    if (m_list->buttonsFollowCount())
        showButtonStates();
}

void PagedListBar::showCountChanged()
{
    if (!m_list->isCounted())
        return; // the count still to come brings the figures
    Label5->setText(m_list->pageText());
    m_panels[0]->setText(m_list->totalText());
    if (!m_grid)
        return; // the window shows the position of its own rows
    const int row = m_grid->currentRow();
    m_panels[1]->setText(row >= 0 ? m_list->positionText(row) : QString());
}

void PagedListBar::reloadCounted()
{
    // The list must have counted and loaded before anything is shown, and the position comes last
    // because it depends on the grid's current row once the new rows are in.
    m_list->reloadCounted();
    showPageButtons();
    showLoaded();
    showCountChanged();
}

void PagedListBar::showPageButtons()
{
    if (!m_held) {
        showButtonStates();
        return;
    }
    // Showing the states now would enable links in the middle of a hold, so they replace the held
    // ones and appear at the release.
    const PagedList::Buttons &buttons = m_list->buttons();
    const bool states[4] = {buttons.first, buttons.previous, buttons.next, buttons.last};
    std::copy(std::begin(states), std::end(states), std::begin(m_heldStates));
}

void PagedListBar::holdPageButtons(bool hold)
{
    QToolButton *const buttons[4] = {SpeedButton15, SpeedButton16, SpeedButton20, SpeedButton21};
    // A second hold in a row must not get further: it would record the links as disabled, and the
    // release would then leave all four off.
    if (hold == m_held)
        return;
    m_held = hold;
    for (int i = 0; i < 4; ++i) {
        if (hold) {
            m_heldStates[i] = buttons[i]->isEnabled();
            buttons[i]->setEnabled(false);
        } else {
            buttons[i]->setEnabled(m_heldStates[i]);
        }
    }
}

// This sets the links without regard to m_held, so callers that may run during a hold release it
// first or check it.
void PagedListBar::showButtonStates()
{
    const PagedList::Buttons &buttons = m_list->buttons();
    SpeedButton15->setEnabled(buttons.first);
    SpeedButton16->setEnabled(buttons.previous);
    SpeedButton20->setEnabled(buttons.next);
    SpeedButton21->setEnabled(buttons.last);
}

void PagedListBar::showPosition(int row)
{
    // With no current row the last position stays on show; showCountChanged() is what empties the
    // panel.
    if (row >= 0)
        m_panels[1]->setText(m_list->positionText(row));
}
