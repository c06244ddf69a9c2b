/*
 * Builds small widgets that ledger windows share and runs such a window for the selected customer.
 * The row builders append to the caller's layout and hand back the button, so that the caller can
 * attach its action.
 */
#include "customer/LedgerWindowParts.h"

#include "customer/Customer.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QLabel *NewLedgerHint(const QString &text, QWidget *parent)
{
    auto *hint = new QLabel(text, parent);
    hint->setObjectName(QStringLiteral("HintPanel"));
    return hint;
}

QToolButton *AddLedgerExportRow(QVBoxLayout *layout, QWidget *parent, const QString &title)
{
    auto *row = new QHBoxLayout;
    if (!title.isEmpty())
        row->addWidget(new QLabel(title, parent));
    // The stretch takes up the free width, which keeps the button at the right end even when there
    // is no title.
    row->addStretch();
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("SpeedButton1"));
    button->setText(QStringLiteral("导出"));
    button->setToolTip(QStringLiteral("将当前记录导出到Excel格式"));
    row->addWidget(button);
    layout->addLayout(row);
    return button;
}

QPushButton *AddLedgerCloseRow(QVBoxLayout *layout, QWidget *parent)
{
    QPushButton *button =
        NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), parent);
    // An auto-default button in a QDialog can react to Enter typed in an entry box, which here
    // could close the window.
    button->setAutoDefault(false);
    layout->addLayout(NewRightAlignedRow({button}));
    return button;
}

void RunSelectedCustomerLedger(
    TForm_Customer &window,
    const std::function<void(const QString &nickname, const CustomerBalances &customer)> &run)
{
    if (window.selectedCustomerRow() < 0)
        return;
    const QString nickname = window.selectedCustomerId();
    // Taken before the ledger runs, so the refresh below targets this customer's row even if the
    // selection changes meanwhile.
    const QString recId = window.selectedRecId();
    const std::optional<CustomerBalances> customer = ReadCustomerBalances(nickname);
    if (!customer) {
        dialogs().warning(QStringLiteral("提取客户信息失败，操作失败！"));
        return;
    }
    run(nickname, *customer);
    // Reached only when run returns normally; an exception from it skips the refresh.
    window.RefreshSelectedCustomerRow(recId);
}
