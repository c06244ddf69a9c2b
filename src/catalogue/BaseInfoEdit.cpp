/*
 * Runs a one-field dialog that appends values to a code list, with one button serving both to save
 * and to start the next value. Each show begins an add through FormShow; a save goes to
 * AddCodeListValue, and its result decides between a message and the valueAdded signal. ListTable
 * and ListField must be set before the first save, as AddCodeListValue throws for names that are
 * no code list.
 */
#include "catalogue/BaseInfoEdit.h"

#include "catalogue/CatalogueLists.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_baseInfoEdit::TForm_baseInfoEdit(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("编辑"));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *group = NewGroupAround(QStringLiteral("请输入："), Edit1, this);
    BitBtn1 = NewNamedButton(CatalogueEditState::saveCaption(), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn2"), this);
    auto *buttons = NewRightAlignedRow({BitBtn1, BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    m_state.setButtons(BitBtn1, nullptr, {});
    m_state.setFields({Edit1});
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TForm_baseInfoEdit::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_baseInfoEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm_baseInfoEdit::FormShow()
{
    m_state.beginAdd();
    Edit1->setFocus();
}

void TForm_baseInfoEdit::BitBtn1Click()
{
    if (m_state.isEditing()) {
        switch (AddCodeListValue(ListTable, ListField, Edit1->text())) {
        case AddCodeValueResult::Empty:
            dialogs().message(QStringLiteral("不能为空！"));
            Edit1->setFocus();
            return;
        case AddCodeValueResult::Duplicate:
            // The add stays open with the refused text still in Edit1, so it can be corrected and
            // saved again.
            dialogs().message(QStringLiteral("不能建立重复的值！"));
            return;
        case AddCodeValueResult::Added:
            m_state.finish();
            emit valueAdded();
            return;
        }
        return;
    }
    // Reached after a finished save: this click stores nothing, it only empties the field for the
    // next value.
    Edit1->clear();
    m_state.beginAdd();
    Edit1->setFocus();
}
