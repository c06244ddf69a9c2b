/*
 * Builds and runs the movement report of either customer account in one window. The kind picks the
 * caption and grid columns before the base frame is built, later the ledger that is read, and
 * whether a balance label exists. Showing the window only sets the period and that label; the
 * first button checks the period, reads the ledger and fills the grid, and the second exports the
 * grid.
 */
#include "statistics/CustomerLedgerWindow.h"

#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/StoppableRead.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace customerledgerwindow_detail {

// The field names have to match the column names of ReadCustomerLedger's rows. RecID, which those
// rows also carry for their order, gets no grid column.
LedgerFrameSpec frameSpec(CustomerLedgerKind kind)
{
    LedgerFrameSpec spec;
    spec.gridName = QStringLiteral("DBGrid1");
    spec.sortByTitle = false;
    const auto add = [&spec](const char *field, const char *title, int width) {
        spec.columns.append({QString::fromUtf8(title), QString::fromLatin1(field), width});
    };
    if (kind == CustomerLedgerKind::PreDeposit) {
        spec.caption = QStringLiteral("预存款进出报表");
        add("Date", "日期", 93);
        add("Type", "类别", 55);
        add("customerID", "网名", 77);
        add("Name", "姓名", 80);
        add("Value", "金额", 81);
        add("Remark", "摘要", 310);
        add("Remaining", "余额", 56);
    } else {
        spec.caption = QStringLiteral("积分增减报表");
        add("Date", "日期", 93);
        add("customerID", "网名", 77);
        add("Name", "姓名", 80);
        add("Score", "积分", 81);
        add("Remark", "说明", 310);
    }
    return spec;
}

} // namespace customerledgerwindow_detail

// The base frame is built first, so the spec comes from a free function fed with the parameter:
// m_kind is not set yet at that point. The body can then rely on the frame's grid, panel and date
// fields.
CustomerLedgerWindow::CustomerLedgerWindow(CustomerLedgerKind kind, QWidget *parent)
    : LedgerFrame(customerledgerwindow_detail::frameSpec(kind), parent)
    , m_kind(kind)
{
    DBGrid1 = grid();
    QWidget *panel = filterPanel();
    SpeedButton1 = NewFlatButton(QStringLiteral("确定"), QStringLiteral("SpeedButton1"), panel);
    SpeedButton5 = NewFlatButton(QStringLiteral("导出"), QStringLiteral("SpeedButton5"), panel,
                                 QStringLiteral("将当前记录导出到Excel格式"));
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("日期："), panel));
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("至"), panel));
    row->addWidget(DateTimePicker2);
    row->addSpacing(12);
    row->addWidget(SpeedButton1);
    if (kind == CustomerLedgerKind::PreDeposit) {
        Label1 = new QLabel(panel);
        Label1->setObjectName(QStringLiteral("Label1"));
        row->addSpacing(12);
        row->addWidget(Label1);
    }
    row->addStretch(1);
    row->addWidget(SpeedButton5);

    using W = CustomerLedgerWindow;
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton1Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &W::SpeedButton5Click));
    resize(900, 520);
}

void CustomerLedgerWindow::FormShow()
{
    setDefaultPeriod();
    // The total of the balances as they stand now; a run leaves it as it is.
    if (Label1)
        Label1->setText(PreDepositTotalText());
}

void CustomerLedgerWindow::SpeedButton1Click()
{
    if (!checkPeriod())
        return;
    // The lambda holds its own copies of the kind and the period, so the read does not depend on
    // the window's fields while it runs.
    const auto rows = StoppableRead(
        this, [kind = m_kind, period = period()] { return ReadCustomerLedger(kind, period); });
    // Without a result the grid keeps its earlier rows; a result of zero rows is still shown and
    // replaces them.
    if (rows)
        showRows(*rows);
}

void CustomerLedgerWindow::SpeedButton5Click()
{
    exportGrid();
}
