/*
 * Enters one new goods class on top of GoodsClassDialog. The first show puts a proposed code into
 * the code box and the focus on the name; 确定 then tests both texts, the numbering and whether the
 * code is taken, and copies the boxes into the results before it closes.
 */
#include "goods/EditGoodsClass.h"

#include "goods/GoodsClassRecords.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QLineEdit>
#include <QPushButton>

TForm_EditGoodsClass::TForm_EditGoodsClass(QWidget *owner)
    : GoodsClassDialog(owner, QStringLiteral("代码："), QStringLiteral("名称："))
{
    setWindowTitle(QStringLiteral("货品分类"));

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_EditGoodsClass::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_EditGoodsClass::BitBtn4Click);
}

void TForm_EditGoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow reads ClassLevel and FatherCode for the proposal, so the caller must set both
    // before the dialog is shown.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_EditGoodsClass::FormShow()
{
    ProposeClassCode(ClassLevel);
    suiEdit2->setFocus();
}

void TForm_EditGoodsClass::ProposeClassCode(int level)
{
    // The leading :: is needed: without it the name finds this method, which doesn't take two
    // arguments.
    suiEdit1->setText(::ProposeClassCode(level, FatherCode));
}

void TForm_EditGoodsClass::BitBtn1Click()
{
    if (suiEdit1->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("代码不能为空!"));
        suiEdit1->setFocus();
        return;
    }
    if (suiEdit2->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("名称不能为空!"));
        suiEdit2->setFocus();
        return;
    }
    if (!CheckClassNumbers(suiEdit6, Numbering))
        return;
    if (ClassCodeExists(ClassLevel, suiEdit1->text())) {
        dialogs().message(QStringLiteral("类别代码无效!"));
        return;
    }
    NewClassCode = suiEdit1->text();
    NewClassName = suiEdit2->text();
    takeOrderAndNumbering();
    accept();
}

void TForm_EditGoodsClass::BitBtn4Click()
{
    // Also drops a code left by an earlier accepted run of the same object.
    NewClassCode.clear();
    reject();
}
