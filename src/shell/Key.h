#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The lock window: covers the work until the password is typed; it cannot be closed while
// Locked. "退出[&E]" ends the program (exitRequested()).
class TForm_Key : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_Key(QWidget *parent = nullptr);

    bool Locked = false;

    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr; // "build " + BuildTag
    QPushButton *BitBtn1 = nullptr; // "登陆[&L]"
    QPushButton *BitBtn2 = nullptr; // "退出[&E]"

    void BitBtn1Click();
    void BitBtn2Click();

    bool exitRequested() const { return m_exitRequested; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    bool m_exitRequested = false;
};
