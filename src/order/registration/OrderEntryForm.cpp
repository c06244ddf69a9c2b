/*
 * Builds the controls an order window shows and turns what they hold into an OrderDraft for
 * registration. The build functions create the widgets and wireSharedHandlers then connects them,
 * so it has to run after them, as do clearing and reading the form. Customer work is passed to an
 * OrderCustomerEntry, which reads and writes the same widgets back through customerWidget and the
 * small setters. Goods total and postage meet in updateReceivable, which writes the receivable.
 * registerShownDraft gathers everything into a draft, hands it to the caller's function and puts
 * the focus where a stop points.
 */
#include "order/registration/OrderEntryForm.h"

#include "core/MoneyText.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/TradeRecord.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <utility>

namespace orderentryform_detail {

const QString PriceTypeAtClear = QStringLiteral("零售价");

// An edit shown like a label: no frame, the window's face colour.
void asFaceText(QLineEdit *edit)
{
    edit->setFrame(false);
    orderwindow::onWindowFace(edit);
}

// A page of the tabs with the grid its fields go on.
std::pair<QWidget *, QGridLayout *> tabPage(const char *name)
{
    // Created without a parent; buildPages hands the page to addTab, and the tab widget owns it
    // from then on.
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    return {page, grid};
}

} // namespace orderentryform_detail

OrderEntryForm::OrderEntryForm(QWidget *window)
    : m_window(window)
{
    // The controller works on this form through the interface, and the form owns the controller
    // through m_customer. No widget has been created at this point: the window first has to run
    // the build functions, so no customer action may be started before that.
    CustomerEntryFields &fields = *this;
    m_customer =
        std::make_unique<OrderCustomerEntry>(OrderCustomerEntry::Variant::ManualOrder, fields);
}

OrderEntryForm::~OrderEntryForm() = default;

// Each sender is used as a pointer here, so the header, pages, settlement and line controls must
// have been built. The window is the context of the connections made with Guarded handlers, so Qt
// drops them when the window is destroyed. Calling this twice would connect every handler twice.
void OrderEntryForm::wireSharedHandlers(const QList<PickBoxSpec> &pickBoxes)
{
    // The lambda reads Edit6 when the names are asked for, not when the boxes are installed, so
    // the list follows the nickname that stands in the window at that time.
    InstallPickBoxes(m_window, pickBoxes,
                     {.receiverNames = [this] { return ReceiverNamesOf(Edit6->text()); }});
    QWidget *context = m_window;
    QObject::connect(ComboBox4, &OrderPickBox::userTextChanged, context,
                     Guarded(this, &OrderEntryForm::ComboBox4Change));
    QObject::connect(suiComboBox3, &OrderPickBox::userTextChanged, context,
                     Guarded(this, &OrderEntryForm::suiComboBox3Change));
    QObject::connect(Edit18, &OrderPickBox::userTextChanged, context,
                     Guarded(this, &OrderEntryForm::Edit18Change));
    // The goods total is a read-only box that only code fills, so a signal for user edits would
    // never come. QLineEdit's textChanged also fires on setText, which is how a new goods total
    // reaches the receivable. The pick boxes above use userTextChanged instead, so that values
    // filled in by the program do not start the grade, receiver or postage handling.
    QObject::connect(suiEdit7, &QLineEdit::textChanged, context,
                     Guarded(this, &OrderEntryForm::suiEdit7Change));
    QObject::connect(Button2, &QPushButton::clicked, context,
                     Guarded(this, &OrderEntryForm::Button2Click));
    QObject::connect(SpeedButton5, &QToolButton::clicked, context,
                     Guarded(this, &OrderEntryForm::SpeedButton5Click));
    QObject::connect(suiButton3, &QPushButton::clicked, context,
                     Guarded(this, &OrderEntryForm::suiButton3Click));
    QObject::connect(suiButton1, &QPushButton::clicked, context,
                     Guarded(this, &OrderEntryForm::suiButton1Click));
    QObject::connect(SpeedButton14, &QToolButton::clicked, context,
                     Guarded(this, &OrderEntryForm::SpeedButton14Click));
    QObject::connect(SpeedButton6, &QToolButton::clicked, StringGrid1,
                     &OrderGoodsGrid::SpeedButton6Click);
}

bool OrderEntryForm::Edit6KeyPress(const QKeyEvent *event)
{
    return m_customer->nicknameKey(event);
}

void OrderEntryForm::Button2Click()
{
    m_customer->pick();
}

void OrderEntryForm::ComboBox4Change()
{
    m_customer->applyGrade();
}

void OrderEntryForm::SpeedButton5Click()
{
    m_customer->listOrders();
}

// Replaces the drop-down's choices for the nickname passed in, which need not be the one in Edit6.
// Only the items are set here; the receiver's other fields are filled by FillReceiverFromHistory.
void OrderEntryForm::LoadReceiverHistory(const QString &nickname)
{
    suiComboBox3->setItems(ReceiverNamesOf(nickname));
}

void OrderEntryForm::FillReceiverFromHistory(const QString &nickname, const QString &receiver)
{
    m_customer->fillReceiverFromHistory(nickname, receiver);
}

// Pairs the receiver just chosen with the nickname as it stands now. Changing the nickname
// afterwards does not run this again; the user has to change the receiver name for another look
// into the earlier orders.
void OrderEntryForm::suiComboBox3Change()
{
    FillReceiverFromHistory(Edit6->text(), suiComboBox3->text());
}

void OrderEntryForm::suiButton3Click()
{
    m_customer->pickCustomerArea();
}

void OrderEntryForm::suiButton1Click()
{
    m_customer->pickReceiverArea();
}

void OrderEntryForm::Edit18Change()
{
    updateReceivable();
}

void OrderEntryForm::suiEdit7Change()
{
    updateReceivable();
}

// Memo1 was added to the tabs directly, without a page around it, so the edit itself is the widget
// to switch to.
void OrderEntryForm::SpeedButton14Click()
{
    PageControl1->setCurrentWidget(Memo1);
}

void OrderEntryForm::buildHeader(QWidget *panel, QGridLayout *grid)
{
    using namespace orderwindow;
    using namespace orderentryform_detail;
    ComboBox1 = box(panel, "ComboBox1");
    suiEdit11 = edit(panel, "suiEdit11");
    Edit22 = edit(panel, "Edit22");
    Edit21 = edit(panel, "Edit21");
    asFaceText(Edit21);
    // Only a preview: the registration draws its own number.
    Edit21->setReadOnly(true);
    // Drawn like a label as well, but unlike Edit21 it is not made read-only. That is why draft()
    // compares its text with the time last shown to find out whether the user changed it.
    suiEdit1 = edit(panel, "suiEdit1");
    asFaceText(suiEdit1);
    ComboBox1->setMinimumWidth(130);
    Edit21->setMinimumWidth(110);
    suiEdit1->setMinimumWidth(135);

    int at = 0;
    for (const auto &[caption, field] :
         QList<QPair<QString, QWidget *>>{{QStringLiteral("交易店铺："), ComboBox1},
                                          {QStringLiteral("原始单号："), suiEdit11},
                                          {QStringLiteral("支付号："), Edit22},
                                          {QStringLiteral("业务编号："), Edit21},
                                          {QStringLiteral("时间："), suiEdit1}}) {
        addCaptioned(grid, 0, at, caption, field, panel);
        // A caption and its field take two columns, so the five pairs start at columns 0, 2, 4, 6
        // and 8.
        at += 2;
    }
}

// The order of the addTab calls matters: clearEntryFields and focusDraftField select the customer
// page by its index 0, so a tab inserted before it would send both to the wrong page.
QTabWidget *OrderEntryForm::buildPages(QWidget *panel, const QString &receiverNote)
{
    using namespace orderwindow;
    PageControl1 = named<QTabWidget>(panel, "PageControl1");
    PageControl1->setDocumentMode(true);
    PageControl1->addTab(buildCustomerPage(), QStringLiteral("客户"));
    PageControl1->addTab(buildReceiverPage(receiverNote), QStringLiteral("收货人"));
    Memo1 = named<QPlainTextEdit>(PageControl1, "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl1->addTab(Memo1, QStringLiteral("长备注"));
    return PageControl1;
}

QWidget *OrderEntryForm::buildCustomerPage()
{
    using namespace orderwindow;
    using namespace orderentryform_detail;
    const auto [page, grid] = tabPage("TabSheet1");

    Edit6 = edit(page, "Edit6");
    Button2 = ellipsisButton(page, "Button2", QStringLiteral("选择客户"));
    Edit7 = edit(page, "Edit7");
    SpeedButton5 = flatButton(page, "SpeedButton5", QStringLiteral("0笔订单"));
    setTextColour(SpeedButton5, Qt::gray);
    ComboBox2 = box(page, "ComboBox2");
    Edit11 = edit(page, "Edit11");
    Edit9 = edit(page, "Edit9");
    suiEdit8 = edit(page, "suiEdit8");
    Edit15 = edit(page, "Edit15");
    suiComboBox6 = box(page, "suiComboBox6");
    fitToSample(suiComboBox6, QStringLiteral("province"));
    suiButton3 = ellipsisButton(page, "suiButton3", QStringLiteral("选择地区"));
    suiComboBox7 = box(page, "suiComboBox7");
    fitToSample(suiComboBox7, QStringLiteral("City"));
    suiComboBox5 = box(page, "suiComboBox5");
    Edit14 = edit(page, "Edit14");

    QLabel *nicknameCaption = captionFor(QStringLiteral("网名："), Edit6, page);
    setTextColour(nicknameCaption, Qt::red);
    auto *note = new QLabel(QStringLiteral("*必填项，相当于客户编号，区别不同的客户"), page);
    setTextColour(note, Qt::gray);

    auto *nickname = new QHBoxLayout;
    nickname->addWidget(Edit6);
    nickname->addWidget(Button2);
    grid->addWidget(nicknameCaption, 0, 0);
    grid->addLayout(nickname, 0, 1);
    grid->addWidget(note, 0, 2, 1, 2);
    addCaptioned(grid, 1, 0, QStringLiteral("姓名："), Edit7, page);
    grid->addWidget(SpeedButton5, 1, 2);
    addCaptioned(grid, 1, 3, QStringLiteral("类别："), ComboBox2, page);
    addCaptioned(grid, 2, 0, QStringLiteral("电话："), Edit11, page);
    addCaptioned(grid, 2, 3, QStringLiteral("Email："), Edit9, page);
    addCaptioned(grid, 3, 0, QStringLiteral("QQ/MSN："), suiEdit8, page);
    addCaptioned(grid, 3, 3, QStringLiteral("邮编："), Edit15, page);
    addCaptionedWithButton(grid, 4, 0, QStringLiteral("省/州："), suiComboBox6, suiButton3, page);
    addCaptioned(grid, 4, 3, QStringLiteral("市/县："), suiComboBox7, page);
    addCaptioned(grid, 5, 0, QStringLiteral("镇/区："), suiComboBox5, page);
    // The street address gets a row of its own: half a row shows only its start.
    grid->addWidget(captionFor(QStringLiteral("地址："), Edit14, page), 6, 0);
    grid->addWidget(Edit14, 6, 1, 1, 4);
    // Columns 1 and 4 hold the fields and share the spare width equally; captions, buttons and the
    // order count keep the width they need.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

QWidget *OrderEntryForm::buildReceiverPage(const QString &note)
{
    using namespace orderwindow;
    using namespace orderentryform_detail;
    const auto [page, grid] = tabPage("TabSheet2");

    suiComboBox3 = box(page, "suiComboBox3");
    suiEdit3 = edit(page, "suiEdit3");
    suiComboBox10 = box(page, "suiComboBox10");
    suiButton1 = ellipsisButton(page, "suiButton1", QStringLiteral("选择地区"));
    suiComboBox11 = box(page, "suiComboBox11");
    fitToSample(suiComboBox10, QStringLiteral("province"));
    fitToSample(suiComboBox11, QStringLiteral("City"));
    suiComboBox12 = box(page, "suiComboBox12");
    suiEdit4 = edit(page, "suiEdit4");
    suiEdit5 = edit(page, "suiEdit5");

    // Two caption and field pairs to a row; the province has its picker button.
    const QList<QPair<QString, QWidget *>> fields{
        {QStringLiteral("姓名："), suiComboBox3},   {QStringLiteral("电话："), suiEdit3},
        {QStringLiteral("省/州："), suiComboBox10}, {QStringLiteral("城市："), suiComboBox11},
        {QStringLiteral("城区："), suiComboBox12},  {QStringLiteral("邮编："), suiEdit5}};
    // The index gives the place: 0 and 1 go to row 0, 2 and 3 to row 1, 4 and 5 to row 2, with odd
    // ones starting at column 2. So index 3, the city, lands at row 1, column 2. The province has
    // index 2, so the fixed column 0 in its branch agrees with the formula. A seventh field would
    // fall on row 3, which the address takes.
    for (int at = 0; at < fields.size(); ++at) {
        const auto &[caption, field] = fields[at];
        if (field == suiComboBox10)
            addCaptionedWithButton(grid, at / 2, 0, caption, field, suiButton1, page);
        else
            addCaptioned(grid, at / 2, (at % 2) * 2, caption, field, page);
    }
    grid->addWidget(captionFor(QStringLiteral("地址："), suiEdit4, page), 3, 0);
    grid->addWidget(suiEdit4, 3, 1, 1, 3);
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, page);
        setTextColour(label, Qt::gray);
        grid->addWidget(label, 4, 0, 1, 4);
    }
    // Row 5 stays empty and takes the spare height, so the fields keep to the top whether or not
    // row 4 has a note.
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

void OrderEntryForm::buildSettlement(QWidget *panel, QGridLayout *grid, const QString &needsCaption)
{
    using namespace orderwindow;
    ComboBox4 = box(panel, "ComboBox4");
    suiComboBox2 = box(panel, "suiComboBox2");
    suiEdit9 = edit(panel, "suiEdit9");
    suiComboBox1 = box(panel, "suiComboBox1");
    suiComboBox1->setItems(ChargeType::all());
    suiComboBox13 = box(panel, "suiComboBox13");
    suiEdit6 = edit(panel, "suiEdit6");
    SpeedButton14 = flatButton(panel, "SpeedButton14", QStringLiteral("更多"));
    setTextColour(SpeedButton14, Qt::gray);

    int row = 0;
    for (const auto &[caption, field] :
         QList<QPair<QString, QWidget *>>{{QStringLiteral("会员等级："), ComboBox4},
                                          {QStringLiteral("执行价格："), suiComboBox2},
                                          {needsCaption, suiEdit9},
                                          {QStringLiteral("结算方式："), suiComboBox1},
                                          {QStringLiteral("发货方式："), suiComboBox13}}) {
        grid->addWidget(captionFor(caption, field, panel), row, 0);
        // The row moves on only once the field is placed, so a caption and its field share one.
        // The five pairs fill rows 0 to 4, the remark with its button comes on row 5, and the
        // empty row 6 takes the spare height.
        grid->addWidget(field, row++, 1, 1, 2);
    }
    grid->addWidget(captionFor(QStringLiteral("备注："), suiEdit6, panel), row, 0);
    grid->addWidget(suiEdit6, row, 1);
    grid->addWidget(SpeedButton14, row, 2);
    grid->setRowStretch(row + 1, 1);
}

void OrderEntryForm::buildLineControls(QWidget *panel, QBoxLayout *column, OrderGridVariant variant,
                                       const QString &boxCaption)
{
    using namespace orderwindow;
    // The goods grid is created here with the form passed to it, and takes all the stretch of the
    // column so that the controls below keep their height. wireSharedHandlers and draft() both use
    // StringGrid1, so neither can run before this.
    StringGrid1 = new OrderGoodsGrid(variant, this, panel);
    column->addWidget(StringGrid1, 1);

    SpeedButton6 = flatButton(panel, "SpeedButton6", QStringLiteral("批量添加>>"));
    suiEdit12 = edit(panel, "suiEdit12");
    suiEdit7 = edit(panel, "suiEdit7");
    // Goods total and receivable are worked out, not typed: showGoodsTotal, showReceivable and
    // updateReceivable write them. The postage between them stays open to the user.
    suiEdit7->setReadOnly(true);
    Edit18 = box(panel, "Edit18");
    Edit18->setCompletion(false);
    suiEdit2 = edit(panel, "suiEdit2");
    suiEdit2->setReadOnly(true);
    suiEdit10 = edit(panel, "suiEdit10");
    for (QWidget *money : std::initializer_list<QWidget *>{suiEdit7, Edit18, suiEdit2})
        FitToMoney(money);
    // A weight in grams up to a tonne.
    FitToSample(suiEdit10, QStringLiteral("999999.9"));
    // Enter on a focused button presses it.
    BitBtn1 = pushButton(panel, "BitBtn1", QStringLiteral("登记[&R]"), true);
    suiButton2 = pushButton(panel, "suiButton2", QStringLiteral("作废[&E]"), true);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton6);
    addCaptioned(bottom, boxCaption, suiEdit12, panel);
    for (const auto &[caption, field] :
         QList<QPair<QString, QWidget *>>{{QStringLiteral("货款合计："), suiEdit7},
                                          {QStringLiteral("应收邮资："), Edit18},
                                          {QStringLiteral("合计应收："), suiEdit2},
                                          {QStringLiteral("参考重量："), suiEdit10}})
        addCaptioned(bottom, caption, field, panel);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(suiButton2);
    column->addLayout(bottom);
}

// Readies the window for another order. The shop, the number preview, the time, suiEdit12 and the
// goods lines are not touched here, so a caller that wants those renewed has to do it separately.
void OrderEntryForm::clearEntryFields()
{
    PageControl1->setCurrentIndex(0);
    // suiEdit2 has to come after suiEdit7. Clearing a filled goods total emits textChanged, and
    // the connected handler writes a fresh receivable into suiEdit2; the later clear empties it
    // again. In the opposite order that computed text would remain.
    for (QLineEdit *edit :
         {suiEdit11, Edit22, Edit6, Edit7, Edit11, Edit9, suiEdit8, Edit14, Edit15, suiEdit9,
          suiEdit6, suiEdit7, suiEdit2, suiEdit3, suiEdit4, suiEdit5})
        edit->clear();
    for (OrderPickBox *box :
         {ComboBox2, suiComboBox6, suiComboBox7, suiComboBox5, ComboBox4, suiComboBox1,
          suiComboBox13, suiComboBox3, suiComboBox10, suiComboBox11, suiComboBox12})
        box->setText(QString());
    suiComboBox2->setText(orderentryform_detail::PriceTypeAtClear);
    Edit18->setText(QStringLiteral("0"));
    showOrderCount(QStringLiteral("0笔订单"), false);
    // Takes back the red that preDepositChosen sets, which would otherwise carry over to the next
    // order.
    setChargeTypeRed(false);
    Memo1->clear();
    suiEdit10->setText(QStringLiteral("0"));
}

// The normal colour comes from the window's palette, because the line edit's own palette may
// already hold the red from an earlier call and could not give the original back.
void OrderEntryForm::setChargeTypeRed(bool red)
{
    QWidget *text = suiComboBox1->lineEdit();
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text,
                     red ? QColor(Qt::red) : m_window->palette().color(QPalette::Text));
    text->setPalette(palette);
}

// Answers whether Enter in the postage box may go on. Text that cannot be read as an amount is
// left as typed; the user gets the message and then the focus back in the box to correct it.
bool OrderEntryForm::postageEnterAccepted()
{
    const TypedMoney postage = ReadTypedMoney(Edit18->text());
    if (postage.ok())
        return true;
    dialogs().message(
        AmountBoxRefusal(postage, QStringLiteral("应收邮资"), QStringLiteral("邮资应该为数字！")));
    Edit18->setFocus(Qt::OtherFocusReason);
    return false;
}

// Works from the two boxes' texts, not from stored numbers, so both must be up to date when it
// runs. The result matters beyond display, since draft() hands the text of suiEdit2 on as the
// receivable.
void OrderEntryForm::updateReceivable()
{
    suiEdit2->setText(OrderGoodsGridModel::ReceivableText(suiEdit7->text(), Edit18->text()));
}

void OrderEntryForm::showOrderTime(const QString &time)
{
    // Remembering the text is what lets draft() tell an untouched time from a typed one. Writing
    // suiEdit1 directly would make the program's time look like the user's.
    m_timeShown = time;
    suiEdit1->setText(time);
}

OrderDraft OrderEntryForm::draft() const
{
    OrderDraft draft;
    draft.platformNo = suiEdit11->text();
    draft.paymentNo = Edit22->text();
    draft.shop = ComboBox1->text();
    // An untouched time means "now": if 09:00:00 was shown and the order is registered at
    // 09:07:30, the draft carries 09:07:30, while a typed 08:30:00 goes in as typed. The empty
    // test covers a form on which no time was shown: without it an empty box would equal the empty
    // m_timeShown and get the current time instead of staying empty for the checks.
    draft.time = !m_timeShown.isEmpty() && suiEdit1->text() == m_timeShown
                     ? Clock::dateTimeText(Clock::now())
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
    // Not read from a widget: this is the factor last given through setGradeDiscount.
    draft.gradeDiscount = GradeDiscount;
    draft.lines = orderwindow::draftLines(*StringGrid1->lines());
    return draft;
}

// Reads the window anew on each call, so corrections made after a stop are in the next attempt.
// Messages are shown whether or not the order was registered; only a stop moves the focus. The
// fields are left filled in both cases, and the true returned tells the caller that the order is
// stored and the window may be prepared for the next one.
bool OrderEntryForm::registerShownDraft(
    const std::function<OrderRegistrationResult(const OrderDraft &, const AskUser &)>
        &registerDraft)
{
    const OrderRegistrationResult result = registerDraft(draft(), AskThroughDialogs());
    ShowMessages(result.messages);
    if (!result.registered()) {
        focusDraftField(result.focus);
        return false;
    }
    dialogs().message(QStringLiteral("登记完成！"));
    return true;
}

void OrderEntryForm::focusDraftField(OrderDraftField field)
{
    // Of the fields a stop can name, only the nickname lies on a tab; the others are in the header
    // or below the grid and show whichever page is open. Without the switch the focus would go to
    // a box the user cannot see.
    if (field == OrderDraftField::Nickname)
        PageControl1->setCurrentIndex(0);
    orderwindow::focusFor(field, {{OrderDraftField::PlatformNo, suiEdit11},
                                  {OrderDraftField::Nickname, Edit6},
                                  {OrderDraftField::Time, suiEdit1},
                                  {OrderDraftField::Postage, Edit18},
                                  {OrderDraftField::Receivable, suiEdit2}});
}

void OrderEntryForm::showOrderCount(const QString &caption, bool anyOrder)
{
    SpeedButton5->setText(caption);
    orderwindow::setTextColour(SpeedButton5, anyOrder ? Qt::red : Qt::gray);
}

void OrderEntryForm::setGradeDiscount(double factor)
{
    // Only kept for later use; goods lines already in the grid are not recalculated here.
    GradeDiscount = factor;
}

void OrderEntryForm::preDepositChosen()
{
    setChargeTypeRed(true);
}

// The one place that links the controller's field names to this form's widgets; a wrong pairing
// would both show and read a value in the wrong box. The switch has no default, so a compiler that
// checks enum switches can report a CustomerField added without a case; such a value would end at
// the nullptr below, meaning the window has no such field.
QWidget *OrderEntryForm::customerWidget(CustomerField field) const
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
        // The postage box doubles as the place where typing goes on after a customer was found.
        // The name is meant for focusing: text written through it would replace the postage.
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

QString OrderEntryForm::priceTypeText() const
{
    return suiComboBox2->text();
}

QString OrderEntryForm::postageText() const
{
    return Edit18->text();
}

void OrderEntryForm::showGoodsTotal(const QString &text)
{
    // Once the handlers are wired, a text that differs from the old one also updates the
    // receivable through textChanged, before this call returns. The same text again emits nothing
    // and leaves the receivable alone.
    suiEdit7->setText(text);
}

void OrderEntryForm::showReceivable(const QString &text)
{
    // Sets the text as given, without calculating; the next change of goods total or postage
    // overwrites it through updateReceivable.
    suiEdit2->setText(text);
}

void OrderEntryForm::showWeight(const QString &text)
{
    suiEdit10->setText(text);
}
