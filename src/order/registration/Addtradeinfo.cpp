/*
 * Runs the order amendment dialog: it loads one order on first show, notes which of three blocks
 * (customer, order, lines) was touched, and hands all fields with those flags to
 * SaveOrderAmendment. Filling the fields raises the same flags as typing, so FormShow clears them
 * last. The goods grid and the dialog work on each other: the grid reads price type, discount and
 * postage through the host methods at the end and writes totals and weight back through them.
 * m_linesLocked, set when the order has too many lines, cuts off those totals so that the stored
 * amounts stay.
 */
#include "order/registration/Addtradeinfo.h"

#include "core/MoneyText.h"
#include "operations/Prices.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/OrderFormParts.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace addtradeinfo_detail {

const QString DiscountInvalid = QStringLiteral("折扣无效！");

} // namespace addtradeinfo_detail

TForm_addinfo::TForm_addinfo(QWidget *parent)
    : QDialog(parent)
{
    // The controls are null until buildUi has run, and wire connects to them, so this order is
    // fixed.
    buildUi();
    wire();
}

TForm_addinfo::~TForm_addinfo() = default;

void TForm_addinfo::wire()
{
    InstallPickBoxes(this, AddinfoPickBoxes());

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_addinfo::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_addinfo::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this,
            Guarded(this, &TForm_addinfo::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, StringGrid1, &OrderGoodsGrid::SpeedButton4Click);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_addinfo::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_addinfo::suitempBitBtn2Click));
    // Grid edits reach the dialog's flag through this signal; SpeedButton3Click also sets the flag
    // directly.
    connect(StringGrid1->lines(), &OrderGoodsGridModel::linesChangedNoted, this,
            [this] { LinesChanged = true; });

    // The filter sees these two fields being left and turns Enter on the two buttons into a click.
    suiEdit12->installEventFilter(this);
    suiEdit17->installEventFilter(this);
    BitBtn1->installEventFilter(this);
    BitBtn2->installEventFilter(this);
    wireFlags();
    wireEnterOrder();
}

// A field's change sets its block's flag: any change of an edit or the memo, the program's
// own included; of a drop-down only the user's.
void TForm_addinfo::wireFlags()
{
    const auto customer = [this] { CustomerChanged = true; };
    const auto order = [this] { OrderChanged = true; };
    for (QLineEdit *edit : {suiEdit4, suiEdit6, suiEdit7, suiEdit8, suiEdit9, suiEdit10})
        connect(edit, &QLineEdit::textChanged, this, customer);
    for (OrderPickBox *box :
         {suiComboBox5, suiComboBox7, suiComboBox8, suiComboBox9, suiComboBox16})
        connect(box, &OrderPickBox::userTextChanged, this, customer);
    // suiEdit13 and suiEdit15 are listed although the user cannot type in them: a new quantity in
    // the grid changes the totals, and the changed text marks the order block, so the new amounts
    // are saved with the lines. suiEdit16 is absent because the weight is not saved, and suiEdit17
    // because eventFilter sets its flag on leaving.
    for (QLineEdit *edit :
         {suiEdit5, suiEdit1, suiEdit2, suiEdit3, suiEdit11, suiEdit12, suiEdit13, suiEdit15})
        connect(edit, &QLineEdit::textChanged, this, order);
    for (OrderPickBox *box : {suiComboBox2, suiComboBox1, suiComboBox4, suiComboBox10,
                              suiComboBox11, suiComboBox12, suiComboBox13, suiComboBox15})
        connect(box, &OrderPickBox::userTextChanged, this, order);
    connect(suiMemo1, &QPlainTextEdit::textChanged, this, order);
    // The postage is wired apart from the other edits because a change must also recompute the
    // amount receivable, not just set the flag.
    connect(suiEdit14, &QLineEdit::textChanged, this,
            Guarded(this, &TForm_addinfo::suiEdit14Change));
}

void TForm_addinfo::wireEnterOrder()
{
    // The hidden 类别 and 订单类别 are passed over.
    const QList<QPair<QWidget *, QWidget *>> order{
        {suiEdit5, suiComboBox2},       {suiComboBox2, suiComboBox1},
        {suiComboBox1, suiComboBox4},   {suiComboBox4, suiEdit1},
        {suiEdit1, suiEdit2},           {suiEdit2, suiEdit3},
        {suiEdit3, suiEdit4},           {suiEdit4, suiComboBox7},
        {suiComboBox7, suiComboBox8},   {suiComboBox8, suiComboBox9},
        {suiComboBox9, suiEdit6},       {suiEdit6, suiEdit7},
        {suiEdit7, suiEdit8},           {suiEdit8, suiEdit9},
        {suiEdit9, suiComboBox16},      {suiComboBox16, suiEdit10},
        {suiEdit10, suiComboBox11},     {suiComboBox11, suiComboBox12},
        {suiComboBox12, suiComboBox13}, {suiComboBox13, suiEdit11},
        {suiEdit11, suiComboBox15},     {suiEdit17, suiComboBox15},
        {suiComboBox15, suiEdit12},
    };
    // suiEdit12 ends the chain: it is a target but has no successor. suiEdit17 is no field's
    // successor, since suiEdit11 goes straight to suiComboBox15, but Enter in it still leads
    // there.
    orderwindow::wireEnterOrder(m_enterNext, order, this);
}

bool TForm_addinfo::eventFilter(QObject *watched, QEvent *event)
{
    using namespace addtradeinfo_detail;
    if (event->type() == QEvent::KeyPress &&
        orderwindow::isEnter(static_cast<QKeyEvent *>(event))) {
        // Tried before the button case; a true result swallows the key, so the dialog does not
        // handle the same Enter a second time.
        if (orderwindow::moveOnEnter(m_enterNext, watched, static_cast<QKeyEvent *>(event)))
            return true;
        // A focused button takes Enter as a click.
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            button->click();
            return true;
        }
    }
    // Leaving a field is only observed: the event goes on to the base class below, so the edit
    // still gets its own focus handling. Leaving suiEdit17 sets OrderChanged whether or not its
    // text changed.
    if (IsFieldLeft(event)) {
        if (watched == suiEdit12)
            RunGuarded([this] { suiEdit12Exit(); });
        else if (watched == suiEdit17)
            OrderChanged = true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_addinfo::enterFrom(QWidget *source)
{
    orderwindow::enterFrom(m_enterNext, source);
}

void TForm_addinfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits the load to the first show, so hiding and showing the dialog again does not
    // overwrite what the user has typed. TradeID must be set by then.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_addinfo::FormShow()
{
    Saved = 0;
    const OrderAmendmentRecord record = ReadOrderForAmendment(TradeID);
    // Both members are set before any field or cell is filled, because showGoodsTotal,
    // showReceivable and the grid's totals depend on them.
    m_linesLocked = record.tooManyLines();
    m_platformDiscount = record.platformDiscount;
    // loadRecord sets the postage, which fires suiEdit14Change while the grid is still empty.
    // Without m_loading, the totals of an empty grid would replace the stored ones.
    m_loading = true;
    loadRecord(record);
    m_loading = false;

    orderwindow::showGridLayout(StringGrid1);
    loadLines(record);

    // The totals follow the lines shown; that alone changes nothing to save, so an untouched
    // order keeps its stored amounts.
    OrderGoodsGridModel *lines = StringGrid1->lines();
    // With a locked order the grid holds only the first lines, and their sum would be too small.
    if (!m_linesLocked)
        lines->UpdateGoodsTotal();
    // Cleared only now: the setText calls in loadRecord and the totals just written have raised
    // the flags, and a flag left set would make the save write a block the user never touched.
    CustomerChanged = false;
    OrderChanged = false;
    LinesChanged = false;
    // The model keeps a flag of its own, which is reset together with the dialog's.
    lines->setLinesChanged(false);
    Saved = 0;

    if (m_linesLocked)
        dialogs().message(
            QStringLiteral("该订单有%1行货品，超过了%2行：货品只显示前%2行，不能在这里修改，"
                           "保存时货品明细保持不变。")
                .arg(record.lines.size())
                .arg(AmendmentGridRows));
}

void TForm_addinfo::loadRecord(const OrderAmendmentRecord &record)
{
    // Order and customer are tested separately, as either may be absent from the record. A missing
    // order leaves its fields blank, Discount at 0 and CustomerID empty.
    if (record.order) {
        const AmendmentOrderFields &o = *record.order;
        suiEdit5->setText(o.receiverName);
        suiComboBox2->setText(o.province);
        suiComboBox1->setText(o.city);
        suiComboBox4->setText(o.area);
        suiEdit1->setText(o.address);
        suiEdit2->setText(o.phone);
        suiEdit3->setText(o.zip);
        suiComboBox10->setText(o.tradeStyle);
        suiComboBox11->setText(o.chargeType);
        suiComboBox12->setText(o.shop);
        suiComboBox13->setText(o.sndStyle);
        suiEdit11->setText(o.customerNeeds);
        suiEdit17->setText(o.actionURL);
        suiMemo1->setPlainText(o.remark);
        suiComboBox15->setText(o.priceSpec);
        suiEdit12->setText(o.discount);
        suiEdit13->setText(o.goodsTotal);
        suiEdit14->setText(o.postage);
        suiEdit15->setText(o.receivable);
        // The numeric Discount comes from the record and is not parsed from the text put in
        // suiEdit12, so loading cannot fail on that text.
        Discount = record.discount;
        CustomerID = record.customerId;
    }
    if (record.customer) {
        const AmendmentCustomer &c = *record.customer;
        suiEdit4->setText(c.name);
        suiComboBox5->setText(c.customerClass);
        suiComboBox7->setText(c.province);
        suiComboBox8->setText(c.city);
        suiComboBox9->setText(c.area);
        suiEdit6->setText(c.address);
        suiEdit7->setText(c.zip);
        suiEdit8->setText(c.qq);
        suiEdit9->setText(c.tel);
        suiComboBox16->setText(c.memberGrade);
        suiEdit10->setText(c.email);
    }
}

void TForm_addinfo::loadLines(const OrderAmendmentRecord &record)
{
    using Grid = OrderGoodsGridModel;
    OrderGoodsGridModel *lines = StringGrid1->lines();
    const OrderGridTraits &traits = lines->traits();
    // Bounds the loop by both the order and the grid: with 20 grid rows, an order of 23 lines
    // shows 20 and one of 3 lines shows 3.
    const int shown = std::min<int>(record.lines.size(), traits.lineRows);
    for (int n = 0; n < shown; ++n) {
        const OrderDraftLine &line = record.lines[n];
        // Grid lines count from 1 and the record's list from 0, so lines[0] goes into row 1.
        const int row = n + 1;
        lines->setCell(row, Grid::GoodsNOColumn, line.goodsNO);
        lines->setCell(row, Grid::NameColumn, line.name);
        lines->setCell(row, Grid::SpecColumn, line.spec);
        lines->setCell(row, Grid::UnitColumn, line.unit);
        lines->setCell(row, Grid::CountColumn, line.count);
        lines->setCell(row, Grid::PriceColumn, line.price);
        lines->setCell(row, Grid::DisColumn, line.dis);
        lines->setCell(row, Grid::TotalColumn, line.total);
        // A flag is held in the cell as Grid::Tick or as empty text; SpeedButton3Click compares
        // with the same Tick to recognise a bundle.
        lines->setCell(row, traits.giftColumn, line.gift ? Grid::Tick : QString());
        lines->setCell(row, traits.fitColumn, line.bundle ? Grid::Tick : QString());
        lines->setCell(row, traits.remarkColumn, line.remark);
        // The stock figures are a separate list matched to the lines by index. value(n) yields an
        // empty entry where that list is shorter.
        lines->setCell(row, traits.stockColumn, record.availableStock.value(n));
    }
    // Pricing again would touch only the lines shown, so the button is off for a locked order.
    SpeedButton3->setEnabled(!m_linesLocked);
}

// The receiver fields and the customer fields they are copied to and from.
QList<QPair<QWidget *, QWidget *>> TForm_addinfo::receiverCustomerPairs() const
{
    // The receiver comes first in each pair; both copy buttons rely on that. Customer class, QQ,
    // member grade and email have no receiver counterpart, so copying leaves them alone.
    return {{suiEdit5, suiEdit4},         {suiComboBox2, suiComboBox7},
            {suiComboBox1, suiComboBox8}, {suiComboBox4, suiComboBox9},
            {suiEdit1, suiEdit6},         {suiEdit2, suiEdit9},
            {suiEdit3, suiEdit7}};
}

void TForm_addinfo::SpeedButton1Click()
{
    // Every pair is copied, blanks included: an empty receiver phone also empties the customer's
    // phone.
    for (const auto &[receiver, customer] : receiverCustomerPairs())
        orderwindow::setTextOf(customer, orderwindow::textOf(receiver));
}

void TForm_addinfo::SpeedButton2Click()
{
    for (const auto &[receiver, customer] : receiverCustomerPairs())
        orderwindow::setTextOf(receiver, orderwindow::textOf(customer));
}

void TForm_addinfo::SpeedButton3Click()
{
    using Grid = OrderGoodsGridModel;
    const QString priceType = Text::trim(suiComboBox15->text());
    double discount = 0;
    // Parsed into a local first, so a bad text leaves Discount and all lines as they were.
    if (!ParseMoneyText(suiEdit12->text(), &discount)) {
        dialogs().message(addtradeinfo_detail::DiscountInvalid);
        return;
    }
    Discount = discount;
    // Noted first: a line that stops the loop has already been priced again.
    LinesChanged = true;
    OrderGoodsGridModel *lines = StringGrid1->lines();
    const OrderGridTraits &traits = lines->traits();
    for (int row = 1; row <= traits.lineRows; ++row) {
        const QString goodsNO = lines->cell(row, Grid::GoodsNOColumn);
        // Blank rows are skipped, not taken as the end, so lines below a gap are priced too.
        if (goodsNO.isEmpty())
            continue;
        // The tick decides whether GetGoodsPrice is asked for a bundle or a single goods.
        const bool bundle = lines->cell(row, traits.fitColumn) == Grid::Tick;
        lines->setCell(row, Grid::PriceColumn,
                       Text::generalNumber(GetGoodsPrice(bundle, priceType, goodsNO)));
        lines->setCell(row, Grid::DisColumn, Text::generalNumber(Discount));
        // Must follow the two cells above, so that the line is worked out from the new price and
        // discount.
        lines->RecalcLine(row);
    }
}

// Sets the discount for goods added from now on; lines already in the grid keep theirs until
// SpeedButton3Click. If 0.9 is replaced by unreadable text, the message appears and Discount stays
// 0.9.
void TForm_addinfo::suiEdit12Exit()
{
    double discount = 0;
    if (!ParseMoneyText(suiEdit12->text(), &discount)) {
        dialogs().message(addtradeinfo_detail::DiscountInvalid);
        return;
    }
    Discount = discount;
}

// Normally the grid recomputes both totals and hands them back through the host methods. For a
// locked order only the receivable is worked out here: a stored goods total of 100, postage of 10
// and platform discount of 5 give 105.
void TForm_addinfo::suiEdit14Change()
{
    OrderChanged = true;
    // The stored totals are shown as they are until the lines are in the grid.
    if (m_loading)
        return;
    if (!m_linesLocked) {
        StringGrid1->lines()->UpdateGoodsTotal();
        return;
    }
    // The lines are shown in part: the goods total stays as stored.
    suiEdit15->setText(OrderGoodsGridModel::ReceivableText(suiEdit13->text(), suiEdit14->text(),
                                                           m_platformDiscount));
}

// Takes the texts exactly as shown, without trimming or parsing. Amounts that cannot be used come
// back from SaveOrderAmendment as a fault that names the field.
OrderAmendment TForm_addinfo::amendment() const
{
    OrderAmendment a;
    a.tradeId = TradeID;
    a.customerId = CustomerID;
    a.customerChanged = CustomerChanged;
    a.orderChanged = OrderChanged;
    a.linesChanged = LinesChanged;
    a.linesLocked = m_linesLocked;
    // Filled by position, so this list must follow the member order of AmendmentCustomer. The
    // values are all texts, and a swapped pair would compile and be saved in the wrong columns.
    a.customer = AmendmentCustomer{
        suiEdit4->text(),     suiComboBox5->text(),  suiComboBox7->text(), suiComboBox8->text(),
        suiComboBox9->text(), suiEdit6->text(),      suiEdit7->text(),     suiEdit8->text(),
        suiEdit9->text(),     suiComboBox16->text(), suiEdit10->text()};
    AmendmentOrderFields &o = a.order;
    o.receiverName = suiEdit5->text();
    o.province = suiComboBox2->text();
    o.city = suiComboBox1->text();
    o.area = suiComboBox4->text();
    o.address = suiEdit1->text();
    o.phone = suiEdit2->text();
    o.zip = suiEdit3->text();
    o.tradeStyle = suiComboBox10->text();
    o.chargeType = suiComboBox11->text();
    o.shop = suiComboBox12->text();
    o.sndStyle = suiComboBox13->text();
    o.customerNeeds = suiEdit11->text();
    o.actionURL = suiEdit17->text();
    o.remark = suiMemo1->toPlainText();
    o.priceSpec = suiComboBox15->text();
    o.discount = suiEdit12->text();
    o.goodsTotal = suiEdit13->text();
    o.postage = suiEdit14->text();
    o.receivable = suiEdit15->text();

    a.lines = orderwindow::draftLines(*StringGrid1->lines());
    // A line without a goods number is never a bundle here.
    for (OrderDraftLine &line : a.lines)
        line.bundle = line.bundle && !line.goodsNO.isEmpty();
    return a;
}

void TForm_addinfo::suitempBitBtn1Click()
{
    // On a fault the dialog stays open with Saved still 0, and the user can correct the field and
    // press the button again.
    if (const std::optional<AmendmentFault> fault = SaveOrderAmendment(amendment())) {
        dialogs().message(fault->message);
        focusFault(fault->field);
        return;
    }
    // Reached only when the save returned no fault. The opener reads Saved after exec() returns,
    // so it is set before accept() ends the dialog.
    Saved = 1;
    accept();
}

void TForm_addinfo::focusFault(AmendmentField field)
{
    // Maps the amounts a fault can point at to their edits. The two totals are read-only but can
    // still take the focus.
    orderwindow::focusFor(field, {{AmendmentField::Discount, suiEdit12},
                                  {AmendmentField::GoodsTotal, suiEdit13},
                                  {AmendmentField::Postage, suiEdit14},
                                  {AmendmentField::Receivable, suiEdit15}});
}

void TForm_addinfo::suitempBitBtn2Click()
{
    Saved = 0;
    reject();
}

QString TForm_addinfo::priceTypeText() const
{
    return suiComboBox15->text();
}

// The live text, so the grid's totals follow the postage while it is being typed.
QString TForm_addinfo::postageText() const
{
    return suiEdit14->text();
}

void TForm_addinfo::showGoodsTotal(const QString &text)
{
    // Drops the grid's sum for a locked order, where it would cover only part of the lines.
    if (!m_linesLocked)
        suiEdit13->setText(text);
}

void TForm_addinfo::showReceivable(const QString &text)
{
    // suiEdit14Change writes suiEdit15 directly for a locked order, because this check would
    // discard the value.
    if (!m_linesLocked)
        suiEdit15->setText(text);
}

void TForm_addinfo::showWeight(const QString &text)
{
    // Needs no lock check: amendment() does not read suiEdit16, so the weight is for display
    // alone.
    suiEdit16->setText(text);
}
