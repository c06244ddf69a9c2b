#pragma once

#include <functional>

class TForm_Customer;

// The commands of the customer file that their own windows bring: each is installed once,
// when the program starts (in RegisterCustomerCommands), and works on the window it is run
// from (its selected row, its ticked rows, LoadCustomerPage, RefreshSelectedCustomerRow).
// A customer file opened while a command is not installed keeps its buttons and menu items
// disabled.
//
//     InstallCustomerFileCommand(CustomerFileCommand::PointsLedger,
//                                [](TForm_Customer &window) { ... });
enum class CustomerFileCommand {
    MergeCustomers,   // 合并客户
    TidyUp,           // 数据整理
    TradeSummary,     // 统计, popup 交易统计
    PointsLedger,     // 增减积分, also in the popup
    PreDepositLedger, // 预存款, also in the popup
    SendSms,          // 发短信, popup 发送短信
};

using CustomerFileHandler = std::function<void(TForm_Customer &window)>;

void InstallCustomerFileCommand(CustomerFileCommand command, CustomerFileHandler handler);
void UninstallCustomerFileCommand(CustomerFileCommand command);
// The installed handler, or an empty one.
CustomerFileHandler CustomerFileCommandHandler(CustomerFileCommand command);
