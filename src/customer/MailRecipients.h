#pragma once

#include "customer/SmsRecipients.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The e-mail address list: the hand-over table `mail` of Local.db, the mailto links for the
// desktop's mail client, the marketing-mail queue zt_Mailing and the export of the addresses.

// One row of `mail`, in the table's order.
struct MailRecipient
{
    qint64 rowId = 0;
    QString CustomerID;
    QString CustomerName;
    QString Email;
};
QList<MailRecipient> ReadMailRecipients();

// Empties `mail` and fills it with one row per customer of `customers` whose eMail is neither
// empty nor the placeholder "δ?" that older data holds for none, in their order. Answers the
// number of rows written. One transaction.
int FillMailRecipients(const QList<CustomerContact> &customers);

// Whether `address` is one plain address a mailto link can carry as it is: one "@" with text on
// both sides, and no "?", "&", ",", ";", blank or control character.
bool IsPlainMailAddress(const QString &address);

// "mailto:" + address + "?Subject=" + subject + "&body=" + body. In the body a line feed becomes
// "%0a" and "&" a blank; subject and body are otherwise percent-encoded, so no text adds a
// field. nullopt when the address is not a plain address.
std::optional<QUrl> BuildMailtoUrl(const QString &address, const QString &subject,
                                   const QString &body);

// Starts the desktop's mail client with the message prepared. An address that is not a plain
// address is skipped with a message, and so is the link when the desktop has no mail client
// to take it; answers whether the mail client took the link.
bool OpenMailClient(const QString &address, const QString &subject, const QString &body);

// Appends one marketing mail per recipient to zt_Mailing for the sending program, the
// placeholders of subject and body filled for each row (one transaction).
void QueueMarketingMails(const QList<MailRecipient> &recipients, const QString &subject,
                         const QString &body);

// Writes the recipients to a new workbook: sheet "待回访", row 1 "网名", "姓名", "Email" centred
// on grey, one row per recipient below, every cell in 10 points and framed. False with the
// reason in *error when the file cannot be written.
bool WriteMailRecipientsWorkbook(const QString &path, const QList<MailRecipient> &recipients,
                                 QString *error);
