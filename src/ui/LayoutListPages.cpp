// The paging of LayoutList: its PagedList and PagedListBar, and the query a command may show
// in place of the pages.

#include "ui/LayoutList.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Importprocess.h"
#include "ui/PagedListBar.h"

#include <QProgressBar>

const BoundSql &LayoutList::PageSql() const
{
    return m_query ? *m_query : m_pages->lastQuery();
}

void LayoutList::setPageSize(int size)
{
    m_pages->setPageSize(size);
}

void LayoutList::ApplyFilter(const BoundSql &condition)
{
    // Page 1 first; a long count follows from the background (takeCount).
    m_bar->loadFirstPage(condition);
    if (m_pages->isCounted())
        takeCount();
}

void LayoutList::takeCount()
{
    emit filterCounted(m_pages->totalRows());
}

void LayoutList::ReloadCounted()
{
    if (!m_query) {
        m_bar->reloadCounted();
        return;
    }
    m_pages->recount();
    LoadPage();
    m_bar->showCountChanged();
}

void LayoutList::removeListRow(int row)
{
    if (row < 0 || row >= records()->rowCount())
        return;
    records()->removeRecord(row); // the count follows (see the constructor)
}

void LayoutList::DeleteRows(const std::function<ListRowDeletion(int row, bool ticked)> &deleteRow)
{
    QList<int> rows = records()->tickedRows();
    const bool ticked = !rows.isEmpty();
    if (!ticked && firstSelectedRow() >= 0)
        rows = {firstSelectedRow()};
    QStringList messages;
    // From the last row up, so the rows still to do keep their places.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        const ListRowDeletion done = deleteRow(*row, ticked);
        if (done.deleted)
            removeListRow(*row);
        if (!done.message.isEmpty())
            messages << done.message;
    }
    for (const QString &message : std::as_const(messages))
        dialogs().message(message);
}

void LayoutList::showQuery(const BoundSql &query)
{
    m_query = query;
    LoadPage();
}

void LayoutList::LoadPage()
{
    if (m_query) {
        setRowSet(readRows(*m_query));
        showLoaded();
        return;
    }
    m_pages->reload();
    m_bar->showLoaded();
}

Db::RowSet LayoutList::readRows(const BoundSql &query)
{
    TForm_Importprocess progress(window());
    progress.show();
    // Read as a set: the grid makes a record of a row only when one is asked for.
    const Db::RowSet rows = Db::selectRows(MainConnStr, query.sql, query.values);
    progress.ProgressBar1->setRange(0, rows.rowCount());
    progress.ProgressBar1->setValue(rows.rowCount());
    progress.close();
    return rows;
}

void LayoutList::showLoaded()
{
    if (!isEmpty())
        emit selectionMoved(0);
    emit pageLoaded();
}

bool LayoutList::firstPage()
{
    const bool loaded = m_pages->firstPage();
    m_bar->showMove(loaded);
    return loaded;
}

bool LayoutList::previousPage()
{
    const bool loaded = m_pages->previousPage();
    m_bar->showMove(loaded);
    return loaded;
}

bool LayoutList::nextPage()
{
    const bool loaded = m_pages->nextPage();
    m_bar->showMove(loaded);
    return loaded;
}

bool LayoutList::lastPage()
{
    const bool loaded = m_pages->lastPage();
    m_bar->showMove(loaded);
    return loaded;
}

void LayoutList::showAll()
{
    m_bar->SpeedButton22Click();
}

QString LayoutList::totalText() const
{
    return m_pages->totalText();
}

QString LayoutList::pageText() const
{
    return m_pages->pageText();
}

QString LayoutList::positionText(int row) const
{
    return m_pages->positionText(row);
}
