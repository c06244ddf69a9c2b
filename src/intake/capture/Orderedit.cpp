/*
 * Shows one staged order, found by OrderID, in a fixed-size form of captioned fields. The
 * constructor lays out the fields, and FormShow fills them each time the program shows the window,
 * so OrderID has to be set before that. The shop box begins with the order's own shop alone; the
 * full list is read at the first drop-down, and m_shopsListed tells FormShow and
 * DBComboBox1DropDown which of the two states holds.
 */
#include "intake/capture/Orderedit.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "operations/Staging.h"
#include "platform/db/Database.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/DropDownComboBox.h"
#include "ui/Guarded.h"
#include "ui/SampleFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TForm_OrderEdit::TForm_OrderEdit(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_OrderEdit"));
    setWindowTitle(QStringLiteral("订单编辑"));
    setFixedSize(518, 335);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    int row = 0;
    int column = 0;
    // A label and its field; a wide field takes the whole row.
    const auto place = [&](const QString &caption, QWidget *field, bool wide) {
        auto *label = new QLabel(caption, GroupBox1);
        label->setBuddy(field);
        // A wide field cannot share a row, so a half-filled one is closed first. Ten narrow fields
        // come before 地址, which therefore starts row 5 at column 0; an eleventh would leave a half
        // row and lead here.
        if (wide && column != 0) {
            ++row;
            column = 0;
        }
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1, 1, wide ? 3 : 1);
        // A narrow field at column 0 sends the next one to column 2 of the same row. A narrow
        // field at column 2, or a wide one, goes back to column 0 and starts a new row.
        column = wide || column != 0 ? 0 : 2;
        if (column == 0)
            ++row;
    };
    const auto edit = [this](const char *name) {
        auto *field = new QLineEdit(GroupBox1);
        field->setObjectName(QString::fromLatin1(name));
        return field;
    };
    const auto memo = [this](const char *name) {
        auto *field = new QPlainTextEdit(GroupBox1);
        field->setObjectName(QString::fromLatin1(name));
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        field->setFixedHeight(36);
        return field;
    };

    DBComboBox1 = new DropDownComboBox(QStringLiteral("DBComboBox1"), GroupBox1);
    // Without free typing the box can show only names in its list, which is why FormShow adds the
    // order's shop before selecting it.
    DBComboBox1->setEditable(false);
    // Qt's default tab order follows creation, so these fields are created in the order they are
    // placed below; a new field should keep to both.
    DBEdit15 = edit("DBEdit15");
    DBEdit15->setReadOnly(true);
    DBEdit15->setStyleSheet(QStringLiteral("QLineEdit { background-color: #c0c0c0; }"));
    DBEdit1 = edit("DBEdit1");
    DBEdit2 = edit("DBEdit2");
    DBEdit3 = edit("DBEdit3");
    FitToMoney(DBEdit3);
    DBEdit4 = edit("DBEdit4");
    DBEdit5 = edit("DBEdit5");
    DBEdit8 = edit("DBEdit8");
    DBEdit7 = edit("DBEdit7");
    DBEdit9 = edit("DBEdit9");
    DBEdit10 = edit("DBEdit10");
    DBEdit11 = edit("DBEdit11");
    DBEdit12 = edit("DBEdit12");
    DBEdit13 = edit("DBEdit13");
    DBMemo1 = memo("DBMemo1");
    DBEdit14 = memo("DBEdit14");

    place(QStringLiteral("店铺："), DBComboBox1, false);
    place(QStringLiteral("单号："), DBEdit15, false);
    place(QStringLiteral("日期："), DBEdit1, false);
    place(QStringLiteral("货品："), DBEdit2, false);
    place(QStringLiteral("金额："), DBEdit3, false);
    place(QStringLiteral("网名："), DBEdit4, false);
    place(QStringLiteral("姓名："), DBEdit5, false);
    place(QStringLiteral("省/州："), DBEdit8, false);
    place(QStringLiteral("县/市："), DBEdit7, false);
    place(QStringLiteral("区/镇："), DBEdit9, false);
    place(QStringLiteral("地址："), DBEdit10, true);
    place(QStringLiteral("邮编："), DBEdit11, false);
    place(QStringLiteral("电话："), DBEdit12, false);
    place(QStringLiteral("Email："), DBEdit13, true);
    place(QStringLiteral("备注："), DBMemo1, true);
    place(QStringLiteral("标记："), DBEdit14, true);

    SpeedButton5 = NewFlatButton(QStringLiteral("保存[&S]"), "SpeedButton5", this);
    SpeedButton5->hide();
    SpeedButton6 = NewFlatButton(QStringLiteral("关闭[&C]"), "SpeedButton6", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton5);
    buttons->addWidget(SpeedButton6);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(buttons);

    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    // Tied to the signal sent before the list opens, so the names are there when it appears.
    connect(DBComboBox1, &DropDownComboBox::aboutToDropDown, this,
            Guarded(this, &TForm_OrderEdit::DBComboBox1DropDown));
}

void TForm_OrderEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Filling
    // the fields then would overwrite what was typed.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TForm_OrderEdit::FormShow()
{
    // When no staged order has this OrderID, an empty one stands in and the fields are cleared
    // rather than left with the previous order's text.
    const StagedOrder order = FindStagedOrder(OrderID).value_or(StagedOrder());
    // The shop shows before the list of every shop is read at the first drop-down.
    if (!m_shopsListed) {
        // Emptied first, so that showing a second order does not leave the first one's shop in the
        // list.
        DBComboBox1->clear();
        if (!order.ShopName.isEmpty())
            DBComboBox1->addItem(order.ShopName);
    }
    // findText gives -1 for a name not in the list, which leaves the box without a selection.
    DBComboBox1->setCurrentIndex(DBComboBox1->findText(order.ShopName));
    DBEdit15->setText(order.TradeNO);
    DBEdit1->setText(order.TradeTime);
    DBEdit2->setText(order.GoodsList);
    DBEdit3->setText(order.RecID == 0 ? QString() : Text::generalNumber(order.TotalPrice));
    DBEdit4->setText(order.CustomerID);
    DBEdit5->setText(order.CustomerName);
    DBEdit8->setText(order.Province);
    DBEdit7->setText(order.City);
    DBEdit9->setText(order.Town);
    DBEdit10->setText(order.Adr);
    DBEdit11->setText(order.Zip);
    DBEdit12->setText(order.Phone);
    DBEdit13->setText(order.Email);
    DBMemo1->setPlainText(order.Remark);
    DBEdit14->setPlainText(order.TradeFlag);
}

void TForm_OrderEdit::DBComboBox1DropDown()
{
    if (m_shopsListed)
        return;
    m_shopsListed = true;
    // Kept by name because positions change: the shop at index 0 of the one-item list may stand at
    // index 4 of the full one.
    const QString shop = DBComboBox1->currentText();
    DBComboBox1->clear();
    DBComboBox1->addItems(ReadShopNames());
    DBComboBox1->setCurrentIndex(DBComboBox1->findText(shop));
}
