/*
 * Runs the manual order entry window: showing and clearing it, moving the focus with Enter,
 * remembering choices and handing the finished order to registration. FormShow prepares an empty
 * form, and suiButton2Click empties the fields and runs it again, both on request and after a
 * successful registration. Key presses pass through eventFilter, which gives two fields their own
 * handling and moves the focus from the others along m_enterNext. Remembered choices travel
 * through LocalMemory, postage amounts through PostageSuggestions.
 */
#include "order/registration/Quilldesk.h"

#include "core/DocumentNumbering.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/PastedOrderAnalysis.h"
#include "order/registration/PostageSuggestions.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

TForm_Quilldesk::TForm_Quilldesk(QWidget *parent)
    : QWidget(parent)
    , OrderEntryForm(this)
{
    // The controls are null pointers until buildUi has made them, and wire() uses them at once.
    buildUi();
    wire();
}

TForm_Quilldesk::~TForm_Quilldesk() = default;

void TForm_Quilldesk::wire()
{
    wireSharedHandlers(QuilldeskPickBoxes());

    // These four handlers write to LocalMemory, so they listen to the user's changes only. A
    // signal that also fired on setText would store cleared or pasted values as the user's choice.
    connect(ComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::ComboBox1Change));
    connect(suiComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox1Change));
    connect(suiComboBox13, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox13Change));
    connect(suiComboBox2, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox2Change));
    StringGrid1->attachBarcodeBox(suiEdit12);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::suitempBitBtn1Click));
    connect(suiButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::suiButton2Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::SpeedButton2Click));

    wireEnterOrder();
}

void TForm_Quilldesk::wireEnterOrder()
{
    // Each pair is a field and the one Enter leads to. A field may stand on the left once only,
    // but several may lead to the same target: both 邮编 fields go on to 交易店铺. suiComboBox13 and
    // BitBtn1 have no successor, so the order ends there.
    const QList<QPair<QWidget *, QWidget *>> order{
        {Edit7, ComboBox2},
        {ComboBox2, Edit11},
        {Edit11, Edit9},
        {Edit9, suiEdit8},
        {suiEdit8, suiComboBox6},
        {suiComboBox6, suiComboBox7},
        {suiComboBox7, suiComboBox5},
        {suiComboBox5, Edit14},
        {Edit14, Edit15},
        {Edit15, ComboBox1},
        {suiEdit5, ComboBox1},
        {ComboBox1, ComboBox4},
        {ComboBox4, suiComboBox2},
        {suiComboBox2, Edit18},
        {Edit18, suiEdit7},
        {suiEdit7, suiEdit2},
        {suiEdit2, suiComboBox1},
        {suiEdit10, suiComboBox1},
        {suiComboBox1, suiComboBox13},
        {Edit22, suiComboBox13},
        {suiComboBox3, suiEdit3},
        {suiEdit3, suiComboBox10},
        {suiComboBox10, suiComboBox11},
        {suiComboBox11, suiComboBox12},
        {suiComboBox12, suiEdit4},
        {suiEdit4, BitBtn1},
        {suiEdit9, BitBtn1},
        {suiEdit6, BitBtn1},
    };
    orderwindow::wireEnterOrder(m_enterNext, order, this);
    // 网名 has keys of its own; 应收邮资 checks its text before Enter moves on.
    Edit6->installEventFilter(this);
}

bool TForm_Quilldesk::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Edit6)
            return orderwindow::keyTakenGuarded([&] { return Edit6KeyPress(key); });
        // Has to come before moveOnEnter: Edit18 is in the Enter order too, and the general rule
        // would move on without checking the postage.
        if (watched == Edit18)
            return orderwindow::keyTakenGuarded([&] { return Edit18KeyPress(key); });
        if (orderwindow::moveOnEnter(m_enterNext, watched, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The focus goes to the field after `source`; a hidden or disabled field passes it on along
// the same order, and at the end of the order the focus stays.
void TForm_Quilldesk::enterFrom(QWidget *source)
{
    orderwindow::enterFrom(m_enterNext, source);
}

bool TForm_Quilldesk::Edit18KeyPress(const QKeyEvent *event)
{
    if (orderwindow::isEnter(event)) {
        if (postageEnterAccepted())
            enterFrom(Edit18);
        // Enter is consumed even when the postage is refused, so the focus stays in the field.
        return true;
    }
    // The filter sees the key before the field does, so the text is still whole: with "12"
    // entered, the suggestion "12" is forgotten and only then does the field lose its last
    // character.
    if (event->key() == Qt::Key_Backspace) {
        if (dialogs().ask(QStringLiteral("删除缓存记忆的该应收邮资备选值吗? "),
                          QStringLiteral("请确认"),
                          UserDialogs::Buttons::OkCancel) == UserDialogs::Answer::Ok)
            PostageSuggestions::forget(Edit18->text());
        return false; // the key still edits the text
    }
    return false;
}

void TForm_Quilldesk::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_Quilldesk::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

// Centres the panel and lifts it by 20 pixels: a window of 1000 x 600 with a panel of 800 x 500
// puts it at x 100, y 30.
void TForm_Quilldesk::FormResize()
{
    // Integer division truncates towards zero, also for a window smaller than the panel.
    Panel1->move((width() - Panel1->width()) / 2, (height() - Panel1->height()) / 2 - 20);
}

void TForm_Quilldesk::FormShow()
{
    // The customer page is brought forward before 网名 takes the focus below, because a field on a
    // hidden tab cannot receive it.
    PageControl1->setCurrentIndex(0);
    orderwindow::showGridLayout(StringGrid1);
    RestoreRememberedChoices();
    // Only a preview of the number.
    Edit21->setText(GetNextDocumentNo(QStringLiteral("JY"), false));
    Edit6->setFocus(Qt::OtherFocusReason);
    showOrderTime(Clock::dateTimeText(Clock::now()));
    GradeDiscount = 1;
}

void TForm_Quilldesk::RestoreRememberedChoices()
{
    // Read afresh on each call, so an amount recorded for the order just registered is already in
    // the list for the next one.
    Edit18->setItems(PostageSuggestions::newest());
    const QList<QPair<QString, OrderPickBox *>> remembered{
        {LocalMemory::Keys::QuilldeskShop, ComboBox1},
        {LocalMemory::Keys::QuilldeskChargeType, suiComboBox1},
        {LocalMemory::Keys::QuilldeskSndStyle, suiComboBox13},
        {LocalMemory::Keys::QuilldeskPriceSpec, suiComboBox2},
    };
    for (const auto &[key, box] : remembered) {
        // A member grade decides the price type.
        if (box == suiComboBox2 && !ComboBox4->text().isEmpty())
            continue;
        // A choice that was never stored leaves its box as it is.
        if (const std::optional<QString> value = LocalMemory::read(key))
            box->setText(*value);
    }
}

// This handler and the next three store under the keys that RestoreRememberedChoices reads; a key
// has to be changed in both places or the choice no longer comes back.
void TForm_Quilldesk::ComboBox1Change()
{
    LocalMemory::write(LocalMemory::Keys::QuilldeskShop, ComboBox1->text());
}

void TForm_Quilldesk::suiComboBox1Change()
{
    LocalMemory::write(LocalMemory::Keys::QuilldeskChargeType, suiComboBox1->text());
}

void TForm_Quilldesk::suiComboBox13Change()
{
    LocalMemory::write(LocalMemory::Keys::QuilldeskSndStyle, suiComboBox13->text());
}

void TForm_Quilldesk::suiComboBox2Change()
{
    LocalMemory::write(LocalMemory::Keys::QuilldeskPriceSpec, suiComboBox2->text());
}

QString TForm_Quilldesk::StripCommas(const QString &text)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::StripCommas(text);
}

void TForm_Quilldesk::suiButton2Click()
{
    // Emptying comes first: FormShow fills in the remembered choices, number and time, which
    // clearing afterwards would wipe out. It also empties 会员等级, which would otherwise keep the
    // remembered price type from being restored.
    clearEntryFields();
    FormShow();
    StringGrid1->lines()->clearLines();
    StringGrid1->selectCell(1, OrderGoodsGridModel::GoodsNOColumn);
    GradeDiscount = 1;
}

void TForm_Quilldesk::suitempBitBtn1Click()
{
    // When the order is not registered, the method ends here and everything entered stays for
    // correction.
    if (!registerShownDraft([](const OrderDraft &draft, const AskUser &ask) {
            return RegisterOrder(draft, ask);
        }))
        return;
    // Clearing shows the customer page, selects the first cell, previews the next number,
    // focuses 网名, shows the time and resets the discount.
    suiButton2Click();
}

void TForm_Quilldesk::SpeedButton2Click()
{
    const std::optional<PastedOrder> pasted =
        AnalyseClipboardOrder(RichEdit1, PastedOrderWindow::ManualOrder);
    // Without a usable order on the clipboard no field is touched.
    if (!pasted)
        return;
    const PastedOrder &order = *pasted;
    Edit6->setText(order.nickname);
    Edit7->setText(order.name);
    Edit9->setText(order.email);
    Edit11->setText(order.tel);
    suiEdit8->setText(order.qq);
    suiComboBox6->setText(order.province);
    suiComboBox7->setText(order.city);
    suiComboBox5->setText(order.town);
    Edit14->setText(order.address);
    Edit15->setText(order.zip);
    ComboBox1->setText(order.shop);
    // The shipping style restored for manual entry is not carried over to a pasted order.
    suiComboBox13->setText(QString());
    // The buyer's name goes into 备注, while the buyer's own message goes into 客户备注.
    suiEdit6->setText(order.buyerName);
    suiEdit9->setText(order.remark);
    WritePastedOrderLine(*StringGrid1->lines(), order);
}
