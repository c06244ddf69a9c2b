/*
 * Tests the copy of an older edition's data into the current database at three levels: the map
 * that describes the steps, the run through UpgradeFrom21, and the window and menu command that
 * start it. The old database is an in-memory source whose tables are derived from the map, so a
 * test adds just the rows it is about. Failure tests take a text snapshot of the tables the
 * upgrade empties and compare it after an error or a kill, together with the picture folder. The
 * window tests give the window a copy of the same source through a replaceable opener, which
 * records the file names it was asked for.
 */
#include "SystemCommandsScope.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/secrets/Secrets.h"
#include "shell/LoginPassword.h"
#include "platform/settings/Settings.h"
#include "shell/Main.h"
#include "support/MainWindowScope.h"
#include "support/OtherProgram.h"
#include "support/TestProgramFolder.h"
#include "support/WindowTest.h"
#include "system/InputAccess.h"
#include "system/Upgrade.h"
#include "system/UpgradeMap.h"
#include "system/UpgradeRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace upgrade_run_test {

// An older edition's database held in memory: every table the copy reads, with the columns
// its maps name, and no rows until a test adds them.
class FakeOldSource : public OldEditionSource
{
public:
    // Rows are positional: the value at index n belongs to the column at index n, so columns have
    // to be complete before rows are added.
    struct Table
    {
        QList<Column> columns;
        QList<QVariantList> rows;
    };

    FakeOldSource()
    {
        for (const UpgradeStep &step : UpgradeSteps()) {
            Table table;
            table.columns.append({QStringLiteral("RecID"), UpgradeKind::Integer});
            // Several new columns may be filled from one old column, which must still appear once
            // in the old table. Fixed columns have no old counterpart and are left out.
            QSet<QString> seen;
            for (const UpgradeColumn &column : step.columns) {
                if (!column.isFixed() && !seen.contains(column.from)) {
                    seen.insert(column.from);
                    table.columns.append({column.from, column.kind});
                }
            }
            tables[step.table] = table;
        }
        // The picture table gets its two columns by hand, as the picture copy reads them by name.
        // The index operator creates the table if no step has named it.
        Table &pictures = tables[QStringLiteral("zt_Pic_Path")];
        pictures.columns.append({QStringLiteral("GoodsNO"), UpgradeKind::Text});
        pictures.columns.append({QStringLiteral("PicIndex"), UpgradeKind::Text});
    }

    bool hasTable(const QString &table) const override { return tables.count(table) > 0; }

    QList<Column> columns(const QString &table) const override
    {
        // An unknown table makes at() throw std::out_of_range, so hasTable() has to be asked
        // first.
        return tables.at(table).columns;
    }

    void forEachRow(const QString &table,
                    const std::function<void(const QVariantList &)> &row) const override
    {
        // Rows are counted from 0 and those before failingRow are handed over first. With
        // failingRow = 1 the caller has already received one row when the error comes, which is
        // how a failure in the middle of a step is made.
        int number = 0;
        for (const QVariantList &values : tables.at(table).rows) {
            if (table == failingTable && number == failingRow)
                throw std::runtime_error("unreadable row");
            row(values);
            ++number;
        }
    }

    // Adds a same-name column to a table.
    void addColumn(const QString &table, const QString &name, UpgradeKind kind)
    {
        tables[table].columns.append({name, kind});
    }

    // Adds a row from named values; the other columns are empty.
    void addRow(const QString &table, const std::map<QString, QVariant> &values)
    {
        // The row is built in the order of the columns known now. A name without a matching column
        // is dropped, so a test calls addColumn() before it gives a value for an extra column.
        Table &target = tables[table];
        QVariantList row;
        for (const Column &column : std::as_const(target.columns)) {
            const auto found = values.find(column.name);
            row.append(found == values.end() ? QVariant() : found->second);
        }
        target.rows.append(row);
    }

    std::map<QString, Table> tables;
    QString failingTable;
    // Counting starts at 0, so -1 matches no row and the source reads without error until a test
    // sets both fields.
    int failingRow = -1;
};

// Puts the content of every table the upgrade empties into one text, in rowid order, so two states
// can be compared with a single check. Tables outside that list are not covered.
QString snapshot()
{
    QString all;
    for (const QString &table : UpgradeEmptiedTables()) {
        all += table + u'\n';
        for (const QSqlRecord &record : Db::select(
                 MainConnStr, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            for (int i = 0; i < record.count(); ++i)
                all += record.value(i).toString() + u'|';
            all += u'\n';
        }
    }
    return all;
}

QVariant first(const QString &sql, const QVariantList &values = {})
{
    return Db::scalar(MainConnStr, sql, values);
}

int rowsIn(const QString &table)
{
    // A table name cannot be bound as a parameter, so it is put into the statement itself; callers
    // pass fixed names.
    return first(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

// Sets up a program folder and, beside it, an old edition's folder, both with a space and Chinese
// characters in their names so that path handling is exercised too. The callbacks of run() record
// into the fields below.
class UpgradeRunTest : public ::testing::Test
{
protected:
    UpgradeRunTest()
        : folder(options())
    {
        oldFolder = QDir(folder.path()).filePath(QStringLiteral("../旧 店"));
        QDir().mkpath(QDir(oldFolder).filePath(QStringLiteral("pic")));
        // cleanPath resolves the "..", and OlderEditionFolder then cuts the program name but keeps
        // the final slash. Tests rely on that slash when they append "shop.exe" or "db21.mdb"
        // directly.
        oldFolder = OlderEditionFolder(QDir::cleanPath(oldFolder) + QStringLiteral("/shop.exe"));
    }

    // Static because the constructor calls it to initialise folder, before the fixture's members
    // exist.
    static TestProgramFolder::Options options()
    {
        TestProgramFolder::Options chosen;
        chosen.folderName = QStringLiteral("新 店");
        return chosen;
    }

    void writeOldPicture(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(oldFolder).filePath(QStringLiteral("pic/") + name));
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on without the picture.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString newPicture(const QString &name) const
    {
        return QDir(AppDir).filePath(QStringLiteral("pic/") + name);
    }

    // Runs the upgrade with recording callbacks and returns the path UpgradeFrom21 gives back; its
    // errors pass through to the test. The lists and picturesDone grow over repeated runs in one
    // test, while pictureRows holds the last announced number.
    QString run()
    {
        UpgradeProgress progress;
        progress.showLabel = [this](const QString &label) { labels.append(label); };
        progress.message = [this](const QString &text) { reported.append(text); };
        progress.picturesStart = [this](int rows) { pictureRows = rows; };
        progress.pictureDone = [this] { ++picturesDone; };
        return UpgradeFrom21(source, oldFolder, progress);
    }

    TestProgramFolder folder;
    QString oldFolder;
    FakeOldSource source;
    QStringList labels;
    QStringList reported;
    // Stays at -1 until the picture step announces its rows, so a step that never started differs
    // from one with 0 rows.
    int pictureRows = -1;
    int picturesDone = 0;
};

TEST(UpgradeMap, HoldsTheTablesStepsAndCleanUpOfTheOldEdition)
{
    EXPECT_EQ(UpgradeEmptiedTables().size(), 56);
    QStringList tables = UpgradeEmptiedTables();
    // removeDuplicates() returns how many entries it took out, so 0 proves that each table is
    // listed once.
    EXPECT_EQ(tables.removeDuplicates(), 0);
    ASSERT_EQ(UpgradeSteps().size(), 48);
    int fieldLists = 0;
    for (int i = 0; i < UpgradeSteps().size(); ++i) {
        const UpgradeStep &step = UpgradeSteps()[i];
        EXPECT_EQ(step.number, i + 1);
        // A step whose table is not emptied first would add the old rows to the current ones
        // instead of replacing them.
        EXPECT_TRUE(UpgradeEmptiedTables().contains(step.table)) << step.table.toStdString();
        EXPECT_TRUE(step.label.endsWith(QStringLiteral("...")));
        if (step.copy == UpgradeCopy::FieldList)
            ++fieldLists;
    }
    EXPECT_EQ(fieldLists, 17);
    EXPECT_EQ(UpgradeSteps().first().label, QStringLiteral("升级系统设置..."));
    EXPECT_EQ(UpgradeSteps().last().label, QStringLiteral("升级计量单位..."));
    EXPECT_EQ(GridLayoutCleanUpStatement().count(QStringLiteral("Field_Name='")), 11);
    // The odd spacing is part of the expected text: two blanks before "or" here, and one blank
    // after the last name below.
    EXPECT_TRUE(GridLayoutCleanUpStatement().contains(QStringLiteral("'rcvOperator'  or")));
    EXPECT_TRUE(GridLayoutCleanUpStatement().endsWith(QStringLiteral("'rate' ")));
}

TEST_F(UpgradeRunTest, EveryMappedColumnExistsInTheCurrentTables)
{
    for (const UpgradeStep &step : UpgradeSteps()) {
        // A missing table ends the test, since its columns cannot be looked up; missing columns
        // are collected, so one run names them all.
        ASSERT_TRUE(Db::tableExists(MainConnStr, step.table)) << step.table.toStdString();
        for (const UpgradeColumn &column : step.columns)
            EXPECT_TRUE(Db::columnExists(MainConnStr, step.table, column.name))
                << step.table.toStdString() << "." << column.name.toStdString();
    }
}

TEST(UpgradeFolder, IsTheFolderPartOfTheProgramPath)
{
    // The cut is made after the last slash or backslash, whichever the path uses, and the
    // separator stays. A path without one gives an empty folder.
    const struct
    {
        const char *path;
        const char *folder;
    } cases[] = {
        {"D:\\Shop\\shop.exe", "D:\\Shop\\"},
        {"/home/a/旧 店/shop.exe", "/home/a/旧 店/"},
        {"shop.exe", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OlderEditionFolder(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder))
            << c.path;
    // Names with a separator, a parent step or a drive prefix could lead out of the picture
    // folder, and an empty name would mean the folder itself. Blanks and Chinese characters are
    // allowed.
    for (const char *bad : {"../x.jpg", "a/b.jpg", "a\\b.jpg", "..", "", "c:x.jpg"})
        EXPECT_FALSE(IsPlainPictureName(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(IsPlainPictureName(QStringLiteral("G1 图.jpg")));
}

TEST_F(UpgradeRunTest, CopiesTheOldDataAndKeepsTheCurrentFile)
{
    // The password is set before the run because its row in zt_SysCfg must outlive the emptying,
    // while the 'Other' row added next must not.
    ASSERT_EQ(ChangeLoginPassword(QString(), QStringLiteral("secret"), QStringLiteral("secret")),
              PasswordChange::Changed);
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('Other', 'x')");
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO) VALUES ('CURRENT')");
    Db::exec(MainConnStr, "INSERT INTO zt_UserInfo DEFAULT VALUES");
    const int users = rowsIn("zt_UserInfo");

    source.addRow("zt_baseInfo", {{"flag", "F"}, {"sms_PWD", "smspass"}, {"bQLN", true},
                                  {"bScore_Value", 2.5}, {"Ver", "2.1"}});
    source.addRow("zt_Goods", {{"GoodsNO", "G1"}, {"Name", "杯子"}, {"Stock", 3.0},
                               {"Rank", "7"}});
    // A goods row without a number is left behind, which is why one row is expected in zt_Goods
    // after the run although two are offered.
    source.addRow("zt_Goods", {{"GoodsNO", ""}, {"Name", "无号"}});
    source.addRow("zt_Trade", {{"ID", "T1"}, {"Total", 12.5}, {"bSnd", true}});
    source.addRow("zt_GoodsFit", {{"GoodsNO", "B1"}});
    source.addRow("zt_sms_title", {{"Title", "节日问候"}});
    source.addRow("zt_Notes", {{"title", "n"}, {"Date", QDateTime(QDate(2010, 5, 1), QTime(8, 30))}});
    // These columns are not taken from the map but added under the names the new table uses, and
    // before addRow(), which would otherwise drop their values.
    for (const char *name : {"Customer", "Value", "Account", "Operator"})
        source.addColumn("zt_preDeposit", name,
                         QByteArray(name) == "Value" ? UpgradeKind::Currency : UpgradeKind::Text);
    source.addRow("zt_preDeposit",
                  {{"Customer", "C1"}, {"Value", 8.0}, {"Account", "old"}, {"Operator", "who"}});
    source.addColumn("zt_DBGridDetail", "Field_Name", UpgradeKind::Text);
    source.addColumn("zt_DBGridDetail", "Grid", UpgradeKind::Text);
    // Of these four layout rows the clean-up removes rcvOperator, currency and rate; Name is the
    // one expected to remain.
    for (const char *field : {"rcvOperator", "Name", "currency", "rate"})
        source.addRow("zt_DBGridDetail", {{"Field_Name", field}, {"Grid", "订单"}});

    const QString kept = run();

    EXPECT_TRUE(QFileInfo(kept).isFile());
    EXPECT_EQ(labels.first(), QStringLiteral("检查原始数据..."));
    EXPECT_TRUE(labels.contains(QStringLiteral("升级订单货品明细...")));
    EXPECT_EQ(labels.last(), QStringLiteral("拷贝图片..."));

    EXPECT_EQ(rowsIn("zt_Goods"), 1);
    // In SQLite a single NULL turns the whole || expression into NULL, so a match also proves that
    // bFit, which the old row does not set, was stored as 0 and not left empty.
    EXPECT_EQ(first("SELECT Name || '/' || Stock || '/' || Rank || '/' || bFit FROM zt_Goods")
                  .toString(),
              QStringLiteral("杯子/3.0/7/0"));
    // The last three columns are not set in the old row and have to arrive as zeros, not as NULL.
    EXPECT_EQ(first("SELECT Total || '/' || bSnd || '/' || PriceDis || '/' || bNOConfirm || '/' "
                    "|| PrintExpressCHK FROM zt_Trade")
                  .toString(),
              QStringLiteral("12.5/1/0.0/0/0"));
    EXPECT_EQ(first("SELECT Stock + OrderCount FROM zt_GoodsFit").toDouble(), 0.0);
    // The old row sets just a title, and the new row carries it as its content as well.
    EXPECT_EQ(first("SELECT Title || '/' || Content FROM zt_sms_title").toString(),
              QStringLiteral("节日问候/节日问候"));
    // A note without a warning time gets 1899-12-30, the day Access counts its dates from.
    EXPECT_EQ(first("SELECT \"Date\" || '/' || warningDateTime FROM zt_Notes").toString(),
              QStringLiteral("2010-05-01 08:30:00/1899-12-30"));
    // Account and Operator have values in the old row but must arrive as NULL. They are tested
    // with IS NULL because joining a NULL would wipe out the whole text.
    EXPECT_EQ(first("SELECT Customer || '/' || \"Value\" || '/' || (Account IS NULL) || '/' || "
                    "(Operator IS NULL) FROM zt_preDeposit")
                  .toString(),
              QStringLiteral("C1/8.0/1/1"));
    EXPECT_EQ(first("SELECT group_concat(Field_Name, ',') FROM zt_DBGridDetail").toString(),
              QStringLiteral("Name"));

    const std::optional<QSqlRecord> settings =
        Db::selectFirst(MainConnStr, "SELECT * FROM zt_baseInfo");
    ASSERT_TRUE(settings);
    EXPECT_EQ(rowsIn("zt_baseInfo"), 1);
    EXPECT_EQ(settings->value("flag").toString(), QStringLiteral("F"));
    EXPECT_EQ(settings->value("bQLN").toInt(), 1);
    EXPECT_EQ(settings->value("bScore_Value").toDouble(), 2.5);
    // The copy itself leaves the mark at 0; setting it is a separate step, MarkUpgradeDone(),
    // checked at the end. ShowTip and nPageSize, not set in the old row, get 1 and 30.
    EXPECT_EQ(settings->value("upgrade").toInt(), 0);
    EXPECT_EQ(settings->value("ShowTip").toInt(), 1);
    EXPECT_EQ(settings->value("nPageSize").toInt(), 30);
    EXPECT_EQ(settings->value("FX_ID").toString(), QString());
    // The old edition's plain password must not be stored as it is, yet Secrets::open has to give
    // it back.
    EXPECT_NE(settings->value("sms_PWD").toString(), QStringLiteral("smspass"));
    EXPECT_EQ(Secrets::open(settings->value("sms_PWD").toString()), QStringLiteral("smspass"));

    // The login password still guards the next start; the other configuration rows are gone.
    EXPECT_EQ(rowsIn("zt_SysCfg"), 1);
    EXPECT_TRUE(LoginPasswordIsSet());
    EXPECT_EQ(CheckLoginPassword(QStringLiteral("wrong")), PasswordCheck::Wrong);
    EXPECT_EQ(CheckLoginPassword(QStringLiteral("secret")), PasswordCheck::Accepted);
    EXPECT_EQ(rowsIn("zt_UserInfo"), users);

    MarkUpgradeDone();
    EXPECT_EQ(first("SELECT upgrade FROM zt_baseInfo").toInt(), 1);
    // With a settings row present the mark changes that row, so the count stays at 1.
    EXPECT_EQ(rowsIn("zt_baseInfo"), 1);
}

TEST_F(UpgradeRunTest, MarksTheUpgradeInANewRowWhenNoSettingsRowIsLeft)
{
    // The source has no zt_baseInfo row, so after the run the table is empty and an UPDATE alone
    // would change nothing. The mark therefore has to create the row.
    run();
    EXPECT_EQ(rowsIn("zt_baseInfo"), 0);
    MarkUpgradeDone();
    EXPECT_EQ(rowsIn("zt_baseInfo"), 1);
    EXPECT_EQ(first("SELECT upgrade FROM zt_baseInfo").toInt(), 1);
}

TEST_F(UpgradeRunTest, CopiesOnlyPlainPictureFilesThatExist)
{
    writeOldPicture("a.jpg", "new a");
    writeOldPicture("b.jpg", "new b");
    // Seen from the old pic folder, "../x.jpg" names this existing file, so the row for G3 can be
    // stopped by the check of its name but not by a missing file.
    QFile outside(QDir(oldFolder).filePath("x.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("outside");
    outside.close();
    QDir().mkpath(QDir(AppDir).filePath("pic"));
    // The new folder already holds an a.jpg with other content, to show that the old edition's
    // picture replaces it.
    QFile same(newPicture("a.jpg"));
    ASSERT_TRUE(same.open(QIODevice::WriteOnly));
    same.write("old a");
    same.close();

    source.addRow("zt_Pic_Path", {{"GoodsNO", "G1"}, {"PicIndex", "a.jpg"}});
    source.addRow("zt_Pic_Path", {{"GoodsNO", "G2"}, {"PicIndex", "missing.jpg"}});
    source.addRow("zt_Pic_Path", {{"GoodsNO", "G3"}, {"PicIndex", "../x.jpg"}});
    // b.jpg exists and its name is plain, so the empty goods number is the one reason for not
    // copying it.
    source.addRow("zt_Pic_Path", {{"GoodsNO", ""}, {"PicIndex", "b.jpg"}});
    run();

    // Progress counts rows, not copied files: all four rows are announced and ticked off although
    // one picture is copied.
    EXPECT_EQ(pictureRows, 4);
    EXPECT_EQ(picturesDone, 4);
    QFile copied(newPicture("a.jpg"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new a"));
    EXPECT_EQ(QDir(QDir(AppDir).filePath("pic")).entryList(QDir::Files),
              QStringList{QStringLiteral("a.jpg")});
    // This is where "../x.jpg" would have landed when joined to the new pic folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(AppDir).filePath("x.jpg")));
}

TEST_F(UpgradeRunTest, AGoodsRowTheTableRefusesIsReportedAndTheStepGoesOn)
{
    // The trigger makes the table refuse a second row with the same number. RAISE(ABORT) undoes
    // just the failing INSERT and leaves an open transaction usable, so the step can carry on with
    // the next row.
    Db::exec(MainConnStr,
             "CREATE TEMP TRIGGER refuse_taken_number BEFORE INSERT ON zt_Goods "
             "WHEN EXISTS (SELECT 1 FROM zt_Goods WHERE GoodsNO = NEW.GoodsNO) "
             "BEGIN SELECT RAISE(ABORT, 'taken'); END");
    source.addRow("zt_Goods", {{"GoodsNO", "G1"}, {"Name", "first"}});
    source.addRow("zt_Goods", {{"GoodsNO", "G1"}, {"Name", "second"}});
    source.addRow("zt_Goods", {{"GoodsNO", "G2"}, {"Name", "third"}});
    run();
    Db::exec(MainConnStr, "DROP TRIGGER temp.refuse_taken_number");
    // The second G1 row is reported by its number and skipped; G2, which comes after it, is still
    // copied.
    EXPECT_EQ(reported, QStringList{QStringLiteral("编号：G1重复")});
    EXPECT_EQ(first("SELECT group_concat(Name, ',') FROM zt_Goods").toString(),
              QStringLiteral("first,third"));
}

TEST_F(UpgradeRunTest, AFailedRunLeavesTheCurrentDataAsItWas)
{
    // Each case spoils the source in one way. Some faults can be seen from the tables and columns
    // alone, others appear when a value is converted or a row is read, when earlier rows may
    // already have been written.
    const struct
    {
        const char *what;
        std::function<void(FakeOldSource &)> spoil;
    } cases[] = {
        {"missing old table", [](FakeOldSource &s) { s.tables.erase("zt_Unit"); }},
        {"missing mapped column",
         [](FakeOldSource &s) { s.tables["zt_Customer"].columns.removeLast(); }},
        {"missing picture table", [](FakeOldSource &s) { s.tables.erase("zt_Pic_Path"); }},
        {"same-name column the new table lacks",
         [](FakeOldSource &s) { s.addColumn("zt_Unit", "NoSuchColumn", UpgradeKind::Text); }},
        {"text in a currency column",
         [](FakeOldSource &s) {
             // The old column has the name of the new currency column but holds text, so the kind
             // found in the old table cannot vouch for the value.
             s.addColumn("zt_preDeposit", "Value", UpgradeKind::Text);
             s.addRow("zt_preDeposit", {{"Value", "abc"}});
         }},
        {"text in a mapped amount",
         [](FakeOldSource &s) { s.addRow("zt_Trade", {{"ID", "T9"}, {"Total", "abc"}}); }},
        {"unreadable order row",
         [](FakeOldSource &s) {
             s.addRow("zt_Trade", {{"ID", "T8"}});
             s.addRow("zt_Trade", {{"ID", "T9"}});
             // Row 0, T8, is delivered and row 1, T9, throws, so the error strikes inside the
             // order step.
             s.failingTable = "zt_Trade";
             s.failingRow = 1;
         }},
    };
    writeOldPicture("a.jpg", "a");
    // These rows must survive every failed run; they make the snapshot differ from emptied tables.
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO) VALUES ('CURRENT')");
    Db::exec(MainConnStr, "INSERT INTO zt_SysCfg (\"Key\", \"Value\") VALUES ('Other', 'x')");
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
    const QString before = snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source for each case keeps one case's fault out of the next. The goods row and
        // the picture give a run something to write that a failure would have to leave undone.
        source = FakeOldSource();
        source.addRow("zt_Goods", {{"GoodsNO", "G1"}});
        source.addRow("zt_Pic_Path", {{"GoodsNO", "G1"}, {"PicIndex", "a.jpg"}});
        c.spoil(source);
        EXPECT_ANY_THROW(run());
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(newPicture("a.jpg")));
        // A transaction left open would still hold the connection when the next case starts its
        // own run.
        EXPECT_FALSE(Db::inTransaction(MainConnStr));
    }
}

// The other program runs an upgrade and is killed while it writes the order lines.
const OtherProgramDeed upgradeKilled("upgrade-killed-in-order-lines", [](const QStringList &args) {
    // This runs in another process, which cannot see the fixture's objects, so it builds its own
    // source. It receives just the old folder, as its first argument.
    FakeOldSource source;
    source.addRow("zt_Goods", {{"GoodsNO", "G1"}});
    source.addRow("zt_Trade", {{"ID", "T1"}});
    source.addRow("zt_TradeGoods", {{"TradeID", "T1"}, {"GoodsNO", "G1"}});
    source.addRow("zt_TradeGoods", {{"TradeID", "T1"}, {"GoodsNO", "G2"}});
    source.addRow("zt_Pic_Path", {{"GoodsNO", "G1"}, {"PicIndex", "a.jpg"}});
    bool inLines = false;
    int rows = 0;
    UpgradeProgress progress;
    // beforeRow is called without saying which table is meant, so the label of the current step
    // tells whether the order lines are being copied.
    progress.showLabel = [&](const QString &label) {
        inLines = label == QStringLiteral("升级订单货品明细...");
    };
    progress.beforeRow = [&] {
        // Counting starts with the order lines, so the kill comes before the second of them, after
        // the steps for goods and orders. SIGKILL cannot be caught: no destructor and no rollback
        // code runs, and the data has to be intact without them.
        if (inLines && ++rows == 2)
            std::raise(SIGKILL);
    };
    UpgradeFrom21(source, args.value(0), progress);
});

TEST_F(UpgradeRunTest, AProgramKilledHalfWayLeavesTheDataAsItWas)
{
    writeOldPicture("a.jpg", "a");
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO) VALUES ('CURRENT')");
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
    const QString before = snapshot();
    // The name must equal the one given to upgradeKilled above. The 9 expected in the outcome is
    // the number of SIGKILL.
    const QString outcome = RunOtherProgram(MainDbPath, "upgrade-killed-in-order-lines", {oldFolder});
    // Killed, not ended by an error of its own.
    EXPECT_EQ(outcome, QStringLiteral(" (exit 9)"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(newPicture("a.jpg")));
}

// The 2.1 edition's entry as its installer wrote it; nullopt writes none.
void writeOlderEditionEntry(const QString &path, const QString &version)
{
    // The entry is an INI file below the settings folder, named after OlderEditionApplication,
    // which is where the window finds the old program's path and version.
    QSettings key(QDir(Settings::folder())
                      .filePath(QStringLiteral("Tessaly软件/")
                                + QString::fromUtf8(OlderEditionApplication)
                                + QStringLiteral(".ini")),
                  QSettings::IniFormat);
    key.setValue(QStringLiteral("Path"), path);
    key.setValue(QStringLiteral("Ver"), version);
    key.sync();
}

// The window's tests read the old database through a fake and put the reader back after.
class UpgradeWindowTest : public UpgradeRunTest
{
protected:
    UpgradeWindowTest()
    {
        // The window gets a copy of source made when it opens the file, so a test has to add its
        // rows before it clicks BitBtn1. The opener in use until then is kept for the destructor.
        previous = TForm_upgrade::installSourceOpener([this](const QString &file) {
            openedFiles.append(file);
            return std::make_unique<FakeOldSource>(source);
        });
    }
    // The installed opener captures this fixture and must not stay in place after the fixture is
    // gone.
    ~UpgradeWindowTest() override { TForm_upgrade::installSourceOpener(previous); }

    int upgradeMark() const { return first("SELECT upgrade FROM zt_baseInfo").toInt(); }

    QStringList shownMessages()
    {
        QStringList texts;
        for (const ScriptedDialogs::Shown &shown : folder.dialogs().shown()) {
            // The record also holds other kinds of dialog, such as the folder choice, which would
            // disturb the comparison of messages.
            if (shown.kind == ScriptedDialogs::Kind::Message)
                texts.append(shown.text);
        }
        return texts;
    }

    TForm_upgrade::SourceOpener previous;
    QStringList openedFiles;
};

TEST_F(UpgradeWindowTest, OpensReadyAndCancelWritesNothing)
{
    // Taken before the window exists, so the comparison covers building the window as well as
    // cancelling it.
    const QString before = snapshot();
    TForm_upgrade window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorbin个人版2.1－2.3升级数据"));
    EXPECT_EQ(window.size(), QSize(479, 137));
    EXPECT_EQ(window.state(), TForm_upgrade::State::Ready);
    EXPECT_TRUE(window.Edit1->text().isEmpty());
    EXPECT_TRUE(window.BitBtn1->isEnabled());
    EXPECT_TRUE(window.BitBtn2->isEnabled());
    EXPECT_EQ(window.Label1->text(), QStringLiteral("升级的同时会清空系统中的残余数据。"));
    window.BitBtn2->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UpgradeWindowTest, WithoutTheEditionOnlyTheMarkIsSet)
{
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO) VALUES ('CURRENT')");
    // The empty version stands for no entry at all. It has to come first, because the entry
    // written for "2.0" remains in the settings folder.
    for (const char *version : {"", "2.0"}) {
        SCOPED_TRACE(version);
        if (*version)
            writeOlderEditionEntry(oldFolder + QStringLiteral("shop.exe"), version);
        // The previous pass has set the mark to 1; without this reset the second pass would
        // succeed even if the window did nothing.
        Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
        TForm_upgrade window;
        window.BitBtn1->click();
        EXPECT_EQ(window.state(), TForm_upgrade::State::Done);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(upgradeMark(), 1);
        // With no edition 2.1 found, nothing is emptied or opened; the current goods stay and the
        // mark alone changes.
        EXPECT_EQ(rowsIn("zt_Goods"), 1);
        EXPECT_TRUE(openedFiles.isEmpty());
        EXPECT_TRUE(shownMessages().isEmpty());
    }
}

TEST_F(UpgradeWindowTest, RunsForTheEditionsEntryAndMarksTheUpgrade)
{
    writeOlderEditionEntry(oldFolder + QStringLiteral("shop.exe"), QStringLiteral("2.1"));
    writeOldPicture("a.jpg", "a");
    source.addRow("zt_Pic_Path", {{"GoodsNO", "G1"}, {"PicIndex", "a.jpg"}});
    source.addRow("zt_baseInfo", {{"flag", "F"}});
    TForm_upgrade window;
    window.BitBtn1->click();
    // The entry names shop.exe; its folder part plus db21.mdb is the file to open.
    EXPECT_EQ(openedFiles, QStringList{oldFolder + QStringLiteral("db21.mdb")});
    EXPECT_EQ(window.state(), TForm_upgrade::State::Done);
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("拷贝图片..."));
    // One picture row gives a bar of one step, filled when that row is done.
    EXPECT_EQ(window.ProgressBar1->maximum(), 1);
    EXPECT_EQ(window.ProgressBar1->value(), 1);
    EXPECT_TRUE(QFileInfo::exists(newPicture("a.jpg")));
    EXPECT_EQ(upgradeMark(), 1);
    EXPECT_EQ(first("SELECT flag FROM zt_baseInfo").toString(), QStringLiteral("F"));
}

TEST_F(UpgradeWindowTest, AFailedRunStaysOpenWithOnlyCancel)
{
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
    source.addRow("zt_Trade", {{"ID", "T1"}, {"Total", "abc"}});
    const QString before = snapshot();
    TForm_upgrade window;
    // With the folder set directly, no entry of the old edition is needed. It has no final slash
    // here, unlike the fixture's oldFolder.
    window.OldFolder = QDir::cleanPath(oldFolder);
    window.BitBtn1->click();
    EXPECT_EQ(window.state(), TForm_upgrade::State::Failed);
    // The fixed text, then the reason.
    const QStringList shown = shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("升级过程发生异常,升级失败,请联系我们!\n")))
        << shown.first().toStdString();
    // The reason quotes the value that could not be converted, so the user can find it in the old
    // data.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("\"abc\" 不是数字")))
        << shown.first().toStdString();
    EXPECT_FALSE(window.BitBtn1->isEnabled());
    EXPECT_TRUE(window.BitBtn2->isEnabled());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(upgradeMark(), 0);
}

// A db21.mdb that is no Access database ends the run before anything is written, and the
// message says why after its fixed text.
TEST_F(UpgradeWindowTest, AFileThatIsNoAccessDatabaseIsNamed)
{
    // Brings back the opener that was in place before the fixture's fake, so the file on disk is
    // read this time.
    TForm_upgrade::installSourceOpener(previous);
    const QString file = oldFolder + QStringLiteral("db21.mdb");
    {
        // The inner block closes the file, which writes out its content before the window opens
        // it.
        QFile junk(file);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    Db::exec(MainConnStr, "INSERT INTO zt_Goods (GoodsNO) VALUES ('CURRENT')");
    Db::exec(MainConnStr, "UPDATE zt_baseInfo SET upgrade = 0");
    const QString before = snapshot();
    TForm_upgrade window;
    window.OldFolder = QDir::cleanPath(oldFolder);
    window.BitBtn1->click();
    EXPECT_EQ(window.state(), TForm_upgrade::State::Failed);
    EXPECT_EQ(shownMessages(),
              QStringList{QStringLiteral("升级过程发生异常,升级失败,请联系我们!\n%1 不是 Access 数据库文件")
                              .arg(file)});
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(upgradeMark(), 0);
}

TEST_F(UpgradeWindowTest, TheMenuCommandAsksForTheFolderWhenNoEntryExists)
{
    testkit::MainWindowScope shell;
    const system_test::SystemCommandsScope commands(shell.window);
    // An empty file is enough: the command looks for db21.mdb in the chosen folder, and its
    // content is not read until the run is started.
    QFile database(oldFolder + QStringLiteral("db21.mdb"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.close();
    const QString chosen = QDir::cleanPath(oldFolder);
    const QString missing = QStringLiteral("没有监测到旧版本的数据！");
    const struct
    {
        const char *what;
        bool confirm;
        QString folder;    // empty: the choice is cancelled
        bool opens;
        QStringList messages;
    } cases[] = {
        {"declined", false, chosen, false, {}},
        {"folder with db21.mdb", true, chosen, true, {}},
        {"cancelled choice", true, QString(), false, {missing}},
        {"folder without it", true, folder.path(), false, {missing}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An answer can be left over, as the folder is when the question is declined. Without
        // clearing, it would serve the next case, and the messages of earlier cases would be
        // counted again.
        folder.dialogs().clear();
        folder.dialogs().answer(c.confirm ? UserDialogs::Answer::Ok : UserDialogs::Answer::Cancel);
        if (c.folder.isEmpty())
            folder.dialogs().answerCancel();
        else
            folder.dialogs().answerText(c.folder);
        QString opened;
        bool shown = false;
        // Registered before the command runs, since the window may open and close within it. The
        // folder is copied out here because the window may be gone when the checks are made.
        testkit::whenShown<TForm_upgrade>([&](TForm_upgrade *window) {
            shown = true;
            opened = window->OldFolder;
        });
        shell.window.runMenuCommand(QStringLiteral("N191"));
        // Lets pending events run, so that a window opened late is noticed before shown is
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(shown, c.opens);
        if (c.opens)
            EXPECT_EQ(opened, chosen);
        EXPECT_EQ(shownMessages(), c.messages);
    }
}

} // namespace upgrade_run_test
