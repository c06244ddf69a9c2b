/*
 * Runs a counter sale from opening the window to clearing it for the next customer. The grid and
 * the customer entry report back through the window's overrides, which fill the text boxes; a new
 * total also reaches the pole display through Edit15's change signal. On sale, the boxes are
 * copied into a SaleDraft and posted; a refused sale leaves them filled and moves the focus, while
 * a booked one may print and open the drawer before the boxes are emptied. GradeDiscount is shared
 * between the customer entry, the price type box and the grid. The controls must exist before
 * anything is connected.
 */
#include "order/registration/Sell.h"

#include "core/DocumentNumbering.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/PastedOrderAnalysis.h"
#include "platform/datetime/Clock.h"
#include "platform/devices/CashDrawer.h"
#include "platform/devices/PoleDisplay.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace sell_detail {

// Keys that choose in a drop-down list rather than type into it.
bool choosesFromList(const QKeyEvent *event)
{
    // Enter is not listed because suiComboBox6KeyPress deals with it before asking here. Letters,
    // digits, Backspace and Delete give false, which makes the caller drop them.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace sell_detail

// The order matters: buildUi creates the controls that m_customer and wire() work with, and
// FormCreate comes last because it may already show a message.
TForm_sell::TForm_sell(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    // The base class is private, so the conversion has to happen here, inside the class;
    // make_unique could not do it from a plain TForm_sell reference.
    CustomerEntryFields &fields = *this;
    m_customer =
        std::make_unique<OrderCustomerEntry>(OrderCustomerEntry::Variant::CashSale, fields);
    wire();
    RunGuarded([this] { FormCreate(); });
}

// Covers a window destroyed without an accepted close. After a normal close the display link is
// already null and FormClose returns at once. The destructor also has to stay in a file where
// PoleDisplayLink is a complete type, since the header only declares it.
TForm_sell::~TForm_sell()
{
    FormClose();
}

void TForm_sell::wire()
{
    InstallPickBoxes(this, SellPickBoxes());
    connect(suiComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_sell::suiComboBox1Change));
    connect(suiComboBox2, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_sell::suiComboBox2Change));

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_sell::Button1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_sell::SpeedButton2Click));
    connect(SpeedButton5, &QToolButton::clicked, this,
            Guarded(this, &TForm_sell::SpeedButton5Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_sell::SpeedButton3Click));
    connect(SpeedButton10, &QToolButton::clicked, this,
            Guarded(this, &TForm_sell::SpeedButton10Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_sell::SpeedButton1Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_sell::BitBtn1Click));
    connect(BitBtn5, &QPushButton::clicked, this, Guarded(this, &TForm_sell::BitBtn5Click));
    StringGrid1->attachBarcodeBox(suiEdit2);

    // toggled also fires when code calls setChecked, whereas clicked needs the user. Handlers on
    // toggled therefore run during restoreRememberedChoices too.
    connect(suiCheckBox1, &QCheckBox::toggled, this, Guarded(this, &TForm_sell::suiCheckBox1Click));
    // The shop is remembered only when the user ticks or clears the box.
    connect(suiCheckBox3, &QCheckBox::clicked, this, Guarded(this, &TForm_sell::suiCheckBox3Click));
    connect(suiCheckBox2, &QCheckBox::toggled, this, Guarded(this, &TForm_sell::suiCheckBox2Click));
    connect(CheckBox1, &QCheckBox::toggled, this, Guarded(this, &TForm_sell::CheckBox1Click));
    connect(suiCheckBox5, &QCheckBox::toggled, this, Guarded(this, &TForm_sell::suiCheckBox5Click));
    // Edit15 is read-only, but textChanged fires for setText as well, so totals written by
    // showGoodsTotal reach the pole display.
    connect(Edit15, &QLineEdit::textChanged, this, Guarded(this, &TForm_sell::Edit15Change));

    // The waybill window belongs to shipping; without it the button cannot work.
    SpeedButton10->setEnabled(Openers::packageBill().installed());
    wireEnterOrder();
}

void TForm_sell::wireEnterOrder()
{
    // Each pair reads from, to. The main path runs Edit8, Edit4, Edit5, Edit6, Edit7,
    // suiComboBox1, Edit14, suiComboBox6, BitBtn1; suiEdit4 joins it at suiComboBox6. Edit3 is
    // left out because its keys go to m_customer.
    const QList<QPair<QWidget *, QWidget *>> order{
        {Edit8, Edit4},         {Edit4, Edit5},           {Edit5, Edit6},
        {Edit6, Edit7},         {Edit7, suiComboBox1},    {suiComboBox1, Edit14},
        {Edit14, suiComboBox6}, {suiEdit4, suiComboBox6}, {suiComboBox6, BitBtn1},
    };
    orderwindow::wireEnterOrder(m_enterNext, order, this);
    // 客户网名 has keys of its own.
    Edit3->installEventFilter(this);
    // Typing never reaches the settlement type, not even through an input method.
    suiComboBox6->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The box and its inner line edit can both be the watched object, so eventFilter treats them
    // alike.
    suiComboBox6->lineEdit()->installEventFilter(this);
}

// Returning true swallows the key. The fields with their own handling are tested first and return
// directly, so moveOnEnter sees just the remaining ones; a new special field must be placed above
// it.
bool TForm_sell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Edit3)
            return orderwindow::keyTakenGuarded([&] { return m_customer->nicknameKey(key); });
        if (watched == Edit14 || watched == suiEdit4)
            return orderwindow::keyTakenGuarded([&] { return Edit14KeyPress(key); });
        if (watched == suiComboBox6 || watched == suiComboBox6->lineEdit())
            return suiComboBox6KeyPress(key);
        if (orderwindow::moveOnEnter(m_enterNext, watched, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The focus goes to the field after `source`; one that cannot take it passes it on.
void TForm_sell::enterFrom(QWidget *source)
{
    orderwindow::enterFrom(m_enterNext, source);
}

// A difference between due and received warns but does not hold the user back: the focus moves on
// either way. Enter in suiEdit4 arrives here too and makes the same comparison.
bool TForm_sell::Edit14KeyPress(const QKeyEvent *event)
{
    if (!orderwindow::isEnter(event))
        return false;
    // Compared as typed: 100 and 100.0 differ.
    if (Edit15->text() != Edit14->text())
        dialogs().message(QStringLiteral("实收款与应收款不符！"));
    // Edit14 is the starting point even when the key came from suiEdit4, which works because both
    // lead to suiComboBox6.
    enterFrom(Edit14);
    return true;
}

// True means the key is dropped. Down gives false and reaches the list, the letter A gives true
// and is lost, and Enter moves on to BitBtn1.
bool TForm_sell::suiComboBox6KeyPress(const QKeyEvent *event)
{
    if (orderwindow::isEnter(event)) {
        enterFrom(suiComboBox6);
        return true;
    }
    return !sell_detail::choosesFromList(event);
}

void TForm_sell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown limits the setup to the first show, so hiding and showing the window again does not
    // reset a sale in progress.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_sell::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A close that was refused keeps the window in use, so the display link must stay open.
    if (event->isAccepted())
        FormClose();
}

void TForm_sell::FormCreate()
{
    // An empty path means no display is configured, which is normal and passes silently. A
    // configured path that does not exist is reported, and the window still works without the
    // display.
    const QString path = Devices::poleDisplayPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        dialogs().message(QStringLiteral("没有找到顾客显示屏设备“") + path + QStringLiteral("”！"));
        return;
    }
    DisplayLibrary = Devices::newPoleDisplayLink();
    if (!DisplayLibrary->com_init(path, Devices::PoleDisplayBaud))
        return;
    // Some displays miss the first reset after the port opens.
    if (!DisplayLibrary->com_send(Devices::poleDisplayReset()))
        DisplayLibrary->com_send(Devices::poleDisplayReset());
}

void TForm_sell::FormShow()
{
    GradeDiscount = 1;
    orderwindow::showGridLayout(StringGrid1);

    suiEdit1->setText(Clock::dateText(Clock::today()));
    Edit3->setFocus(Qt::OtherFocusReason);
    // Must follow wire(), as it does here, because ticking the settlement box relies on the
    // connected handlers keeping the stored value unchanged.
    restoreRememberedChoices();
    previewNumber();
}

// Can be called repeatedly: the reset at the end leaves a null pointer, and the check at the top
// then returns. com_rest has to come before the link is destroyed.
void TForm_sell::FormClose()
{
    if (!DisplayLibrary)
        return;
    DisplayLibrary->com_rest();
    DisplayLibrary.reset();
}

void TForm_sell::restoreRememberedChoices()
{
    using namespace LocalMemory::Keys;
    if (const std::optional<QString> shop = LocalMemory::read(SellShop)) {
        suiComboBox3->setText(*shop);
        // The shop's box listens to clicked, so this tick writes nothing back.
        suiCheckBox3->setChecked(true);
    }
    if (const std::optional<QString> chargeType = LocalMemory::read(SellChargeType)) {
        // The text must be set before the tick. setChecked fires toggled, and suiCheckBox2Click
        // then stores whatever the box shows; in the opposite order it would overwrite the
        // remembered type with the old text.
        suiComboBox6->setText(*chargeType);
        suiCheckBox2->setChecked(true);
    }
    // A missing key compares unequal to "1", so a setting that was never stored leaves the box
    // clear.
    CheckBox1->setChecked(LocalMemory::read(SellPrint) == QStringLiteral("1"));
    suiCheckBox5->setChecked(LocalMemory::read(SellOpenBox) == QStringLiteral("1"));
}

// The number is a forecast and not a reservation. Posting determines the real one, which
// BitBtn1Click then shows.
void TForm_sell::previewNumber()
{
    suiEdit3->setText(GetNextDocumentNo(QStringLiteral("JY"), false));
}

// Clearing the box removes the key rather than storing an empty value, so the next read finds
// nothing and the box starts clear. The value stored is the one passed at the moment of the tick.
void TForm_sell::rememberChecked(const QString &key, QCheckBox *box, const QString &value)
{
    if (box->isChecked())
        LocalMemory::write(key, value);
    else
        LocalMemory::remove(key);
}

// This changes colours and nothing else: the fields stay editable and keep their text. The choice
// itself reaches the sale as draft().anonymous.
void TForm_sell::suiCheckBox1Click()
{
    const QColor colour =
        suiCheckBox1->isChecked() ? palette().color(QPalette::Button) : QColor(Qt::white);
    for (QLineEdit *edit : {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8}) {
        QPalette look = edit->palette();
        look.setColor(QPalette::Base, colour);
        edit->setPalette(look);
    }
}

void TForm_sell::suiCheckBox3Click()
{
    rememberChecked(LocalMemory::Keys::SellShop, suiCheckBox3, suiComboBox3->text());
}

void TForm_sell::suiCheckBox2Click()
{
    rememberChecked(LocalMemory::Keys::SellChargeType, suiCheckBox2, suiComboBox6->text());
}

void TForm_sell::CheckBox1Click()
{
    rememberChecked(LocalMemory::Keys::SellPrint, CheckBox1, QStringLiteral("1"));
}

void TForm_sell::suiCheckBox5Click()
{
    rememberChecked(LocalMemory::Keys::SellOpenBox, suiCheckBox5, QStringLiteral("1"));
}

void TForm_sell::Button1Click()
{
    m_customer->pick();
}

void TForm_sell::suiComboBox1Change()
{
    m_customer->applyGrade();
}

void TForm_sell::suiComboBox2Change()
{
    // The factor in force goes in along with the new price type, because the result may depend on
    // both.
    GradeDiscount = GradeDiscountAfterPriceTypeChange(suiComboBox2->text(), GradeDiscount);
}

void TForm_sell::SpeedButton5Click()
{
    m_customer->listOrders();
}

void TForm_sell::SpeedButton3Click()
{
    StringGrid1->SpeedButton3Click();
}

// Serves both the cancel button and the end of a booked sale. It resets the lines, the two
// amounts, the discount and the number preview; the customer fields are left as they are.
void TForm_sell::BitBtn5Click()
{
    StringGrid1->lines()->clearLines();
    Edit15->clear();
    Edit14->clear();
    StringGrid1->selectCell(1, OrderGoodsGridModel::GoodsNOColumn);
    GradeDiscount = 1;
    previewNumber();
}

void TForm_sell::SpeedButton10Click()
{
    // No check for an installed opener is needed here, because wire() disables the button without
    // one.
    Openers::PackageBillRequest request;
    request.ReceiverNick = Edit3->text();
    request.ReceiverName = Edit8->text();
    request.Address = Edit6->text();
    request.Zip = Edit7->text();
    request.Phone = Edit4->text();
    request.ShopName = suiComboBox3->text();
    Openers::packageBill().open(this, request);
}

void TForm_sell::SpeedButton1Click()
{
    Devices::openCashDrawer();
}

void TForm_sell::Edit15Change()
{
    // The parsed value is not wanted, just whether the text is a number. The display gets the text
    // as it stands in the box, so 58.00 keeps its zeros.
    if (Text::parseNumber(Edit15->text(), nullptr))
        ShowAmountOnPoleDisplay(Edit15->text());
}

void TForm_sell::ShowAmountOnPoleDisplay(const QString &amount)
{
    SendToPoleDisplay(Devices::poleDisplayPrice(amount));
}

void TForm_sell::SendToPoleDisplay(const QByteArray &bytes)
{
    // Without a display the bytes are dropped, so callers need not ask whether one exists.
    if (DisplayLibrary)
        DisplayLibrary->com_send(bytes);
}

// Amounts and the date travel as the text in the boxes; nothing is parsed or checked at this
// point, and the window is not changed.
SaleDraft TForm_sell::draft() const
{
    SaleDraft draft;
    draft.due = Edit15->text();
    draft.received = Edit14->text();
    draft.nickname = Edit3->text();
    draft.name = Edit8->text();
    draft.tel = Edit4->text();
    draft.email = Edit5->text();
    draft.address = Edit6->text();
    draft.zip = Edit7->text();
    draft.qq = suiEdit8->text();
    draft.memberGrade = suiComboBox1->text();
    draft.shop = suiComboBox3->text();
    draft.chargeType = suiComboBox6->text();
    draft.priceSpec = suiComboBox2->text();
    draft.otherCost = suiEdit4->text();
    draft.remark = suiMemo1->toPlainText();
    draft.saleDate = suiEdit1->text();
    draft.anonymous = suiCheckBox1->isChecked();
    // The counter sells only rows with a goods number; the grid has no 赠品.
    draft.lines = orderwindow::draftLines(*StringGrid1->lines());
    draft.lines.removeIf([](const SaleDraftLine &line) { return line.goodsNO.isEmpty(); });
    return draft;
}

// Messages are shown for both outcomes. A refusal returns before anything is cleared, so the user
// can correct the field that gets the focus and sell again.
void TForm_sell::BitBtn1Click()
{
    const CashSaleResult result = PostCashSale(draft(), AskThroughDialogs());
    ShowMessages(result.messages);
    if (!result.posted()) {
        focusSaleField(result.focus);
        return;
    }
    // Kept after the window is cleared, whereas suiEdit3 goes back to a preview in BitBtn5Click
    // below.
    TradeNumber = result.sale->tradeNo;
    // The preview may have gone to an order booked elsewhere meanwhile; the window names the
    // number this sale took, the one its receipt prints.
    suiEdit3->setText(TradeNumber);
    dialogs().message(QStringLiteral("售出成功！"));
    if (CheckBox1->isChecked()) {
        // The sale is booked: nothing of the printing may undo or stop it.
        try {
            PrintSaleReceipt(result.sale->tradeId);
        } catch (...) {
        }
    }
    if (suiCheckBox5->isChecked())
        SpeedButton1Click();
    // BitBtn5Click does not touch the customer fields, so they are emptied here.
    for (QLineEdit *edit : {Edit3, Edit8, Edit4, Edit5, Edit6, Edit7, Edit14, Edit15})
        edit->clear();
    BitBtn5Click();
}

void TForm_sell::PrintSaleReceipt(const QString &tradeId)
{
    // NoTemplate is the one result reported; any other returns without a message.
    if (PrintCashSaleReceipt(tradeId, this) == ReceiptResult::NoTemplate)
        dialogs().message(QStringLiteral("报表文件不存在或丢失！"));
}

void TForm_sell::focusSaleField(SaleField field)
{
    orderwindow::focusFor(field, {{SaleField::Due, Edit15},
                                  {SaleField::Received, Edit14},
                                  {SaleField::OtherCost, suiEdit4},
                                  {SaleField::ChargeType, suiComboBox6},
                                  {SaleField::Nickname, Edit3}});
}

// Callers must expect null for a field this window lacks. AfterCustomer gives Edit14, the same box
// that Enter in suiComboBox1 leads to.
QWidget *TForm_sell::customerWidget(CustomerField field) const
{
    switch (field) {
    case CustomerField::Nickname:
        return Edit3;
    case CustomerField::Name:
        return Edit8;
    case CustomerField::Tel:
        return Edit4;
    case CustomerField::Email:
        return Edit5;
    case CustomerField::Address:
        return Edit6;
    case CustomerField::Zip:
        return Edit7;
    case CustomerField::QQ:
        return suiEdit8;
    case CustomerField::MemberGrade:
        return suiComboBox1;
    case CustomerField::PriceType:
        return suiComboBox2;
    case CustomerField::ChargeType:
        return suiComboBox6;
    case CustomerField::AfterCustomer:
        return Edit14;
    default:
        return nullptr; // the counter has no class, region or receiver fields
    }
}

// Stores the factor for the grid to fetch through memberDiscount(); lines already entered are not
// repriced here.
void TForm_sell::setGradeDiscount(double factor)
{
    GradeDiscount = factor;
}

QString TForm_sell::priceTypeText() const
{
    return suiComboBox2->text();
}

// The received amount starts equal to the due one, so exact payment needs no typing: a total of
// 58.00 fills both boxes and Enter in Edit14 gives no warning. A new total replaces an amount
// typed earlier.
void TForm_sell::showGoodsTotal(const QString &text)
{
    Edit15->setText(text);
    Edit14->setText(text);
}

void TForm_sell::showWeight(const QString &text)
{
    suiEdit12->setText(text);
}

void TForm_sell::SpeedButton2Click()
{
    const std::optional<PastedOrder> pasted =
        AnalyseClipboardOrder(RichEdit1, PastedOrderWindow::CashSale);
    // With no result the window keeps what it held. Otherwise the fields below are overwritten,
    // including with empty text where the pasted order has none.
    if (!pasted)
        return;
    const PastedOrder &order = *pasted;
    Edit3->setText(order.nickname);
    Edit8->setText(order.name);
    Edit4->setText(order.tel);
    Edit5->setText(order.email);
    Edit6->setText(order.address);
    Edit7->setText(order.zip);
    suiEdit8->setText(order.qq);
    suiComboBox3->setText(order.shop);
    WritePastedOrderLine(*StringGrid1->lines(), order);
}
