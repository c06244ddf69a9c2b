/*
 * Builds the first step of an Excel import on top of WorkbookChooser: a hint, and a group of two
 * radio buttons placed beside the base class's own boxes. Two overrides tie it to the base:
 * checkOwnChoice turns down a choice with no data type marked, and setChosen turns the outcome
 * into ImportKind and ExcelConnStr. The opener reads those fields afterwards.
 */
#include "system/DataInput.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/InputExcel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_dataInput::TForm_dataInput(QWidget *owner)
    : WorkbookChooser(QStringLiteral("Form_dataInput"), QStringLiteral("数据导入"), owner)
{
    auto *outer = static_cast<QVBoxLayout *>(layout());
    auto *hint =
        new QLabel(QStringLiteral("该功能用于您把原有Excel格式的货品资料、客户资料导入到软件里\n"
                                  "面来，数据表（sheet）的第一行必须是基本字段。如“姓名”等。"),
                   this);
    hint->setAutoFillBackground(true);
    QPalette tip = hint->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, Qt::gray);
    hint->setPalette(tip);
    hint->setMargin(6);
    outer->insertWidget(0, hint);

    // The kind of data on the left of the file and sheet boxes.
    auto *kind = new QGroupBox(QStringLiteral("要导入的数据类型"), this);
    auto *kindLayout = new QVBoxLayout(kind);
    RadioButton1 = new QRadioButton(QStringLiteral("商品资料"), kind);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("客户资料"), kind);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    kindLayout->addWidget(RadioButton1);
    kindLayout->addWidget(RadioButton2);
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(RadioButton1);
    kinds->addButton(RadioButton2);
    // The hint now holds position 0, so position 1 is the layout that came first in the base
    // class. It is detached before being nested in the new row, because a layout that still has a
    // parent cannot be added to another.
    QLayout *boxes = outer->takeAt(1)->layout();
    boxes->setParent(nullptr);
    auto *middle = new QHBoxLayout;
    middle->addWidget(kind);
    middle->addLayout(boxes);
    outer->insertLayout(1, middle);

    suiButton1->setText(QStringLiteral("下一步[&N]"));
    setMinimumWidth(447);
}

bool TForm_dataInput::checkOwnChoice()
{
    if (RadioButton1->isChecked() || RadioButton2->isChecked())
        return true;
    dialogs().warning(QStringLiteral("请选择要导入的数据类型！"));
    return false;
}

void TForm_dataInput::setChosen(bool chosen)
{
    // Without a choice only ImportKind is reset. ExcelConnStr keeps its former value, so
    // ImportKind has to be tested first.
    if (!chosen) {
        ImportKind = QStringLiteral("0");
        return;
    }
    ExcelConnStr = ExcelConnectionString(WorkbookPath);
    ImportKind = RadioButton1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
}
