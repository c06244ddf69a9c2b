/*
 * Shows the goods that went out of stock on one day in a grid and lets the list be exported. The
 * constructor builds the controls and connections without reading any data; the first show sets
 * today's date and runs the same query as the 确定 button. Each query replaces the grid's row set,
 * and the status bar follows it: panel 0 holds the row count, panel 1 the position of the current
 * row.
 */
#include "stock/ViewStock0.h"

#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "core/AppGlobals.h"
#include "stock/StockActions.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TForm_ViewStock0::TForm_ViewStock0(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ViewStock0"));
    setWindowTitle(QStringLiteral("今日断货"));
    resize(864, 471);

    DateTimePicker1 = NewDatePicker(QStringLiteral("DateTimePicker1"), this);
    SpeedButton1 = NewFlatButton(QStringLiteral("确定"), QStringLiteral("SpeedButton1"), this);
    SpeedButton2 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton2"), this,
                                 QStringLiteral("导出到Excel格式"));
    auto *top = new QHBoxLayout;
    top->addWidget(DateTimePicker1);
    top->addWidget(SpeedButton1);
    top->addStretch();
    top->addWidget(SpeedButton2);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    RecordColumn stock{QStringLiteral("库存"), QStringLiteral("Stock"), 50};
    stock.background = QColor(248, 248, 188);
    RecordColumn ordered{QStringLiteral("订货量"), QStringLiteral("OrderCount"), 50};
    ordered.background = palette().color(QPalette::ToolTipBase);
    DBGrid1->setColumns({{QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 79},
                         {QStringLiteral("商品名称"), QStringLiteral("Name"), 220},
                         {QStringLiteral("规格"), QStringLiteral("Spec"), 66},
                         {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
                         stock,
                         ordered,
                         {QStringLiteral("状态"), QStringLiteral("Status"), 33},
                         {QStringLiteral("仓位"), QStringLiteral("Stock_Place"), 66}});

    StatusBar1 = NewPanelStatusBar({100, 100}, -1, m_panels, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(StatusBar1);

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_ViewStock0::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_ViewStock0::SpeedButton2Click));
    // The signal counts rows from 0 and the panel from 1, so row 0 is shown as position 1. A
    // negative row leaves the text alone; clearing it is the job of SpeedButton1Click.
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this](int row) {
        if (row >= 0)
            m_panels.at(1)->setText(RowPositionText(row + 1));
    });
}

void TForm_ViewStock0::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits FormShow to the first show, so showing the dialog again keeps the chosen day
    // and its list.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ViewStock0::FormShow()
{
    DateTimePicker1->setDate(Clock::today());
    SpeedButton1Click();
}

void TForm_ViewStock0::SpeedButton1Click()
{
    const BoundSql query = OutOfStockOnDay(DateTimePicker1->date());
    // Cleared before the new rows go in, because setting them may move the current row and write a
    // new position, which a later clear would wipe out.
    m_panels.at(1)->clear();
    DBGrid1->setRowSet(Db::selectRows(MainConnStr, query.sql, query.values));
    m_panels.at(0)->setText(RowCountText(DBGrid1->records()->rowCount()));
}

void TForm_ViewStock0::SpeedButton2Click()
{
    if (DBGrid1->isEmpty())
        return;
    ExportGridToExcel(nullptr, DBGrid1);
}

QString TForm_ViewStock0::panelText(int index) const
{
    // An index outside the panels gives an empty text instead of an out-of-range access.
    return index >= 0 && index < m_panels.size() ? m_panels.at(index)->text() : QString();
}
