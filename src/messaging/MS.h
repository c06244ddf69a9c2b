#pragma once

#include "customer/SmsRecipients.h"
#include "operations/PlaceholderFill.h"
#include "ui/Openers.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTextEdit;
class QToolButton;
class RecordGrid;
class SmsBookDialog;
enum class SmsBook;

namespace Http {
class Client;
class Run;
} // namespace Http

// "手机短信": one SMS to one number through the gateway, its text typed or taken from a
// template filled with one order's values. Four pages: 发送 (the message), 模板 and 通讯录 (the
// stored templates and numbers) and 设置 (the gateway account). The opener sets the three
// members and runs the window modally; nothing is read back and nothing sent is recorded.
class TForm_MS : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_MS(QWidget *owner = nullptr);
    ~TForm_MS() override;

    // Closing ends an exchange with the gateway under way at once.
    void reject() override;

    QString PhoneNumbers; // put into the number box when set
    QString TradeID;      // the order whose values fill the templates; empty: none
    QString CallerStage;  // "订单审核", "发货出库", "订单查询" or empty

    // The opening steps after the send page's own showing: focus and lists, the order's
    // values, the customer hint, the account check, the remembered template.
    void FormShow();
    // The send page became visible: the account is read again and checked.
    void SendPageShow();
    // Reads the account of the settings and checks it; Label10 tells the result. Throws when
    // the gateway cannot be reached.
    void CheckAccount();
    void LoadSmsTradeValues(const QString &tradeId);
    QString FillSmsTemplate(const QString &templateText) const;
    // One message to the gateway and the reply's message; throws when the gateway cannot be
    // reached.
    void SendSms(const QString &number, const QString &text);

    void ComboBox1Enter(); // fills the number list once
    void ComboBox2Enter(); // fills the template list once
    void ComboBox1Change(); // the customer hint
    void ComboBox2Change(); // the template change
    void Memo1Change();     // the counter
    void SpeedButton5Click(); // 发送
    void SettingsPageShow();
    void BitBtn3Click(); // 保存[&S] of the gateway account

    void TemplatePageShow();
    void AddressPageShow();
    void SpeedButton4Click();  // 新建 template
    void SpeedButton6Click();  // 修改 template
    void SpeedButton7Click();  // 删除 template
    void SpeedButton8Click();  // 新建 address
    void SpeedButton9Click();  // 修改 address
    void SpeedButton10Click(); // 删除 address

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 发送
    QWidget *TabSheet2 = nullptr; // 模板
    QWidget *TabSheet3 = nullptr; // 通讯录
    QWidget *TabSheet4 = nullptr; // 设置
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label10 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    QTextEdit *Memo2 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
    QTextEdit *DBMemo1 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    RecordGrid *DBGrid2 = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton9 = nullptr;
    QToolButton *SpeedButton10 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *CloseButton = nullptr; // 关闭

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSendPage();
    QWidget *buildTemplatePage();
    QWidget *buildAddressPage();
    QWidget *buildSettingsPage();
    void pageChanged(int index);
    // The first show's steps, each guarded on its own; what they tell waits for the window.
    void openingSteps();
    // The message as the editor holds it, lines joined by CR LF.
    QString memoText() const;
    // The template box's position: its selected item while the box shows that item's title,
    // else -1.
    int templatePosition() const;

    // The book pages: load, and run the entry dialog over the current row or a new one.
    void loadBook(SmsBook book, int keepRow);
    void runBookDialog(SmsBook book, bool edit);
    void deleteBookRow(SmsBook book);
    RecordGrid *gridOf(SmsBook book) const;

    std::unique_ptr<Http::Client> m_client;
    std::unique_ptr<Http::Run> m_exchanges; // stopped when the window closes
    SmsGateway m_gateway;
    PlaceholderValues m_tradeValues;
    // Shows a message, or an error; while the window opens, once it is done showing.
    void tell(const QString &text, bool error = false);

    bool m_shown = false;
    bool m_opening = false;
    QList<QPair<bool, QString>> m_heldMessages; // error or not, and the text
    // A gateway without an address is told once per window, not at every showing of the
    // send page; the window stays usable for its templates and address book.
    bool m_toldGatewayMissing = false;
    bool m_templatesLoaded = false;
    bool m_addressesLoaded = false;
};

// The SMS window for one number and order (Openers::orderSms), run modally over `owner`.
void RunOrderSms(QWidget *owner, const Openers::SmsRequest &request);
