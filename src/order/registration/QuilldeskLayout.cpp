// The controls of the manual order window and how they are laid out on Panel1.
#include "order/registration/Quilldesk.h"

#include "order/registration/OrderGoodsGrid.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/OrderFormParts.h"
#include "order/registration/TradeRecord.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace quilldesklayout_detail {

constexpr int PanelWidth = 886;
constexpr int PanelHeight = 569;

// An edit shown like a label: no frame, the window's face colour.
void asFaceText(QLineEdit *edit)
{
    edit->setFrame(false);
    orderwindow::onWindowFace(edit);
}

// A page of the tabs with the grid its fields go on.
std::pair<QWidget *, QGridLayout *> tabPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    return {page, grid};
}

} // namespace quilldesklayout_detail

void TForm_Quilldesk::buildUi()
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    setObjectName(QStringLiteral("Form_Quilldesk"));
    setWindowTitle(QStringLiteral("订单登记"));
    resize(884, 560);
    setMinimumWidth(150);

    Panel1 = named<QFrame>(this, "Panel1");
    Panel1->setFixedSize(PanelWidth, PanelHeight);

    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    auto *header = new QGridLayout;
    buildHeader(header);
    column->addLayout(header);

    auto *middle = new QHBoxLayout;
    PageControl1 = named<QTabWidget>(Panel1, "PageControl1");
    PageControl1->setDocumentMode(true);
    PageControl1->addTab(buildCustomerPage(), QStringLiteral("客户"));
    PageControl1->addTab(buildReceiverPage(), QStringLiteral("收货人"));
    Memo1 = named<QPlainTextEdit>(PageControl1, "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl1->addTab(Memo1, QStringLiteral("长备注"));
    middle->addWidget(PageControl1, 3);
    auto *settlement = new QGridLayout;
    buildSettlement(settlement);
    middle->addLayout(settlement, 2);
    column->addLayout(middle);

    buildLines(column);
    FormResize();
}

void TForm_Quilldesk::buildHeader(QGridLayout *grid)
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    QWidget *panel = Panel1;
    ComboBox1 = box(panel, "ComboBox1");
    suiEdit11 = edit(panel, "suiEdit11");
    Edit22 = edit(panel, "Edit22");
    Edit21 = edit(panel, "Edit21");
    asFaceText(Edit21);
    // Only a preview: the registration draws its own number.
    Edit21->setReadOnly(true);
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
        at += 2;
    }
}

QWidget *TForm_Quilldesk::buildCustomerPage()
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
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
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

QWidget *TForm_Quilldesk::buildReceiverPage()
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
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
    for (int at = 0; at < fields.size(); ++at) {
        const auto &[caption, field] = fields[at];
        if (field == suiComboBox10)
            addCaptionedWithButton(grid, at / 2, 0, caption, field, suiButton1, page);
        else
            addCaptioned(grid, at / 2, (at % 2) * 2, caption, field, page);
    }
    grid->addWidget(captionFor(QStringLiteral("地址："), suiEdit4, page), 3, 0);
    grid->addWidget(suiEdit4, 3, 1, 1, 3);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

void TForm_Quilldesk::buildSettlement(QGridLayout *grid)
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    QWidget *panel = Panel1;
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
                                          {QStringLiteral("客户备注："), suiEdit9},
                                          {QStringLiteral("结算方式："), suiComboBox1},
                                          {QStringLiteral("发货方式："), suiComboBox13}}) {
        grid->addWidget(captionFor(caption, field, panel), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    }
    grid->addWidget(captionFor(QStringLiteral("备注："), suiEdit6, panel), row, 0);
    grid->addWidget(suiEdit6, row, 1);
    grid->addWidget(SpeedButton14, row, 2);
    grid->setRowStretch(row + 1, 1);
}

void TForm_Quilldesk::buildLines(QVBoxLayout *column)
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    QWidget *panel = Panel1;
    StringGrid1 = new OrderGoodsGrid(OrderGridVariant::ManualOrder, this, panel);
    column->addWidget(StringGrid1, 1);

    SpeedButton6 = flatButton(panel, "SpeedButton6", QStringLiteral("批量添加>>"));
    suiEdit12 = edit(panel, "suiEdit12");
    suiEdit7 = edit(panel, "suiEdit7");
    suiEdit7->setReadOnly(true);
    Edit18 = box(panel, "Edit18");
    Edit18->setCompletion(false);
    suiEdit2 = edit(panel, "suiEdit2");
    suiEdit2->setReadOnly(true);
    suiEdit10 = edit(panel, "suiEdit10");
    // Enter on a focused button presses it.
    BitBtn1 = pushButton(panel, "BitBtn1", QStringLiteral("登记[&R]"), true);
    suiButton2 = pushButton(panel, "suiButton2", QStringLiteral("作废[&E]"), true);

    SpeedButton2 = flatButton(panel, "SpeedButton2", QStringLiteral("分析剪切板>>"));
    SpeedButton2->hide();
    RichEdit1 = hiddenPasteMemo(panel);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton6);
    addCaptioned(bottom, QStringLiteral("条码定位："), suiEdit12, panel);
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

void TForm_Quilldesk::setChargeTypeRed(bool red)
{
    using namespace orderwindow;
    using namespace quilldesklayout_detail;
    QWidget *text = suiComboBox1->lineEdit();
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, red ? QColor(Qt::red) : this->palette().color(QPalette::Text));
    text->setPalette(palette);
}

void TForm_Quilldesk::showOrderCount(const QString &caption, bool anyOrder)
{
    SpeedButton5->setText(caption);
    orderwindow::setTextColour(SpeedButton5, anyOrder ? Qt::red : Qt::gray);
}
