/*
 * Connects the customer functions to the main window's menu and to the commands of the customer
 * file window. Menu entries are bound either to a factory that makes a window or to an action that
 * runs at once. Customer file commands get a handler that is passed the customer window it has to
 * work on.
 */
#include "customer/CustomerCommands.h"

#include "customer/CellPhoneList.h"
#include "customer/Customer.h"
#include "customer/CustomerClassList.h"
#include "customer/CustomerDataCalc.h"
#include "customer/CustomerFileCommands.h"
#include "customer/CustomerGrade.h"
#include "customer/CustomerMerge.h"
#include "customer/CustomerPredeposit.h"
#include "customer/CustomerScore.h"
#include "customer/CustomerTradeDetail.h"
#include "customer/CustomerUpdateScore.h"
#include "shell/Main.h"
#include "ui/LayoutList.h"
#include "ui/RecordTableModel.h"

void InstallCustomerSmsCommand()
{
    InstallCustomerFileCommand(CustomerFileCommand::SendSms, [](TForm_Customer &window) {
        // The ticked customers from the last row to the first, as the list is filled.
        QStringList tickedLastFirst;
        const QList<int> ticked = window.ListView1->records()->tickedRows();
        // With rows 2, 5 and 7 ticked the ids go in as 7, 5, 2. With nothing ticked the signed
        // index starts at -1, the loop is skipped and the list stays empty; the selected
        // customer's id is passed along separately.
        for (qsizetype i = ticked.size() - 1; i >= 0; --i)
            tickedLastFirst << window.ListView1->hiddenValue(ticked.at(i),
                                                             QStringLiteral("customerID"));
        SendSmsFromCustomerList(&window, tickedLastFirst, window.selectedCustomerId());
    });
}

void RegisterCustomerCommands(TForm_main &main)
{
    InstallCustomerSmsCommand();
    // The lambdas run after this function has returned, so they hold this pointer by value; the
    // main window has to outlive them.
    TForm_main *owner = &main;
    main.bindWindow(QStringLiteral("N67"), [owner] { return new TForm_customerclassList(owner); });
    main.bindWindow(QStringLiteral("N108"), [owner] { return new TForm_CustomerGrade(owner); });
    // 客户管理: a child window with its tab, one at a time.
    main.bindWindow(QStringLiteral("N7"), [] { return new TForm_Customer; });
    // 批量导入: the opening balances of points and pre-deposit.
    main.bindAction(QStringLiteral("N204"), [owner](QObject *) { RunCustomerScoreImport(owner); });
    main.bindAction(QStringLiteral("N207"),
                    [owner](QObject *) { RunCustomerPredepositImport(owner); });
    InstallCustomerFileCommand(CustomerFileCommand::PointsLedger, OpenCustomerScore);
    InstallCustomerFileCommand(CustomerFileCommand::PreDepositLedger, OpenCustomerPredeposit);
    InstallCustomerFileCommand(CustomerFileCommand::TidyUp, RunCustomerTidyUp);
    InstallCustomerFileCommand(CustomerFileCommand::MergeCustomers, MergeTickedCustomers);
    InstallCustomerFileCommand(CustomerFileCommand::TradeSummary, OpenCustomerTradeDetail);
}
