#include "customer/MailRecipients.h"

#include "core/AppGlobals.h"
#include "customer/SmsRecipients.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/sheet/SheetWriter.h"

#include <QColor>
#include <QDesktopServices>

namespace mailrecipients_detail {

QByteArray encodeLinkText(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

} // namespace mailrecipients_detail

QList<MailRecipient> ReadMailRecipients()
{
    QList<MailRecipient> recipients;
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

bool IsPlainMailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1 || address.count(u'@') != 1)
        return false;
    for (const QChar c : address) {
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
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            encodedBody += "%0a";
        encodedBody += encodeLinkText(lines.at(i));
    }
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
    // Whether a mail client answers is not examined: the desktop tells the user itself.
    QDesktopServices::openUrl(*link);
    return true;
}

void QueueMarketingMails(const QList<MailRecipient> &recipients, const QString &subject,
                         const QString &body)
{
    const QString time = Clock::now().toString(QStringLiteral("HH:mm:ss"));
    Db::Transaction transaction(MainConnStr);
    for (const MailRecipient &recipient : recipients) {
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
        const int row = int(i) + 1;
        book.writeText(row, 0, recipient.CustomerID, plain);
        book.writeText(row, 1, recipient.CustomerName, plain);
        book.writeText(row, 2, recipient.Email, plain);
    }
    return book.save(error);
}
