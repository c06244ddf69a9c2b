/*
 * Runs the dialog that checks packed goods by barcode and collects date, courier, waybill number,
 * package, postage, weight and remark for shipping an order. TradeID has to be set before the
 * dialog is shown, because the first show loads the order's values and fills the fields from them.
 * Scans update the packing list; the confirm button copies the fields back, checks them and the
 * stock, and closes with Confirmed set. The notice button shares the copying steps but opens a
 * mail and leaves the dialog open. Booking the shipment is not done in these handlers.
 */
#include "order/shipping/SndGoods.h"

#include "operations/GoodsLookups.h"
#include "operations/TradeLog.h"
#include "order/shipping/PackingListModel.h"
#include "order/shipping/ShipGrid.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/TradePackage.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/GridLayout.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace sndgoods_detail {

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Works on a copy of the palette, so only this label turns grey; WindowText is the role a
    // QLabel draws its text with.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::gray);
    label->setPalette(colours);
    return label;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

bool isEnter(QEvent *event)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Key_Return is the main key, Key_Enter the one on the numeric keypad.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

const QString Confirm = QStringLiteral("请确认");

} // namespace sndgoods_detail

TForm_SndGoods::TForm_SndGoods(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_SndGoods"));
    setWindowTitle(QStringLiteral("发货出库"));
    // The widgets must exist before connectHandlers uses them. No order data is read here, since
    // TradeID is not yet known; that waits for the first show.
    buildUi();
    connectHandlers();
}

TForm_SndGoods::~TForm_SndGoods() = default;

void TForm_SndGoods::buildUi()
{
    using namespace sndgoods_detail;
    m_packing = new PackingListModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_packing);
    DBGrid1->verticalHeader()->hide();
    // Typing on a cell starts editing at once; which cells accept it is up to the model's flags.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // A goods number of 13 characters shows whole.
    DBGrid1->setColumnWidth(
        PackingListModel::NoColumn,
        qMax(90, FittingWidth(DBGrid1->fontMetrics(), FittingSample(QStringLiteral("GoodsNO")))));
    DBGrid1->setColumnWidth(PackingListModel::NameColumn, 160);
    // The short columns as wide as their captions (or a colour and size), so that the counts
    // show beside the goods without scrolling; 备注 takes what is left.
    const QFontMetrics metrics = DBGrid1->horizontalHeader()->fontMetrics();
    const struct
    {
        int column;
        QString sample;
    } shortColumns[] = {{PackingListModel::SpecColumn, QStringLiteral("黑色/XXL")},
                        {PackingListModel::UnitColumn, QStringLiteral("单位")},
                        {PackingListModel::CountColumn, QStringLiteral("数量")},
                        {PackingListModel::CheckColumn, QStringLiteral("校验量")}};
    for (const auto &entry : shortColumns)
        DBGrid1->setColumnWidth(entry.column, FittingWidth(metrics, entry.sample));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Adds up the columns before the remark, plus room for four characters of remark. With the
    // frame and a vertical scroll bar added below, the grid fits without scrolling sideways.
    int gridWidth = FittingWidth(metrics, QStringLiteral("备注备注"));
    for (int column = 0; column < PackingListModel::RemarkColumn; ++column)
        gridWidth += DBGrid1->columnWidth(column);
    DBGrid1->setMinimumWidth(gridWidth + 2 * DBGrid1->frameWidth() +
                             DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    suiEdit3 = edit("suiEdit3", this);

    auto *checkBox = new QGroupBox(QStringLiteral("货品校验"), this);
    auto *checkLayout = new QVBoxLayout(checkBox);
    checkLayout->addWidget(DBGrid1);
    auto *scanRow = new QHBoxLayout;
    auto *scanLabel = new QLabel(QStringLiteral("货品条码："), checkBox);
    scanLabel->setBuddy(suiEdit3);
    scanRow->addWidget(scanLabel);
    scanRow->addWidget(suiEdit3);
    scanRow->addWidget(
        greyLabel(QStringLiteral("<<建议采用条码枪直接扫描货品条码实现校验"), checkBox));
    scanRow->addStretch();
    checkLayout->addLayout(scanRow);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    suiComboBox1 = new FillOnDropDownBox(&ReadCourierNames, this);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    suiEdit1 = edit("suiEdit1", this);
    suiComboBox3 = new FillOnDropDownBox(&ReadPackageNames, this);
    suiComboBox3->setObjectName(QStringLiteral("suiComboBox3"));
    suiNumberEdit1 = edit("suiNumberEdit1", this);
    FitToMoney(suiNumberEdit1);
    suiEdit2 = edit("suiEdit2", this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("算重量？"));
    SpeedButton1->setAutoRaise(true);
    suiMemo1 = new QPlainTextEdit(this);
    suiMemo1->setObjectName(QStringLiteral("suiMemo1"));
    // Tab leaves the memo instead of entering a tab character. Enter still breaks the line, as the
    // memo is not among the fields with the event filter.
    suiMemo1->setTabChangesFocus(true);

    auto *fields = new QGridLayout;
    int row = 0;
    // Adds one caption and field per call and advances the shared row counter, so the order of the
    // calls is the order on screen. A field without an extra widget spans both columns; with one,
    // it leaves the last column free.
    const auto addField = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        fields->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        fields->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            fields->addWidget(extra, row, 2);
        ++row;
    };
    addField(QStringLiteral("发货时间："), DateTimePicker1);
    addField(QStringLiteral("发货方式："), suiComboBox1);
    addField(QStringLiteral("包裹单号："), suiEdit1);
    addField(QStringLiteral("包装："), suiComboBox3);
    addField(QStringLiteral("邮资："), suiNumberEdit1);
    addField(QStringLiteral("重量(克)："), suiEdit2, SpeedButton1);
    addField(QStringLiteral("备注："), suiMemo1);

    BitBtn3 = NewNamedButton(QStringLiteral("发货通知"), QStringLiteral("BitBtn3"), this);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    // Enter in a field moves on; only a button that has the focus takes it.
    for (QPushButton *button : {BitBtn3, BitBtn1, BitBtn2}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }

    auto *body = new QHBoxLayout;
    body->addWidget(checkBox, 3);
    body->addLayout(fields, 2);
    auto *footer = new QHBoxLayout;
    footer->addWidget(
        greyLabel(QStringLiteral("*配备一个条码扫描枪可以让您事半功倍（可以对交易编号、"
                                 "货品条码、包裹单号进行扫描）！"),
                  this),
        1);
    footer->addWidget(BitBtn3);
    footer->addWidget(BitBtn1);
    footer->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(footer);
    // As designed, or larger where the desktop's font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(860, 420)));
}

void TForm_SndGoods::connectHandlers()
{
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_SndGoods::BitBtn1Click));
    // Connected without the guard, as cancelling only sets a flag and closes.
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_SndGoods::suitempBitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_SndGoods::suitempBitBtn3Click));
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_SndGoods::SpeedButton1Click));
    // These are the fields where Enter has a meaning of its own: a scan in suiEdit3, a step to the
    // next field in the others.
    for (QWidget *field : std::initializer_list<QWidget *>{suiEdit3, suiComboBox1, suiEdit1,
                                                           suiComboBox3, suiNumberEdit1, suiEdit2})
        field->installEventFilter(this);
}

void TForm_SndGoods::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; m_shown keeps a later show from reloading
    // the order over what the user typed.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_SndGoods::FormShow()
{
    // Has to run before the fields are filled, since they take their texts from the values loaded
    // here. The packing list is reloaded afterwards so that it shows this order's lines.
    RunGuarded([this] {
        LoadTradePackage(TradeID);
        m_packing->reload();
    });
    // The date starts at today rather than at a stored shipping date.
    DateTimePicker1->setDate(Clock::today());
    suiNumberEdit1->setText(ActualPostage);
    suiEdit1->setText(WaybillNo);
    suiComboBox1->setEditText(ShipStyle);
    // The remark is kept with CR LF line ends while the text box works with LF. The replacement
    // runs on a copy, so ShipRemark itself stays as loaded.
    suiMemo1->setPlainText(
        QString(ShipRemark).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    suiComboBox3->setEditText(PackageName);
    suiEdit2->setText(ParcelWeight);
    // An order already shipped can be viewed and its notice sent, but not confirmed again. The
    // same enabled state later decides whether the notice handler saves.
    BitBtn1->setEnabled(NotYetShipped);
    BitBtn3->setEnabled(Openers::noticeMail().installed());
    suiEdit1->setFocus();
}

bool TForm_SndGoods::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed after the scan, so the Enter that ends a scanned code neither moves the
    // focus nor presses a button.
    if (watched == suiEdit3 && sndgoods_detail::isEnter(event)) {
        RunGuarded([this] { suiEdit3KeyPress(); });
        return true;
    }
    // After the last field the focus goes to the confirm button, or to cancel when confirm is
    // disabled and could not take it.
    if (FocusNextOnEnter(watched, event,
                         {suiComboBox1, suiEdit1, suiComboBox3, suiNumberEdit1, suiEdit2},
                         BitBtn1->isEnabled() ? BitBtn1 : BitBtn2))
        return true;
    return QDialog::eventFilter(watched, event);
}

QString TForm_SndGoods::memoText() const
{
    // Line ends are first reduced to LF and then widened. Without the first step a text already
    // holding "a\r\nb" would become "a\r\r\nb".
    QString text = suiMemo1->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

QString TForm_SndGoods::pickedDate() const
{
    return Clock::dateText(DateTimePicker1->date());
}

std::optional<double> TForm_SndGoods::takePostage()
{
    // An empty postage counts as 0, and the 0 is written into the field so that the user sees what
    // is used.
    if (suiNumberEdit1->text().isEmpty())
        suiNumberEdit1->setText(QStringLiteral("0"));
    const std::optional<double> postage = ParseTypedNumber(suiNumberEdit1->text());
    if (!postage) {
        dialogs().info(QStringLiteral("邮资必须是数字！"));
        suiNumberEdit1->setFocus();
        return std::nullopt;
    }
    // ActualPostage keeps the text as typed, while the caller gets the parsed number; on a bad
    // entry it keeps its former value.
    ActualPostage = suiNumberEdit1->text();
    return postage;
}

void TForm_SndGoods::takeShipValues()
{
    // Copies the fields without checking them. Package and weight are not included; the confirm
    // handler takes those itself.
    ShipDate = pickedDate();
    ShipRemark = memoText();
    ShipStyle = suiComboBox1->currentText();
    WaybillNo = suiEdit1->text();
}

void TForm_SndGoods::BitBtn1Click()
{
    using namespace sndgoods_detail;
    // Asked again at the click, because the order may have been deleted or shipped elsewhere since
    // the dialog loaded it.
    switch (ReadShipState(TradeID)) {
    case ShipState::Missing:
        dialogs().info(QStringLiteral("订单被删除或者无效，操作被取消！"));
        return;
    case ShipState::Shipped:
        dialogs().info(QStringLiteral("订单已经发货，操作被取消！"));
        return;
    case ShipState::Ready:
        break;
    }

    const std::optional<double> postage = takePostage();
    if (!postage)
        return;
    // Amounts from 0 to 100 pass without a question; 100.5 or -1 needs a yes. This is a warning,
    // not a limit.
    if ((*postage > 100 || *postage < 0) &&
        !dialogs().confirmYesNo(QStringLiteral("邮资可能不正常，确定继续吗？"), Confirm))
        return;

    // The values are taken over before they are checked, so a click refused further down still
    // leaves them changed. Confirmed, not the values, tells whether the dialog was accepted.
    takeShipValues();
    PackageName = suiComboBox3->currentText();
    ParcelWeight = suiEdit2->text();
    if (WaybillNo.isEmpty()) {
        dialogs().info(QStringLiteral("包裹单号(快递单号)不能为空！\r\n         请填写！"));
        suiEdit1->setFocus();
        return;
    }
    if (ShipStyle.isEmpty()) {
        dialogs().info(QStringLiteral("发货方式(快递公司)不能为空！\r\n        请选择！"));
        suiComboBox1->setFocus();
        return;
    }
    // Unlike the postage, an empty weight is not replaced by 0 before parsing.
    if (!ParseTypedNumber(ParcelWeight)) {
        dialogs().info(QStringLiteral("重量(克)必须是数字！"));
        suiEdit2->setFocus();
        return;
    }

    // Looked up from the courier now chosen, which may differ from the one loaded with the order.
    MonthlyPostage = IsMonthlyCourier(ShipStyle);
    // The stock check comes last, once the typed fields are in order; a shortage keeps the dialog
    // open.
    if (!CheckPackingStock())
        return;
    // Set before accept, so that it already holds when the dialog closes.
    Confirmed = true;
    accept();
}

bool TForm_SndGoods::CheckPackingStock()
{
    // An empty answer means the stock covers the packing list. Otherwise one article is named, so
    // with several short the user meets them one after another.
    const QString shortGoods = FirstShortGoods(PackingNeeds());
    if (shortGoods.isEmpty())
        return true;
    dialogs().info(StockShortText(shortGoods));
    return false;
}

void TForm_SndGoods::suitempBitBtn2Click()
{
    // Values taken over by an earlier click are not put back; the flag alone marks the dialog as
    // cancelled.
    Confirmed = false;
    reject();
}

void TForm_SndGoods::suitempBitBtn3Click()
{
    // The postage must be a number here too, because it may be saved below, but the question about
    // unusual amounts is not asked.
    const std::optional<double> postage = takePostage();
    if (!postage)
        return;
    takeShipValues();
    const QString recipient = CustomerMailAddress(CustomerID);
    // Saves the typed shipping values before the mail window opens, and only while confirming is
    // still possible; for an order loaded as shipped, the stored values are left alone.
    if (BitBtn1->isEnabled())
        SaveShippingNotice(TradeID, *postage, ShipDate, ShipRemark, ShipStyle, WaybillNo);

    Openers::NoticeMail mail;
    mail.TemplateCode = QStringLiteral("FHTZ");
    mail.MailSubject = QStringLiteral("来自“") + ShopName + QStringLiteral("”的发货通知");
    mail.MailTo = recipient;
    mail.TradeID = TradeID;
    // The mail carries the order's ID and a template code rather than a finished text. No result
    // is looked at, so the log entry below is written once this call returns, whether or not a
    // mail went out.
    Openers::noticeMail().open(this, mail);
    AddTradeLog(TradeID, QStringLiteral("发货通知"));
}

void TForm_SndGoods::SpeedButton1Click()
{
    // Package and goods weights are added, so 50 for the package and 300 for the goods make 350.
    // The sum replaces whatever weight was typed.
    suiEdit2->setText(Text::generalNumber(GetPackageWeight(suiComboBox3->currentText()) +
                                          GetTradeWeight(TradeID)));
}

void TForm_SndGoods::suiEdit3KeyPress()
{
    // The outcome decides what happens to the typed code: it is cleared when unknown or counted,
    // and left in the box when the goods are not in this order.
    const ScanOutcome outcome = ScanPackingBarcode(suiEdit3->text());
    switch (outcome.result) {
    case ScanResult::Empty:
        return;
    case ScanResult::UnknownBarcode:
        dialogs().info(QStringLiteral("该条码的商品不存在，请在商品目录增加！"));
        suiEdit3->clear();
        return;
    case ScanResult::NotInOrder:
        dialogs().info(QStringLiteral("该订单中没有条码对应的货品！"));
        return;
    case ScanResult::Counted:
        break;
    }
    // The scan changed the count behind the model, so the list is read again before the row is
    // looked up by its record id. When the row is not found, no cell is selected.
    const int row = m_packing->reloadAndFind(outcome.recId);
    if (row >= 0)
        DBGrid1->setCurrentIndex(m_packing->index(row, PackingListModel::CheckColumn));
    // Leaves the box empty for the next scan, which would otherwise be appended to this code.
    suiEdit3->clear();
}
