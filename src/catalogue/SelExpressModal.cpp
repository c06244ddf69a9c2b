#include "catalogue/SelExpressModal.h"

#include "catalogue/CatalogueLists.h"
#include "shell/ReportFiles.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm_selExpressModal::TForm_selExpressModal(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("选择模板"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    auto *group = NewGroupAround(QStringLiteral("选择模板："), ComboBox1, this);
    BitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn2"), this);
    auto *buttons = NewRightAlignedRow({BitBtn1, BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(284, 97);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_selExpressModal::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_selExpressModal::BitBtn2Click);
}

void TForm_selExpressModal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &TForm_selExpressModal::FormShow)();
}

void TForm_selExpressModal::FormShow()
{
    ComboBox1->addItems(WaybillStyles());
    ComboBox1->setEditText(GetReportStyle(QStringLiteral("货运单")));
}

void TForm_selExpressModal::BitBtn1Click()
{
    SelTemplateStyle = ComboBox1->currentText();
    accept();
}

void TForm_selExpressModal::BitBtn2Click()
{
    SelTemplateStyle.clear();
    reject();
}
