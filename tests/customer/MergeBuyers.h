#pragma once

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "support/RowBuilders.h"

namespace customermergetest {

// Two customers to merge, "first" (black-listed) and "second" (with the remark hint), each with
// an order, a points row and a pre-deposit row, and a third customer.
inline void twoBuyers()
{
    rows::customer("first")
        .name("张三")
        .tel("111")
        .points(10)
        .preDeposit(5)
        .times(2)
        .set("amount", 100)
        .set("amount_include_ship", 110)
        .set("Profit", 30)
        .set("LastTradeDate", "2012-01-05")
        .blacklisted()
        .add();
    rows::customer("second")
        .name("张叁")
        .tel("222")
        .points(2.5)
        .preDeposit(1)
        .times(1)
        .set("amount", 50)
        .set("amount_include_ship", 55)
        .set("Profit", 12.5)
        .set("LastTradeDate", "2012-02-01")
        .set("HintRemark", 1)
        .add();
    rows::customer("third").add();
    rows::order("T1").customer("first").add();
    rows::order("T2").customer("second").add();
    Db::exec(MainConnStr, "INSERT INTO zt_CustomerScore (Customer, Score) VALUES "
                          "('first', 10), ('second', 2.5)");
    Db::exec(MainConnStr, "INSERT INTO zt_preDeposit (Customer, Value) VALUES "
                          "('first', 5), ('second', 1)");
}

} // namespace customermergetest
