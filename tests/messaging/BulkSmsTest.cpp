/*
 * Sends bulk SMS from a results window to a local HTTP server that plays the gateway, and exports
 * the window's list to an xlsx file. The window tests first set the replies with answerInTurn,
 * then open the window with its rows and click the send button, after which the replies appear as
 * status texts in the list. Replies are handed out by order of arrival, so the first belongs to
 * the first row.
 */
#include "SmsFixture.h"

#include "messaging/MSResult.h"
#include "platform/sheet/SheetReader.h"
#include "support/UrlCatcher.h"
#include "ui/RecordGrid.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include "support/SheetLook.h"

#include <memory>

namespace bulksmstest_detail {

// Only the first text has a blank and a line break, which the request and export checks look at.
// The last two fields of each row appear in columns 5 and 6 of the list.
QList<Openers::BulkSmsRow> threeRows()
{
    return {{"13900000001", "甲 您好\r\n谢谢", "甲", "JY1", "K1"},
            {"13900000002", "乙", "乙", "JY2", "K2"},
            {"13900000003", "丙", "丙", "JY3", "K3"}};
}

QStringList statuses(const TForm_MSResult &window)
{
    QStringList texts;
    // Column 3 holds the status. It is empty for a row not yet sent and also for one whose reply
    // has no status text.
    for (int row = 0; row < window.ListView2->records()->rowCount(); ++row)
        texts << window.ListView2->records()->text(row, 3);
    return texts;
}

} // namespace bulksmstest_detail

class BulkSmsTest : public SmsFixture
{
protected:
    std::unique_ptr<TForm_MSResult> open(const QList<Openers::BulkSmsRow> &rows)
    {
        auto window = std::make_unique<TForm_MSResult>();
        window->SetRows(rows);
        window->show();
        return window;
    }
    // The gateway answers the sends in turn with `replies`; an empty reply drops the
    // connection.
    void answerInTurn(const QList<QByteArray> &replies)
    {
        // The replies are captured by copy, because the handler is called after this method has
        // returned.
        server.setHandler([this, replies](const LocalHttpServer::Request &) {
            LocalHttpServer::Reply reply;
            // value() gives an empty array past the end of the list, so a request beyond the
            // planned replies also has its connection dropped.
            const QByteArray next = replies.value(m_sent++);
            reply.dropConnection = next.isEmpty();
            reply.body = next;
            return reply;
        });
    }

private:
    // Counts requests over the whole test. A second call of answerInTurn would not restart it and
    // would begin in the middle of the new list.
    int m_sent = 0;
};

TEST_F(BulkSmsTest, RowsAreNumberedAndSentOnceWithTheirStatus)
{
    using namespace bulksmstest_detail;
    // The reply 9 has no status text, so the third row stays empty although it was sent. Neither
    // it nor 余额不足 ends the run, and the closing message still comes.
    answerInTurn({"1", "2", "9"});
    auto window = open(threeRows());
    RecordTableModel *rows = window->ListView2->records();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->text(1, 0), "2");
    EXPECT_EQ(rows->text(1, 1), "13900000002");
    EXPECT_EQ(rows->text(2, 5), "JY3");
    EXPECT_EQ(statuses(*window), (QStringList{"", "", ""}));
    EXPECT_TRUE(window->ListView2->isColumnHidden(6));

    window->SpeedButton12->click();
    EXPECT_EQ(statuses(*window), (QStringList{"发送成功", "余额不足", ""}));
    EXPECT_EQ(folder.dialogs().texts(), QStringList{"短信发送完毕！"});
    EXPECT_FALSE(window->SpeedButton12->isEnabled());

    // Each row's own number and text; blanks and line breaks go out inside the text.
    const auto sent = requestsOf("smsSnd");
    ASSERT_EQ(sent.size(), 3);
    // The blank after 甲 becomes one plus, and CR and LF become one plus each, hence the two in a
    // row before 谢谢.
    EXPECT_TRUE(sent.first().target.endsWith(
        "&User=shop1&PWD=pw9&Tel=13900000001&Body=%E7%94%B2+%E6%82%A8%E5%A5%BD++%E8%B0%A2%E8%B0%A2"))
        << sent.first().target.constData();
    EXPECT_TRUE(requestsOf("smsAU").isEmpty());
}

// The reply must match exactly: "1" means sent, but "1" followed by a line break gives no status.
TEST_F(BulkSmsTest, EveryReplyHasItsStatus)
{
    const struct
    {
        QByteArray reply;
        const char *status;
    } cases[] = {
        {"0", "账户无效"}, {"1", "发送成功"}, {"2", "余额不足"},
        {"3", "接口故障"}, {"4", ""},        {"1\r\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BulkSmsStatus(QString::fromLatin1(c.reply)), QString::fromUtf8(c.status))
            << c.reply.constData();
}

// A dropped connection ends the run at its row: the rows before keep their status, no closing
// message, the button stays disabled.
TEST_F(BulkSmsTest, AFailedRequestStopsTheRun)
{
    using namespace bulksmstest_detail;
    answerInTurn({"1", ""});
    auto window = open(threeRows());
    window->SpeedButton12->click();
    EXPECT_EQ(statuses(*window), (QStringList{"发送成功", "", ""}));
    ASSERT_EQ(folder.dialogs().shown().size(), 1);
    EXPECT_NE(folder.dialogs().lastText(), "短信发送完毕！");
    EXPECT_TRUE(folder.dialogs().lastText().contains("127.0.0.1"));
    // The password travels in the request address, so a message that names the host must not quote
    // the whole address.
    EXPECT_FALSE(folder.dialogs().lastText().contains("pw9"));
    EXPECT_FALSE(window->SpeedButton12->isEnabled());
    // The third row must not be tried at all. The check goes by phone number and does not depend
    // on how many requests the second row caused.
    for (const LocalHttpServer::Request &request : server.requests())
        EXPECT_NE(request.formValue("Tel"), "13900000003");
}

TEST_F(BulkSmsTest, TheExportCarriesStatusesAndOrderKeys)
{
    using namespace bulksmstest_detail;
    OpenedFiles opened;
    QTemporaryDir dir;
    answerInTurn({"1", "0", "3"});
    auto window = open(threeRows());
    window->SpeedButton12->click();

    const QString path = dir.filePath("sms.xlsx");
    // The path has to be set before the click, because the export asks for it while the click is
    // handled.
    folder.dialogs().answerText(path);
    window->SpeedButton19->click();
    Sheet::Table table;
    ASSERT_TRUE(Sheet::readTable(path, "导出资料", &table));
    ASSERT_EQ(table.columns.size(), 7);
    EXPECT_EQ(table.columns.at(3), "状态情况");
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.rows.at(1).at(3), "账户无效");
    EXPECT_EQ(table.rows.at(2).at(3), "接口故障");
    EXPECT_EQ(table.rows.at(0).at(2), "甲 您好  谢谢"); // CR and LF each a blank
    // The order keys in column G, which is 2 wide; no column is formatted as text.
    const QString sheet =
        QString::fromUtf8(sheetlook::zipPart(path, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(sheetlook::zipPart(path, "xl/sharedStrings.xml"));
    // Row 1 holds the titles, so the three keys stand in G2 to G4.
    EXPECT_TRUE(sheet.contains(R"(r="G2")") && sheet.contains(R"(r="G4")"));
    EXPECT_TRUE(strings.contains(">K1<") && strings.contains(">K3<"));
    EXPECT_EQ(table.rows.at(2).at(6), "K3");
    // The pattern leaves the decimals open, so a width of 2 with any fraction passes.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col min="7" max="7" width="2\.)")))
        << sheet.left(600).toStdString();
    EXPECT_NE(sheetlook::lookOf(path, "B2").numberFormat, 49);

    // An empty list: the header row alone (the reader sees no column past the last title).
    auto empty = open({});
    const QString emptyPath = dir.filePath("empty.xlsx");
    folder.dialogs().answerText(emptyPath);
    empty->SpeedButton19->click();
    ASSERT_TRUE(Sheet::readTable(emptyPath, "导出资料", &table));
    // With rows the same export gave 7 columns. Without them the key column has neither a title
    // nor a value to be read.
    EXPECT_EQ(table.columns.size(), 6);
    EXPECT_EQ(table.rowCount(), 0);
}
