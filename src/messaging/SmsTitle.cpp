/*
 * Builds the dialog for one SMS template: a plain-text editor and a grid of buttons that insert
 * placeholders into it. The constructor makes the editor and the buttons before assemble() lays
 * them out, and the base class reaches the editor's text through the two virtual overrides.
 */
#include "messaging/SmsTitle.h"

#include "operations/PlaceholderFill.h"

#include <QGridLayout>
#include <QTextEdit>
#include <QToolButton>

TForm_sms_title::TForm_sms_title(QWidget *owner)
    : SmsBookDialog(SmsBook::Templates, owner)
{
    setWindowTitle(QStringLiteral("自定义信息"));
    DBMemo1 = new QTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setAcceptRichText(false);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    static const char *const names[] = {"成交时间", "店铺名称", "商品名称", "应收邮资",
                                        "款项合计", "收款时间", "实际收款", "发货时间",
                                        "发货方式", "包裹编号", "客户网名", "客户姓名"};
    auto *buttons = new QGridLayout;
    int index = 0;
    for (const char *name : names) {
        const QString placeholder = QString::fromUtf8(name);
        auto *button = new QToolButton(this);
        button->setText(u'[' + placeholder + u']');
        button->setAutoRaise(true);
        // Without focus of its own, a clicked button leaves the keyboard in the editor and typing
        // goes on after the placeholder.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this, placeholder] { InsertPlaceholder(placeholder); });
        // Two buttons to a row: index 5 lands in row 2, column 1.
        buttons->addWidget(button, index / 2, index % 2);
        PlaceholderButtons << button;
        ++index;
    }
    assemble(QStringLiteral("主题："), QStringLiteral("内容："), DBMemo1, buttons);
    resize(520, 300);
}

void TForm_sms_title::InsertPlaceholder(const QString &name)
{
    // A read-only QTextEdit still accepts text inserted by code, so the check has to be made here.
    if (DBMemo1->isReadOnly())
        return;
    DBMemo1->insertPlainText(PlaceholderText(name));
}

QString TForm_sms_title::secondText() const
{
    return DBMemo1->toPlainText();
}

void TForm_sms_title::setSecondText(const QString &text)
{
    DBMemo1->setPlainText(text);
}
