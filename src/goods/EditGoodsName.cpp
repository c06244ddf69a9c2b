/*
 * Builds the batch rename dialog and turns its two tick boxes and three texts into a mode with its
 * parameters. No goods is renamed here: the results carry the values that EditGoodsNames works
 * with, where mode 1 adds texts and mode 2 removes one.
 */
#include "goods/EditGoodsName.h"

#include "goods/GoodsBatch.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editgoodsname_detail {

QCheckBox *newTick(const QString &caption, const QString &name, QWidget *parent)
{
    auto *tick = new QCheckBox(caption, parent);
    tick->setObjectName(name);
    return tick;
}

} // namespace editgoodsname_detail

TForm_EditGoodsName::TForm_EditGoodsName(QWidget *owner)
    : QDialog(owner)
{
    using namespace editgoodsname_detail;
    setObjectName(QStringLiteral("Form_EditGoodsName"));
    setWindowTitle(QStringLiteral("修改品名"));

    // Each group carries its tick box as its title.
    auto *decorate = new QGroupBox(this);
    // An ordinary child of the group, not the group's own check mark, so the text boxes stay
    // usable while it is unticked.
    suiCheckBox1 = newTick(QStringLiteral("修饰"), QStringLiteral("suiCheckBox1"), decorate);
    suiEdit1 = NewNamedLineEdit(QStringLiteral("suiEdit1"), decorate);
    suiEdit2 = NewNamedLineEdit(QStringLiteral("suiEdit2"), decorate);
    auto *decorateLayout = new QGridLayout(decorate);
    decorateLayout->addWidget(suiCheckBox1, 0, 0, 1, 3);
    decorateLayout->addWidget(suiEdit1, 1, 0);
    decorateLayout->addWidget(new QLabel(QStringLiteral("+商品名+"), decorate), 1, 1);
    decorateLayout->addWidget(suiEdit2, 1, 2);

    auto *remove = new QGroupBox(this);
    suiCheckBox2 = newTick(QStringLiteral("剔除"), QStringLiteral("suiCheckBox2"), remove);
    suiEdit3 = NewNamedLineEdit(QStringLiteral("suiEdit3"), remove);
    auto *removeLayout = new QVBoxLayout(remove);
    removeLayout->addWidget(suiCheckBox2);
    removeLayout->addWidget(suiEdit3);

    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(decorate);
    layout->addWidget(remove);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn2}));

    connect(BitBtn1, &QPushButton::clicked, this, &TForm_EditGoodsName::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_EditGoodsName::BitBtn2Click);
}

void TForm_EditGoodsName::BitBtn1Click()
{
    // The reset comes first and the second test may overwrite the first: both ticked gives 0, then
    // 1, then 2. With neither ticked the dialog still closes as accepted, so a caller has to look
    // at ApplyMode and not at the dialog's return code.
    ApplyMode = 0;
    if (suiCheckBox1->isChecked())
        ApplyMode = 1;
    if (suiCheckBox2->isChecked())
        ApplyMode = 2;
    // All three texts are taken whatever the mode, and untrimmed, so a space typed at the end of
    // the prefix becomes part of the name.
    Prefix = suiEdit1->text();
    Suffix = suiEdit2->text();
    RemoveText = suiEdit3->text();
    accept();
}

void TForm_EditGoodsName::BitBtn2Click()
{
    // The texts keep their old values here; the mode alone says whether they count.
    ApplyMode = 0;
    reject();
}
