/*
 * Builds the widgets that both goods class dialogs share and copies the order and numbering boxes
 * into the string results. The constructor creates the boxes and then lays them out,
 * takeOrderAndNumbering reads them back, and the event filter handles Enter. The result fields do
 * not follow the typing, so takeOrderAndNumbering has to run before they are read.
 */
#include "goods/GoodsClassDialog.h"

#include "ui/DialogParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GoodsClassDialog::GoodsClassDialog(QWidget *owner, const QString &caption1, const QString &caption2)
    : QDialog(owner)
{
    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit6 = NewFilteredLineEdit(QStringLiteral("suiEdit6"), this);
    Numbering = NewClassNumberingBoxes(this);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn4 = NewNamedButton(QStringLiteral("关闭[&C]"), QStringLiteral("BitBtn4"), this);

    auto *form = new QFormLayout;
    form->addRow(caption1, suiEdit1);
    form->addRow(caption2, suiEdit2);
    form->addRow(QStringLiteral("排序："), suiEdit6);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Numbering.group);
    layout->addLayout(NewRightAlignedRow({BitBtn1, BitBtn4}));
}

void GoodsClassDialog::takeOrderAndNumbering()
{
    // Texts go over as typed, neither trimmed nor checked; only the tick becomes a fixed "1" or
    // "0".
    OrderPos = suiEdit6->text();
    DefineNO = Numbering.CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    DefinePre = Numbering.suiEdit3->text();
    DefineLen = Numbering.suiEdit4->text();
    DefinePos = Numbering.suiEdit5->text();
}

bool GoodsClassDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (FocusButtonOnEnter(watched, event, BitBtn1))
        return true;
    return QDialog::eventFilter(watched, event);
}
