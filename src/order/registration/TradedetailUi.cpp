// The controls of the order detail window and their bindings to the held rows.

#include "order/registration/OrderFormParts.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderPickBoxTables.h"
#include "order/registration/Tradedetail.h"
#include "order/registration/TradeRecord.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tradedetailui_detail {

// Places label-and-field pairs three to a row, a field spanning one or more places.
class FieldRows
{
public:
    explicit FieldRows(QGridLayout *grid)
        : m_grid(grid)
    {}

    // Adds the next pair to the right of the last one, or on a new row when it no longer fits, so
    // the order of the calls alone decides the layout. A field is never split over two rows; the
    // places left at the end of a row stay empty.
    void add(const QString &caption, QWidget *field, int places = 1)
    {
        // With two places taken, a field of one place still fits (2 + 1 = 3), while one of two
        // places (2 + 2 = 4) starts a new row.
        if (m_place + places > 3)
            newRow();
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(label, m_row, m_place * 2);
        // Each place is two grid columns, label then field. A field of two places at place 1 has
        // its label in column 2 and covers columns 3 to 5, taking over the label column of the
        // place it swallows.
        m_grid->addWidget(field, m_row, m_place * 2 + 1, 1, places * 2 - 1);
        m_place += places;
    }

    void newRow()
    {
        ++m_row;
        m_place = 0;
    }

private:
    QGridLayout *m_grid;
    int m_row = 0;
    int m_place = 0;
};

// The object name is more than a label: the Enter chains find BitBtn3 by it.
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    // Enter in a field never presses a button by itself.
    result->setAutoDefault(false);
    return result;
}

// Goods lines: numbers in their general form, a line with returned goods in red.
class GoodsLineDelegate : public QStyledItemDelegate
{
public:
    // The window is kept only to be asked for the colour of a line, so it has to outlive the
    // delegate; the delegate belongs to the grid, which is itself inside the window.
    GoodsLineDelegate(const TForm_tradedetail *window, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_window(window)
    {}

    // The base class would format numbers through the locale, where 1234 can come out with a group
    // separator. These three types take the grid's own number text instead; texts and other types
    // keep the default.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return RecordTableModel::valueText(value);
        default:
            return QStyledItemDelegate::displayText(value, locale);
        }
    }

protected:
    // The base class runs first because it fills the palette from the model; a colour set before
    // it could be overwritten. An invalid colour leaves the line as the base class styled it. Only
    // the Text role changes, so a selected line, which styles usually draw in the highlighted text
    // colour, need not appear red.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor color = m_window->goodsLineTextColor(index.row());
        if (color.isValid())
            option->palette.setColor(QPalette::Text, color);
    }

private:
    const TForm_tradedetail *m_window;
};

} // namespace tradedetailui_detail

// Creates a field and ties it to one held value. `value` returns a reference to the held string,
// so the same binding serves to show the value and to store it. The window is the parent from the
// start, which lets findChild find the field by name before any layout has taken it.
QLineEdit *TForm_tradedetail::addEdit(const char *name, TradeDetailValueKind kind,
                                      std::function<QString &()> value)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->installEventFilter(this);
    // A date with its time shows whole.
    if (kind == TradeDetailValueKind::DateTime)
        FitToSample(edit, QStringLiteral("2026-12-13 23:59:59"));
    // Only a text is held at every keystroke. A number or date passes through states that are no
    // value yet, such as "12." or half a date, so it stays in the field until it is taken through
    // its binding. textEdited reports typing only, not a setText from code.
    if (kind == TradeDetailValueKind::Text) {
        connect(edit, &QLineEdit::textEdited, this, [this, value](const QString &text) {
            if (!m_showingValues)
                value() = text;
        });
    }
    // The accessor may be moved only here, after the lambda above has taken its own copy.
    m_bindings.append({edit, kind, std::move(value)});
    return edit;
}

// The counterpart of addEdit for pick boxes. The value is always bound as text, so a typed or
// picked entry reaches the held row at once. Without `items` the box gets no entries here; its
// list has to come from a source set later in buildUi.
OrderPickBox *TForm_tradedetail::addBox(const char *name, std::function<QString &()> value,
                                        const QStringList &items)
{
    auto *box = new OrderPickBox(this);
    box->setObjectName(QString::fromLatin1(name));
    if (!items.isEmpty())
        box->setItems(items);
    box->installEventFilter(this);
    connect(box, &OrderPickBox::userTextChanged, this, [this, value](const QString &text) {
        if (!m_showingValues)
            value() = text;
    });
    m_bindings.append({box, TradeDetailValueKind::Text, std::move(value)});
    return box;
}

// Builds in a fixed order: the tabs and buttons first, then the pick lists and Enter chains, which
// look for finished controls, and the signal connections last. The constructor's profile decides
// which optional parts exist, so the pointers to the companion's controls can stay null.
void TForm_tradedetail::buildUi()
{
    using tradedetailui_detail::button;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char *const pageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    const QString captions[] = {QStringLiteral("交易和费用"), QStringLiteral("收货人和客户"),
                                m_profile.remarkTabCaption, QStringLiteral("日志")};
    QWidget *pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QString::fromLatin1(pageNames[i]));
        PageControl1->addTab(pages[i], captions[i]);
    }
    buildOrderTab(pages[0]);
    buildCustomerTab(pages[1]);

    m_remark = new QPlainTextEdit;
    m_remark->setObjectName(QStringLiteral("DBMemo1"));
    m_remark->installEventFilter(this);
    // textChanged also fires when code fills the memo, unlike textEdited of the line edits, so the
    // guard is essential. The editor gives its text back with plain "\n" breaks, and without the
    // guard merely showing a remark stored with "\r\n" would alter the held one.
    connect(m_remark, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showingValues)
            m_order.Remark = m_remark->toPlainText();
    });
    // The memo is no line edit and cannot go through addEdit, so it is bound by hand; without this
    // entry the code that walks the bindings would pass over the remark.
    m_bindings.append(
        {m_remark, TradeDetailValueKind::Text, [this]() -> QString & { return m_order.Remark; }});
    auto *remarkLayout = new QVBoxLayout(pages[2]);
    // Without follow-up records DBGrid3 stays null, which TabSheet3Show tests before it reads
    // anything. With them, the remark and the grid share the height equally.
    if (m_profile.followUpRecords) {
        remarkLayout->addWidget(new QLabel(QStringLiteral("备注：")));
        remarkLayout->addWidget(m_remark, 1);
        DBGrid3 = new RecordGrid;
        DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
        DBGrid3->setColumns({
            {QStringLiteral("时间"), QStringLiteral("Time"), 130},
            {QStringLiteral("经办人"), QStringLiteral("Operator"), 80},
            {QStringLiteral("摘要"), QStringLiteral("summary"), 400},
        });
        remarkLayout->addWidget(new QLabel(QStringLiteral("跟踪：")));
        remarkLayout->addWidget(DBGrid3, 1);
    } else {
        remarkLayout->addWidget(m_remark);
    }

    DBGrid2 = new RecordGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({
        {QStringLiteral("时间"), QStringLiteral("Time"), 130},
        {QStringLiteral("事件"), QStringLiteral("Event"), 400},
        {m_profile.logUserCaption, QStringLiteral("User"), 80},
    });
    auto *logLayout = new QVBoxLayout(pages[3]);
    logLayout->addWidget(DBGrid2);

    // The save button has to exist before bindEnterChain runs, because two of the default chains
    // end on it.
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("保存[&S]"));
    BitBtn2 = button(this, "BitBtn2", m_profile.cancelCaption);
    // Kept from the form; shown as the profile says. 打印 prints nothing.
    m_codeButton = button(this, "BitBtn1", QStringLiteral("源码[&C]"));
    m_codeButton->setVisible(m_profile.codeAndPrintButtons);
    m_printButton = button(this, "BitBtn4", QStringLiteral("打印[&P]"));
    m_printButton->setVisible(m_profile.codeAndPrintButtons);
    for (QPushButton *each : {BitBtn3, BitBtn2})
        each->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_codeButton);
    buttons->addWidget(m_printButton);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    // The window takes exactly the size its contents ask for and cannot be resized by the user.
    // The widths fitted to sample texts and the minimum height of the goods grid therefore decide
    // how large it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must follow both tab builders, whose boxes it serves. The companion's own sources are set
    // after it, further down.
    InstallPickBoxes(this, TradeDetailPickBoxes());
    bindEnterChain();
    if (m_profile.extraFields)
        buildCompanionParts();

    // Connected only now because adding the first page to a tab widget already emits
    // currentChanged; an earlier connection would run pageShown on a half-built window.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            Guarded(this, &TForm_tradedetail::pageShown));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_tradedetail::suitempBitBtn3Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_tradedetail::suitempBitBtn2Click));
    connect(m_codeButton, &QPushButton::clicked, this,
            Guarded(this, &TForm_tradedetail::BitBtn1Click));
}

// Works in three steps: it creates every field with its binding, collects them with their captions
// in `placed`, and only then lays them out. That leaves room for the companion to add fields and
// change the order in between without touching the bindings.
void TForm_tradedetail::buildOrderTab(QWidget *page)
{
    using Kind = TradeDetailValueKind;
    TradeDetailOrder *o = &m_order;
    // Turns a member of the order into an accessor for its binding. It captures the address of
    // m_order and not a string in it, so the bindings stay valid when a whole new row is assigned
    // to m_order. `o` is copied, so the accessor may outlive this method.
    auto field = [o](QString TradeDetailOrder::*member) {
        return [o, member]() -> QString & { return o->*member; };
    };

    struct Place
    {
        QString caption;
        QWidget *field;
        int places = 1;
    };
    QList<Place> placed;
    auto place = [&placed](const QString &caption, QWidget *field, int places = 1) {
        placed.append({caption, field, places});
    };
    m_tradeNo = addEdit("DBEdit1", Kind::Text, field(&TradeDetailOrder::TradeNO));
    place(QStringLiteral("交易编号："), m_tradeNo);
    QLineEdit *tradeTime = addEdit("DBEdit2", Kind::DateTime, field(&TradeDetailOrder::TradeTime));
    place(QStringLiteral("成交日期："), tradeTime);
    place(QStringLiteral("原单号："),
          addEdit("DBEdit3", Kind::Text, field(&TradeDetailOrder::sTradeNO)));
    OrderPickBox *shop = addBox("suiDBComboBox2", field(&TradeDetailOrder::Shop));
    place(QStringLiteral("交易店铺："), shop);
    QLineEdit *needs = addEdit("DBEdit4", Kind::Text, field(&TradeDetailOrder::CustomerNeeds));
    place(QStringLiteral("附加要求："), needs, 2);
    place(QStringLiteral("关联套餐："),
          addEdit("DBEdit5", Kind::Text, field(&TradeDetailOrder::actionURL)));
    m_goodsAmount = addEdit("suitempDBEdit5", Kind::Number, field(&TradeDetailOrder::Total));
    place(QStringLiteral("应收货款："), m_goodsAmount);
    m_postage = addEdit("suitempDBEdit4", Kind::Number, field(&TradeDetailOrder::PostFee));
    place(QStringLiteral("应收邮资："), m_postage);
    QLineEdit *tradeValue =
        addEdit("suitempDBEdit6", Kind::Number, field(&TradeDetailOrder::TradeValue));
    place(QStringLiteral("合计应收："), tradeValue);
    place(QStringLiteral("付款时间："),
          addEdit("DBEdit6", Kind::DateTime, field(&TradeDetailOrder::PayTime)));
    QLineEdit *otherFee =
        addEdit("suitempDBEdit7", Kind::Number, field(&TradeDetailOrder::otherFee));
    place(QStringLiteral("其他费用："), otherFee);
    // Bound as text, as 发货日期 is, so unlike 成交日期 and 付款时间 each keystroke goes into the held order
    // at once.
    QLineEdit *rcvTime = addEdit("suitempDBEdit8", Kind::Text, field(&TradeDetailOrder::RcvTime));
    place(QStringLiteral("结算日期："), rcvTime);
    // This box has its own member because the settlement method is locked by the stage rule apart
    // from its group; its entries are the fixed list of methods and not a query.
    m_chargeType =
        addBox("suiDBComboBox1", field(&TradeDetailOrder::ChargeType), ChargeType::all());
    place(QStringLiteral("结算方式："), m_chargeType);
    m_receivedValue = addEdit("suitempDBEdit9", Kind::Number, field(&TradeDetailOrder::RcvValue));
    place(QStringLiteral("结算金额："), m_receivedValue);
    QLineEdit *rcvId = addEdit("suitempDBEdit10", Kind::Text, field(&TradeDetailOrder::RcvID));
    // The payment's transaction number and the waybill number show whole.
    orderwindow::fitToSample(rcvId, QStringLiteral("RcvID"));
    place(QStringLiteral("支付交易号："), rcvId);
    OrderPickBox *sndStyle = addBox("suiDBComboBox4", field(&TradeDetailOrder::sndStyle));
    place(QStringLiteral("发货方式："), sndStyle);
    QLineEdit *postFee2 =
        addEdit("suitempDBEdit11", Kind::Number, field(&TradeDetailOrder::PostFee2));
    place(QStringLiteral("实际邮资："), postFee2);
    QLineEdit *sndTime = addEdit("suitempDBEdit12", Kind::Text, field(&TradeDetailOrder::sndTime));
    place(QStringLiteral("发货日期："), sndTime);
    QLineEdit *postId = addEdit("suitempDBEdit13", Kind::Text, field(&TradeDetailOrder::PostID));
    orderwindow::fitToSample(postId, QStringLiteral("PostID"));
    place(QStringLiteral("货运单号："), postId);
    QLineEdit *weight = addEdit("suitempDBEdit14", Kind::Number, field(&TradeDetailOrder::weight));
    place(QStringLiteral("货品重量："), weight);
    place(QStringLiteral("包裹重量："),
          addEdit("DBEdit7", Kind::Number, field(&TradeDetailOrder::weight2)));
    OrderPickBox *packaging = addBox("suiDBComboBox24", field(&TradeDetailOrder::packaging));
    place(QStringLiteral("包装："), packaging);
    QLineEdit *drawback =
        addEdit("suitempDBEdit15", Kind::Number, field(&TradeDetailOrder::drawbackValue));
    place(QStringLiteral("退款金额："), drawback);

    for (QLineEdit *money :
         {m_goodsAmount, m_postage, tradeValue, otherFee, m_receivedValue, postFee2, drawback})
        FitToMoney(money);

    // 原单号, 关联套餐, 付款时间 and 包裹重量 stay out of the locks: always editable.
    m_orderFields = {tradeTime,    shop,     needs,   m_goodsAmount, m_postage, tradeValue,
                     m_chargeType, sndStyle, sndTime, postId,        weight,    packaging};
    // 结算方式 is not in this group but in m_orderFields, so code that locks or unlocks the settlement
    // group alone leaves it as it is. 交易编号 is in neither list and is reached through m_tradeNo.
    m_settlementFields = {m_receivedValue, rcvTime, rcvId, postFee2, otherFee, drawback};

    auto *grid = new QGridLayout;
    tradedetailui_detail::FieldRows rows(grid);
    if (m_profile.extraFields) {
        // These two boxes exist only with extraFields. They join the settlement group, so they are
        // locked and unlocked together with the amounts.
        OrderPickBox *currency = addBox("suiDBComboBox11", field(&TradeDetailOrder::Currency));
        OrderPickBox *account = addBox("suiDBComboBox3", field(&TradeDetailOrder::RcvStyle));
        m_settlementFields << currency << account;
        // The order's days stand beside its date.
        m_days = new QLabel;
        m_days->setObjectName(QStringLiteral("Days"));
        // One grid place holds one widget, so the date field and the days label are wrapped in a
        // container. The date field becomes its child, but findChild searches all levels and still
        // finds it as DBEdit2.
        auto *dated = new QWidget(this);
        auto *datedLayout = new QHBoxLayout(dated);
        datedLayout->setContentsMargins(0, 0, 0, 0);
        datedLayout->addWidget(tradeTime, 1);
        datedLayout->addWidget(m_days);
        // The key is the bound field itself. For 成交日期 the key stays the line edit while the placed
        // widget becomes the container, so the lookup by object name below still gives the right
        // entry.
        QHash<QWidget *, Place> byField;
        for (const Place &each : std::as_const(placed))
            byField.insert(each.field, each);
        byField[tradeTime].field = dated;
        byField[m_receivedValue].caption = QStringLiteral("实际收款：");
        byField.insert(currency, {QStringLiteral("结算币种："), currency});
        byField.insert(account, {QStringLiteral("收款帐户："), account});
        // Names all 25 places: the 23 collected above and the two added here. A field left out of
        // this list would get no place in the grid, and a name that matches no field would yield
        // an entry without a widget, so a new field must be entered here as well as above.
        const QStringList order{
            "DBEdit1",         "DBEdit2",         "DBEdit3",         "suiDBComboBox2",
            "DBEdit4",         "DBEdit5",         "suitempDBEdit5",  "suitempDBEdit4",
            "suitempDBEdit6",  "suitempDBEdit9",  "suiDBComboBox11", "suitempDBEdit8",
            "suiDBComboBox1",  "suiDBComboBox3",  "suitempDBEdit10", "DBEdit6",
            "suitempDBEdit11", "suitempDBEdit7",  "suitempDBEdit13", "suiDBComboBox4",
            "suitempDBEdit12", "suiDBComboBox24", "suitempDBEdit14", "DBEdit7",
            "suitempDBEdit15",
        };
        placed.clear();
        for (const QString &name : order)
            placed.append(byField.value(findChild<QWidget *>(name)));
    }
    // Three places fill a row: 交易编号, 成交日期 and 原单号 make the first, 交易店铺 with the double-width 附加要求
    // the second.
    for (const Place &each : std::as_const(placed))
        rows.add(each.caption, each.field, each.places);

    DBGrid1 = new RecordGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({
        {QStringLiteral("序"), QStringLiteral("RecNO"), 30},
        {QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 90},
        {QStringLiteral("名称"), QStringLiteral("GoodsName"), 180},
        {QStringLiteral("规格"), QStringLiteral("Spec"), 70},
        {QStringLiteral("单位"), QStringLiteral("Unit"), 40},
        {QStringLiteral("单价"), QStringLiteral("Price"),
         FittedColumnWidth(60, QString(), SaleLineSamples::price())},
        {QStringLiteral("数量"), QStringLiteral("Count"), 50},
        {QStringLiteral("退货"), QStringLiteral("Count_sellback"), 50, QColor(0xC0, 0xC0, 0xC0)},
        {QStringLiteral("折扣"), QStringLiteral("Dis"), 50},
        {QStringLiteral("合计"), QStringLiteral("Total"),
         FittedColumnWidth(60, QString(), SaleLineSamples::amount())},
        {QStringLiteral("备注"), QStringLiteral("Remark"), 120},
    });
    // Keeps several goods lines in view, as the user cannot enlarge the window.
    DBGrid1->setMinimumHeight(140);
    // A view does not take ownership of its delegate; passing the grid as parent is what frees it.
    DBGrid1->setItemDelegate(new tradedetailui_detail::GoodsLineDelegate(this, DBGrid1));

    const char *const flagNames[] = {"DBCheckBox1", "DBCheckBox2", "DBCheckBox3"};
    const QString flagCaptions[] = {QStringLiteral("已收款"), QStringLiteral("已配货"),
                                    QStringLiteral("已出库")};
    auto *flags = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // These boxes get no toggled connection, so a change of their tick never reaches the held
        // order, unlike the flags made by addFlag.
        m_flags[i] = new QCheckBox(flagCaptions[i]);
        // Beside the flags the user may set they show disabled.
        m_flags[i]->setEnabled(!m_profile.extraFlags);
        m_flags[i]->setObjectName(QString::fromLatin1(flagNames[i]));
        // They only show the order's flags.
        m_flags[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Ignoring the mouse is not enough, because a focused check box still toggles on the space
        // bar. Without focus neither way is left, even while the box looks enabled.
        m_flags[i]->setFocusPolicy(Qt::NoFocus);
        flags->addWidget(m_flags[i]);
    }
    if (m_profile.extraFlags) {
        flags->addWidget(
            addFlag("DBCheckBox4", QStringLiteral("确认到货"), &TradeDetailOrder::bReach));
        flags->addWidget(
            addFlag("DBCheckBox5", QStringLiteral("收到好评"), &TradeDetailOrder::bEvaluate_Get));
        flags->addWidget(
            addFlag("DBCheckBox6", QStringLiteral("做出好评"), &TradeDetailOrder::bEvaluate_Post));
        flags->addWidget(
            addFlag("DBCheckBox7", QStringLiteral("退货处理"), &TradeDetailOrder::bDrawback));
        flags->addWidget(
            addFlag("DBCheckBox8", QStringLiteral("交易纠纷"), &TradeDetailOrder::bTrouble));
    }
    flags->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    // The grid had no owner until now; joining the page's layout is what moves its fields from the
    // window onto the page.
    layout->addLayout(grid);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(flags);
}

// Two groups over two held rows: the receiver's fields belong to the order, the customer's to the
// customer row, with one exception, 网名. Every field here is bound as text, so both rows are up to
// date at each keystroke, without a field having to be left first.
void TForm_tradedetail::buildCustomerTab(QWidget *page)
{
    using Kind = TradeDetailValueKind;
    TradeDetailOrder *o = &m_order;
    TradeDetailCustomer *c = &m_customer;
    auto orderField = [o](QString TradeDetailOrder::*member) {
        return [o, member]() -> QString & { return o->*member; };
    };
    auto customerField = [c](QString TradeDetailCustomer::*member) {
        return [c, member]() -> QString & { return c->*member; };
    };

    auto *receiver = new QGroupBox(QStringLiteral("收货人"));
    auto *receiverGrid = new QGridLayout(receiver);
    tradedetailui_detail::FieldRows receiverRows(receiverGrid);
    // Runs parallel to receiverCaptions by index. A field added to one list needs its caption at
    // the same position in the other.
    m_receiverFields = {
        addEdit("DBEdit8", Kind::Text, orderField(&TradeDetailOrder::SndTo)),
        addEdit("DBEdit9", Kind::Text, orderField(&TradeDetailOrder::phone)),
        addEdit("DBEdit10", Kind::Text, orderField(&TradeDetailOrder::Zip)),
        addBox("suiDBComboBox13", orderField(&TradeDetailOrder::Province)),
        addBox("suiDBComboBox14", orderField(&TradeDetailOrder::City)),
        addBox("suiDBComboBox15", orderField(&TradeDetailOrder::Area)),
        addEdit("DBEdit11", Kind::Text, orderField(&TradeDetailOrder::Adr)),
    };
    QStringList receiverCaptions{
        QStringLiteral("收货人："), QStringLiteral("电话："),  QStringLiteral("邮编："),
        QStringLiteral("省/州："),  QStringLiteral("市/县："), QStringLiteral("区/镇："),
        QStringLiteral("地址："),
    };
    if (m_profile.extraFields) {
        // Goes in at index 2 of both lists, after 电话. The rows then read 收货人, 电话, 国家, then 邮编,
        // 省/州, 市/县, then 区/镇 alone, as the address needs a whole row.
        m_receiverFields.insert(2,
                                addBox("suiDBComboBox12", orderField(&TradeDetailOrder::Country)));
        receiverCaptions.insert(2, QStringLiteral("国家："));
    }
    // The last field is the address, whatever the profile adds before it, and takes all three
    // places. A field appended after it would get that width instead.
    for (int i = 0; i < m_receiverFields.size(); ++i)
        receiverRows.add(receiverCaptions.at(i), m_receiverFields.at(i),
                         i == m_receiverFields.size() - 1 ? 3 : 1);

    auto *copyDown = new QToolButton;
    copyDown->setObjectName(QStringLiteral("SpeedButton1"));
    copyDown->setText(QStringLiteral("复制上面的收货人信息到下面的客户信息"));
    auto *copyUp = new QToolButton;
    copyUp->setObjectName(QStringLiteral("SpeedButton3"));
    copyUp->setText(QStringLiteral("复制下面的客户信息到上面的收货人信息"));
    // A click leaves the focus in the field being edited, so copying does not count as leaving
    // that field.
    for (QToolButton *each : {copyDown, copyUp})
        each->setFocusPolicy(Qt::NoFocus);
    connect(copyDown, &QToolButton::clicked, this,
            Guarded(this, &TForm_tradedetail::SpeedButton1Click));
    connect(copyUp, &QToolButton::clicked, this,
            Guarded(this, &TForm_tradedetail::SpeedButton3Click));

    const QStringList styles{QStringLiteral("豁达，易沟通"), QStringLiteral("细心，易沟通"),
                             QStringLiteral("过于计较"), QStringLiteral("未知")};
    const QStringList powers{QStringLiteral("强"), QStringLiteral("中"), QStringLiteral("弱"),
                             QStringLiteral("未知")};
    const QStringList sensitivities{QStringLiteral("低"), QStringLiteral("中"),
                                    QStringLiteral("高"), QStringLiteral("未知")};
    const QStringList feelings{QStringLiteral("好"), QStringLiteral("良"), QStringLiteral("一般"),
                               QStringLiteral("差"), QStringLiteral("未知")};

    auto *customer = new QGroupBox(QStringLiteral("客户"));
    auto *customerGrid = new QGridLayout(customer);
    tradedetailui_detail::FieldRows customerRows(customerGrid);
    struct CustomerPlace
    {
        QString caption;
        QWidget *field;
        int places;
    };
    // 网名 is bound to CustomerID of the order, not to the customer row: editing it changes the
    // order, although the field stands among the customer's fields and is locked with them.
    QList<CustomerPlace> customerPlaces{
        {QStringLiteral("网名："),
         addEdit("DBEdit12", Kind::Text, orderField(&TradeDetailOrder::CustomerID)), 1},
        {QStringLiteral("姓名："),
         addEdit("DBEdit13", Kind::Text, customerField(&TradeDetailCustomer::Name)), 1},
        {QStringLiteral("类别："),
         addBox("suiDBComboBox5", customerField(&TradeDetailCustomer::Class)), 1},
        {QStringLiteral("电话："),
         addEdit("DBEdit14", Kind::Text, customerField(&TradeDetailCustomer::Tel)), 1},
        {QStringLiteral("邮编："),
         addEdit("DBEdit15", Kind::Text, customerField(&TradeDetailCustomer::Zip)), 1},
        {QStringLiteral("省/州："),
         addBox("suiDBComboBox17", customerField(&TradeDetailCustomer::province)), 1},
        {QStringLiteral("市/县："),
         addBox("suiDBComboBox18", customerField(&TradeDetailCustomer::City)), 1},
        {QStringLiteral("区/镇："),
         addBox("suiDBComboBox19", customerField(&TradeDetailCustomer::Area)), 1},
        {QStringLiteral("地址："),
         addEdit("DBEdit16", Kind::Text, customerField(&TradeDetailCustomer::Adr)), 3},
        {QStringLiteral("Email："),
         addEdit("DBEdit17", Kind::Text, customerField(&TradeDetailCustomer::eMail)), 1},
        {QStringLiteral("QQ/MSN："),
         addEdit("DBEdit18", Kind::Text, customerField(&TradeDetailCustomer::QQ)), 1},
        {QStringLiteral("会员等级："),
         addBox("suiDBComboBox6", customerField(&TradeDetailCustomer::memberGrade)), 1},
        {QStringLiteral("会员编号："),
         addEdit("DBEdit19", Kind::Text, customerField(&TradeDetailCustomer::memberID)), 1},
        {QStringLiteral("风格："),
         addBox("suiDBComboBox7", customerField(&TradeDetailCustomer::style), styles), 1},
        {QStringLiteral("购买力："),
         addBox("suiDBComboBox8", customerField(&TradeDetailCustomer::purchasing_power), powers),
         1},
        {QStringLiteral("价格敏感："),
         addBox("suiDBComboBox9", customerField(&TradeDetailCustomer::price_sensitive),
                sensitivities),
         1},
        {QStringLiteral("客户印象："),
         addBox("suiDBComboBox10", customerField(&TradeDetailCustomer::feelings), feelings), 1},
    };
    // Index 4 puts the country between 电话 and 邮编. The second row then holds 电话, 国家, 邮编 and the
    // third 省/州, 市/县, 区/镇; without it the second row is 电话, 邮编, 省/州.
    if (m_profile.extraFields)
        customerPlaces.insert(
            4, {QStringLiteral("国家："),
                addBox("suiDBComboBox16", customerField(&TradeDetailCustomer::Country)), 1});
    // Fills the layout and the lock group from one list, so a field added to customerPlaces is
    // placed and locked without further steps.
    for (const auto &place : customerPlaces) {
        customerRows.add(place.caption, place.field, place.places);
        m_customerFields.append(place.field);
    }

    auto *copyButtons = new QHBoxLayout;
    copyButtons->addWidget(copyDown);
    copyButtons->addWidget(copyUp);
    copyButtons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(receiver);
    layout->addLayout(copyButtons);
    layout->addWidget(customer);
    layout->addStretch(1);
}

// Enter goes from each name to the one after it. A name may close several chains, but it stands
// before another name in only one, so every field has a single successor. The names are those of
// controls both programs have; the boxes made for extraFields do not occur here.
QList<QStringList> TradeDetailEnterChains()
{
    // The short chains lead side fields back into the main one: Enter in 付款时间 goes to 实际邮资, from
    // where the first chain carries on with 其他费用 and 货运单号.
    return {
        // 成交日期, 交易店铺, 附加要求, 应收货款, 应收邮资, 合计应收, 结算金额, 结算日期, 结算方式,
        // 支付交易号, 实际邮资, 其他费用, 货运单号, 发货方式
        {"DBEdit2", "suiDBComboBox2", "DBEdit4", "suitempDBEdit5", "suitempDBEdit4",
         "suitempDBEdit6", "suitempDBEdit9", "suitempDBEdit8", "suiDBComboBox1", "suitempDBEdit10",
         "suitempDBEdit11", "suitempDBEdit7", "suitempDBEdit13", "suiDBComboBox4"},
        {"DBEdit6", "suitempDBEdit11"},        // 付款时间 -> 实际邮资
        {"suitempDBEdit14", "suitempDBEdit7"}, // 货品重量 -> 其他费用
        {"DBEdit7", "suitempDBEdit7"},         // 包裹重量 -> 其他费用
        {"suitempDBEdit15", "suiDBComboBox4"}, // 退款金额 -> 发货方式
        {"suitempDBEdit12", "BitBtn3"},        // 发货日期 -> 保存
        // 收货人, 电话, 省/州, 市/县, 区/镇, 地址, 邮编
        {"DBEdit8", "DBEdit9", "suiDBComboBox13", "suiDBComboBox14", "suiDBComboBox15", "DBEdit11",
         "DBEdit10"},
        // 网名, 姓名, 类别, 电话, 省/州, 市/县, 区/镇, 地址, then the receiver's 收货人
        {"DBEdit12", "DBEdit13", "suiDBComboBox5", "DBEdit14", "suiDBComboBox17", "suiDBComboBox18",
         "suiDBComboBox19", "DBEdit16", "DBEdit8"},
        // Email, 邮编, QQ/MSN, 会员等级, 会员编号, 风格, 购买力, 价格敏感, 客户印象, 保存
        {"DBEdit17", "DBEdit15", "DBEdit18", "suiDBComboBox6", "DBEdit19", "suiDBComboBox7",
         "suiDBComboBox8", "suiDBComboBox9", "suiDBComboBox10", "BitBtn3"},
    };
}

// Turns the profile's names into widgets, so it can run only once every named field and button
// exists.
void TForm_tradedetail::bindEnterChain()
{
    for (const QStringList &names : m_profile.enterChains) {
        QList<QWidget *> chain;
        for (const QString &name : names) {
            // A misspelt name stops a debug build at the assertion below. In a release build the
            // assertion is gone, and the missing field goes into the list as null.
            QWidget *field = findChild<QWidget *>(name);
            Q_ASSERT_X(field, "bindEnterChain", qPrintable(name));
            chain.append(field);
        }
        // One missing field drops the whole chain, so m_enterChain is never handed a null widget;
        // the other chains still work.
        if (!chain.contains(nullptr))
            m_enterChain.addChain(chain);
    }
}
