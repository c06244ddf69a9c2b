/*
 * Shows the member grades in a grid with the current grade's fields beside it, and lets the user
 * add, modify and delete them. m_state holds the mode: BitBtn1 and BitBtn2 each start an edit on
 * one click and save it on the next, where save checks the input, writes the record and reloads
 * the grid. Moving to another row ends an edit. The discount field is switched apart from the
 * other fields, because its access depends on the chosen price style. eventFilter leads Enter from
 * the name through style and discount to the save button.
 */
#include "customer/CustomerGrade.h"

#include "customer/MemberGrades.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/CatalogueButtons.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/GridRows.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace customergrade_detail {

QString numberText(const QVariant &value)
{
    // A null number shows as an empty field instead of 0, so a missing value can be told from a
    // stored zero.
    return value.isNull() ? QString() : Text::generalNumber(value.toDouble());
}

} // namespace customergrade_detail

TForm_CustomerGrade::TForm_CustomerGrade(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("会员等级"));
    buildUi();
}

void TForm_CustomerGrade::buildUi()
{
    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("会员等级"), QStringLiteral("Grade"), 120},
                         {QStringLiteral("执行价格"), QStringLiteral("Style"), 90},
                         {QStringLiteral("折扣"), QStringLiteral("Dis"), 60}});
    DBEdit1 = NewFilteredLineEdit(QStringLiteral("DBEdit1"), this);
    DBComboBox1 = new QComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    // Text typed by hand stays in the field and is not added to the offered styles when Enter is
    // pressed.
    DBComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Enter may reach either the box or its inner line edit, so both are watched, and eventFilter
    // treats them alike.
    DBComboBox1->installEventFilter(this);
    DBComboBox1->lineEdit()->installEventFilter(this);
    DBEdit2 = NewFilteredLineEdit(QStringLiteral("DBEdit2"), this);
    suiDBCheckBox1 = new QCheckBox(QStringLiteral("积分"), this);
    suiDBCheckBox1->setObjectName(QStringLiteral("suiDBCheckBox1"));
    suiDBEdit1 = NewFilteredLineEdit(QStringLiteral("suiDBEdit1"), this);
    suiDBEdit2 = NewFilteredLineEdit(QStringLiteral("suiDBEdit2"), this);
    NewCatalogueButtons(this, BitBtn1, BitBtn2, BitBtn3);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could then
    // click one. Here Enter is meant to move the focus instead.
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3})
        button->setAutoDefault(false);

    auto *discountRow = new QHBoxLayout;
    discountRow->addWidget(DBEdit2);
    discountRow->addWidget(new QLabel(QStringLiteral("*八折请输入0.8"), this));
    auto *bandRow = new QHBoxLayout;
    bandRow->addWidget(suiDBCheckBox1);
    bandRow->addWidget(suiDBEdit1);
    bandRow->addWidget(new QLabel(QStringLiteral("到"), this));
    bandRow->addWidget(suiDBEdit2);
    bandRow->addWidget(new QLabel(QStringLiteral("升级到该等级"), this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员等级："), DBEdit1);
    form->addRow(QStringLiteral("执行价格："), DBComboBox1);
    form->addRow(QStringLiteral("优惠折扣："), discountRow);
    form->addRow(bandRow);
    auto *note = new QLabel(QStringLiteral("不同的会员等级,对应不同的优惠措施。\n"
                                           "执行价格乘以优惠折扣作为对客户的销售价格。\n"
                                           "除了在“客户管理”中设置客户的会员等级\n"
                                           "外，也可以设置积分段，让系统自动判断。积\n"
                                           "分的计算，请在系统设置中设置"),
                            this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(button);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(note);
    right->addStretch();
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(right);
    resize(640, 340);

    m_state.setButtons(BitBtn1, BitBtn2, {BitBtn3});
    // DBEdit2 is left out on purpose: its access follows the style through setDiscountEditable.
    // Wherever m_state.finish is called, the discount field therefore has to be locked separately.
    m_state.setFields({DBEdit1, DBComboBox1, suiDBCheckBox1, suiDBEdit1, suiDBEdit2});
    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerGrade::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerGrade::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this,
            Guarded(this, &TForm_CustomerGrade::BitBtn3Click));
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this] {
        // Moving to another grade drops a pending one.
        if (m_state.isEditing()) {
            m_state.finish();
            setDiscountEditable(false);
        }
        showCurrentRow();
    });
}

void TForm_CustomerGrade::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_CustomerGrade::FormShow()
{
    // Emptied first, because addItems appends and a second run would list each style twice.
    DBComboBox1->clear();
    DBComboBox1->addItems(MemberGradeStyles());
    m_state.finish();
    setDiscountEditable(false);
    reload(0);
}

void TForm_CustomerGrade::reload(qint64 recId)
{
    // Holds back rowMoved while the rows are exchanged, so its handler does not run for passing
    // positions. The fields are then filled once, by the explicit showCurrentRow at the end.
    const QSignalBlocker blocker(DBGrid1);
    DBGrid1->setRows(LoadMemberGrades());
    MoveToRecID(DBGrid1, recId);
    showCurrentRow();
}

void TForm_CustomerGrade::showCurrentRow()
{
    using customergrade_detail::numberText;
    DBEdit1->setText(DBGrid1->currentValue(QStringLiteral("Grade")).toString());
    DBComboBox1->setEditText(DBGrid1->currentValue(QStringLiteral("Style")).toString());
    DBEdit2->setText(numberText(DBGrid1->currentValue(QStringLiteral("Dis"))));
    // A missing or null bScore converts to 0 and leaves the box unticked. Like score1 and score2,
    // it is read from the row although the grid has no column for it.
    suiDBCheckBox1->setChecked(DBGrid1->currentValue(QStringLiteral("bScore")).toInt() != 0);
    suiDBEdit1->setText(numberText(DBGrid1->currentValue(QStringLiteral("score1"))));
    suiDBEdit2->setText(numberText(DBGrid1->currentValue(QStringLiteral("score2"))));
}

void TForm_CustomerGrade::setDiscountEditable(bool editable)
{
    CatalogueEditState::setFieldReadOnly(DBEdit2, !editable);
    CatalogueEditState::paintField(DBEdit2, editable);
}

QPushButton *TForm_CustomerGrade::saveButton() const
{
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        // The caption decides which button saves, so the result is null whenever neither button
        // shows the save caption.
        if (button->text() == CatalogueEditState::saveCaption())
            return button;
    }
    return nullptr;
}

bool TForm_CustomerGrade::CheckGradeName()
{
    // m_nameBefore is the name as it stood when BitBtn2Click began the edit, which lets the check
    // tell an unchanged name from a new one.
    const GradeNameCheck check = CheckGradeNameText(
        DBEdit1->text(), m_state.mode() == CatalogueEditState::Mode::Adding, m_nameBefore);
    if (check == GradeNameCheck::Passed)
        return true;
    dialogs().message(GradeNameMessage(check));
    DBEdit1->setFocus();
    return false;
}

bool TForm_CustomerGrade::CheckDiscount()
{
    bool accepted = false;
    switch (CheckDiscountText(DBEdit2->text())) {
    case DiscountCheck::NotNumber:
        dialogs().message(QStringLiteral("折扣应该为数字！"));
        break;
    case DiscountCheck::OutOfRange:
        dialogs().message(QStringLiteral("不正常折扣输入!"));
        break;
    case DiscountCheck::Zero:
        // Zero is the one value left to the user. On refusal accepted stays false, so the focus
        // returns to the field and save stops.
        accepted = dialogs().confirm(QStringLiteral("折扣为0时,售出价格默认为0,确定输入?"),
                                     QStringLiteral("Zorbin"));
        break;
    case DiscountCheck::Accepted:
        accepted = true;
        break;
    }
    if (!accepted)
        DBEdit2->setFocus();
    return accepted;
}

bool TForm_CustomerGrade::save()
{
    // The discount is not checked while the name fails, so one problem is reported at a time.
    // Returning here leaves the mode and the typed values as they are, and the user can correct
    // them.
    if (!CheckGradeName() || !CheckDiscount())
        return false;
    MemberGradeRecord grade;
    // When adding, RecID keeps its default. When modifying, the current row is still the edited
    // one, because moving to another row would have ended the edit.
    if (m_state.mode() == CatalogueEditState::Mode::Modifying)
        grade.RecID = DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong();
    grade.Grade = DBEdit1->text();
    grade.Style = DBComboBox1->currentText();
    grade.Dis = DBEdit2->text();
    grade.bScore = suiDBCheckBox1->isChecked();
    grade.score1 = suiDBEdit1->text();
    grade.score2 = suiDBEdit2->text();
    const qint64 recId = SaveMemberGrade(grade);
    // Reached only once the record is written; if SaveMemberGrade throws, the edit stays open with
    // its input. The mode also had to remain set until here, since the checks and the RecID above
    // depend on it.
    m_state.finish();
    setDiscountEditable(false);
    // Reloading with the RecID just saved puts the selection on that grade, including one newly
    // added.
    reload(recId);
    return true;
}

void TForm_CustomerGrade::BitBtn1Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Adding) {
        if (save())
            BitBtn1->setFocus();
        // Also taken after a failed save, so the window stays in adding mode and the fields are
        // not cleared.
        return;
    }
    m_state.beginAdd();
    DBEdit1->clear();
    DBComboBox1->setEditText(QString());
    DBEdit2->clear();
    suiDBEdit1->clear();
    suiDBEdit2->clear();
    // New grades start outside grading by points.
    suiDBCheckBox1->setChecked(false);
    DBEdit1->setFocus();
}

void TForm_CustomerGrade::BitBtn2Click()
{
    if (m_state.mode() == CatalogueEditState::Mode::Modifying) {
        if (save())
            BitBtn2->setFocus();
        return;
    }
    if (DBGrid1->isEmpty())
        return;
    m_state.beginModify();
    // The stored style decides whether the discount opens at once; for any kind other than
    // Discount it stays locked until the style is changed and confirmed with Enter.
    setDiscountEditable(GetStyleKind(DBComboBox1->currentText()) == StyleKind::Discount);
    DBEdit1->setFocus();
    // Must be taken before the user can type, since CheckGradeName compares against it later.
    m_nameBefore = DBEdit1->text();
}

void TForm_CustomerGrade::BitBtn3Click()
{
    if (DBGrid1->isEmpty())
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？"), QStringLiteral("请确认")))
        return;
    // The position is noted before the deletion, as the RecID will be gone. With rows 0 to 3,
    // deleting row 1 selects the former row 2, and deleting row 3 selects row 2, now the last.
    const int row = DBGrid1->currentRow();
    DeleteMemberGrade(DBGrid1->currentValue(QStringLiteral("RecID")).toLongLong());
    {
        const QSignalBlocker blocker(DBGrid1);
        DBGrid1->setRows(LoadMemberGrades());
        MoveToRowOrLast(DBGrid1, row);
    }
    // Needed because rowMoved was blocked during the reload; without it the fields would still
    // show the deleted grade.
    showCurrentRow();
}

void TForm_CustomerGrade::DBComboBox1KeyPress()
{
    if (GetStyleKind(DBComboBox1->currentText()) == StyleKind::Discount) {
        setDiscountEditable(true);
    } else {
        setDiscountEditable(false);
        // The selling price is the style's price times the discount, so 1 leaves it unchanged: 100
        // x 1 = 100, against 80 with 0.8. setText works although the field has just been made
        // read-only.
        DBEdit2->setText(QStringLiteral("1"));
    }
    DBEdit2->setFocus();
}

void TForm_CustomerGrade::DBEdit2Click()
{
    // Reached from a mouse press in either points field as well as in the discount field. It
    // resets the discount for the Price kind alone, and only during an edit.
    if (m_state.isEditing() && GetStyleKind(DBComboBox1->currentText()) == StyleKind::Price)
        DBEdit2->setText(QStringLiteral("1"));
}

bool TForm_CustomerGrade::eventFilter(QObject *watched, QEvent *event)
{
    const bool bandOrDiscount =
        watched == DBEdit2 || watched == suiDBEdit1 || watched == suiDBEdit2;
    // The press is not consumed here, so it still goes on to the field and places the cursor.
    if (bandOrDiscount && event->type() == QEvent::MouseButtonPress)
        Guarded(this, &TForm_CustomerGrade::DBEdit2Click)();
    if (!IsEnterKeyPress(event))
        return QDialog::eventFilter(watched, event);
    if (watched == DBEdit1) {
        DBComboBox1->setFocus();
        return true;
    }
    if (watched == DBComboBox1 || watched == DBComboBox1->lineEdit()) {
        Guarded(this, &TForm_CustomerGrade::DBComboBox1KeyPress)();
        return true;
    }
    if (bandOrDiscount) {
        // Without a save button Enter is simply swallowed, so it has no effect in these fields
        // outside an edit.
        if (QPushButton *button = saveButton())
            button->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
