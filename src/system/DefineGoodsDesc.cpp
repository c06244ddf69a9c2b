/*
 * Edits a plain-text template into which buttons insert fixed placeholders, with a check box that
 * switches the template on. FormShow loads the stored text and switch. A button click goes through
 * InsertPlaceholder, which then has HighlightGoodsDescPlaceholders recolour the text and set the
 * caret. Nothing is stored until BitBtn1Click saves text and switch together; BitBtn2Click closes
 * without saving.
 */
#include "system/DefineGoodsDesc.h"

#include "messaging/PlaceholderColouring.h"
#include "system/GoodsDescTemplate.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TForm_DefineGoodsDesc::TForm_DefineGoodsDesc(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_DefineGoodsDesc"),
                        QStringLiteral("货运单货品项"));

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QGridLayout(bar);
    buttons->setContentsMargins(4, 2, 4, 2);
    // The number only forms the button's object name and matches the SpeedButton click methods,
    // which have no 6. The order of the entries is the order of placeholderButtons, while row and
    // column alone decide where a button stands.
    const struct
    {
        const char *caption;
        const char *placeholder;
        int number;
        int row;
        int column;
    } placeholders[] = {
        {"[货品编号]", "{.货品编号.}", 1, 0, 0}, {"[货品名称]", "{.货品名称.}", 2, 0, 1},
        {"[货品规格]", "{.货品规格.}", 3, 0, 2}, {"[货品数量]", "{.货品数量.}", 4, 0, 3},
        {"[备注]", "{.备注.}", 5, 1, 1},         {"[所在货位]", "{.所在货位.}", 7, 1, 0},
    };
    for (const auto &p : placeholders) {
        QToolButton *button = NewFlatButton(QString::fromUtf8(p.caption),
                                            QStringLiteral("SpeedButton%1").arg(p.number), bar);
        // The lambda captures its own copy of the text, since the table is local to this
        // constructor and gone by the time a button is clicked.
        const QString text = QString::fromUtf8(p.placeholder);
        connect(button, &QToolButton::clicked, this,
                [this, text] { RunGuarded([&] { InsertPlaceholder(text); }); });
        buttons->addWidget(button, p.row, p.column);
        placeholderButtons.append(button);
    }

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Pasted text loses its formatting, which toPlainText could not carry into the save anyway.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFixedHeight(62);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_colouring = new PlaceholderColouring(RichEdit1->document());

    CheckBox1 = new QCheckBox(QStringLiteral("启用自定义模板"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn1 = NewNamedButton(QStringLiteral("保存[&S]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineGoodsDesc::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_DefineGoodsDesc::BitBtn2Click));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(RichEdit1);
    layout->addLayout(bottom);
    setFixedSize(sizeHint().expandedTo(QSize(311, 179)));
}

void TForm_DefineGoodsDesc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_DefineGoodsDesc::FormShow()
{
    const GoodsDescTemplate stored = ReadGoodsDesc();
    RichEdit1->setPlainText(stored.DefineModal);
    CheckBox1->setChecked(stored.bOK);
    HighlightGoodsDescPlaceholders(1);
}

void TForm_DefineGoodsDesc::InsertPlaceholder(const QString &placeholder)
{
    QTextCursor cursor = RichEdit1->textCursor();
    // textCursor returns a copy, so the position after the insertion has to be passed on to move
    // the edit's own caret. Inserting {.备注.}, six characters, at position 4 without a selection
    // gives caret 10.
    cursor.insertText(placeholder);
    HighlightGoodsDescPlaceholders(cursor.position());
    // Typing goes on in the template after the placeholder, not into the button (a space would
    // press it again).
    RichEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm_DefineGoodsDesc::HighlightGoodsDescPlaceholders(int caret)
{
    m_colouring->setSpans(GoodsDescPlaceholderSpans(RichEdit1->toPlainText()));
    QTextCursor cursor(RichEdit1->document());
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less. The text abc counts 4 and allows a caret up to 3. An empty document counts 1, so the
    // caret 1 passed by FormShow becomes 0.
    cursor.setPosition(std::clamp(caret, 0, RichEdit1->document()->characterCount() - 1));
    RichEdit1->setTextCursor(cursor);
}

void TForm_DefineGoodsDesc::BitBtn1Click()
{
    // The dialog closes only once the save has returned. If it throws, accept is not reached and
    // the text stays on screen.
    SaveGoodsDesc({RichEdit1->toPlainText(), CheckBox1->isChecked()});
    accept();
}

void TForm_DefineGoodsDesc::BitBtn2Click()
{
    reject();
}
