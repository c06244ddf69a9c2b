#pragma once

#include "shell/Main.h"
#include "stock/StockBills.h"
#include "stock/StockCommands.h"
#include "ui/Openers.h"

#include <gtest/gtest.h>

// The stock commands registered on `main` for as long as it lives. Registering installs
// process-wide openers (the bill browsers' advanced search, the invalid goods, the goods sales
// and stock records); they are taken back when it goes, so a later test in the same process
// finds them uninstalled, as this one did.
class RegisteredStockCommands
{
public:
    explicit RegisteredStockCommands(TForm_main &main)
    {
        EXPECT_FALSE(AdvancedBillSearchOf(StockBillKind::In)) << "installed by an earlier test";
        EXPECT_FALSE(Openers::goodsStockMoves().installed()) << "installed by an earlier test";
        RegisterStockCommands(main);
    }
    ~RegisteredStockCommands()
    {
        InstallAdvancedBillSearch(StockBillKind::In, nullptr);
        InstallAdvancedBillSearch(StockBillKind::Out, nullptr);
        Openers::invalidGoods().uninstall();
        Openers::goodsSalesList().uninstall();
        Openers::goodsStockMoves().uninstall();
    }
    RegisteredStockCommands(const RegisteredStockCommands &) = delete;
    RegisteredStockCommands &operator=(const RegisteredStockCommands &) = delete;
};
