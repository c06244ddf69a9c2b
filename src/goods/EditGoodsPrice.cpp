/*
 * Lets the user put together one price formula and hands it over only after CheckGoodsPriceRule
 * has accepted it. The two price boxes start without entries and load their captions through the
 * event filter when the focus arrives. 确定 gathers the texts into a rule, has it checked and copies
 * it into the results; no price is written here.
 */
#include "goods/EditGoodsPrice.h"

#include "goods/GoodsBatch.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_EditGoodsPrice::TForm_EditGoodsPrice(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_EditGoodsPrice"));
    setWindowTitle(QStringLiteral("批量调价"));
    suiComboBox1 = NewTypingComboBox(QStringLiteral("suiComboBox1"), this);
    suiComboBox3 = NewTypingComboBox(QStringLiteral("suiComboBox3"), this);
    suiComboBox2 = NewTypingComboBox(QStringLiteral("suiComboBox2"), this);
    suiComboBox2->addItems(
        {QStringLiteral("+"), QStringLiteral("*"), QStringLiteral("-"), QStringLiteral("/")});
    // Adding entries to an empty combo box selects the first one. Clearing index and text leaves
    // the operator open, and the check refuses an empty one, so the user has to choose.
    suiComboBox2->setCurrentIndex(-1);
    suiComboBox2->setEditText(QString());
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    // The price boxes fill themselves when they first get the focus.
    for (QComboBox *box : {suiComboBox1, suiComboBox3}) {
        box->installEventFilter(this);
        // Box and inner line edit are both watched, so the fill runs whichever of them gets the
        // focus event. The boxes must be editable, as lineEdit() is null otherwise.
        box->lineEdit()->installEventFilter(this);
    }
    suiCheckBox1 = new QCheckBox(QStringLiteral("仅对价格为空的商品生效"), this);
    suiCheckBox1->setObjectName(QStringLiteral("suiCheckBox1"));
    // Ticked at the start, so prices already filled in are changed only after the user unticks it.
    suiCheckBox1->setChecked(true);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);

    auto *formula = new QWidget(this);
    auto *row = new QHBoxLayout(formula);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(suiComboBox1);
    row->addWidget(new QLabel(QStringLiteral("="), formula));
    row->addWidget(suiComboBox3);
    row->addWidget(suiComboBox2);
    row->addWidget(suiEdit2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewGroupAround(QStringLiteral("调价公式："), formula, this));
    layout->addWidget(suiCheckBox1);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_EditGoodsPrice::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_EditGoodsPrice::BitBtn2Click);
}

void TForm_EditGoodsPrice::FillPriceBox(QComboBox *box)
{
    // Entries in the box mean it was filled before; later focus changes leave the choice alone.
    if (box->count() > 0)
        return;
    // Adding the captions would select the first one and replace the text, so the text is saved
    // and put back; an untouched box stays empty.
    const QString typed = box->currentText();
    box->addItems(GoodsPriceCaptions());
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

void TForm_EditGoodsPrice::BitBtn1Click()
{
    // A local rule keeps the results untouched when the check refuses. ApplyMode is left out
    // because the check doesn't read it.
    GoodsPriceRule rule;
    rule.TargetCaption = suiComboBox1->currentText();
    rule.SourceCaption = suiComboBox3->currentText();
    rule.Operation = suiComboBox2->currentText();
    rule.OperandText = suiEdit2->text();
    if (const auto problem = CheckGoodsPriceRule(rule)) {
        dialogs().message(problem->message);
        if (problem->field == GoodsPriceRuleProblem::Target)
            suiComboBox1->setFocus();
        else if (problem->field == GoodsPriceRuleProblem::Source)
            suiComboBox3->setFocus();
        return;
    }
    TargetCaption = rule.TargetCaption;
    SourceCaption = rule.SourceCaption;
    Operation = rule.Operation;
    OperandText = rule.OperandText;
    ApplyMode = suiCheckBox1->isChecked() ? BatchEmptyOnly : BatchAllGoods;
    accept();
}

void TForm_EditGoodsPrice::BitBtn2Click()
{
    // An earlier accepted run may have left a target, which would read as a formula.
    TargetCaption.clear();
    reject();
}

bool TForm_EditGoodsPrice::eventFilter(QObject *watched, QEvent *event)
{
    // The focus event is not consumed: after the fill it still travels on to the box.
    if (event->type() == QEvent::FocusIn) {
        for (QComboBox *box : {suiComboBox1, suiComboBox3}) {
            if (watched == box || watched == box->lineEdit())
                RunGuarded([&] { FillPriceBox(box); });
        }
    }
    // A handled key must stop here; passed on, Enter could also reach QDialog, which presses its
    // default button.
    if (watched == suiEdit2 && FocusNextOnEnter(watched, event, {suiEdit2}, BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}
