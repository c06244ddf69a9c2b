// The controls of the order amendment dialog and how they are laid out.
#include "order/registration/Addtradeinfo.h"

#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/TradeRecord.h"
#include "ui/SampleFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace addtradeinfoui_detail {

// Caption and field pairs, two pairs to a row.
QLabel *place(QGridLayout *grid, int at, const QString &caption, QWidget *field)
{
    // Each pair takes two columns, caption then field, so at = 4 lands in row 2, column 0 and at =
    // 5 in row 2, column 2. The caption gets the field's parent, so the field must already have
    // been created inside its group.
    return orderwindow::addCaptioned(grid, at / 2, (at % 2) * 2, caption, field,
                                     field->parentWidget());
}

const QStringList TradeStyles{QStringLiteral("普通销售"), QStringLiteral("现款现货"),
                              QStringLiteral("售后换货"), QStringLiteral("代发货"),
                              QStringLiteral("代销售")};

} // namespace addtradeinfoui_detail

// Builds the controls from top to bottom and must finish before wire() runs. Each build method
// creates its own group of fields and returns the panel, which is placed here.
void TForm_addinfo::buildUi()
{
    using namespace orderwindow;
    using namespace addtradeinfoui_detail;
    setObjectName(QStringLiteral("Form_addinfo"));
    setWindowTitle(QStringLiteral("[补充/变更]订单信息"));
    // A fixed border with the system menu alone.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    // The receiver above the customer, the copy buttons between them; the order beside both.
    auto *top = new QHBoxLayout;
    auto *people = new QVBoxLayout;
    people->addWidget(buildReceiver());
    auto *copy = new QHBoxLayout;
    SpeedButton1 =
        flatButton(this, "SpeedButton1", QStringLiteral("复制上面的收货人信息到下面的客户信息"));
    SpeedButton2 =
        flatButton(this, "SpeedButton2", QStringLiteral("复制下面的客户信息到上面的收货人信息"));
    copy->addWidget(SpeedButton1);
    copy->addWidget(SpeedButton2);
    copy->addStretch(1);
    people->addLayout(copy);
    people->addWidget(buildCustomer());
    // Stretch factors 3 and 2 share the width: of 500 spare pixels, about 300 go to the receiver
    // and customer side and 200 to the order panel.
    top->addLayout(people, 3);
    top->addWidget(buildOrder(), 2);
    column->addLayout(top);

    // The dialog is passed twice, as parent widget and as OrderGoodsGridHost. The host base is
    // private, so this conversion works only inside the class. The totals edits do not exist yet,
    // and a call to showGoodsTotal or postageText before buildTotals has returned would use a null
    // pointer.
    StringGrid1 = new OrderGoodsGrid(OrderGridVariant::Amendment, this, this);
    StringGrid1->setMinimumHeight(200);
    // The only stretch in this column, so spare height goes to the goods lines.
    column->addWidget(StringGrid1, 1);
    column->addWidget(buildTotals());

    resize(900, 680);
    // Comes last because the size hint depends on everything laid out above. expandedTo takes the
    // larger value in each direction: a hint of 940 x 650 gives a fixed 940 x 680, so larger fonts
    // widen the window instead of clipping it.
    setFixedSize(sizeHint().expandedTo(QSize(900, 680)));
}

QWidget *TForm_addinfo::buildReceiver()
{
    using namespace orderwindow;
    using namespace addtradeinfoui_detail;
    auto *group = new QGroupBox(QStringLiteral("收货人"), this);
    auto *grid = new QGridLayout(group);
    // Qt's default Tab order is the order of creation, so moving one of these lines also changes
    // where Tab goes.
    suiEdit5 = edit(group, "suiEdit5");
    suiComboBox2 = box(group, "suiComboBox2");
    suiComboBox1 = box(group, "suiComboBox1");
    suiComboBox4 = box(group, "suiComboBox4");
    suiEdit1 = edit(group, "suiEdit1");
    suiEdit2 = edit(group, "suiEdit2");
    suiEdit3 = edit(group, "suiEdit3");
    // Running index of the pairs; a new field takes the next free place, and those after it move
    // on by one.
    int at = 0;
    place(grid, at++, QStringLiteral("收货人："), suiEdit5);
    place(grid, at++, QStringLiteral("省/州："), suiComboBox2);
    place(grid, at++, QStringLiteral("市/县："), suiComboBox1);
    place(grid, at++, QStringLiteral("区/镇："), suiComboBox4);
    place(grid, at++, QStringLiteral("地址："), suiEdit1);
    place(grid, at++, QStringLiteral("电话："), suiEdit2);
    place(grid, at++, QStringLiteral("邮编："), suiEdit3);
    // Seven pairs leave at = 7, which gives row 4, while the last pair sits in row 3. The empty
    // row below the fields takes the spare height and keeps them together at the top.
    grid->setRowStretch(at / 2 + 1, 1);
    return group;
}

QWidget *TForm_addinfo::buildCustomer()
{
    using namespace orderwindow;
    using namespace addtradeinfoui_detail;
    auto *group = new QGroupBox(QStringLiteral("客户信息"), this);
    auto *grid = new QGridLayout(group);
    suiEdit4 = edit(group, "suiEdit4");
    suiComboBox5 = box(group, "suiComboBox5");
    suiComboBox7 = box(group, "suiComboBox7");
    suiComboBox8 = box(group, "suiComboBox8");
    suiComboBox9 = box(group, "suiComboBox9");
    suiEdit6 = edit(group, "suiEdit6");
    suiEdit7 = edit(group, "suiEdit7");
    suiEdit8 = edit(group, "suiEdit8");
    suiEdit9 = edit(group, "suiEdit9");
    suiComboBox16 = box(group, "suiComboBox16");
    suiEdit10 = edit(group, "suiEdit10");
    int at = 0;
    place(grid, at++, QStringLiteral("姓名："), suiEdit4);
    // The caption is kept in a member because it has to be hidden along with its box. The hidden
    // pair still uses up index 1, so the province starts in row 1 and does not move into the gap.
    m_classCaption = place(grid, at++, QStringLiteral("类别："), suiComboBox5);
    place(grid, at++, QStringLiteral("省/州："), suiComboBox7);
    place(grid, at++, QStringLiteral("市/县："), suiComboBox8);
    place(grid, at++, QStringLiteral("区/镇："), suiComboBox9);
    place(grid, at++, QStringLiteral("地址："), suiEdit6);
    place(grid, at++, QStringLiteral("邮编："), suiEdit7);
    place(grid, at++, QStringLiteral("QQ/MSN："), suiEdit8);
    place(grid, at++, QStringLiteral("电话："), suiEdit9);
    place(grid, at++, QStringLiteral("会员等级："), suiComboBox16);
    place(grid, at++, QStringLiteral("Email："), suiEdit10);
    // The class is carried through unchanged, never shown.
    m_classCaption->hide();
    // Hidden but still filled by loadRecord and read by amendment(), so the stored class goes back
    // as it came.
    suiComboBox5->hide();
    return group;
}

QWidget *TForm_addinfo::buildOrder()
{
    using namespace orderwindow;
    using namespace addtradeinfoui_detail;
    auto *panel = new QGroupBox(this);
    auto *grid = new QGridLayout(panel);
    suiComboBox10 = box(panel, "suiComboBox10");
    // The box is hidden further down, yet it carries the order's stored style from loading to
    // saving, as the customer class box does.
    suiComboBox10->setItems(TradeStyles);
    suiComboBox11 = box(panel, "suiComboBox11");
    suiComboBox11->setItems(ChargeType::all());
    suiComboBox12 = box(panel, "suiComboBox12");
    suiComboBox13 = box(panel, "suiComboBox13");
    suiComboBox15 = box(panel, "suiComboBox15");
    suiEdit12 = edit(panel, "suiEdit12");
    SpeedButton3 = flatButton(panel, "SpeedButton3", QStringLiteral("执行>>"));
    suiEdit11 = edit(panel, "suiEdit11");
    suiEdit17 = edit(panel, "suiEdit17");
    suiMemo1 = named<QPlainTextEdit>(panel, "suiMemo1");
    suiMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for two lines of text plus 10 pixels for frame and margins: a line spacing of 16 gives
    // a height of 42.
    suiMemo1->setFixedHeight(suiMemo1->fontMetrics().lineSpacing() * 2 + 10);

    m_tradeStyleCaption = captionFor(QStringLiteral("订单类别："), suiComboBox10, panel);
    m_tradeStyleCaption->hide();
    suiComboBox10->hide();
    // The discount edit and its button share one grid cell through this inner layout, which is why
    // that row is put together by hand and not with addCaptioned.
    auto *discount = new QHBoxLayout;
    discount->addWidget(suiEdit12);
    discount->addWidget(SpeedButton3);
    int row = 0;
    // Caption and field share a row: the first call uses row as it is and the second one moves it
    // on. The other rows written as two calls below follow the same pattern.
    grid->addWidget(m_tradeStyleCaption, row, 0);
    grid->addWidget(suiComboBox10, row++, 1);
    for (const auto &[caption, field] :
         QList<QPair<QString, QWidget *>>{{QStringLiteral("结算方式："), suiComboBox11},
                                          {QStringLiteral("交易店铺："), suiComboBox12},
                                          {QStringLiteral("发货方式："), suiComboBox13},
                                          {QStringLiteral("执行价格："), suiComboBox15}})
        addCaptioned(grid, row++, 0, caption, field, panel);
    grid->addWidget(captionFor(QStringLiteral("折扣："), suiEdit12, panel), row, 0);
    grid->addLayout(discount, row++, 1);
    addCaptioned(grid, row++, 0, QStringLiteral("客户备注："), suiEdit11, panel);
    addCaptioned(grid, row++, 0, QStringLiteral("关联套餐："), suiEdit17, panel);
    // Aligned to the top so that the caption stands beside the memo's first line and is not
    // centred against its full height.
    grid->addWidget(captionFor(QStringLiteral("客服备注："), suiMemo1, panel), row, 0,
                    Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(suiMemo1, row++, 1);
    // By now row is one past the memo's, so the stretch falls on an empty row and the fields stay
    // at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

QWidget *TForm_addinfo::buildTotals()
{
    using namespace orderwindow;
    using namespace addtradeinfoui_detail;
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    suiEdit13 = edit(panel, "suiEdit13");
    // Read-only blocks typing alone. The program can still set the text, and textChanged still
    // fires, which marks the order as changed when the totals move.
    suiEdit13->setReadOnly(true);
    suiEdit14 = edit(panel, "suiEdit14");
    suiEdit15 = edit(panel, "suiEdit15");
    suiEdit15->setReadOnly(true);
    suiEdit16 = edit(panel, "suiEdit16");
    // Only the three amounts are fitted to money texts; the weight keeps its normal width.
    for (QLineEdit *money : {suiEdit13, suiEdit14, suiEdit15})
        FitToMoney(money);
    // wire() connects this button straight to the grid, whose column layout it stores.
    SpeedButton4 = flatButton(panel, "SpeedButton4", QStringLiteral("记住表格布局"));
    // Enter in a field without Enter handling must not save: neither button is the default.
    BitBtn1 = pushButton(panel, "BitBtn1", QStringLiteral("确定[&O]"), false);
    BitBtn2 = pushButton(panel, "BitBtn2", QStringLiteral("取消[&C]"), false);

    for (const auto &[caption, field] :
         QList<QPair<QString, QLineEdit *>>{{QStringLiteral("货款合计："), suiEdit13},
                                            {QStringLiteral("应收邮资："), suiEdit14},
                                            {QStringLiteral("应收合计："), suiEdit15},
                                            {QStringLiteral("参考重量："), suiEdit16}})
        addCaptioned(row, caption, field, panel);
    row->addWidget(SpeedButton4);
    // Takes up the free width, which pushes the two closing buttons to the right edge.
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    return panel;
}
