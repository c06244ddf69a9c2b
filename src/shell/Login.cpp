#include "shell/Login.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/LoginPassword.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_login::TForm_login(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form_login"));
    setWindowTitle(QStringLiteral("Zorbin"));
    setFixedSize(360, 150);

    auto *title = new QLabel(QStringLiteral("Zorbin(个人版)2.3"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    auto *label = new QLabel(QStringLiteral("密码："), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    label->setBuddy(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("登陆[&L]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(label, 1, 0);
    layout->addWidget(Edit1, 1, 1, 1, 2);
    layout->addWidget(BitBtn1, 2, 1);
    layout->addWidget(BitBtn2, 2, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_login::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_login::BitBtn2Click);
    // Enter in the password box moves to the button; a second Enter presses it.
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    Edit1->setFocus();
}

bool AcceptTypedPassword(QLineEdit *box, const QString &illegalText)
{
    switch (CheckLoginPassword(box->text())) {
    case PasswordCheck::IllegalCharacters:
        dialogs().message(illegalText);
        return false;
    case PasswordCheck::Wrong:
        dialogs().message(QStringLiteral("密码有误，请重新输入！"));
        box->setFocus();
        return false;
    case PasswordCheck::Accepted:
        break;
    }
    return true;
}

void TForm_login::BitBtn1Click()
{
    if (!AcceptTypedPassword(Edit1, QStringLiteral("密码中有单引号\"'\"或者\"=\"，登陆失败！")))
        return;
    LoginOk = true;
    accept();
}

void TForm_login::BitBtn2Click()
{
    m_exitRequested = true;
    reject();
}

void TForm_login::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BitBtn1->hasFocus()) {
        BitBtn1Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape is not a way past the login.
        return;
    }
    QDialog::keyPressEvent(event);
}
