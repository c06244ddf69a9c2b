#pragma once

#include "order/registration/OrderEntryForm.h"
#include "order/registration/OrderRegistrationPosting.h"

#include <QHash>
#include <QWidget>

class QFrame;
class QKeyEvent;
class QPlainTextEdit;
class QToolButton;

// "订单登记": one order entered by hand (shop, numbers, customer, receiver, member grade and
// price type, settlement, shipping style, remarks, postage and the goods lines) and registered
// with "登记[&R]" in stage "确认订单"; the window is then cleared for the next order. A child
// window of the main window, one at a time.
//
// Every control lies on `Panel1`, which stays centred as the window is resized. The shop,
// settlement, shipping style and price type are remembered in LocalMemory when the user changes
// them, and come back at every show and clearing; postage amounts of registered orders are
// offered again in 应收邮资.
class TForm_Quilldesk : public QWidget, public OrderEntryForm
{
    Q_OBJECT

public:
    explicit TForm_Quilldesk(QWidget *parent = nullptr);
    ~TForm_Quilldesk() override;

    // Showing and clearing.
    void FormShow();
    void RestoreRememberedChoices();
    void suiButton2Click(); // 作废[&E]
    void FormResize();

    // Remembered choices, stored on the user's changes only.
    void ComboBox1Change();
    void suiComboBox1Change();
    void suiComboBox13Change();
    void suiComboBox2Change();

    static QString StripCommas(const QString &text);

    // 登记[&R].
    void suitempBitBtn1Click();
    // 分析剪切板>> (hidden): the clipboard's order text into the fields and line 1.
    void SpeedButton2Click();

    QFrame *Panel1 = nullptr;
    // The pasted-order analysis; never shown.
    QToolButton *SpeedButton2 = nullptr;
    QPlainTextEdit *RichEdit1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void wire();
    void wireEnterOrder();

    bool Edit18KeyPress(const QKeyEvent *event);
    void enterFrom(QWidget *source);

    // Enter in a field moves the focus to the next one.
    QHash<QWidget *, QWidget *> m_enterNext;
    bool m_shown = false;
};
