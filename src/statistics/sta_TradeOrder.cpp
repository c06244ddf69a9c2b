/*
 * Ranks the orders of a period by postage, order value or gross profit and opens an order on a
 * double click. The confirm button, the Enter key and a change of radio button all end in
 * suiButton1Click and so in ListOrders, which checks the period, reads in a stoppable way and
 * shows the rows. The measure exists twice: the checked radio button decides what is read, while
 * m_coloured remembers which column is highlighted and thereby whether a click is a change.
 */
#include "statistics/sta_TradeOrder.h"

#include "statistics/PeriodPickers.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"
#include "ui/StoppableRead.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace sta_tradeorder_detail {

// The order matches RadioButton1 to RadioButton3, because buildFilters pairs buttons and measures
// by index. Index 1 gives RadioButton2 the measure TradeValue, the same one measure() returns for
// it; a reordering must keep the two in step.
const TradeRankingMeasure Measures[] = {
    TradeRankingMeasure::Postage, TradeRankingMeasure::TradeValue, TradeRankingMeasure::Profit};

LedgerFrameSpec spec()
{
    LedgerFrameSpec s;
    s.caption = QStringLiteral("业务排行");
    s.gridName = QStringLiteral("DBGrid1");
    s.columns = {{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 140},
                 {QStringLiteral("交易额"), QStringLiteral("TradeValue"), 100},
                 {QStringLiteral("发生邮资"), QStringLiteral("PostFee2"), 100},
                 {QStringLiteral("毛利"), QStringLiteral("Profit"), 100}};
    s.wheelMovesRow = true;
    return s;
}

} // namespace sta_tradeorder_detail

TForm_sta_TradeOrder::TForm_sta_TradeOrder(QWidget *parent)
    : LedgerFrame(sta_tradeorder_detail::spec(), parent)
{
    // Must be set before buildFilters, which connects the grid's double click, and before
    // colourMeasure, which reaches the columns through it.
    DBGrid1 = grid();
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(198, 211, 239); }"));
    buildFilters();
    colourMeasure(TradeRankingMeasure::Postage);
}

void TForm_sta_TradeOrder::buildFilters()
{
    QWidget *panel = filterPanel();
    RadioGroup1 = new QGroupBox(panel);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioButton1 = new QRadioButton(QStringLiteral("按发生邮资"), RadioGroup1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("按交易额"), RadioGroup1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("按毛利"), RadioGroup1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // Checked in agreement with the initial m_coloured, so a first click on this button counts as
    // no change.
    RadioButton1->setChecked(true);
    auto *radios = new QHBoxLayout(RadioGroup1);
    radios->setContentsMargins(8, 2, 8, 2);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    radios->addWidget(RadioButton3);

    suiButton1 = NewNamedButton(QStringLiteral("确定"), QStringLiteral("suiButton1"), panel);
    SpeedButton3 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton3"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    auto *row = new QHBoxLayout(panel);
    row->addWidget(RadioGroup1);
    row->addSpacing(12);
    AddPeriodPickers(row, DateTimePicker1, DateTimePicker2);
    row->addSpacing(12);
    row->addWidget(suiButton1);
    row->addStretch(1);
    row->addWidget(SpeedButton3);
    putPeriodAfter(RadioButton3);

    using W = TForm_sta_TradeOrder;
    connect(suiButton1, &QPushButton::clicked, this, Guarded(this, &W::suiButton1Click));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton3Click));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this, Guarded(this, &W::DBGrid1DblClick));
    const QRadioButton *buttons[] = {RadioButton1, RadioButton2, RadioButton3};
    for (int i = 0; i < 3; ++i) {
        const TradeRankingMeasure chosen = sta_tradeorder_detail::Measures[i];
        // Only a button that becomes the chosen one reports; a click on the chosen one does not.
        // On the click, not on the toggle: the button's own toggling still uses the button when
        // it has told of it, and a window closed during the run would be gone by then.
        connect(buttons[i], &QRadioButton::clicked, this, [this, chosen] {
            // m_coloured still holds the earlier measure at this point. With Postage coloured, a
            // click on RadioButton2 compares TradeValue with Postage and runs; a second click
            // finds TradeValue on both sides and does nothing.
            if (chosen != m_coloured)
                RunGuarded([&] { RadioButtonClick(chosen); });
        });
    }
}

TradeRankingMeasure TForm_sta_TradeOrder::measure() const
{
    if (RadioButton2->isChecked())
        return TradeRankingMeasure::TradeValue;
    if (RadioButton3->isChecked())
        return TradeRankingMeasure::Profit;
    // Reached when neither of the other two is checked, which covers RadioButton1.
    return TradeRankingMeasure::Postage;
}

void TForm_sta_TradeOrder::FormShow()
{
    setDefaultPeriod();
    suiButton1->setFocus();
}

void TForm_sta_TradeOrder::suiButton1Click()
{
    ListOrders();
}

void TForm_sta_TradeOrder::ListOrders()
{
    // A period that ends before it starts is refused with a message, and the rows on show stay.
    if (!CheckLastDayNotBeforeFirst(DateTimePicker1, DateTimePicker2,
                                    QStringLiteral("时间不正确！")))
        return;
    // Period and measure are taken from the widgets before the read starts and travel as copies,
    // so changing a filter meanwhile cannot alter a running read.
    const auto ranked = StoppableRead(this, [period = period(), measure = measure()] {
        return ListRankedOrders(period, measure);
    });
    // Without a result the grid is left alone and no member is used after the read.
    if (ranked)
        showRows(*ranked);
}

void TForm_sta_TradeOrder::RadioButtonClick(TradeRankingMeasure chosen)
{
    // Coloured before the run: a window closed during it is gone when the click returns.
    colourMeasure(chosen);
    // Pressing the button in code takes the same guarded path as a press by the user.
    suiButton1->click();
}

void TForm_sta_TradeOrder::colourMeasure(TradeRankingMeasure chosen)
{
    // Goes through all three measures, not just the new one, so the column highlighted before
    // turns white again.
    m_coloured = chosen;
    for (const TradeRankingMeasure m : sta_tradeorder_detail::Measures)
        DBGrid1->records()->setFieldLook(TradeRankingField(m), RecordColumn::Kind::Text,
                                         m == chosen ? QColor(Qt::green) : QColor(Qt::white));
}

void TForm_sta_TradeOrder::DBGrid1DblClick()
{
    // An empty list has no current order whose ID could be read.
    if (DBGrid1->isEmpty())
        return;
    Openers::TradeDetailRequest request;
    // ID is not among the grid's columns in spec(), so the rows from ListRankedOrders have to
    // carry it as an extra field.
    request.tradeId = DBGrid1->currentValue(QStringLiteral("ID")).toString();
    Openers::tradeDetail().open(this, request);
}

void TForm_sta_TradeOrder::SpeedButton3Click()
{
    exportGrid();
}

void TForm_sta_TradeOrder::keyPressEvent(QKeyEvent *event)
{
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
    // tested. Other keys go on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        suiButton1->click();
        return;
    }
    LedgerFrame::keyPressEvent(event);
}
