#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QShowEvent;
class QTextEdit;
class QToolButton;
class QUrl;

// The mail window both notice windows are built on: the rows 收件地址, 邮件标题 and 邮件模板
// over the message editor, a status bar, and the toolbar, menus and commands that hand the
// text to the mail client or a messenger chat, save it, print it and edit it. The windows
// differ in their caption, the templates they offer, how they fill them and whose chat they
// open.
class NoticeMailWindow : public QDialog
{
    Q_OBJECT

public:
    // Set once a mail went to the mail client or a chat page opened with the text ready.
    bool Sent = false;

    // What the window shows on its first showing: recipient, templates, values and the first
    // template applied. Runs once, when the window is first shown.
    virtual void FormShow() = 0;

    // Toolbar: 发送, " QQ ", " 旺旺 ", 关闭.
    QToolButton *ToolButton1 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    // 文件: 发送 (Ctrl+S), 另存为, 打印, 关闭 (Ctrl+E).
    QAction *N26 = nullptr;
    QAction *N27 = nullptr;
    QAction *N28 = nullptr;
    QAction *N29 = nullptr;
    // 编辑: 撤销, 重做, 剪切, 复制, 粘贴, 全选, 清空.
    QAction *N5 = nullptr;
    QAction *N9 = nullptr;
    QAction *N20 = nullptr;
    QAction *N22 = nullptr;
    QAction *N30 = nullptr;
    QAction *N31 = nullptr;
    QAction *N32 = nullptr;
    // 工具: 淘宝旺旺, 腾讯QQ.
    QAction *N33 = nullptr;
    QAction *QQ2 = nullptr;
    // The editor's context menu: 全选, 清空, 复制, 粘贴.
    QMenu *PopupMenu1 = nullptr;
    QAction *N6 = nullptr;
    QAction *N7 = nullptr;
    QAction *N12 = nullptr;
    QAction *N13 = nullptr;

    QLineEdit *suiEdit1 = nullptr; // recipient
    QLineEdit *suiEdit2 = nullptr; // subject
    QComboBox *suitempComboBox1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QLabel *StatusPanel3 = nullptr;

    // Sending: the three texts trimmed of blanks and control characters, refused without a
    // recipient; 发送 is disabled while the link goes out, then the whole text is selected.
    void N26Click();
    void ToolButton1Click();
    // The mail client opened with a new message; a recipient that is no plain address is
    // refused with a message.
    void SendByMailClient(const QString &recipient, const QString &subject, const QString &body);
    // QQ and Wangwang: the text goes to the clipboard, the chat page opens and the user is
    // told to paste.
    void ToolButton3Click();
    void QQ2Click();
    void OpenQQChat();
    void ToolButton4Click();
    void N33Click();
    void N27Click(); // 另存为
    void N28Click(); // 打印
    void N29Click(); // 关闭
    void ToolButton2Click();
    // The edit commands act on the editor whatever has the focus.
    void N5Click();  // 撤销
    void N9Click();  // 重做: empties the undo stack
    void N20Click(); // 剪切
    void N22Click(); // 复制
    void N12Click();
    void N30Click(); // 粘贴
    void N13Click();
    void N31Click(); // 全选
    void N32Click(); // 清空
    void N7Click();

protected:
    NoticeMailWindow(const QString &caption, QWidget *parent);

    // The buyer's nickname (customerID): the QQ look-up and the Wangwang page.
    virtual QString chatNickname() const = 0;
    // A template text filled with the window's values.
    virtual QString fillTemplate(const QString &text) const = 0;

    // Offers the templates of `type`, the first one in the box.
    void listTemplates(const QString &type);
    // Fills the editor and the subject from the template named in the box; nothing when the
    // box is empty or names no template.
    void applyNamedTemplate();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi(const QString &caption);
    void openChat(const QUrl &url);

    bool m_shown = false;
};
