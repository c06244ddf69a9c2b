#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QTextEdit;
class RecordGrid;

// "提取邮件地址": one subject and body, with the recipients' nickname and name filled in, to the
// addresses of the hand-over table `mail`: through the desktop's mail client, queued for the
// sending program, or exported. The opener fills `mail` first; the window reads only that table.
class TForm_CreateEmailAddressList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CreateEmailAddressList(QWidget *parent = nullptr);

    // The text with "{客户网名}" and "{客户姓名}" filled from the current row.
    QString FillMailPlaceholders(const QString &text) const;

    void FormShow();
    void DBGrid1DblClick();
    void Excel1Click();
    void N3Click();
    void N4Click();
    void N6Click();
    void N17Click();
    void N16Click();
    void N19Click();
    void N11Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void N13Click();
    void N14Click();

    RecordGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QAction *Excel1 = nullptr; // 导出到Excel
    QAction *N3 = nullptr;     // 导出到“Pellimo”
    QAction *N4 = nullptr;     // 调用客户端发送
    QAction *N6 = nullptr;     // 退出
    QAction *N17 = nullptr;    // 删除 (list)
    QAction *N16 = nullptr;    // 撤销
    QAction *N19 = nullptr;    // 重做
    QAction *N11 = nullptr;    // 剪切
    QAction *N7 = nullptr;     // 复制
    QAction *N8 = nullptr;     // 粘贴
    QAction *N9 = nullptr;     // 删除 (editor)
    QAction *N13 = nullptr;    // 插入网名
    QAction *N14 = nullptr;    // 插入姓名

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadRows(int currentRow);
    void ShowCurrentRow();
    void OpenMailClientForRow(int row);

    bool m_shown = false;
};
