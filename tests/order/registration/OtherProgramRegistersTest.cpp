// Two programs register the same platform order at once: Quilldesk from the platform page and
// Kelvo by hand. The second must be refused, even when both passed the duplicate test first.

#include "GridDraftLine.h"

#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "order/registration/OrderRegistrationPosting.h"
#include "platform/db/Database.h"
#include "support/AskScript.h"
#include "support/OtherProgram.h"
#include "support/RowBuilders.h"
#include "support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace otherregisters_detail {

// Two G1 at 10 for "buyer", whose stored name differs from the typed one, so the registration
// asks whether they are the same customer.
OrderDraft draftOf(const QString &platformNo)
{
    OrderDraft d;
    d.platformNo = platformNo;
    d.time = QStringLiteral("2012-03-18 09:05:00");
    d.nickname = QStringLiteral("buyer");
    d.name = QStringLiteral("张三");
    d.postage = QStringLiteral("5");
    d.receivable = QStringLiteral("25");
    d.lines << registrationtest::gridDraftLine<OrderDraftLine>(1, "G1", "2", "10", "1", "20");
    return d;
}

const OtherProgramDeed registerOrder("register", [](const QStringList &args) {
    AskScript ask{true};
    const OrderRegistrationResult result = RegisterOrder(draftOf(args.at(0)), ask.ask());
    if (!result.registered())
        throw std::runtime_error(result.messages.join(u' ').toStdString());
});

} // namespace otherregisters_detail

TEST(OtherProgramRegistersTest, ANumberRegisteredMeanwhileIsRefusedInsideTheWrite)
{
    using namespace otherregisters_detail;
    TestProgramFolder folder;
    BaseSettings = TBaseSettings();
    rows::goods("G1").stock(10).add();
    rows::customer("buyer").name("李四").add();
    const QString number = QStringLiteral("T2012031900001");

    // While this program's question is open, the other one registers the same number.
    int asked = 0;
    const AskUser ask = [&](const Question &) {
        ++asked;
        EXPECT_EQ(RunOtherProgram(folder.filePath("db23.db"), "register", {number}), "");
        return true;
    };
    const OrderRegistrationResult result = RegisterOrder(draftOf(number), ask);

    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(result.registered());
    EXPECT_EQ(result.messages, QStringList{"该订单已经被登记，操作被阻止！"});
    // One order, its lines reserved once, and the refused registration used no number.
    EXPECT_EQ(Db::scalar(MainConnStr, "SELECT count(*) FROM zt_Trade WHERE sTradeNO = ?", {number})
                  .toInt(),
              1);
    EXPECT_EQ(rows::countRows("zt_TradeGoods"), 1);
    EXPECT_DOUBLE_EQ(
        Db::scalar(MainConnStr, "SELECT OrderCount FROM zt_Goods WHERE GoodsNO = 'G1'").toDouble(),
        2);
    EXPECT_EQ(GetNextDocumentNo("JY", false), "JY-120319-002");
    BaseSettings = TBaseSettings();
}
