/*
 * Lets the user set or change the login password through three masked boxes. Each show runs
 * FormShow, which asks LoginPasswordIsSet whether the old password box is open for typing or
 * locked. BitBtn1Click hands the three texts to ChangeLoginPassword and turns its result into a
 * message; it closes the dialog only on success, so after a refusal the user can correct the
 * entries.
 */
#include "shell/changePWD.h"

#include "platform/dialogs/UserDialogs.h"
#include "shell/LoginPassword.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_changePWD::TForm_changePWD(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_changePWD"));
    setWindowTitle(QStringLiteral("修改密码"));

    auto makeBox = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setEchoMode(QLineEdit::Password);
        return box;
    };
    Edit1 = makeBox("Edit1");
    Edit1->setPlaceholderText(QStringLiteral("首次设置无须设置填写旧密码！"));
    // Wide enough for the longer of its two hints.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(
                               QStringLiteral("首次设置或者密码为空无须设置填写旧密码！")) +
                           24);
    Edit2 = makeBox("Edit2");
    Edit3 = makeBox("Edit3");
    BitBtn1 = new QPushButton(QStringLiteral("确认[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Buttons in a QDialog are auto-default, so Return in a box would press one of them. With that
    // off, Return only moves the focus along the boxes as connected below.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("旧密码："), Edit1);
    form->addRow(QStringLiteral("新密码："), Edit2);
    form->addRow(QStringLiteral("重复新密码："), Edit3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, Edit3, [this] { Edit3->setFocus(); });
    connect(Edit3, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_changePWD::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_changePWD::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_changePWD::FormShow()
{
    // This is a copy, so each branch has to set it back on the box. White is set explicitly
    // because an earlier show without a password may have left the box in the button colour.
    QPalette palette = Edit1->palette();
    if (LoginPasswordIsSet()) {
        Edit1->setPlaceholderText(QString());
        Edit1->setReadOnly(false);
        palette.setColor(QPalette::Base, Qt::white);
        Edit1->setPalette(palette);
        Edit1->setFocus();
    } else {
        Edit1->setPlaceholderText(QStringLiteral("首次设置或者密码为空无须设置填写旧密码！"));
        // A read-only box can still take the focus, so this branch sends it to the new password
        // instead.
        Edit1->setReadOnly(true);
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        Edit1->setPalette(palette);
        Edit2->setFocus();
        EnsureLoginPasswordRow();
    }
}

void TForm_changePWD::BitBtn1Click()
{
    // There is no default case: a result not listed here would leave the dialog open without a
    // message. Each refusal puts the focus in the box to retype.
    switch (ChangeLoginPassword(Edit1->text(), Edit2->text(), Edit3->text())) {
    case PasswordChange::Mismatch:
        dialogs().message(QStringLiteral("两次输入的新密码不一致，请重新输入！"));
        Edit2->setFocus();
        return;
    case PasswordChange::IllegalCharacters:
        dialogs().message(QStringLiteral("密码中有单引号\"'\"或者\"=\"不合法，请修改！"));
        Edit2->setFocus();
        return;
    case PasswordChange::WrongOldPassword:
        dialogs().message(QStringLiteral("旧密码有误。请重新输入！"));
        Edit1->setFocus();
        return;
    case PasswordChange::Changed:
        dialogs().message(QStringLiteral("修改成功！"));
        accept();
        return;
    }
}
