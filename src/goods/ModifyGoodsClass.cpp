/*
 * Shows the present name, order and numbering of a goods class for editing and hands the new
 * settings back. The first show copies the caller's settings into the boxes, so they must be set
 * before the dialog is shown. Confirming checks the name and then the numbers; a failed check
 * leaves the dialog open with its results untouched.
 */
#include "goods/ModifyGoodsClass.h"

#include "goods/GoodsClassRecords.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

TForm_ModifyGoodsClass::TForm_ModifyGoodsClass(QWidget *owner)
    : GoodsClassDialog(owner, QStringLiteral("原类别："), QStringLiteral("新类别："))
{
    setWindowTitle(QStringLiteral("修改分类"));
    DefineNO = QStringLiteral("0");
    suiEdit1->setReadOnly(true);
    QPalette grey = suiEdit1->palette();
    // Base is the fill colour of a text box; giving it the window colour makes the read-only box
    // look uneditable.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    suiEdit1->setPalette(grey);

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_ModifyGoodsClass::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_ModifyGoodsClass::BitBtn4Click);
}

void TForm_ModifyGoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ModifyGoodsClass::FormShow()
{
    suiEdit1->setText(OldClassName);
    suiEdit2->setText(OldClassName);
    suiEdit6->setText(OrderPos);
    Numbering.suiEdit3->setText(DefinePre);
    Numbering.suiEdit4->setText(DefineLen);
    Numbering.suiEdit5->setText(DefinePos);
    Numbering.setTicked(DefineNO == QLatin1String("1"));
    suiEdit2->setFocus();
}

void TForm_ModifyGoodsClass::BitBtn1Click()
{
    const QString name = suiEdit2->text();
    if (name.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("无效的新类别名！"));
        suiEdit2->setFocus();
        return;
    }
    // The lookup is skipped for an unchanged name, because the class being edited already holds
    // it.
    if (name != OldClassName && ClassNameExists(ClassLevel, name)) {
        dialogs().message(QStringLiteral("无效的新类别名！"));
        return;
    }
    if (!CheckClassNumbers(suiEdit6, Numbering))
        return;
    NewClassName = name;
    takeOrderAndNumbering();
    accept();
}

void TForm_ModifyGoodsClass::BitBtn4Click()
{
    NewClassName.clear();
    reject();
}
