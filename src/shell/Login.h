#pragma once

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: guards the start and the log-off when a password is set. Accepting sets
// LoginOk; cancelling ends the program (the caller learns it from exitRequested()).
class TForm_login : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_login(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "登陆[&L]"
    QPushButton *BitBtn2 = nullptr; // "取消[&C]"

    void BitBtn1Click();
    void BitBtn2Click();

    // Set when the user chose to end the program.
    bool exitRequested() const { return m_exitRequested; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_exitRequested = false;
};

// Checks the password typed into `box` against the stored one and tells the user why it is
// refused: `illegalText` for "'" or "=", the wrong-password message (focus back to the box)
// otherwise. True when accepted.
bool AcceptTypedPassword(QLineEdit *box, const QString &illegalText);

// The controls every password window has: the password box Edit1 with its caption "密码：",
// "登陆[&L]" (BitBtn1) and the way out (BitBtn2, `leaveText`), neither pressed by Enter on its
// own; laid out in rows 1 and 2 of `layout`, under what the window puts in row 0.
struct PasswordControls
{
    QLineEdit *box = nullptr;
    QPushButton *login = nullptr;
    QPushButton *leave = nullptr;
};
PasswordControls AddPasswordControls(QWidget *window, QGridLayout *layout,
                                     const QString &leaveText);
