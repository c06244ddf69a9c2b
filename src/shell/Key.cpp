/*
 * Shows a lock dialog that stays open until the password is accepted or the user asks to leave.
 * Locked is the state its handlers share: showing the window sets it, closing, Escape and reject()
 * are refused while it is set, and both buttons clear it before they end the dialog.
 */
#include "shell/Key.h"

#include "core/AppGlobals.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/Login.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm_Key::TForm_Key(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_Key"));
    setWindowTitle(QStringLiteral("锁定用户"));
    setFixedSize(360, 170);

    auto *edition = new QLabel(QStringLiteral("个人版 V2.3"), this);
    edition->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(edition, 0, 0, 1, 2);
    layout->addWidget(Label3, 0, 2);
    // The shared controls take rows 1 and 2 but leave the first cell of row 2 free, where the help
    // label goes.
    const PasswordControls controls = AddPasswordControls(this, layout, QStringLiteral("退出[&E]"));
    Edit1 = controls.box;
    BitBtn1 = controls.login;
    BitBtn2 = controls.leave;
    auto *help = new QLabel(QStringLiteral("需要帮助？"), this);
    help->setObjectName(QStringLiteral("Label4"));
    layout->addWidget(help, 2, 0);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_Key::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_Key::BitBtn2Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_Key::BitBtn1Click);
}

void TForm_Key::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
    Label3->setText(QStringLiteral("build ") + BuildTag);
    // Set on each show, so the same window object can lock again after it was unlocked.
    Locked = true;
}

void TForm_Key::BitBtn1Click()
{
    if (!AcceptTypedPassword(Edit1, QStringLiteral("非法登录被阻止！")))
        return;
    // Must be cleared before accept(), so that the handlers refusing to close no longer hold the
    // window.
    Locked = false;
    accept();
}

void TForm_Key::BitBtn2Click()
{
    m_exitRequested = true;
    Locked = false;
    done(QDialog::Rejected);
}

void TForm_Key::closeEvent(QCloseEvent *event)
{
    if (Locked)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TForm_Key::keyPressEvent(QKeyEvent *event)
{
    // QDialog turns Escape into reject(), so the key is swallowed here before it gets that far.
    if (event->key() == Qt::Key_Escape && Locked)
        return;
    QDialog::keyPressEvent(event);
}

void TForm_Key::reject()
{
    if (!Locked)
        QDialog::reject();
}
