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
#include "platform/text/TextUtil.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace quilldesk_detail {

const QString PriceTypeAtClear = QStringLiteral("零售价");

} // namespace quilldesk_detail

TForm_Quilldesk::TForm_Quilldesk(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    CustomerEntryFields &fields = *this;
    m_customer =
        std::make_unique<OrderCustomerEntry>(OrderCustomerEntry::Variant::ManualOrder, fields);
    wire();
}

TForm_Quilldesk::~TForm_Quilldesk() = default;

void TForm_Quilldesk::wire()
{
    InstallPickBoxes(this, QuilldeskPickBoxes(),
                     {.receiverNames = [this] { return ReceiverNamesOf(Edit6->text()); }});

    connect(ComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::ComboBox1Change));
    connect(suiComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox1Change));
    connect(suiComboBox13, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox13Change));
    connect(suiComboBox2, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox2Change));
    connect(ComboBox4, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::ComboBox4Change));
    connect(suiComboBox3, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::suiComboBox3Change));
    connect(Edit18, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Quilldesk::Edit18Change));
    connect(suiEdit7, &QLineEdit::textChanged, this,
            Guarded(this, &TForm_Quilldesk::suiEdit7Change));

    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm_Quilldesk::Button2Click));
    connect(SpeedButton5, &QToolButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::SpeedButton5Click));
    connect(suiButton3, &QPushButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::suiButton3Click));
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::suiButton1Click));
    connect(SpeedButton14, &QToolButton::clicked, this,
            Guarded(this, &TForm_Quilldesk::SpeedButton14Click));
    connect(SpeedButton6, &QToolButton::clicked, StringGrid1, &OrderGoodsGrid::SpeedButton6Click);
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

bool TForm_Quilldesk::Edit6KeyPress(const QKeyEvent *event)
{
    return m_customer->nicknameKey(event);
}

bool TForm_Quilldesk::Edit18KeyPress(const QKeyEvent *event)
{
    if (orderwindow::isEnter(event)) {
        double postage = 0;
        if (!Text::parseNumber(Edit18->text(), &postage)) {
            dialogs().message(QStringLiteral("邮资应该为数字！"));
            Edit18->setFocus(Qt::OtherFocusReason);
            return true;
        }
        enterFrom(Edit18);
        return true;
    }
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
    orderwindow::runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_Quilldesk::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm_Quilldesk::FormResize()
{
    // Integer division truncates towards zero, also for a window smaller than the panel.
    Panel1->move((width() - Panel1->width()) / 2, (height() - Panel1->height()) / 2 - 20);
}

void TForm_Quilldesk::FormShow()
{
    PageControl1->setCurrentIndex(0);
    orderwindow::showGridLayout(StringGrid1);
    RestoreRememberedChoices();
    Edit21->setText(GetNextDocumentNo(QStringLiteral("JY"), false));
    Edit6->setFocus(Qt::OtherFocusReason);
    m_timeShown = Clock::dateTimeText(Clock::now());
    suiEdit1->setText(m_timeShown);
    GradeDiscount = 1;
}

void TForm_Quilldesk::RestoreRememberedChoices()
{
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
        if (const std::optional<QString> value = LocalMemory::read(key))
            box->setText(*value);
    }
}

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

void TForm_Quilldesk::Button2Click()
{
    m_customer->pick();
}

void TForm_Quilldesk::ComboBox4Change()
{
    m_customer->applyGrade();
}

void TForm_Quilldesk::SpeedButton5Click()
{
    m_customer->listOrders();
}

void TForm_Quilldesk::LoadReceiverHistory(const QString &nickname)
{
    suiComboBox3->setItems(ReceiverNamesOf(nickname));
}

void TForm_Quilldesk::FillReceiverFromHistory(const QString &nickname, const QString &receiver)
{
    m_customer->fillReceiverFromHistory(nickname, receiver);
}

void TForm_Quilldesk::suiComboBox3Change()
{
    FillReceiverFromHistory(Edit6->text(), suiComboBox3->text());
}

void TForm_Quilldesk::suiButton3Click()
{
    m_customer->pickCustomerArea();
}

void TForm_Quilldesk::suiButton1Click()
{
    m_customer->pickReceiverArea();
}

QString TForm_Quilldesk::StripCommas(const QString &text)
{
    return ::StripCommas(text);
}

void TForm_Quilldesk::Edit18Change()
{
    if (Edit18->text() == QLatin1String("-"))
        return;
    updateReceivable();
}

void TForm_Quilldesk::suiEdit7Change()
{
    updateReceivable();
}

// 合计应收 follows while both texts are numbers; otherwise it keeps its text.
void TForm_Quilldesk::updateReceivable()
{
    if (Edit18->text().isEmpty() || suiEdit7->text().isEmpty())
        return;
    double postage = 0;
    double goods = 0;
    if (!Text::parseNumber(Edit18->text(), &postage) ||
        !Text::parseNumber(suiEdit7->text(), &goods))
        return;
    suiEdit2->setText(Text::generalNumber(goods + postage));
}

void TForm_Quilldesk::SpeedButton14Click()
{
    PageControl1->setCurrentWidget(Memo1);
}

void TForm_Quilldesk::suiButton2Click()
{
    PageControl1->setCurrentIndex(0);
    for (QLineEdit *edit :
         {suiEdit11, Edit22, Edit6, Edit7, Edit11, Edit9, suiEdit8, Edit14, Edit15, suiEdit9,
          suiEdit6, suiEdit7, suiEdit2, suiEdit3, suiEdit4, suiEdit5})
        edit->clear();
    for (OrderPickBox *box :
         {ComboBox2, suiComboBox6, suiComboBox7, suiComboBox5, ComboBox4, suiComboBox1,
          suiComboBox13, suiComboBox3, suiComboBox10, suiComboBox11, suiComboBox12})
        box->setText(QString());
    suiComboBox2->setText(quilldesk_detail::PriceTypeAtClear);
    Edit18->setText(QStringLiteral("0"));
    showOrderCount(QStringLiteral("0笔订单"), false);
    setChargeTypeRed(false);
    Memo1->clear();
    suiEdit10->setText(QStringLiteral("0"));

    FormShow();
    StringGrid1->lines()->clearLines();
    StringGrid1->selectCell(1, OrderGoodsGridModel::GoodsNOColumn);
    GradeDiscount = 1;
}

OrderDraft TForm_Quilldesk::draft() const
{
    OrderDraft draft;
    draft.platformNo = suiEdit11->text();
    draft.paymentNo = Edit22->text();
    draft.shop = ComboBox1->text();
    draft.time = suiEdit1->text() == m_timeShown ? Clock::dateTimeText(Clock::now())
                                                 : suiEdit1->text();
    draft.nickname = Edit6->text();
    draft.name = Edit7->text();
    draft.customerClass = ComboBox2->text();
    draft.tel = Edit11->text();
    draft.email = Edit9->text();
    draft.qq = suiEdit8->text();
    draft.province = suiComboBox6->text();
    draft.city = suiComboBox7->text();
    draft.area = suiComboBox5->text();
    draft.address = Edit14->text();
    draft.zip = Edit15->text();
    draft.memberGrade = ComboBox4->text();
    draft.receiverName = suiComboBox3->text();
    draft.receiverTel = suiEdit3->text();
    draft.receiverProvince = suiComboBox10->text();
    draft.receiverCity = suiComboBox11->text();
    draft.receiverArea = suiComboBox12->text();
    draft.receiverAddress = suiEdit4->text();
    draft.receiverZip = suiEdit5->text();
    draft.longRemark = Memo1->toPlainText();
    draft.priceSpec = suiComboBox2->text();
    draft.customerNeeds = suiEdit9->text();
    draft.chargeType = suiComboBox1->text();
    draft.sndStyle = suiComboBox13->text();
    draft.remark = suiEdit6->text();
    draft.postage = Edit18->text();
    draft.receivable = suiEdit2->text();
    draft.gradeDiscount = GradeDiscount;
    draft.lines = orderwindow::draftLines(*StringGrid1->lines());
    return draft;
}

void TForm_Quilldesk::suitempBitBtn1Click()
{
    const OrderRegistrationResult result = RegisterOrder(draft(), AskThroughDialogs());
    ShowMessages(result.messages);
    if (!result.registered()) {
        focusDraftField(result.focus);
        return;
    }
    dialogs().message(QStringLiteral("登记完成！"));
    // Clearing shows the customer page, selects the first cell, previews the next number,
    // focuses 网名, shows the time and resets the discount.
    suiButton2Click();
}

void TForm_Quilldesk::SpeedButton2Click()
{
    const std::optional<PastedOrder> pasted =
        AnalyseClipboardOrder(RichEdit1, PastedOrderWindow::ManualOrder);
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
    suiComboBox13->setText(QString());
    suiEdit6->setText(order.buyerName);
    suiEdit9->setText(order.remark);
    WritePastedOrderLine(*StringGrid1->lines(), order);
}

void TForm_Quilldesk::focusDraftField(OrderDraftField field)
{
    if (field == OrderDraftField::Nickname)
        PageControl1->setCurrentIndex(0);
    orderwindow::focusFor(field, {{OrderDraftField::PlatformNo, suiEdit11},
                                  {OrderDraftField::Nickname, Edit6},
                                  {OrderDraftField::Time, suiEdit1},
                                  {OrderDraftField::Postage, Edit18},
                                  {OrderDraftField::Receivable, suiEdit2}});
}

QWidget *TForm_Quilldesk::customerWidget(CustomerField field) const
{
    switch (field) {
    case CustomerField::Nickname:
        return Edit6;
    case CustomerField::Name:
        return Edit7;
    case CustomerField::Tel:
        return Edit11;
    case CustomerField::Email:
        return Edit9;
    case CustomerField::Address:
        return Edit14;
    case CustomerField::Zip:
        return Edit15;
    case CustomerField::QQ:
        return suiEdit8;
    case CustomerField::CustomerClass:
        return ComboBox2;
    case CustomerField::Province:
        return suiComboBox6;
    case CustomerField::City:
        return suiComboBox7;
    case CustomerField::Area:
        return suiComboBox5;
    case CustomerField::MemberGrade:
        return ComboBox4;
    case CustomerField::PriceType:
        return suiComboBox2;
    case CustomerField::ChargeType:
        return suiComboBox1;
    case CustomerField::AfterCustomer:
        return Edit18;
    case CustomerField::ReceiverName:
        return suiComboBox3;
    case CustomerField::ReceiverTel:
        return suiEdit3;
    case CustomerField::ReceiverProvince:
        return suiComboBox10;
    case CustomerField::ReceiverCity:
        return suiComboBox11;
    case CustomerField::ReceiverArea:
        return suiComboBox12;
    case CustomerField::ReceiverAddress:
        return suiEdit4;
    case CustomerField::ReceiverZip:
        return suiEdit5;
    }
    return nullptr;
}

void TForm_Quilldesk::setGradeDiscount(double factor)
{
    GradeDiscount = factor;
}

void TForm_Quilldesk::preDepositChosen()
{
    setChargeTypeRed(true);
}

QString TForm_Quilldesk::priceTypeText() const
{
    return suiComboBox2->text();
}

QString TForm_Quilldesk::postageText() const
{
    return Edit18->text();
}

void TForm_Quilldesk::showGoodsTotal(const QString &text)
{
    suiEdit7->setText(text);
}

void TForm_Quilldesk::showReceivable(const QString &text)
{
    suiEdit2->setText(text);
}

void TForm_Quilldesk::showWeight(const QString &text)
{
    suiEdit10->setText(text);
}
