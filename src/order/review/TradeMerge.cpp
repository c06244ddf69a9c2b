/*
 * Lets the user settle the receiver, postage, address and remarks of a merged order, and hands the
 * result back in public members. The boxes work as parallel lists: picking a receiver moves the
 * six address boxes to the same index, while postage is chosen on its own. Confirming parses the
 * postage, copies the trimmed texts into the members, checks the remark lengths and then sets
 * Confirmed, which tells the caller whether the members count.
 */
#include "order/review/TradeMerge.h"

#include "core/MoneyText.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trademerge_detail {

// Measured in GBK, where a Chinese character takes two bytes: 250 of them fill the limit exactly
// and still pass.
constexpr int RemarkMaxBytes = 500;

QComboBox *choiceBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Typed text must not join the list on Enter: an extra item would break the rule that item i
    // belongs to order i.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Without this, the default completer of an editable box could finish a typed text with
    // another order's value.
    box->setCompleter(nullptr);
    return box;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

} // namespace trademerge_detail

TForm_TradeMerge::TForm_TradeMerge(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
{
    using namespace trademerge_detail;
    setObjectName(QStringLiteral("Form_TradeMerge"));
    setWindowTitle(QStringLiteral("订单合并"));
    setFixedSize(495, 284);

    ComboBox1 = choiceBox(this, "ComboBox1");
    ComboBox2 = choiceBox(this, "ComboBox2");
    FitToMoney(ComboBox2);
    ComboBox3 = choiceBox(this, "ComboBox3");
    ComboBox4 = choiceBox(this, "ComboBox4");
    ComboBox5 = choiceBox(this, "ComboBox5");
    ComboBox6 = choiceBox(this, "ComboBox6");
    ComboBox7 = choiceBox(this, "ComboBox7");
    ComboBox8 = choiceBox(this, "ComboBox8");
    Memo1 = memo(this, "Memo1");
    Memo2 = memo(this, "Memo2");
    Button1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消[&C]"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *grid = new QGridLayout;
    // One logical column is a caption and a field, so column 1 means grid columns 2 and 3. The
    // address spans three, from grid column 1 to 3, and so passes under the neighbouring caption.
    const auto put = [this, grid](const QString &label, QWidget *field, int row, int column,
                                  int span = 1) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        grid->addWidget(caption, row, column * 2, Qt::AlignRight);
        grid->addWidget(field, row, column * 2 + 1, 1, span);
    };
    put(QStringLiteral("收件人："), ComboBox1, 0, 0);
    put(QStringLiteral("邮资："), ComboBox2, 0, 1);
    put(QStringLiteral("州省："), ComboBox3, 1, 0);
    put(QStringLiteral("市县："), ComboBox4, 1, 1);
    put(QStringLiteral("区镇："), ComboBox5, 2, 0);
    put(QStringLiteral("电话："), ComboBox7, 2, 1);
    put(QStringLiteral("地址："), ComboBox6, 3, 0, 3);
    put(QStringLiteral("邮编："), ComboBox8, 4, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *memos = new QGridLayout;
    memos->addWidget(new QLabel(QStringLiteral("客户备注："), this), 0, 0);
    memos->addWidget(new QLabel(QStringLiteral("客服备注："), this), 0, 1);
    memos->addWidget(Memo1, 1, 0);
    memos->addWidget(Memo2, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(memos, 1);
    layout->addLayout(buttons);

    // The activated signal comes from a user's choice, not from code, so the caller can fill the
    // boxes without setting this off.
    connect(ComboBox1, &QComboBox::activated, this, &TForm_TradeMerge::ComboBox1Select);
    connect(Button1, &QPushButton::clicked, this, &TForm_TradeMerge::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_TradeMerge::Button2Click);
}

QList<QComboBox *> TForm_TradeMerge::addressBoxes() const
{
    return {ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8};
}

// Text typed into the address boxes is replaced by the picked order's. The boxes need the same
// number of items in the same order, duplicates and empty values included.
void TForm_TradeMerge::ComboBox1Select(int index)
{
    for (QComboBox *box : addressBoxes())
        box->setCurrentIndex(index);
}

void TForm_TradeMerge::Button1Click()
{
    using trademerge_detail::RemarkMaxBytes;
    // Parsed into a local first, so a refused text leaves Postage as it was.
    double postage = 0;
    if (!ParseMoneyText(ComboBox2->currentText(), &postage)) {
        dialogs().message(QStringLiteral("请输入正确的邮资信息!"));
        ComboBox2->setFocus();
        return;
    }
    ReceiverName = Text::trim(ComboBox1->currentText());
    Postage = postage;
    Province = Text::trim(ComboBox3->currentText());
    City = Text::trim(ComboBox4->currentText());
    Area = Text::trim(ComboBox5->currentText());
    Address = Text::trim(ComboBox6->currentText());
    Phone = Text::trim(ComboBox7->currentText());
    Zip = Text::trim(ComboBox8->currentText());
    CustomerRemark = Text::trim(MemoText(Memo1));
    ServiceRemark = Text::trim(MemoText(Memo2));
    // By now the members are already filled, so after a refusal they hold values although the
    // dialog is still open; Confirmed is what the caller has to go by.
    if (Text::gbkLength(CustomerRemark) > RemarkMaxBytes) {
        dialogs().message(QStringLiteral("客户备注太长，请精简！"));
        Memo1->setFocus();
        return;
    }
    if (Text::gbkLength(ServiceRemark) > RemarkMaxBytes) {
        dialogs().message(QStringLiteral("客服备注太长，请精简！"));
        Memo2->setFocus();
        return;
    }
    Confirmed = 1;
    accept();
}

QString TForm_TradeMerge::MemoText(const QPlainTextEdit *memo)
{
    QString text = memo->toPlainText();
    // Pairs already present are reduced to a single LF first; otherwise the next step would turn
    // CR LF into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void TForm_TradeMerge::Button2Click()
{
    Confirmed = 0;
    reject();
}
