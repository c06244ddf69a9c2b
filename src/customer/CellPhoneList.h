#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QTextEdit;
class RecordGrid;

namespace Http {
class Client;
class Run;
} // namespace Http

// "手机号码列表": one text to every mobile number of the hand-over table MSList, each sent as
// its own gateway request, with the gateway's answer kept as the row's status. The opener
// fills MSList first; the window reads only that table.
class TForm_CellPhoneList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CellPhoneList(QWidget *parent = nullptr);
    ~TForm_CellPhoneList() override;

    // Set when the window is created: the gateway page and the account, password unsealed.
    QString GatewayUrl;
    QString SmsUserName;
    QString SmsPassword;

    // The status of one message; throws with a message free of the password when the request
    // fails, and SendingStopped when the window closed meanwhile.
    QString SendSms(const QString &number, const QString &text);
    struct SendingStopped
    {
    };
    // Closing ends the sending at once, the exchange under way included.
    void reject() override;

    void FormShow();
    void Excel1Click();
    void N4Click();
    void N6Click();
    void N17Click();
    void N3Click();
    void N7Click();
    void Memo1Change();

    RecordGrid *DBGrid1 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QLabel *StatusPanel3 = nullptr;
    QAction *Excel1 = nullptr; // 导出Excel
    QAction *N4 = nullptr;     // 短信发送
    QAction *N6 = nullptr;     // 退出
    QAction *N17 = nullptr;    // 删除
    QAction *N3 = nullptr;     // 插入网名
    QAction *N7 = nullptr;     // 插入姓名

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadRows(int currentRow);
    void ShowCurrentRow();

    std::unique_ptr<Http::Client> m_client;
    std::unique_ptr<Http::Run> m_exchanges; // stopped when the window closes
    bool m_shown = false;
};

// "发短信" of the customer list. With ticked rows (`tickedLastFirst`, the nicknames of the
// ticked rows from the last row to the first) MSList is filled and the recipient list shown;
// else with a selected row the SMS window of the messaging subsystem gets that customer's first
// mobile number; with neither nothing happens.
void SendSmsFromCustomerList(QWidget *owner, const QStringList &tickedLastFirst,
                             const QString &selectedNickname);
