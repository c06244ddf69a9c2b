/*
 * Shows a paged list of bills above a tab with bill lines, with a search row and export buttons. A
 * BillListShape supplies the table, the search modes and both column sets, from which the
 * constructor builds the widgets; the first page is loaded only when the window is first shown.
 * PageBar loads pages of m_list for DBGrid1, and a row change there calls billMoved. Handlers
 * connected here run through Guarded or RunGuarded.
 */
#include "ui/BillListWindow.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"
#include "ui/SearchBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The fallback mode is the last one offered: with three modes it is index 2.
BillListWindow::BillListWindow(const BillListShape &shape, QWidget *parent)
    : QWidget(parent)
    , m_list(shape.table, QStringLiteral("*"))
    , m_fuzzyMode(int(shape.modes.size()) - 1)
{
    m_list.setShowAllNewestFirst(true);
    buildUi(shape);
}

void BillListWindow::buildUi(const BillListShape &shape)
{
    ComboBox1 = NewFuzzyModeBox(shape.modes, this);
    Edit_Find = NewSearchBox(this, this);
    suiButton1 = NewFlatButton(QStringLiteral("查询"), QStringLiteral("suiButton1"), this);
    SpeedButton8 = NewFlatButton(QStringLiteral("高级"), QStringLiteral("SpeedButton8"), this);
    SpeedButton8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    SpeedButton1 = NewFlatButton(QStringLiteral("删除"), QStringLiteral("SpeedButton1"), this);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton3"), this);
    auto *top = new QWidget(this);
    LayOutListTopBar(top, ComboBox1, Edit_Find, suiButton1, {SpeedButton8},
                     {SpeedButton1, SpeedButton3});

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(shape.billColumns);
    DBGrid1->setTitleSort(RecordGrid::TitleSort::ByField);
    DBGrid1->setWheelMovesRow(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *linesPage = new QWidget(PageControl1);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton2"), linesPage);
    DBGrid2 = new RecordGrid(linesPage);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns(shape.lineColumns);
    m_linesBar = new QHBoxLayout;
    m_linesBar->addWidget(SpeedButton2);
    m_linesBar->addStretch();
    auto *linesLayout = new QVBoxLayout(linesPage);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addLayout(m_linesBar);
    linesLayout->addWidget(DBGrid2, 1);
    PageControl1->addTab(linesPage, QStringLiteral("明细"));
    PageControl1->setMinimumHeight(shape.linesMinimumHeight);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(PageControl1);
    // Extra height goes to the bill list, while the lines tab keeps its own; neither can be
    // dragged shut.
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);

    PageBar = new PagedListBar(&m_list, DBGrid1, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(PageBar);

    connect(suiButton1, &QToolButton::clicked, this,
            Guarded(this, &BillListWindow::suiButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &BillListWindow::SpeedButton3Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &BillListWindow::SpeedButton2Click));
    // The signal carries the row, so the guard wraps a lambda that passes it on.
    connect(DBGrid1, &RecordGrid::rowMoved, this,
            [this](int row) { RunGuarded([this, row] { billMoved(row); }); });
}

void BillListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window reappears; m_shown limits FormShow to the first.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void BillListWindow::FormShow()
{
    // An empty condition loads the list without a search filter.
    loadFirstPage({});
    suiButton1->setFocus();
}

void BillListWindow::loadFirstPage(const BoundSql &condition)
{
    PageBar->loadFirstPage(condition);
}

void BillListWindow::suiButton1Click()
{
    // With nothing typed, the list stays as it is.
    const QString text = TakeSearchText(Edit_Find);
    if (text.isEmpty())
        return;
    // A box without a selection reports -1, and the fallback mode is used instead.
    search(ComboBox1->currentIndex() < 0 ? m_fuzzyMode : ComboBox1->currentIndex(), text);
    Edit_Find->setFocus();
}

void BillListWindow::reloadBills()
{
    PageBar->reloadCounted();
}

void BillListWindow::SpeedButton3Click()
{
    // The export ends on the last bill; the current bill and what it shows stay.
    const int row = DBGrid1->currentRow();
    {
        // Without the blocker, the export's walk through the rows would call billMoved along the
        // way. The inner scope ends the blocking before moveTo, so signals are live again when the
        // row is put back.
        const QSignalBlocker quiet(DBGrid1);
        ExportGridToExcel(nullptr, DBGrid1);
    }
    DBGrid1->moveTo(row);
}

void BillListWindow::SpeedButton2Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

bool BillListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box does the same as the search button; returning true keeps the key
    // from being handled further.
    if (IsEnterInSearchBox(Edit_Find, watched, event)) {
        Guarded(this, &BillListWindow::suiButton1Click)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
