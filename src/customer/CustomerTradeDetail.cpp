/*
 * Shows a text summary of one customer's orders in a read-only box of a modal dialog.
 * OpenCustomerTradeDetail takes the customer from the selected row, stores its ID in the dialog
 * and then runs it. Showing the dialog triggers FormShow, which reads CustomerID, so the ID has to
 * be set before exec.
 */
#include "customer/CustomerTradeDetail.h"

#include "customer/Customer.h"
#include "customer/CustomerRecount.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_CustomerTradeDetail::TForm_CustomerTradeDetail(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerTradeDetail"));
    setWindowTitle(QStringLiteral("客户业务情况统计"));
    resize(320, 220);
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffe1; }"));
    layout->addWidget(Memo1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    suiButton1 = new QPushButton(QStringLiteral("确定"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    buttons->addWidget(suiButton1);
    layout->addLayout(buttons);
    connect(suiButton1, &QPushButton::clicked, this, &TForm_CustomerTradeDetail::suiButton1Click);
}

void TForm_CustomerTradeDetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; skipping them keeps the summary from being read again then.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_CustomerTradeDetail::FormShow()
{
    Memo1->clear();
    for (const QString &line : CustomerTradeSummary(CustomerID))
        Memo1->appendPlainText(line);
}

void TForm_CustomerTradeDetail::suiButton1Click()
{
    close();
}

void OpenCustomerTradeDetail(TForm_Customer &window)
{
    // A negative row means that nothing is selected, so no dialog appears.
    if (window.selectedCustomerRow() < 0)
        return;
    TForm_CustomerTradeDetail dialog(&window);
    dialog.CustomerID = window.selectedCustomerId();
    dialog.exec();
}
