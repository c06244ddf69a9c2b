#include "platform/db/RawDb.h"
#include "ShopCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A program killed while it wrote leaves its last commits in the data file's log alone: the
// run's copy of that shop holds them, as the program's next opening of the file reads them, and
// leaves no log of its own behind.
TEST(ShopCopyTest, TheCopyOfAShopLeftByAKilledRunHoldsWhatItsLogHolds)
{
    QTemporaryDir shop;
    QTemporaryDir scratch;
    const QString file = QDir(shop.path()).filePath("db23.db");
    const auto rows = [](const QString &path) {
        const Db::RawDb db(path, SQLITE_OPEN_READONLY);
        return db.text("SELECT count(*) FROM zt_Goods").toInt();
    };
    {
        const Db::RawDb writer(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(writer.exec("PRAGMA journal_mode=WAL; CREATE TABLE zt_Goods (GoodsNO TEXT); "
                                "INSERT INTO zt_Goods VALUES ('G1'), ('G2'); "
                                "PRAGMA wal_checkpoint(TRUNCATE)"));
        // The posting of the run that is killed: in the log, not yet folded into the file.
        ASSERT_TRUE(writer.exec("PRAGMA wal_autocheckpoint=0; INSERT INTO zt_Goods VALUES ('G3')"));
        ASSERT_TRUE(QFile::exists(file + "-wal"));
        const QString fileAlone = QDir(scratch.path()).filePath("alone.db");
        ASSERT_TRUE(QFile::copy(file, fileAlone));
        ASSERT_EQ(rows(fileAlone), 2);

        const QString copy = QDir(scratch.path()).filePath("db23.db");
        QString error;
        ASSERT_TRUE(CopyShopFile(file, copy, &error)) << error.toStdString();
        EXPECT_EQ(rows(copy), 3);
        EXPECT_FALSE(QFile::exists(copy + "-wal"));
    }
    EXPECT_EQ(rows(file), 3);

    // A file that is no database is refused with its reason.
    const QString notData = QDir(shop.path()).filePath("Local.db");
    {
        QFile junk(notData);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    }
    QString error;
    EXPECT_FALSE(CopyShopFile(notData, QDir(scratch.path()).filePath("Local.db"), &error));
    EXPECT_FALSE(error.isEmpty());
}
