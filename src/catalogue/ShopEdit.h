#pragma once

#include "catalogue/ShopRecord.h"
#include "platform/http/HttpClient.h"

#include <QDialog>

#include <memory>

class EmbeddedBrowser;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Adds or changes one shop. The opener sets EditMode ("Add" or "Edit") and ShopRecID (the
// shop's RecID as text, empty for a new one) and runs it modally. The save button carries the
// state: "保存" while editing, "新建"/"编辑" after a save, when it starts the next round.
class TForm_ShopEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShopEdit(QWidget *owner = nullptr);
    ~TForm_ShopEdit() override;

    QString EditMode;
    QString ShopRecID;
    // The platform type that decides which credential boxes are usable.
    QString ShopType;

    QLineEdit *Edit1 = nullptr;           // 名称
    QComboBox *ComboBox1 = nullptr;       // 类别
    QLineEdit *Edit2 = nullptr;           // 主营
    QLineEdit *Edit3 = nullptr;           // 联系人
    QLineEdit *Edit4 = nullptr;           // 电话
    QLineEdit *Edit6 = nullptr;           // 州/省
    QLineEdit *Edit7 = nullptr;           // 县/市
    QLineEdit *Edit8 = nullptr;           // 区/镇
    QLineEdit *Edit9 = nullptr;           // 地址
    QLineEdit *Edit10 = nullptr;          // 邮编
    QLineEdit *Edit11 = nullptr;          // Email
    QLineEdit *Edit12 = nullptr;          // QQ
    QLineEdit *Edit13 = nullptr;          // 网址
    QLineEdit *Edit14 = nullptr;          // 佣金系数
    QComboBox *ComboBox2 = nullptr;       // 默认结算方式
    QPlainTextEdit *Memo1 = nullptr;      // 备注
    QCheckBox *CheckBox1 = nullptr;       // 启用该地址打印单据
    QToolButton *SpeedButton10 = nullptr; // 获取应用授权
    QLineEdit *Edit20 = nullptr;          // 授权码
    QToolButton *SpeedButton6 = nullptr;  // 授权
    QLineEdit *SessionEdit = nullptr;     // shows the session key shortened, never in full
    QLineEdit *StimeEdit = nullptr;
    QLineEdit *cxEdit7 = nullptr;      // Uin
    QLineEdit *cxEdit6 = nullptr;      // Token
    QLineEdit *cxEdit9 = nullptr;      // Spid
    QLineEdit *cxEdit12 = nullptr;     // Seckey
    QLineEdit *Edit15 = nullptr;       // hidden: platform login name
    QLineEdit *Edit16 = nullptr;       // hidden: platform login password
    QLineEdit *cxTextEdit36 = nullptr; // hidden: APIkey
    QLineEdit *cxTextEdit35 = nullptr; // hidden: APIsecret
    QPushButton *suiButton1 = nullptr; // 保存 / 新建 / 编辑
    QPushButton *suiButton2 = nullptr; // 关闭

    // The client of the Paipai account check; keeps its cookies.
    Http::Client IdCheck;
    // The embedded browser of the session authorisation, made when first needed (nullptr in
    // a program without a browser engine).
    std::unique_ptr<EmbeddedBrowser> Cpp1;

    void FormShow();
    void ComboBox1Change();
    // False (after the message) when the commission box holds no number.
    bool Edit14Exit();
    void SpeedButton10Click();
    void SpeedButton6Click();
    void Cpp1DocumentComplete(const QString &address);
    void suiButton1Click();
    void suiButton2Click();

    void SetFieldsLocked(bool locked);
    void ApplyPlatformState();

    // The session key the window holds (the box shows it shortened).
    QString sessionKey() const { return m_sessionKey; }
    // The form in which the session box shows a key.
    static QString maskedSessionKey(const QString &key);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadShop(const ShopRecord &shop);
    ShopRecord gatherValues() const;
    bool checkPaipaiValues();
    void startNextRound();
    void setSessionKey(const QString &key);
    void setEditable(QWidget *box, bool editable);
    bool ensureBrowser();

    QString m_sessionKey;
    QList<QWidget *> m_enterChain;
    bool m_checkingCommission = false;
};
