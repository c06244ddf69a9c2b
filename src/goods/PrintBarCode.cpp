/*
 * Lets the user adjust the label of one goods and print copies of it. The first show reads the
 * goods by GoodsRecID into the boxes, so the opener must set the public fields before that.
 * Confirming builds the label from the boxes as they then stand, writes the copies as label rows
 * and prints those rows. An event filter leads Enter from the copies box to the confirm button,
 * where a second Enter clicks it.
 */
#include "goods/PrintBarCode.h"

#include "goods/GoodsLabels.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace printbarcode_detail {

QLineEdit *borderlessEdit(const char *name, QWidget *owner)
{
    QLineEdit *edit = NewFilteredLineEdit(QString::fromLatin1(name), owner);
    edit->setFrame(false);
    return edit;
}

} // namespace printbarcode_detail

TForm_PrintBarCode::TForm_PrintBarCode(QWidget *owner)
    : QDialog(owner)
{
    using namespace printbarcode_detail;
    setWindowTitle(QStringLiteral("打印条码"));
    suiEdit3 = borderlessEdit("suiEdit3", this);
    Edit1 = borderlessEdit("Edit1", this);
    suiEdit6 = borderlessEdit("suiEdit6", this);
    suiEdit1 = borderlessEdit("suiEdit1", this);
    suiEdit4 = borderlessEdit("suiEdit4", this);
    suiEdit5 = borderlessEdit("suiEdit5", this);
    suiEdit7 = borderlessEdit("suiEdit7", this);
    suiEdit2 = NewFilteredLineEdit(QStringLiteral("suiEdit2"), this);
    suiEdit2->setMaximumWidth(50);
    suiButton1 = NewNamedButton(QStringLiteral("确认[&O]"), QStringLiteral("suiButton1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);
    // Enter in a box clicks nothing; on a button it clicks that button.
    for (QPushButton *button : {suiButton1, suiButton2}) {
        // Push buttons in a QDialog are autoDefault from the start, and the dialog would click one
        // of them on Enter. With this off, a focused button no longer reacts to Enter by itself,
        // so the event filter has to do the click.
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }

    auto *values = new QGridLayout;
    // The order here is the order of the rows on the form. The captions are plain char literals
    // read back with fromUtf8, so they must be UTF-8 in the built program.
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"编号：", suiEdit3},   {"名称：", Edit1},      {"规格：", suiEdit6}, {"条码：", suiEdit1},
        {"零售价：", suiEdit4}, {"会员价：", suiEdit5}, {"货位：", suiEdit7},
    };
    int row = 0;
    for (const auto &[caption, edit] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(edit);
        values->addWidget(label, row, 0, Qt::AlignRight);
        values->addWidget(edit, row, 1);
        ++row;
    }
    auto *copies = new QHBoxLayout;
    copies->addWidget(new QLabel(QStringLiteral("打印："), this));
    copies->addWidget(suiEdit2);
    copies->addWidget(new QLabel(QStringLiteral("份"), this));
    auto *side = new QVBoxLayout;
    side->addLayout(copies);
    side->addStretch();
    side->addWidget(suiButton1);
    side->addWidget(suiButton2);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(values, 1);
    layout->addLayout(side);
    resize(420, 240);

    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_PrintBarCode::suiButton1Click));
    connect(suiButton2, &QPushButton::clicked, this, &TForm_PrintBarCode::suiButton2Click);
}

void TForm_PrintBarCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event comes again when a hidden dialog is shown once more; m_shown keeps FormShow to
    // the first one, so typed values are not overwritten.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_PrintBarCode::FormShow()
{
    // When the goods cannot be read the boxes stay empty, the copies box too, and confirming then
    // reports an invalid quantity until a number is typed.
    if (const auto label = ReadGoodsLabel(GoodsRecID)) {
        Edit1->setText(label->Name);
        suiEdit3->setText(label->GoodsNO);
        suiEdit4->setText(label->Price_detail);
        suiEdit5->setText(label->Price_member);
        suiEdit7->setText(label->Stock_Place);
        // A text set by the opener goes before the stored one. An empty text counts as not set, so
        // it cannot be used to blank the box.
        suiEdit6->setText(SpecText.isEmpty() ? label->Spec : SpecText);
        suiEdit1->setText(BarCodeText.isEmpty() ? label->barCode : BarCodeText);
        suiEdit2->setText(QStringLiteral("1"));
    }
    suiEdit2->setFocus();
}

void TForm_PrintBarCode::suiButton1Click()
{
    bool whole = false;
    // toInt takes whole numbers within the range of int: " 3 " gives 3, while "2.5", "abc" and an
    // empty box fail.
    const int copies = suiEdit2->text().trimmed().toInt(&whole);
    if (!whole) {
        dialogs().message(QStringLiteral("无效的数量！"));
        return;
    }
    GoodsLabel label;
    label.GoodsNO = suiEdit3->text();
    label.Name = Edit1->text();
    label.Spec = suiEdit6->text();
    label.Price_detail = suiEdit4->text();
    label.Price_member = suiEdit5->text();
    label.barCode = suiEdit1->text();
    label.Stock_Place = suiEdit7->text();
    WriteLabelCopies(label, copies);
    PrintGoodsLabelRows(this);
}

void TForm_PrintBarCode::suiButton2Click()
{
    reject();
}

bool TForm_PrintBarCode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == suiEdit2 && IsEnterKeyPress(event)) {
        suiButton1->setFocus();
        // Returning true ends the key press here, so neither the box nor the dialog handles it as
        // well.
        return true;
    }
    if ((watched == suiButton1 || watched == suiButton2) && IsEnterKeyPress(event)) {
        // The comparison above shows that watched is one of the two buttons, which is what the
        // static_cast relies on.
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrintGoodsLabelRows(QWidget *parent)
{
    QString error;
    // Without a default branch, a compiler that warns about unhandled enumerators points here when
    // a new result is added.
    switch (PrintGoodsLabels(parent, &error)) {
    case LabelPrintResult::Printed:
    case LabelPrintResult::NoRows:
        return;
    case LabelPrintResult::NoTemplate:
        dialogs().message(QStringLiteral("没有配置商品标签的报表模板，标签没有打印！"));
        return;
    case LabelPrintResult::Failed:
        dialogs().message(QStringLiteral("商品标签打印失败：") + error);
        return;
    }
}
