/*
 * Shows one waybill in editable boxes and prints whatever the boxes hold. Data takes one way
 * through the window: setRequest copies the request into the members, FormShow moves the members
 * into the boxes and adds the sender and the template list, and the print handler reads the boxes
 * alone. The members must therefore be set before the window is shown, and corrections typed by
 * the user never flow back into them. The dialog is left by the close button, not by printing, so
 * one waybill can be printed again after a correction.
 */
#include "order/shipping/PrintPackageBill.h"

#include "core/AppGlobals.h"
#include "order/review/SearchPrinting.h"
#include "order/shipping/WaybillBuffer.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "shell/ReportFiles.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace printpackagebill_detail {

// Creates a line edit that belongs to `parent` and carries its member's name as object name, which
// is what findChild and style sheet selectors go by. The name is read as Latin-1, so keep it plain
// ASCII.
QLineEdit *box(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace printpackagebill_detail

TForm_PrintPackageBill::TForm_PrintPackageBill(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_PrintPackageBill"));
    setWindowTitle(QStringLiteral("货运单套打"));
    buildUi();
    // The size hint comes from the layout, so the boxes must exist before the size is fixed.
    // Filling the template list later cannot resize the window.
    setFixedSize(sizeHint());
}

// Builds the three blocks of boxes, the template row and the focus jumps. No tab order is set, so
// Tab follows the order in which the widgets are created; a new box has to be created at the place
// where Tab should reach it, not just added to the form there.
void TForm_PrintPackageBill::buildUi()
{
    using printpackagebill_detail::box;
    auto *sender = new QGroupBox(QStringLiteral("发件人"), this);
    auto *senderForm = new QFormLayout(sender);
    Edit5 = box(sender, "Edit5");
    suiEdit4 = box(sender, "suiEdit4");
    suiEdit2 = box(sender, "suiEdit2");
    suiEdit5 = box(sender, "suiEdit5");
    Edit7 = box(sender, "Edit7");
    Edit8 = box(sender, "Edit8");
    Edit6 = box(sender, "Edit6");
    senderForm->addRow(QStringLiteral("姓名"), Edit5);
    senderForm->addRow(QStringLiteral("省份"), suiEdit4);
    senderForm->addRow(QStringLiteral("市/县"), suiEdit2);
    senderForm->addRow(QStringLiteral("区/镇"), suiEdit5);
    senderForm->addRow(QStringLiteral("地址"), Edit7);
    senderForm->addRow(QStringLiteral("邮编"), Edit8);
    senderForm->addRow(QStringLiteral("电话"), Edit6);

    auto *receiver = new QGroupBox(QStringLiteral("收件人"), this);
    auto *receiverForm = new QFormLayout(receiver);
    Edit1 = box(receiver, "Edit1");
    suiEdit9 = box(receiver, "suiEdit9");
    // Two boxes share the name row. The layout is created without a parent because addRow takes it
    // over.
    auto *names = new QHBoxLayout;
    names->addWidget(Edit1);
    names->addWidget(suiEdit9);
    suiEdit7 = box(receiver, "suiEdit7");
    suiEdit1 = box(receiver, "suiEdit1");
    suiEdit8 = box(receiver, "suiEdit8");
    Edit3 = box(receiver, "Edit3");
    Edit4 = box(receiver, "Edit4");
    Edit2 = box(receiver, "Edit2");
    receiverForm->addRow(QStringLiteral("姓名"), names);
    receiverForm->addRow(QStringLiteral("州/省"), suiEdit7);
    receiverForm->addRow(QStringLiteral("市/县"), suiEdit1);
    receiverForm->addRow(QStringLiteral("区/镇"), suiEdit8);
    receiverForm->addRow(QStringLiteral("地址"), Edit3);
    receiverForm->addRow(QStringLiteral("邮编"), Edit4);
    receiverForm->addRow(QStringLiteral("电话"), Edit2);

    auto *parcel = new QWidget(this);
    auto *parcelForm = new QFormLayout(parcel);
    Edit9 = box(parcel, "Edit9");
    Edit10 = box(parcel, "Edit10");
    suiEdit14 = box(parcel, "suiEdit14");
    FitToMoney(Edit10);
    FitToMoney(suiEdit14);
    auto *value = new QHBoxLayout;
    // The stretch factors split the row 3 to 1, so about 400 pixels give 300 to the amount in
    // words and 100 to the figures.
    value->addWidget(Edit10, 3);
    value->addWidget(suiEdit14, 1);
    suiEdit12 = box(parcel, "suiEdit12");
    suiEdit11 = box(parcel, "suiEdit11");
    suiEdit13 = box(parcel, "suiEdit13");
    suiEdit10 = box(parcel, "suiEdit10");
    suiEdit15 = box(parcel, "suiEdit15");
    suiEdit16 = box(parcel, "suiEdit16");
    parcelForm->addRow(QStringLiteral("内装品"), Edit9);
    parcelForm->addRow(QStringLiteral("货品额"), value);
    parcelForm->addRow(QStringLiteral("店铺"), suiEdit12);
    parcelForm->addRow(QStringLiteral("订单号"), suiEdit11);
    parcelForm->addRow(QStringLiteral("重量"), suiEdit13);
    parcelForm->addRow(QStringLiteral("备注"), suiEdit10);
    parcelForm->addRow(QStringLiteral("原始单号"), suiEdit15);
    parcelForm->addRow(QStringLiteral("支付号"), suiEdit16);

    suiComboBox1 = new QComboBox(this);
    suiComboBox1->setObjectName(QStringLiteral("suiComboBox1"));
    // Editable, because the style to print with need not be in the list: FormShow sets the text
    // directly and the print handler takes the text, not the index.
    suiComboBox1->setEditable(true);
    suiComboBox1->setMaxVisibleItems(20);
    suiComboBox1->setMinimumWidth(180);
    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter moves between boxes; it must not press a button by itself.
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        // Push buttons inside a QDialog start out as auto-default, so this flag has to be cleared
        // explicitly. Otherwise Enter in a line edit would move the focus and also click a button.
        button->setAutoDefault(false);
        button->setDefault(false);
        // With auto-default off, a focused button reacts to Space but not to Enter; the event
        // filter gives Enter back to it.
        button->installEventFilter(this);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("套打模板："), this));
    bottom->addWidget(suiComboBox1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);

    auto *people = new QHBoxLayout;
    people->addWidget(sender);
    people->addWidget(receiver);
    auto *page = new QWidget(this);
    // A plain child widget does not paint its own background, so without this the white palette
    // set below would not show.
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(people);
    pageLayout->addWidget(parcel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(bottom);

    // Enter does not simply follow Tab. From the receiver's name it passes over the nickname box,
    // from the sender's phone it passes over the whole receiver block to the goods, and from
    // either of the last two numbers it lands on the print button, where a second Enter prints.
    connect(Edit5, &QLineEdit::returnPressed, suiEdit4, [this] { suiEdit4->setFocus(); });
    connect(Edit1, &QLineEdit::returnPressed, suiEdit7, [this] { suiEdit7->setFocus(); });
    connect(Edit6, &QLineEdit::returnPressed, Edit9, [this] { Edit9->setFocus(); });
    connect(suiEdit15, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    connect(suiEdit16, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_PrintPackageBill::suitempBitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_PrintPackageBill::suitempBitBtn2Click);
}

// Copies the request into the members and touches no box. After FormShow has run, a further call
// would change the members but not what is shown or printed.
void TForm_PrintPackageBill::setRequest(const Openers::PackageBillRequest &request)
{
    ReceiverNick = request.ReceiverNick;
    ReceiverName = request.ReceiverName;
    Province = request.Province;
    City = request.City;
    Area = request.Area;
    Address = request.Address;
    Zip = request.Zip;
    Phone = request.Phone;
    GoodsText = request.GoodsText;
    GoodsValue = request.GoodsValue;
    GoodsValueSmall = request.GoodsValueSmall;
    ShopName = request.ShopName;
    TradeNO = request.TradeNO;
    Weight = request.Weight;
    Remark = request.Remark;
    PlatformOrderNo = request.PlatformOrderNo;
    PaymentNo = request.PaymentNo;
    ShippingStyle = request.ShippingStyle;
}

void TForm_PrintPackageBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow overwrites the boxes, so it is tied to m_shown and not run on every show event,
    // which would throw away typed corrections.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_PrintPackageBill::eventFilter(QObject *watched, QEvent *event)
{
    // A focused button takes Enter as a click.
    if ((watched == BitBtn1 || watched == BitBtn2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the number pad. Returning true ends the key
        // press here, so neither the button nor the dialog handles it a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_PrintPackageBill::FormShow()
{
    suiEdit9->setText(ReceiverNick);
    Edit1->setText(ReceiverName);
    suiEdit7->setText(Province);
    suiEdit1->setText(City);
    suiEdit8->setText(Area);
    Edit3->setText(Address);
    Edit4->setText(Zip);
    Edit2->setText(Phone);
    Edit10->setText(GoodsValue);
    suiEdit14->setText(GoodsValueSmall);
    suiEdit12->setText(ShopName);
    suiEdit11->setText(TradeNO);
    suiEdit13->setText(Weight);
    suiEdit10->setText(Remark);
    suiEdit15->setText(PlatformOrderNo);
    suiEdit16->setText(PaymentNo);

    // The sender is looked up by the shop member at this moment. Editing the shop box afterwards
    // changes the printed shop but leaves the sender as it is.
    const WaybillSender sender = ReadWaybillSender(ShopName);
    Edit5->setText(sender.man);
    Edit6->setText(sender.tel);
    Edit7->setText(sender.adr);
    Edit8->setText(sender.zip);
    suiEdit2->setText(sender.city);
    suiEdit4->setText(sender.province);
    suiEdit5->setText(sender.area);

    suiComboBox1->clear();
    // The first item added to an empty combo box becomes current, so the oldest rowid is the
    // fallback style.
    for (const QSqlRecord &row :
         Db::select(MainConnStr,
                    QStringLiteral("SELECT Style FROM reportSource WHERE ReportName = ? "
                                   "ORDER BY rowid"),
                    {WaybillReport}))
        suiComboBox1->addItem(row.value(0).toString());
    // Later settings win: first list entry, then the report's own style if it has a row, then the
    // requested style. With the list A, B, the report style B and the request C, the box shows C;
    // without a request it shows B.
    if (Db::exists(MainConnStr, QStringLiteral("SELECT 1 FROM report WHERE ReportName = ?"),
                   {WaybillReport}))
        suiComboBox1->setEditText(GetReportStyle(WaybillReport));
    Edit9->setText(GoodsText);
    if (!ShippingStyle.isEmpty())
        suiComboBox1->setEditText(ShippingStyle);
    Edit9->setFocus();
}

// Builds the buffer row from the boxes, writes it, then prints it; the write has to come first
// because printing is given only the template and no row. A non-empty return text from the print
// call is shown to the user.
void TForm_PrintPackageBill::suitempBitBtn1Click()
{
    OverprintRow row;
    row.SndMan = Edit5->text();
    row.SndTel = Edit6->text();
    row.SndProvince = suiEdit4->text();
    row.SndCity = suiEdit2->text();
    row.SndArea = suiEdit5->text();
    row.SndAdr = Edit7->text();
    row.SndZip = Edit8->text();
    row.RcvMan = Edit1->text();
    row.RcvTel = Edit2->text();
    row.RcvProvince = suiEdit7->text();
    row.RcvCity = suiEdit1->text();
    row.RcvArea = suiEdit8->text();
    row.RcvAdr = Edit3->text();
    row.RcvZip = Edit4->text();
    row.Goods = Edit9->text();
    // The amount in words and the amount in figures are taken as typed. Neither is worked out from
    // the other, so a correction has to be made in both boxes.
    row.GoodsValue = Edit10->text();
    row.GoodsValue_Small = suiEdit14->text();
    row.CustomerID = suiEdit9->text();
    row.Remark = suiEdit10->text();
    row.TradeNO = suiEdit11->text();
    row.Shop = suiEdit12->text();
    // Some columns are named unlike their boxes: the weight travels in Reserved2, the payment
    // number in RcvID and the nickname in CustomerID. A template has to use these column names.
    row.Reserved2 = suiEdit13->text();
    row.sTradeNO = suiEdit15->text();
    row.RcvID = suiEdit16->text();
    EnsureExpressGoodsValueSmall();
    WriteOverprintRow(row);
    const QString failure = PrintWaybillBuffer(this, suiComboBox1->currentText(), false);
    if (!failure.isEmpty())
        dialogs().message(failure);
}

void TForm_PrintPackageBill::suitempBitBtn2Click()
{
    reject();
}

// The window lives on the stack and exec blocks until it is closed. The result of exec is ignored,
// since printing happens while the dialog is open.
void OpenPackageBill(QWidget *owner, const Openers::PackageBillRequest &request)
{
    TForm_PrintPackageBill window(owner);
    window.setRequest(request);
    window.exec();
}
