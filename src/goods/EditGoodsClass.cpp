#include "goods/EditGoodsClass.h"

#include "goods/GoodsClassRecords.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_EditGoodsClass::TForm_EditGoodsClass(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("货品分类"));
    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit6 = NewFilteredLineEdit(QStringLiteral("suiEdit6"), this);
    Numbering = NewClassNumberingBoxes(this);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("代码："), suiEdit1);
    form->addRow(QStringLiteral("名称："), suiEdit2);
    form->addRow(QStringLiteral("排序："), suiEdit6);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Numbering.group);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn4}));

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_EditGoodsClass::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_EditGoodsClass::BitBtn4Click);
}

void TForm_EditGoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &TForm_EditGoodsClass::FormShow)();
}

void TForm_EditGoodsClass::FormShow()
{
    ProposeClassCode(ClassLevel);
    suiEdit2->setFocus();
}

void TForm_EditGoodsClass::ProposeClassCode(int level)
{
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
    OrderPos = suiEdit6->text();
    DefineNO = Numbering.CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    DefinePre = Numbering.suiEdit3->text();
    DefineLen = Numbering.suiEdit4->text();
    DefinePos = Numbering.suiEdit5->text();
    accept();
}

void TForm_EditGoodsClass::BitBtn4Click()
{
    NewClassCode.clear();
    reject();
}

bool TForm_EditGoodsClass::eventFilter(QObject *watched, QEvent *event)
{
    if (FocusButtonOnEnter(watched, event, BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}
