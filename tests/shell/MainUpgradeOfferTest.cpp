#include "platform/db/Database.h"
#include "shell/MainWindowFixture.h"
#include "ui/Openers.h"

#include <gtest/gtest.h>

namespace main_upgrade_offer_test {

// The first show offers the older edition's upgrade only while it is not marked done.
TEST(MainUpgradeOffer, OpensOnlyWhileTheUpgradeIsNotDone)
{
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done);
        MainWindowFixture fixture;
        Db::exec(MainConnStr, QStringLiteral("UPDATE zt_baseInfo SET upgrade = ?"), {done ? 1 : 0});
        QList<QWidget *> owners;
        Openers::upgradeFrom21().install([&owners](QWidget *owner) { owners.append(owner); });
        TForm_main &main = fixture.open();
        Openers::upgradeFrom21().uninstall();
        EXPECT_EQ(owners, done ? QList<QWidget *>() : QList<QWidget *>{&main});
    }
}

} // namespace main_upgrade_offer_test
