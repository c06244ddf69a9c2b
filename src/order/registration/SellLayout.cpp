// The controls of the cash sale window and how they are laid out: the document data on top,
// the goods on the left, the customer and the payment on the right.
#include "order/registration/Sell.h"

#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/TradeRecord.h"
#include "ui/SampleFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selllayout_detail {

// A read-only box on the window's grey.
void asGreyBox(QLineEdit *edit)
{
    // Read-only stops typing but not setText, which still fires textChanged; Edit15 depends on
    // that to drive the pole display.
    edit->setReadOnly(true);
    orderwindow::onWindowFace(edit);
}

} // namespace selllayout_detail

// buildHeader has to run before buildGoods, because it creates RichEdit1 and buildGoods places it.
// The part layouts are created without a parent and are taken over by the layout they are added
// to, while the controls belong to the window from the start.
void TForm_sell::buildUi()
{
    setObjectName(QStringLiteral("Form_sell"));
    setWindowTitle(QStringLiteral("现款销售"));
    resize(880, 560);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(buildHeader());
    auto *body = new QHBoxLayout;
    // Stretch 3 to 2 gives the goods about three fifths of the width. The body's own stretch of 1
    // lets it take the spare height, leaving the header at its natural size.
    body->addLayout(buildGoods(), 3);
    body->addLayout(buildCustomer(), 2);
    column->addLayout(body, 1);
}

QGridLayout *TForm_sell::buildHeader()
{
    using namespace orderwindow;
    using namespace selllayout_detail;
    suiEdit3 = edit(this, "suiEdit3");
    asGreyBox(suiEdit3);
    suiEdit3->setFrame(false);
    suiEdit1 = edit(this, "suiEdit1");
    suiComboBox3 = box(this, "suiComboBox3");
    suiComboBox3->setMinimumWidth(140);
    suiCheckBox3 = check(this, "suiCheckBox3", QStringLiteral("记住"));
    SpeedButton2 = flatButton(this, "SpeedButton2", QStringLiteral("分析订单>>"));
    SpeedButton2->setToolTip(QStringLiteral("将订单内容复制后，点分析生成订单"));
    SpeedButton2->hide();
    RichEdit1 = hiddenPasteMemo(this);

    auto *grid = new QGridLayout;
    // A caption and its field take two neighbouring columns, so the three pairs start at 0, 2 and
    // 4 and the single controls follow in 6 and 7.
    addCaptioned(grid, 0, 0, QStringLiteral("业务编号："), suiEdit3, this);
    addCaptioned(grid, 0, 2, QStringLiteral("日期："), suiEdit1, this);
    addCaptioned(grid, 0, 4, QStringLiteral("交易店铺："), suiComboBox3, this);
    grid->addWidget(suiCheckBox3, 0, 6);
    grid->addWidget(SpeedButton2, 0, 7);
    // Column 8 is empty and absorbs the spare width, which keeps the header's fields together on
    // the left.
    grid->setColumnStretch(8, 1);
    return grid;
}

QVBoxLayout *TForm_sell::buildGoods()
{
    using namespace orderwindow;
    using namespace selllayout_detail;
    // The window is passed twice because it is both the grid's parent widget and its host, the one
    // that supplies price type and discount and receives total and weight.
    StringGrid1 = new OrderGoodsGrid(OrderGridVariant::CashSale, this, this);
    suiEdit2 = edit(this, "suiEdit2");
    suiEdit12 = edit(this, "suiEdit12");
    suiEdit12->setReadOnly(true);

    auto *goods = new QVBoxLayout;
    goods->addWidget(StringGrid1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(captionFor(QStringLiteral("请输入条形码："), suiEdit2, this));
    bottom->addWidget(suiEdit2, 1);
    addCaptioned(bottom, QStringLiteral("货品重量："), suiEdit12, this);
    goods->addLayout(bottom);
    // A hidden widget takes no room in the layout, so the memo leaves no gap under the barcode
    // row.
    goods->addWidget(RichEdit1);
    return goods;
}

QVBoxLayout *TForm_sell::buildCustomer()
{
    using namespace orderwindow;
    using namespace selllayout_detail;
    Edit3 = edit(this, "Edit3");
    Button1 = ellipsisButton(this, "Button1", QStringLiteral("选择客户"));
    suiCheckBox1 = check(this, "suiCheckBox1", QStringLiteral("不记录客户信息"));
    Edit8 = edit(this, "Edit8");
    SpeedButton5 = flatButton(this, "SpeedButton5", QStringLiteral("0笔订单"));
    setTextColour(SpeedButton5, Qt::gray);
    SpeedButton10 = flatButton(this, "SpeedButton10", QStringLiteral("包裹单套打"));
    SpeedButton10->setToolTip(QStringLiteral("打印“信签”，可贴于邮局包裹、信封"));
    Edit4 = edit(this, "Edit4");
    Edit5 = edit(this, "Edit5");
    Edit6 = edit(this, "Edit6");
    Edit7 = edit(this, "Edit7");
    suiEdit8 = edit(this, "suiEdit8");
    suiComboBox1 = box(this, "suiComboBox1");
    suiComboBox2 = box(this, "suiComboBox2");
    SpeedButton3 = flatButton(this, "SpeedButton3", QStringLiteral("↻"));
    SpeedButton3->setToolTip(QStringLiteral("按执行价格重新计价"));
    Edit15 = edit(this, "Edit15");
    asGreyBox(Edit15);
    Edit14 = edit(this, "Edit14");
    suiComboBox6 = box(this, "suiComboBox6");
    // These entries are the user's way to set the type: eventFilter drops typed characters, so a
    // choice has to come from the list.
    suiComboBox6->setItems(QStringList{ChargeType::Cash, ChargeType::Bank, ChargeType::Escrow,
                                       ChargeType::OnAccount, ChargeType::PreDeposit, QString(),
                                       QString()});
    // With typing blocked there is no partial text to complete.
    suiComboBox6->setCompletion(false);
    suiCheckBox2 = check(this, "suiCheckBox2", QStringLiteral("记住"));
    suiEdit4 = edit(this, "suiEdit4");
    for (QLineEdit *money : {Edit15, Edit14, suiEdit4})
        FitToMoney(money);
    suiMemo1 = named<QPlainTextEdit>(this, "suiMemo1");
    // Caps the remark's height so that it cannot push the payment controls and buttons down.
    suiMemo1->setMaximumHeight(60);
    CheckBox1 = check(this, "CheckBox1", QStringLiteral("打印销售单"));
    suiCheckBox5 = check(this, "suiCheckBox5", QStringLiteral("打开钱箱"));
    SpeedButton1 = flatButton(this, "SpeedButton1", QStringLiteral("打开钱箱"));
    // Enter on a focused button presses it.
    BitBtn1 = pushButton(this, "BitBtn1", QStringLiteral("售出[&S]"), true);
    BitBtn5 = pushButton(this, "BitBtn5", QStringLiteral("作废[&E]"), true);

    auto *grid = new QGridLayout;
    int row = 0;
    // Puts the caption and field into the current row, an optional extra into column 2, and then
    // moves on. row is captured by reference, so calls and the direct row++ uses below share one
    // counter, and the order of the calls is the order on screen.
    const auto addRow = [&](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        addCaptioned(grid, row, 0, caption, field, this);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    // This helper does not advance the row; the row++ on the next line does. Edit3 and
    // suiCheckBox1 thus share row 0, and Edit8 lands in row 1.
    addCaptionedWithButton(grid, row, 0, QStringLiteral("客户网名："), Edit3, Button1, this);
    grid->addWidget(suiCheckBox1, row++, 2);
    addRow(QStringLiteral("姓名："), Edit8, SpeedButton5);
    // SpeedButton10 has row 2 to itself, below SpeedButton5, so Edit4 starts in row 3.
    grid->addWidget(SpeedButton10, row++, 2);
    addRow(QStringLiteral("联系电话："), Edit4);
    addRow(QStringLiteral("Email："), Edit5);
    addRow(QStringLiteral("地址："), Edit6);
    addRow(QStringLiteral("邮编："), Edit7);
    addRow(QStringLiteral("QQ/MSN："), suiEdit8);
    addRow(QStringLiteral("会员等级："), suiComboBox1);
    addRow(QStringLiteral("执行价格："), suiComboBox2, SpeedButton3);
    addRow(QStringLiteral("合计应收："), Edit15);
    addRow(QStringLiteral("实际结算："), Edit14);
    addRow(QStringLiteral("结算方式："), suiComboBox6, suiCheckBox2);
    // The note is passed as the row's extra widget and so stands beside the cost field in column
    // 2.
    auto *costNote = new QLabel(QStringLiteral("*计入交易成本"), this);
    setTextColour(costNote, Qt::gray);
    addRow(QStringLiteral("其它费用："), suiEdit4, costNote);
    addRow(QStringLiteral("备注："), suiMemo1);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(CheckBox1);
    boxes->addWidget(suiCheckBox5);
    boxes->addWidget(SpeedButton1);
    boxes->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn5);

    auto *customer = new QVBoxLayout;
    customer->addLayout(grid);
    customer->addLayout(boxes);
    customer->addLayout(buttons);
    // One running text is split by hand over four labels, with breaks inside words and sentences.
    // A change of wording means dividing the pieces again.
    for (const char *text : {"该功能用于不需要经过邮路,直接提货情况的销售/批",
                             "发,例如同城交易,也可作为实体店的POS系统。售出后，销",
                             "售单进入“已结束”状态，", "可在订单查询中查询。"}) {
        auto *info = new QLabel(QString::fromUtf8(text), this);
        setTextColour(info, Qt::gray);
        customer->addWidget(info);
    }
    // The stretch at the end takes the spare height, so the rows above stay together at the top.
    customer->addStretch(1);
    return customer;
}

// Called through the customer entry's interface. Red marks a customer with orders and grey one
// without, matching the grey zero count that buildCustomer starts with.
void TForm_sell::showOrderCount(const QString &caption, bool anyOrder)
{
    SpeedButton5->setText(caption);
    orderwindow::setTextColour(SpeedButton5, anyOrder ? Qt::red : Qt::gray);
}
