/*
 * Runs the registration window from the clicked page to the saved order. The first show prepares
 * the defaults and then reads the clipboard; the recognised page goes through its parser to
 * ApplyParsedPage, which fills the goods grid and the boxes around a customer look-up. From there
 * the user works with the keyboard, Enter following the map built by wireEnterPath, until the
 * order is registered or the window is cleared. Later steps overwrite earlier ones on purpose, so
 * the order of defaults, look-up and page values decides what the boxes finally show.
 */
#include "companion/Reg.h"

#include "companion/CompanionProfiles.h"
#include "companion/Config.h"
#include "companion/DangdangPage.h"
#include "companion/JapanOrderPage.h"
#include "companion/ParsedGoodsLines.h"
#include "companion/RegChecks.h"
#include "companion/RegSave.h"
#include "companion/ShipStyleMatch.h"
#include "companion/PaipaiTradePage.h"
#include "companion/PurchaseOrderPage.h"
#include "companion/TaobaoTradePage.h"
#include "core/AppGlobals.h"
#include "core/DocumentNumbering.h"
#include "core/SettingsRecord.h"
#include "order/registration/LocalMemory.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/OrderTextExtraction.h"
#include "order/registration/PostageSuggestions.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

TForm_Reg::TForm_Reg(QWidget *parent)
    : QDialog(parent)
    , OrderEntryForm(this)
{
    // The order-count button lists the customer's orders with the companion's 跟踪 tab.
    m_customer->setTradeListProfile(CompanionTradeListProfile());
    // The controls must exist before wire, which connects their signals and installs event filters
    // on them.
    buildUi();
    wire();
}

TForm_Reg::~TForm_Reg() = default;

void TForm_Reg::wire()
{
    wireSharedHandlers(RegPickBoxes());
    // These three boxes are connected to userTextChanged because the window also fills them itself
    // with setText: a shipping style matched from a page must not replace the one the user chose
    // last.
    connect(ComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Reg::ComboBox1Change));
    connect(suiComboBox1, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Reg::suiComboBox1Change));
    connect(suiComboBox13, &OrderPickBox::userTextChanged, this,
            Guarded(this, &TForm_Reg::suiComboBox13Change));
    connect(suiButton2, &QPushButton::clicked, this, Guarded(this, &TForm_Reg::suiButton2Click));
    connect(N2, &QAction::triggered, this, Guarded(this, &TForm_Reg::N2Click));
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_Reg::suitempBitBtn1Click));
    wireEnterPath();
}

void TForm_Reg::wireEnterPath()
{
    // Where a field lists several targets, enterFrom tries them all and the last one that can take
    // the focus keeps it. From ComboBox1 that is suiEdit6, or ComboBox4 when suiEdit6 cannot take
    // it. suiEdit2 leads to itself, so Enter stays there.
    m_enterPath = {
        {Edit7, {ComboBox2}},
        {ComboBox2, {Edit11}},
        {Edit11, {Edit9}},
        {Edit9, {suiEdit8}},
        {suiEdit8, {suiComboBox6}},
        {suiComboBox6, {suiComboBox7}},
        {suiComboBox7, {suiComboBox5}},
        {suiComboBox5, {Edit14}},
        {Edit14, {Edit15}},
        {Edit15, {ComboBox1}},
        // Through 会员等级 straight on to 备注.
        {ComboBox1, {ComboBox4, suiEdit6}},
        {ComboBox4, {suiComboBox2}},
        {suiComboBox2, {suiComboBox1}},
        {suiComboBox1, {suiComboBox13}},
        {Edit22, {suiComboBox13}},
        {suiEdit9, {BitBtn1}},
        {suiEdit6, {BitBtn1}},
        {suiComboBox3, {suiEdit3}},
        {suiEdit3, {suiComboBox10}},
        {suiComboBox10, {suiComboBox11}},
        {suiComboBox11, {suiComboBox12}},
        {suiComboBox12, {suiEdit4}},
        {suiEdit4, {suiEdit5}},
        {suiEdit5, {ComboBox1}},
        {suiEdit12, {suiEdit2}},
        {suiEdit10, {suiEdit2}},
        {suiEdit2, {suiEdit2}},
    };
    // Only the fields with an entry of their own need the filter; one that is merely a target,
    // such as BitBtn1, keeps its normal key handling.
    for (QWidget *field : m_enterPath.keys())
        field->installEventFilter(this);
    // 网名 looks the customer up; 应收邮资 checks its text before Enter moves on.
    Edit6->installEventFilter(this);
    Edit18->installEventFilter(this);
}

bool TForm_Reg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Edit6 and Edit18 have their own key handlers and no entry in the map. A handler that
        // answers false lets the key go on to the box, so ordinary typing still works.
        if (watched == Edit6)
            return orderwindow::keyTakenGuarded([&] { return Edit6KeyPress(key); });
        if (watched == Edit18)
            return orderwindow::keyTakenGuarded([&] { return Edit18KeyPress(key); });
        auto *field = qobject_cast<QWidget *>(watched);
        // The cast gives null for an object that is no widget, and null is not in the map, so such
        // an event falls through to QDialog.
        if (orderwindow::isEnter(key) && m_enterPath.contains(field)) {
            enterFrom(field);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Reg::enterFrom(QWidget *source)
{
    // There is no break after a successful setFocus: passing through the earlier fields lets their
    // focus handling run before the last one takes over. A source without an entry gives an empty
    // list and nothing moves.
    for (QWidget *target : m_enterPath.value(source)) {
        if (orderwindow::canTakeFocus(target))
            target->setFocus(Qt::OtherFocusReason);
    }
}

bool TForm_Reg::Edit18KeyPress(const QKeyEvent *event)
{
    if (!orderwindow::isEnter(event))
        return false;
    // The postage is checked first, so its check runs even when suiEdit12 cannot take the focus.
    if (postageEnterAccepted() && orderwindow::canTakeFocus(suiEdit12))
        suiEdit12->setFocus(Qt::OtherFocusReason);
    // Enter counts as taken even when the postage was refused, which keeps the focus in the box
    // for correction.
    return true;
}

void TForm_Reg::keyPressEvent(QKeyEvent *event)
{
    // Esc clears the window rather than closing it; only the close box ends the program.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        RunGuarded([this] { suiButton2Click(); });
        return;
    }
    // Enter moves between fields or presses the focused button, never a default button.
    if (orderwindow::isEnter(event))
        return;
    QDialog::keyPressEvent(event);
}

void TForm_Reg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits this to the first show; clearing the window calls FormShow directly instead.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

// The steps before the page is read are defaults that the page may replace: the remembered
// shipping style, today's date in suiEdit1 and the postage. The goods-number tags must also be
// read by then, because addParsedLines passes them on with each line.
void TForm_Reg::FormShow()
{
    orderwindow::showGridLayout(StringGrid1);
    readGoodsNoTags();
    RestoreRememberedChoices();
    Edit21->setText(GetNextDocumentNo(QStringLiteral("JY"), false));
    Edit6->setFocus(Qt::OtherFocusReason);
    suiEdit1->setText(Clock::dateText(Clock::today()));
    GradeDiscount = 1;
    if (!PageRead) {
        // Set before the parse, so that a parse ended by an exception is not repeated when the
        // window is cleared.
        PageRead = true;
        ParseClipboardPage();
    }
}

void TForm_Reg::readGoodsNoTags()
{
    const BaseInfoRecord settings = ReadBaseInfo();
    // Without a settings row the tags keep the values they had.
    if (!settings.hasRow())
        return;
    Tags.GoodsNOTagHead = settings.GoodsNOTagHead;
    Tags.GoodsNOTagTail = settings.GoodsNOTagTail;
    Tags.bSearchGoodsNO = settings.bSearchGoodsNO;
    Tags.bTradeNameAsGoodsName = settings.bTradeNameAsGoodsName;
}

void TForm_Reg::ParseClipboardPage()
{
    // Only the page copied for the click that started the program: a page left on the
    // clipboard by an earlier click would be registered as the wrong order.
    const ClickedPage page = TakeClickedPage(QGuiApplication::clipboard()->text(), Click);
    PageText = ToCrLfLineEnds(page.text);
    if (!page.refusal.isEmpty())
        dialogs().message(page.refusal);
    // Each kind of page is filled in by its parser; a kind without one fills nothing.
    PageKind = RecogniseCompanionPage(PageText);
    if (PageKind == CompanionPageKind::Taobao)
        ApplyParsedPage(ParseTaobaoTradePage(PageText));
    else if (PageKind == CompanionPageKind::Paipai)
        ApplyParsedPage(ParsePaipaiTradePage(PageText));
    else if (PageKind == CompanionPageKind::PurchaseOrder)
        ApplyParsedPage(ParsePurchaseOrderPage(PageText));
    else if (PageKind == CompanionPageKind::Dangdang)
        ApplyParsedPage(ParseDangdangPage(PageText));
    else if (PageKind == CompanionPageKind::Japan)
        ApplyParsedPage(ParseJapanOrderPage(PageText));
    // The check reads the order number from its box, so it has to follow ApplyParsedPage.
    if (const std::optional<QString> duplicate = CheckDuplicateOrder(suiEdit11->text()))
        dialogs().message(*duplicate);
    // Totals are refreshed once at the end, when both the lines and the postage, which counts
    // towards the amount due, are in place.
    RefreshGoodsTotals();
    RefreshWeightTotal();
}

void TForm_Reg::RefreshGoodsTotals()
{
    StringGrid1->lines()->UpdateGoodsTotal();
}

void TForm_Reg::RefreshWeightTotal()
{
    StringGrid1->lines()->UpdateWeightTotal();
}

void TForm_Reg::ApplyParsedPage(const ParsedPage &page)
{
    if (page.linesFirst)
        addParsedLines(page);
    // An unset value leaves the box alone, while a value that is set but empty clears it.
    const auto set = [](QLineEdit *box, const std::optional<QString> &value) {
        if (value)
            box->setText(*value);
    };
    const auto pick = [](OrderPickBox *box, const std::optional<QString> &value) {
        if (value)
            box->setText(*value);
    };
    set(suiEdit11, page.orderNo);
    set(Edit22, page.payNo);
    set(suiEdit1, page.time);
    set(Edit6, page.nickname);
    pick(Edit18, page.postage);
    // The handler is called directly with a made-up Enter rather than through the event queue, so
    // the look-up has run before the receiver boxes below are set. Posted, it would come later and
    // could overwrite the page's name and address.
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    Edit6KeyPress(&enter);
    set(Edit7, page.name);
    set(Edit11, page.phone);
    set(Edit9, page.email);
    pick(suiComboBox6, page.province);
    pick(suiComboBox7, page.city);
    pick(suiComboBox5, page.area);
    set(Edit14, page.address);
    set(Edit15, page.postcode);
    if (page.shipText)
        suiComboBox13->setText(MatchShipStyle(*page.shipText));
    set(suiEdit9, page.message);
    set(suiEdit6, page.memo);
    if (!page.linesFirst)
        addParsedLines(page);
}

void TForm_Reg::addParsedLines(const ParsedPage &page)
{
    for (const QString &notice : page.notices)
        dialogs().message(notice);
    // A full grid says so once; the lines after the first refused one would be refused too.
    for (const ParsedGoodsLine &line : page.lines) {
        if (!::AddParsedGoodsLine(*StringGrid1->lines(), line, Tags))
            break;
    }
}

QString TForm_Reg::MatchShipStyle(const QString &shippingText) const
{
    // The leading :: is needed here and in the other wrappers of the same name: without it the
    // call would find the member instead of the free function.
    return ::MatchShipStyle(shippingText);
}

void TForm_Reg::N2Click()
{
    TForm_Config config(this);
    // The goods-number tags are not read again afterwards; that happens in FormShow.
    config.exec();
}

int TForm_Reg::CurrentRow() const
{
    return StringGrid1->lines()->currentRow();
}

// The price is turned into text because a ParsedGoodsLine carries it as text, the form in which
// the parsers deliver it.
void TForm_Reg::AddParsedGoodsLine(const QString &goodsNO, const QString &tradeName,
                                   const QString &spec, double price, double count,
                                   double discount)
{
    ::AddParsedGoodsLine(*StringGrid1->lines(),
                         {goodsNO, tradeName, spec, Text::generalNumber(price), count, discount},
                         Tags);
}

QString TForm_Reg::CutGoodsNoFromTitle(const QString &tradeName) const
{
    return ::CutGoodsNoFromTitle(tradeName, TitleCutPolicy::WindowCopy, Tags);
}

void TForm_Reg::RestoreRememberedChoices()
{
    Edit18->setItems(PostageSuggestions::newest());
    // Each box must be paired with the key its change handler writes, or a choice would come back
    // in the wrong box. A key with nothing stored leaves its box unchanged.
    const QList<QPair<QString, OrderPickBox *>> remembered{
        {LocalMemory::Keys::RegShop, ComboBox1},
        {LocalMemory::Keys::RegChargeType, suiComboBox1},
        {LocalMemory::Keys::RegSndStyle, suiComboBox13},
    };
    for (const auto &[key, box] : remembered) {
        if (const std::optional<QString> value = LocalMemory::read(key))
            box->setText(*value);
    }
}

bool TForm_Reg::ValidateCustomerBeforeSave()
{
    const OrderDraftCheck check = CheckRegDraft(draft(), AskThroughDialogs());
    if (check.checked)
        return false;
    // A check can fail without a message; then only the focus moves.
    if (!check.message.isEmpty())
        dialogs().message(check.message);
    focusDraftField(check.focus);
    return true;
}

void TForm_Reg::ComboBox1Change()
{
    LocalMemory::write(LocalMemory::Keys::RegShop, ComboBox1->text());
}

void TForm_Reg::suiComboBox1Change()
{
    LocalMemory::write(LocalMemory::Keys::RegChargeType, suiComboBox1->text());
}

void TForm_Reg::suiComboBox13Change()
{
    LocalMemory::write(LocalMemory::Keys::RegSndStyle, suiComboBox13->text());
}

void TForm_Reg::suiButton2Click()
{
    // The fields are cleared before FormShow, which would otherwise have its new document number,
    // date and remembered choices wiped again. PageRead is already true by now, so the cleared
    // order does not return from the clipboard.
    clearEntryFields();
    FormShow();
    StringGrid1->lines()->clearLines();
    StringGrid1->selectCell(1, OrderGoodsGridModel::GoodsNOColumn);
    GradeDiscount = 1;
}

void TForm_Reg::suitempBitBtn1Click()
{
    // A refused save returns before anything is reset, so the user can correct the draft and try
    // again.
    if (!registerShownDraft(RegisterRegOrder))
        return;
    PageControl1->setCurrentIndex(0);
    // Ends the exec call in RunQuilldesk, and with it the program.
    accept();
}
