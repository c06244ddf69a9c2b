/*
 * Exercises the mail link helpers and the recipient window. The link tests call the helpers
 * directly with texts that could break a URL. The window tests put rows into the local hand-over
 * table, open the window over them and trigger its actions. Results are then read where they land:
 * the zt_Mailing queue, the links caught from the desktop, the exported workbook or the recorded
 * dialogs. Rows and dialog answers have to be in place before the window or action that uses them.
 */
#include "core/AppGlobals.h"
#include "customer/CreateEmailAddressList.h"
#include "customer/MailRecipients.h"
#include "platform/db/Database.h"
#include "platform/sheet/SheetReader.h"
#include "support/RowBuilders.h"
#include "support/SheetLook.h"
#include "support/TestProgramFolder.h"
#include "ui/RecordGrid.h"
#include "ui/RecordTableModel.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Takes the desktop's mailto and file requests, so no mail client or spreadsheet starts.
class CaughtLinks : public QObject
{
    Q_OBJECT

public:
    CaughtLinks()
    {
        // Qt looks the slot up by the name given as text, so renaming open() or changing its QUrl
        // parameter still compiles but the links no longer arrive.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    ~CaughtLinks() override
    {
        // URL handlers are registered for the whole process. Left in place, they would point at a
        // destroyed object when a later test opens a link.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    QList<QUrl> links;

public slots:
    void open(const QUrl &url) { links << url; }
};

// A row of this program's hand-over table.
void addMailRow(const QString &nickname, const QString &name, const QString &address)
{
    OwnHandOverTables();
    Db::exec(LocalConnStr, "insert into mail (CustomerID, CustomerName, Email) values (?, ?, ?)",
             {nickname, name, address});
}

QString queryValue(const QUrl &link, const QString &key)
{
    // Full decoding turns escapes such as %0A and %26 back into characters, so tests compare with
    // the text as written. A key that is missing gives an empty string.
    return QUrlQuery(link).queryItemValue(key, QUrl::FullyDecoded);
}

// The predicate and the link builder must agree on each case. An address holding ?, &, a comma or
// a semicolon could bring in a further recipient, so it gets no link at all, while non-ASCII
// letters on both sides of the @ are accepted.
TEST(MailtoTest, AddressesThatAreNotOnePlainAddressGetNoLink)
{
    const struct
    {
        const char *address;
        bool plain;
    } cases[] = {
        {"a@b.com", true},           {"张三.li@例子.cn", true}, {"a@b.com?bcc=x@y.com", false},
        {"a@b.com&cc=x@y.com", false}, {"a@b.com,x@y.com", false}, {"a@b.com;x@y.com", false},
        {"a b@c.com", false},        {"ab.com", false},          {"@b.com", false},
        {"a@", false},               {"a@@b.com", false},        {"", false},
    };
    for (const auto &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(IsPlainMailAddress(address), c.plain) << c.address;
        EXPECT_EQ(BuildMailtoUrl(address, "s", "b").has_value(), c.plain) << c.address;
    }
}

// The two texts are treated differently: an ampersand in the subject survives encoding, but one in
// the body becomes a space, so "A&B" reads back as "A B".
TEST(MailtoTest, BodyLineFeedsAndAmpersandsFollowTheOldRulesAndNoTextAddsAField)
{
    const std::optional<QUrl> link =
        BuildMailtoUrl("a@b.com", "礼物&cc=x@y.com", "第一行\n第二行 A&B?bcc=z@y.com");
    ASSERT_TRUE(link.has_value());
    const QByteArray encoded = link->toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:a@b.com?Subject=")) << encoded.toStdString();
    // The hex digits of an escape may be in either case, so the text is lowered before the search.
    EXPECT_TRUE(encoded.toLower().contains("%0a")) << encoded.toStdString();
    EXPECT_EQ(queryValue(*link, "Subject"), "礼物&cc=x@y.com");
    EXPECT_EQ(queryValue(*link, "body"), "第一行\n第二行 A B?bcc=z@y.com");
    // Exactly Subject and body: the "&cc=" and "?bcc=" inside the texts stayed text and did not
    // start a third field.
    EXPECT_EQ(QUrlQuery(*link).queryItems().size(), 2);
}

// The folder member is declared first, so it is built before the link catcher and destroyed after
// it. Windows are locals of the test bodies and are gone before either.
class MailListTest : public ::testing::Test
{
protected:
    std::unique_ptr<TForm_CreateEmailAddressList> openWindow()
    {
        auto window = std::make_unique<TForm_CreateEmailAddressList>();
        window->show();
        return window;
    }

    TestProgramFolder folder;
    CaughtLinks caught;
};

// The first placeholder takes CustomerID and the second CustomerName, both from the row being
// queued. A row without an address is queued too, with an empty SndTo, and the Name column joins
// both names as "张三(nick1)".
TEST_F(MailListTest, QueuesOneMarketingMailPerRowWithItsOwnNames)
{
    addMailRow("nick1", "张三", "a@b.com");
    addMailRow("nick2", "李四", "");
    auto window = openWindow();
    EXPECT_EQ(window->StatusPanel1->text(), "总记录：2条");
    EXPECT_EQ(window->StatusPanel2->text(), "当前第：1条");

    window->Edit1->setText("{客户网名}的礼物");
    window->Memo1->setPlainText("{客户姓名}您好");
    window->N3->trigger();

    // Ordering by rowid gives the order of queueing, which lets the loop below match rows to
    // expectations by index.
    const Db::Rows queued = Db::select(
        MainConnStr, "select SndTo, Content, Name, Subject, \"Type\", \"Time\", Status "
                     "from zt_Mailing order by rowid");
    ASSERT_EQ(queued.size(), 2);
    const struct
    {
        QString to, content, name, subject;
    } expected[] = {{"a@b.com", "张三您好", "张三(nick1)", "nick1的礼物"},
                    {"", "李四您好", "李四(nick2)", "nick2的礼物"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(queued[i].value("SndTo").toString(), expected[i].to) << i;
        EXPECT_EQ(queued[i].value("Content").toString(), expected[i].content) << i;
        EXPECT_EQ(queued[i].value("Name").toString(), expected[i].name) << i;
        EXPECT_EQ(queued[i].value("Subject").toString(), expected[i].subject) << i;
        EXPECT_EQ(queued[i].value("Type").toString(), "营销") << i;
        EXPECT_EQ(queued[i].value("Time").toString(), "10:00:00") << i;
        EXPECT_EQ(queued[i].value("Status").toString(), "待发送") << i;
    }
    EXPECT_TRUE(folder.dialogs().texts().isEmpty());
}

// A double click handles the current row alone, while N4 walks through the whole list. Of the four
// rows, n2 has an address that is not plain, so the full run gives three links and one message
// naming the refused address.
TEST_F(MailListTest, MailClientForOneRowOrEveryRow)
{
    addMailRow("n1", "甲", "a@b.com");
    addMailRow("n2", "乙", "a@b.com?bcc=x@y.com");
    addMailRow("n3", "丙", "c@d.com");
    addMailRow("n4", "丁", "e@f.com");
    auto window = openWindow();
    window->Edit1->setText("给{客户姓名}");
    window->Memo1->setPlainText("A&B\n{客户网名}");

    window->DBGrid1->moveTo(2);
    window->DBGrid1DblClick();
    ASSERT_EQ(caught.links.size(), 1);
    EXPECT_EQ(caught.links[0].path(), "c@d.com");
    EXPECT_EQ(queryValue(caught.links[0], "Subject"), "给丙");
    EXPECT_EQ(queryValue(caught.links[0], "body"), "A B\nn3");

    caught.links.clear();
    window->N4->trigger();
    ASSERT_EQ(caught.links.size(), 3);
    EXPECT_EQ(caught.links[0].path(), "a@b.com");
    EXPECT_EQ(queryValue(caught.links[0], "Subject"), "给甲");
    // With n2 skipped, the third link belongs to the fourth row.
    EXPECT_EQ(caught.links[2].path(), "e@f.com");
    EXPECT_EQ(queryValue(caught.links[2], "body"), "A B\nn4");
    ASSERT_EQ(folder.dialogs().texts().size(), 1);
    EXPECT_TRUE(folder.dialogs().lastText().contains("a@b.com?bcc=x@y.com"));
}

TEST_F(MailListTest, ExportsTheAddressesToTheirSheet)
{
    QTemporaryDir dir;
    auto window = openWindow();
    window->Excel1->trigger();
    EXPECT_EQ(folder.dialogs().lastText(), "数据为空，导出失败!");

    addMailRow("n1", "甲", "a@b.com");
    addMailRow("n2", "乙", "c@d.com");
    // The window opened earlier listed an empty table, so a new one is opened after the inserts.
    // The assignment destroys the old window once the new one is shown.
    window = openWindow();
    const QString file = dir.filePath("回访.xlsx");
    // The file name has to be queued before the trigger, because the export asks for it while it
    // runs.
    folder.dialogs().answerText(file);
    window->Excel1->trigger();

    EXPECT_EQ(caught.links.size(), 1);
    EXPECT_EQ(Sheet::sheetNames(file), QStringList{"待回访"});
    Sheet::Table table;
    QString error;
    ASSERT_TRUE(Sheet::readTable(file, "待回访", &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, (QStringList{"网名", "姓名", "Email"}));
    EXPECT_EQ(table.rows,
              (QList<QStringList>{{"n1", "甲", "a@b.com"}, {"n2", "乙", "c@d.com"}}));
    const sheetlook::CellLook caption = sheetlook::lookOf(file, "A1");
    EXPECT_EQ(caption.fill, "FF808080");
    EXPECT_EQ(caption.align, "center");
    // The corners and one middle cell stand for the whole block. One caption row and two data rows
    // over three columns fill A1 to C3, so A4 and D1 must not exist.
    for (const char *cell : {"A1", "C1", "A3", "C3", "B2"}) {
        const sheetlook::CellLook look = sheetlook::lookOf(file, cell);
        EXPECT_TRUE(look.bordered) << cell;
        EXPECT_EQ(look.fontSize, 10) << cell;
    }
    EXPECT_FALSE(sheetlook::lookOf(file, "A4").found);
    EXPECT_FALSE(sheetlook::lookOf(file, "D1").found);
}

// N13 and N14 each add one placeholder to the text, N9 empties the selection, N16 brings the text
// back, and N19 leaves nothing to undo. The placeholders are then filled from the current row, n1.
TEST_F(MailListTest, ListDeleteAndEditMenu)
{
    addMailRow("n1", "甲", "a@b.com");
    addMailRow("n2", "乙", "c@d.com");
    auto window = openWindow();

    window->N13->trigger();
    window->N14->trigger();
    EXPECT_EQ(window->Memo1->toPlainText(), "{客户网名}{客户姓名}");
    EXPECT_EQ(window->FillMailPlaceholders(window->Memo1->toPlainText()), "n1甲");
    window->Memo1->selectAll();
    window->N9->trigger();
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    window->N16->trigger();
    EXPECT_EQ(window->Memo1->toPlainText(), "{客户网名}{客户姓名}");
    window->N19->trigger();
    EXPECT_FALSE(window->Memo1->document()->isUndoAvailable());

    // Deleting removes the current row from the table as well as from the grid, so n2 moves up to
    // row 0.
    window->N17->trigger();
    EXPECT_EQ(Db::scalar(LocalConnStr, "select count(*) from mail").toInt(), 1);
    EXPECT_EQ(window->DBGrid1->records()->text(0, "CustomerID"), "n2");
    EXPECT_EQ(window->StatusPanel1->text(), "总记录：1条");
    window->N17->trigger();
    // The list is already empty here. Both this delete and the double click below must pass
    // without effect.
    window->N17->trigger();
    EXPECT_EQ(window->StatusPanel1->text(), "总记录：0条");
    window->DBGrid1DblClick();
    EXPECT_TRUE(caught.links.isEmpty());
}

} // namespace

#include "MailRecipientsTest.moc"
