/*
 * Asks for a numbering rule and for the goods it applies to, and hands the answer back in public
 * members. Confirming copies the three boxes into the results, has CheckGoodsNumberRule judge
 * them, and closes the dialog only when no problem text comes back. One constructor does the
 * building for both titles, with a flag that decides whether Enter walks through the boxes.
 */
#include "goods/CreateNO.h"

#include "goods/GoodsBatch.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_CreateNO::TForm_CreateNO(QWidget *owner)
    : TForm_CreateNO(owner, QStringLiteral("自动编号"), true)
{}

TForm_CreateNO::TForm_CreateNO(QWidget *owner, const QString &title, bool enterMovesFocus)
    : QDialog(owner)
    , m_enterMovesFocus(enterMovesFocus)
{
    setWindowTitle(title);
    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit3 = NewFilteredLineEdit(QStringLiteral("suiEdit3"), this);
    suiCheckBox1 = new QCheckBox(QStringLiteral("忽略编号已存在的货品"), this);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    if (!m_enterMovesFocus) {
        // Enter in a box must not confirm the dialog either.
        BitBtn1->setAutoDefault(false);
        BitBtn2->setAutoDefault(false);
    }

    auto *rules = new QGroupBox(QStringLiteral("编号规则"), this);
    auto *form = new QFormLayout(rules);
    form->addRow(QStringLiteral("编号前缀："), suiEdit1);
    form->addRow(QStringLiteral("后缀位数："), suiEdit2);
    form->addRow(QStringLiteral("后缀起始值："), suiEdit3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rules);
    layout->addWidget(suiCheckBox1);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_CreateNO::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_CreateNO::BitBtn2Click);
}

void TForm_CreateNO::BitBtn1Click()
{
    // Copied before the check, so after a failed one these hold the rejected texts; ApplyMode
    // tells whether the result counts.
    Prefix = suiEdit1->text();
    DigitsText = suiEdit2->text();
    StartText = suiEdit3->text();
    const QString problem = CheckGoodsNumberRule({Prefix, DigitsText, StartText});
    // An empty text means the rule passed. The digits message sends the focus to suiEdit2, any
    // other problem to suiEdit3.
    if (!problem.isEmpty()) {
        dialogs().message(problem);
        (problem == InvalidDigitsMessage ? suiEdit2 : suiEdit3)->setFocus();
        return;
    }
    ApplyMode = suiCheckBox1->isChecked() ? BatchEmptyOnly : BatchAllGoods;
    accept();
}

void TForm_CreateNO::BitBtn2Click()
{
    // Clears what an earlier confirmation of the same dialog object may have set.
    ApplyMode = BatchNotConfirmed;
    reject();
}

bool TForm_CreateNO::eventFilter(QObject *watched, QEvent *event)
{
    // With the flag off, Enter goes to the base class like other events.
    if (m_enterMovesFocus &&
        FocusNextOnEnter(watched, event, {suiEdit1, suiEdit2, suiEdit3}, BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}
