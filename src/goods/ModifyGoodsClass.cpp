#include "goods/ModifyGoodsClass.h"

#include "goods/GoodsClassRecords.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

TForm_ModifyGoodsClass::TForm_ModifyGoodsClass(QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("修改分类"));
    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit1->setReadOnly(true);
    QPalette grey = suiEdit1->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    suiEdit1->setPalette(grey);
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit6 = NewFilteredLineEdit(QStringLiteral("suiEdit6"), this);
    Numbering = NewClassNumberingBoxes(this);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("原类别："), suiEdit1);
    form->addRow(QStringLiteral("新类别："), suiEdit2);
    form->addRow(QStringLiteral("排序："), suiEdit6);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Numbering.group);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn4}));

    connect(BitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_ModifyGoodsClass::BitBtn1Click));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_ModifyGoodsClass::BitBtn4Click);
}

void TForm_ModifyGoodsClass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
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
    if (name != OldClassName && ClassNameExists(ClassLevel, name)) {
        dialogs().message(QStringLiteral("无效的新类别名！"));
        return;
    }
    if (!CheckClassNumbers(suiEdit6, Numbering))
        return;
    NewClassName = name;
    OrderPos = suiEdit6->text();
    DefineNO = Numbering.CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    DefinePre = Numbering.suiEdit3->text();
    DefineLen = Numbering.suiEdit4->text();
    DefinePos = Numbering.suiEdit5->text();
    accept();
}

void TForm_ModifyGoodsClass::BitBtn4Click()
{
    NewClassName.clear();
    reject();
}

bool TForm_ModifyGoodsClass::eventFilter(QObject *watched, QEvent *event)
{
    if (FocusButtonOnEnter(watched, event, BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}
