/*
 * Edits the pending row of a NumberPlanList in a modal dialog. RunNewNumberPlan and
 * RunChangeNumberPlan make a row pending before the editor runs; the first show copies it into the
 * fields, and saving copies the fields back and posts the row. The caption of suiButton1 is the
 * only record of the state: "保存" means a row is still pending, and done() relies on it to decide
 * whether to cancel. Changing that caption therefore changes what closing does.
 */
#include "system/EditNOPlan.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_EditNOPlan::TForm_EditNOPlan(NumberPlanList &list, QWidget *parent)
    : QDialog(parent)
    , m_list(list)
{
    setObjectName(QStringLiteral("Form_EditNOPlan"));
    setWindowTitle(QStringLiteral("编号计划"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    DBComboBox1 = NewTypingComboBox(QStringLiteral("DBComboBox1"), panel);
    DBComboBox1->addItems(NumberPlanNames());
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new QLineEdit(panel);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit3 = new QLineEdit(panel);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("按日流水（后缀设置无效）"), panel);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("类型："), DBComboBox1);
    form->addRow(QStringLiteral("前缀："), DBEdit1);
    form->addRow(QStringLiteral("后缀位数："), DBEdit2);
    form->addRow(QStringLiteral("后缀起始值："), DBEdit3);
    form->addRow(DBCheckBox1);

    suiButton1 = NewNamedButton(QStringLiteral("保存"), QStringLiteral("suiButton1"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("关闭"), QStringLiteral("BitBtn3"), this);
    // An auto-default button is clicked by Enter anywhere in a QDialog. Turned off, so that Enter
    // in a field is left to eventFilter and does not save early.
    suiButton1->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(NewRightAlignedRow({suiButton1, BitBtn3}));

    for (QWidget *field : {static_cast<QWidget *>(DBComboBox1), static_cast<QWidget *>(DBEdit1),
                           static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit3)})
        field->installEventFilter(this);
    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_EditNOPlan::suiButton1Click));
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_EditNOPlan::BitBtn3Click);
    connect(DBCheckBox1, &QCheckBox::clicked, this, &TForm_EditNOPlan::DBCheckBox1Click);

    setMinimumWidth(150);
    // The hint grows to at least 312 by 146, each side on its own: a hint of 280 by 190 gives 312
    // by 190.
    setFixedSize(sizeHint().expandedTo(QSize(312, 146)));
}

void TForm_EditNOPlan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow refills the fields from the pending row, so running it again on a later show would
    // overwrite what was typed.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

bool TForm_EditNOPlan::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so neither the field nor the dialog handles it again.
    if (FocusNextOnEnter(watched, event, {DBComboBox1, DBEdit1, DBEdit2, DBEdit3}, suiButton1))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TForm_EditNOPlan::FormShow()
{
    // The order matters: colourSuffixFields reads the check box that showPending sets, and
    // setFieldsEditable paints all four fields white, which would undo the grey of a daily plan if
    // it ran last.
    showPending();
    setFieldsEditable(true);
    colourSuffixFields();
}

void TForm_EditNOPlan::showPending()
{
    const NumberPlan &plan = m_list.pendingRow();
    DBComboBox1->setEditText(plan.NOName);
    DBEdit1->setText(plan.sPrefix);
    DBEdit2->setText(plan.sTagfixPos);
    DBEdit3->setText(plan.StartNO);
    DBCheckBox1->setChecked(plan.bDay);
}

// Copies the texts as typed, without checking them; post() judges them and names the field at
// fault.
void TForm_EditNOPlan::takePending()
{
    NumberPlan &plan = m_list.pendingRow();
    plan.NOName = DBComboBox1->currentText();
    plan.sPrefix = DBEdit1->text();
    plan.sTagfixPos = DBEdit2->text();
    plan.StartNO = DBEdit3->text();
    plan.bDay = DBCheckBox1->isChecked();
}

void TForm_EditNOPlan::setFieldsEditable(bool editable)
{
    const QColor base = editable ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QWidget *field : {static_cast<QWidget *>(DBComboBox1), static_cast<QWidget *>(DBEdit1),
                           static_cast<QWidget *>(DBEdit2), static_cast<QWidget *>(DBEdit3)}) {
        // Starts from the field's own palette so that only the Base role changes.
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, base);
        field->setPalette(colours);
    }
    // The line edits turn read-only instead of disabled, so their text can still be selected and
    // copied.
    DBComboBox1->setEnabled(editable);
    for (QLineEdit *edit : {DBEdit1, DBEdit2, DBEdit3})
        edit->setReadOnly(!editable);
}

void TForm_EditNOPlan::colourSuffixFields()
{
    // A daily plan ignores the suffix; the fields stay editable all the same.
    const QColor base =
        DBCheckBox1->isChecked() ? palette().color(QPalette::Button) : QColor(Qt::white);
    for (QLineEdit *edit : {DBEdit2, DBEdit3}) {
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, base);
        edit->setPalette(colours);
    }
}

// Bound to clicked, which setChecked does not emit; code that fills the box must call
// colourSuffixFields itself.
void TForm_EditNOPlan::DBCheckBox1Click()
{
    colourSuffixFields();
}

void TForm_EditNOPlan::suiButton1Click()
{
    // In the saved state the click only starts another row; a second click saves it. append()
    // precedes the caption change, so if it throws, the caption still says that nothing is
    // pending.
    if (suiButton1->text() != QStringLiteral("保存")) {
        m_list.append();
        suiButton1->setText(QStringLiteral("保存"));
        showPending();
        setFieldsEditable(true);
        colourSuffixFields();
        return;
    }
    takePending();
    const PlanSaveOutcome outcome = m_list.post();
    // A refused row stays pending under the caption "保存", so the user can correct it and save
    // again, or close and cancel it.
    if (!outcome.saved) {
        dialogs().message(outcome.message);
        switch (outcome.field) {
        case PlanField::NOName:
            DBComboBox1->setFocus();
            break;
        case PlanField::sTagfixPos:
            DBEdit2->setFocus();
            break;
        case PlanField::StartNO:
            DBEdit3->setFocus();
            break;
        case PlanField::None:
            break;
        }
        return;
    }
    // Reached only after a successful post; from here on closing no longer cancels anything.
    suiButton1->setText(QStringLiteral("新建"));
    setFieldsEditable(false);
}

void TForm_EditNOPlan::BitBtn3Click()
{
    reject();
}

void TForm_EditNOPlan::FormClose()
{
    if (suiButton1->text() == QStringLiteral("保存"))
        m_list.cancel();
}

void TForm_EditNOPlan::done(int result)
{
    // Every way of closing passes here: the button, the close box and Escape.
    FormClose();
    QDialog::done(result);
}

void RunNewNumberPlan(NumberPlanList &list, QWidget *owner)
{
    // The row must be pending before the editor shows, because FormShow reads it.
    list.append();
    TForm_EditNOPlan editor(list, owner);
    editor.exec();
}

void RunChangeNumberPlan(NumberPlanList &list, QWidget *owner)
{
    // A negative index means that no row is current, and there is nothing to edit.
    if (list.currentIndex() < 0)
        return;
    list.edit();
    TForm_EditNOPlan editor(list, owner);
    editor.exec();
}
