/*
 * Keeps a list of mail recipients in the local table mail and turns recipients into mailto links,
 * queued marketing mails or a workbook. FillMailRecipients replaces the list and
 * ReadMailRecipients returns it in the form that QueueMarketingMails and
 * WriteMailRecipientsWorkbook take. OpenMailClient handles a single address: it gets its link from
 * BuildMailtoUrl, which refuses whatever IsPlainMailAddress rejects. The functions that touch mail
 * call OwnHandOverTables before their first statement.
 */
#include "customer/MailRecipients.h"

#include "core/AppGlobals.h"
#include "customer/SmsRecipients.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetWriter.h"

#include <QColor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace mailrecipients_detail {

// Only letters, digits, "-", ".", "_" and "~" stay as they are, so a "&" in a subject becomes
// "%26" and cannot begin another link field.
QByteArray encodeLinkText(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// On an X11 or Wayland desktop the launcher starts for any link, whether or not a program
// takes mailto links there, so the desktop's register of default programs is asked first.
// True where it cannot tell (no register, no answer), so a working client is never refused.
bool desktopHasMailClient()
{
    const QString platform = QGuiApplication::platformName();
    // The prefix test also covers variants such as "wayland-egl". Other platforms count as having
    // a client, which leaves it to openUrl to report a failure.
    if (platform != QStringLiteral("xcb") && !platform.startsWith(QStringLiteral("wayland")))
        return true;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/mailto")});
    // Blocks the caller for at most three seconds. A process that could not start also ends up
    // here. The second wait lets the killed process finish before query is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    // xdg-mime prints the desktop entry of the default program, or nothing when none is
    // registered; trimming removes the line end, so that a bare line break does not count as an
    // answer.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace mailrecipients_detail

QList<MailRecipient> ReadMailRecipients()
{
    OwnHandOverTables();
    QList<MailRecipient> recipients;
    // rowid is given an alias so that it can be read by name, and sorting by it returns the rows
    // in the order in which FillMailRecipients inserted them.
    const Db::Rows rows = Db::select(
        LocalConnStr, QStringLiteral("select rowid as MailRowID, CustomerID, CustomerName, Email "
                                     "from mail order by rowid"));
    for (const QSqlRecord &row : rows) {
        MailRecipient recipient;
        recipient.rowId = row.value(QStringLiteral("MailRowID")).toLongLong();
        recipient.CustomerID = row.value(QStringLiteral("CustomerID")).toString();
        recipient.CustomerName = row.value(QStringLiteral("CustomerName")).toString();
        recipient.Email = row.value(QStringLiteral("Email")).toString();
        recipients.append(recipient);
    }
    return recipients;
}

int FillMailRecipients(const QList<CustomerContact> &customers)
{
    OwnHandOverTables();
    // The delete belongs to the same transaction as the inserts, so the old list is exchanged for
    // the new one in a single commit.
    Db::Transaction transaction(LocalConnStr, Db::Transaction::Mode::OwnTempTablesOnly);
    Db::exec(LocalConnStr, QStringLiteral("delete from mail"));
    int written = 0;
    for (const CustomerContact &customer : customers) {
        if (customer.eMail.isEmpty() || customer.eMail == QStringLiteral("δ?"))
            continue;
        Db::insertRow(LocalConnStr, QStringLiteral("mail"),
                      {{QStringLiteral("CustomerID"), customer.CustomerID},
                       {QStringLiteral("CustomerName"), customer.Name},
                       {QStringLiteral("Email"), customer.eMail}});
        ++written;
    }
    transaction.commit();
    return written;
}

bool IsPlainMailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    // A result of -1 (no "@") and of 0 (nothing before it) both fail the first test. "a@" has its
    // "@" at 1, which is size - 1, and fails the second; "a@b@c" fails the count; "a@b" passes all
    // three.
    if (at <= 0 || at == address.size() - 1 || address.count(u'@') != 1)
        return false;
    for (const QChar c : address) {
        // Codes up to 0x20 are the control characters and the blank, and isSpace adds wider ones
        // such as U+3000. "?" and "&" would start link fields, while "," and ";" can separate
        // several addresses.
        if (c.unicode() <= 0x20 || c.isSpace() || c == u'?' || c == u'&' || c == u','
            || c == u';')
            return false;
    }
    return true;
}

std::optional<QUrl> BuildMailtoUrl(const QString &address, const QString &subject,
                                   const QString &body)
{
    using mailrecipients_detail::encodeLinkText;
    if (!IsPlainMailAddress(address))
        return std::nullopt;
    QString bodyText = body;
    bodyText.replace(u'&', u' ');
    QByteArray encodedBody;
    const QStringList lines = bodyText.split(u'\n');
    // Each line is encoded by itself and joined with a ready-made "%0a", which must not be encoded
    // again. The body "A&B", line feed, "C" becomes "A%20B%0aC"; an empty body is one empty line
    // and adds nothing.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            encodedBody += "%0a";
        encodedBody += encodeLinkText(lines.at(i));
    }
    // "@" is exempt from encoding so that it stays literal in the address. All the parts are
    // encoded by now, hence fromEncoded, which takes the existing "%" sequences as they are.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?Subject="
                            + encodeLinkText(subject) + "&body=" + encodedBody;
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

bool OpenMailClient(const QString &address, const QString &subject, const QString &body)
{
    const std::optional<QUrl> link = BuildMailtoUrl(address, subject, body);
    if (!link) {
        dialogs().message(
            QStringLiteral("邮件地址“%1”不是一个有效的邮件地址，已跳过。").arg(address));
        return false;
    }
    // The desktop is asked first, and when it reports no client openUrl is not called at all. Both
    // failures share one message.
    if (!mailrecipients_detail::desktopHasMailClient() || !QDesktopServices::openUrl(*link)) {
        dialogs().message(QStringLiteral("没有找到默认的邮件程序，邮件未发出！请先在系统设置中"
                                         "选定默认的邮件程序。"));
        return false;
    }
    return true;
}

void QueueMarketingMails(const QList<MailRecipient> &recipients, const QString &subject,
                         const QString &body)
{
    // Read once before the loop, so the mails of one call carry the same time of day.
    const QString time = Clock::now().toString(QStringLiteral("HH:mm:ss"));
    Db::Transaction transaction(MainConnStr);
    for (const MailRecipient &recipient : recipients) {
        // Subject and body are filled anew for each recipient. Name joins both identifiers:
        // CustomerName "B" with CustomerID "a1" is stored as "B(a1)".
        Db::insertRow(
            MainConnStr, QStringLiteral("zt_Mailing"),
            {{QStringLiteral("SndTo"), recipient.Email},
             {QStringLiteral("Content"),
              FillRecipientPlaceholders(body, recipient.CustomerID, recipient.CustomerName)},
             {QStringLiteral("Name"),
              recipient.CustomerName + QStringLiteral("(") + recipient.CustomerID
                  + QStringLiteral(")")},
             {QStringLiteral("Subject"),
              FillRecipientPlaceholders(subject, recipient.CustomerID, recipient.CustomerName)},
             {QStringLiteral("Type"), QStringLiteral("营销")},
             {QStringLiteral("Time"), time},
             {QStringLiteral("Status"), QStringLiteral("待发送")}});
    }
    transaction.commit();
}

bool WriteMailRecipientsWorkbook(const QString &path, const QList<MailRecipient> &recipients,
                                 QString *error)
{
    Sheet::CellFormat plain;
    plain.fontSize = 10;
    plain.border = true;
    // Copied after size and border are set, so the caption cells share them and add only centring
    // and the fill.
    Sheet::CellFormat caption = plain;
    caption.centred = true;
    caption.fill = QColor(0x80, 0x80, 0x80);

    Sheet::WorkbookWriter book(path);
    book.addSheet(QStringLiteral("待回访"));
    book.writeText(0, 0, QStringLiteral("网名"), caption);
    book.writeText(0, 1, QStringLiteral("姓名"), caption);
    book.writeText(0, 2, QStringLiteral("Email"), caption);
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        const MailRecipient &recipient = recipients.at(i);
        // Row 0 holds the captions, so recipient 0 goes to row 1. An empty list still gives a
        // sheet with its captions.
        const int row = int(i) + 1;
        book.writeText(row, 0, recipient.CustomerID, plain);
        book.writeText(row, 1, recipient.CustomerName, plain);
        book.writeText(row, 2, recipient.Email, plain);
    }
    return book.save(error);
}
