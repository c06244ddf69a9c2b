/*
 * Shows the text block of one order in an editable, unwrapped text area and puts it on the
 * clipboard on request. The block is built from TradeID at the first show, so the opener must set
 * TradeID after construction and before exec. Copying takes what the text area holds at that
 * moment, the user's edits included.
 */
#include "order/registration/TradeCode.h"

#include "order/registration/TradeCodeText.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_tradeCode::TForm_tradeCode(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_tradeCode"));
    setWindowTitle(QStringLiteral("订单源码"));
    buildUi();
    setFixedSize(720, 520);
}

QString TForm_tradeCode::FormatGoodsLine(const QString &goodsNo, const QString &goodsName,
                                         const QString &count, const QString &price)
{
    // The leading :: picks the free function; without it the name would resolve to this static
    // member and call itself without end.
    return ::FormatGoodsLine(goodsNo, goodsName, count, price);
}

void TForm_tradeCode::buildUi()
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *note =
        new QLabel(QStringLiteral("*订单源码是根据订单生成的文本信息，该信息可以被《Zorbin》"
                                  "的订单分析识别，用户根据实际需要灵活运用。"),
                   this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    BitBtn1 = new QPushButton(QStringLiteral("复制"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("关闭[&C]"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    // The stretch of 1 gives the note the spare width, so the two buttons keep their natural size.
    buttons->addWidget(note, 1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_tradeCode::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm_tradeCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_tradeCode::FormShow()
{
    Memo1->setPlainText(BuildTradeCodeText(TradeID));
}

void TForm_tradeCode::BitBtn1Click()
{
    // The selection only shows the user what was copied: the text below is read whole, not from
    // the selection.
    Memo1->selectAll();
    // The text area keeps bare line feeds; the copied block keeps its CR LF.
    QString text = Memo1->toPlainText();
    // Pairs are reduced to a bare line feed first; otherwise the next step would turn CR LF into
    // CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(text);
}
