/*
 * Asks for the password at login and provides the password controls and check that the lock window
 * uses too. AddPasswordControls() builds the box and both buttons, and AcceptTypedPassword()
 * judges the typed text and reports a refusal. The login dialog closes as accepted only after that
 * check and then has LoginOk set; leaving through the other button records the wish to exit for
 * the caller.
 */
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
    auto *layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0, 1, 3);
    const PasswordControls controls = AddPasswordControls(this, layout, QStringLiteral("取消[&C]"));
    Edit1 = controls.box;
    BitBtn1 = controls.login;
    BitBtn2 = controls.leave;

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_login::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_login::BitBtn2Click);
    // Enter in the password box moves to the button; a second Enter presses it.
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    Edit1->setFocus();
}

// The window becomes the parent and so owns the widgets; the returned struct only points to them.
// The caller connects the signals and must keep rows 1 and 2 of the layout free for these
// controls.
PasswordControls AddPasswordControls(QWidget *window, QGridLayout *layout, const QString &leaveText)
{
    auto *label = new QLabel(QStringLiteral("密码："), window);
    PasswordControls controls;
    controls.box = new QLineEdit(window);
    controls.box->setObjectName(QStringLiteral("Edit1"));
    controls.box->setEchoMode(QLineEdit::Password);
    label->setBuddy(controls.box);
    controls.login = new QPushButton(QStringLiteral("登陆[&L]"), window);
    controls.login->setObjectName(QStringLiteral("BitBtn1"));
    controls.leave = new QPushButton(leaveText, window);
    controls.leave->setObjectName(QStringLiteral("BitBtn2"));
    // In a QDialog push buttons are auto-default, so Enter could press one by itself. Turning this
    // off leaves Enter to the handlers each window sets up.
    controls.login->setAutoDefault(false);
    controls.leave->setAutoDefault(false);
    layout->addWidget(label, 1, 0);
    layout->addWidget(controls.box, 1, 1, 1, 2);
    layout->addWidget(controls.login, 2, 1);
    layout->addWidget(controls.leave, 2, 2);
    return controls;
}

// Only a wrong password moves the focus back to the box; the typed text is left in place in both
// refusals.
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
    // LoginOk is set before accept(), so it already holds when the dialog's result reaches the
    // caller.
    LoginOk = true;
    accept();
}

void TForm_login::BitBtn2Click()
{
    // Recorded before reject(), because the rejected result alone does not say that the program is
    // to end.
    m_exitRequested = true;
    reject();
}

void TForm_login::keyPressEvent(QKeyEvent *event)
{
    // With auto-default off, a focused button does not react to Enter by itself, so the dialog
    // runs the login here. Both the main and the keypad key count.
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
