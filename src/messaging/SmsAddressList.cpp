/*
 * Fits the shared SMS book dialog to the address book, with a one-line number field that the base
 * class reaches through secondText and setSecondText.
 */
#include "messaging/SmsAddressList.h"

#include "ui/EntryParts.h"

#include <QLineEdit>

TForm_sms_addresslist::TForm_sms_addresslist(QWidget *owner)
    : SmsBookDialog(SmsBook::AddressBook, owner)
{
    setWindowTitle(QStringLiteral("通讯录信息"));
    DBEdit2 = NewNamedLineEdit(QStringLiteral("DBEdit2"), this);
    assemble(QStringLiteral("姓名："), QStringLiteral("号码："), DBEdit2, nullptr);
}

QString TForm_sms_addresslist::secondText() const
{
    return DBEdit2->text();
}

void TForm_sms_addresslist::setSecondText(const QString &text)
{
    DBEdit2->setText(text);
}
