/*
 * Drives the package-bill window and the waybill-number grid without a user. The first case
 * registers the shipping commands on the main window, then reaches one modal window by two routes,
 * the menu command and the shared opener, and compares what each put into its fields. The second
 * fills the grid far past its starting size and numbers the rows.
 */
#include "core/AppGlobals.h"
#include "order/shipping/PrintPackageBill.h"
#include "order/shipping/ShippingCommands.h"
#include "order/shipping/WritePostID.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/TestProgramFolder.h"
#include "ui/Openers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace shippingcommandstest_detail {

// 服务 > 打印快递单 and the other subsystems' opener run the overprint window.
TEST(ShippingCommandsTest, PrintWaybillCommandAndOpenerRunTheOverprintWindow)
{
    TestProgramFolder folder;
    testkit::MainWindowScope shell;
    TForm_main &main = shell.window;
    EXPECT_FALSE(main.findChild<QAction *>("N142")->isEnabled());
    RegisterShippingCommands(main);
    EXPECT_TRUE(main.findChild<QAction *>("N142")->isEnabled());
    ASSERT_TRUE(Openers::packageBill().installed());

    QStringList shown;
    // Both routes block in a modal loop, so the look is queued beforehand: the zero timer fires
    // inside that loop, reads the fields and clicks BitBtn2 to let the call return. It has to be
    // queued again before each opening.
    const auto look = [&shown] {
        QTimer::singleShot(0, [&shown] {
            if (auto *bill =
                    qobject_cast<TForm_PrintPackageBill *>(QApplication::activeModalWidget())) {
                shown << bill->windowTitle() + "|" + bill->Edit1->text() + "|" +
                             bill->suiComboBox1->currentText();
                bill->BitBtn2->click();
            }
        });
    };
    look();
    main.runMenuCommand("N142");
    look();
    Openers::PackageBillRequest request;
    request.ReceiverName = "顾客";
    request.ShippingStyle = "EMS";
    Openers::packageBill().open(&main, request);
    EXPECT_EQ(shown, (QStringList{"货运单套打||默认", "货运单套打|顾客|EMS"}));

    // The opener is reached through a static accessor and outlives the window, so the registration
    // is taken back for later tests.
    Openers::packageBill().uninstall();
}

// More orders than the grid's 499 rows get rows of their own.
TEST(WritePostIDRowsTest, EveryOrderGetsARow)
{
    TestProgramFolder folder;
    TForm_WritePostID window;
    for (int i = 1; i <= 501; ++i)
        window.AddOrder({QString::number(i), QStringLiteral("T%1").arg(i), {}, {}, {}});
    // One header row plus 501 orders makes 502, so order n sits in row n.
    EXPECT_EQ(window.StringGrid1->rowCount(), 502);
    EXPECT_EQ(window.StringGrid1->item(501, 0)->text(), "501");
    EXPECT_EQ(window.StringGrid1->item(501, 1)->text(), "T501");
    EXPECT_EQ(window.StringGrid1->item(499, 1)->text(), "T499");
    window.suiEdit1->setText("00000001");
    window.SpeedButton0Click();
    // Numbering starts in row 1 with 00000001, so row 501 gets 00000501 and keeps the eight
    // digits.
    EXPECT_EQ(window.StringGrid1->item(501, 4)->text(), "00000501");
}

} // namespace shippingcommandstest_detail
