#include "order/shipping/SndGoods3.h"

#include "order/shipping/ShipGrid.h"
#include "order/shipping/ShipOrders.h"
#include "order/shipping/TradePackage.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TForm_SndGoods3::TForm_SndGoods3(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_SndGoods3"));
    setWindowTitle(QStringLiteral("批量发货"));
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    ShipGrid::Setup(StringGrid1, {{QString(), 30},
                                  {QStringLiteral("订单编号"), 80},
                                  {QStringLiteral("客户网名"), 80},
                                  {QStringLiteral("收件人"), 80},
                                  {QStringLiteral("发货时间"), 80},
                                  {QStringLiteral("发货方式"), 80},
                                  {QStringLiteral("包裹单号"), 80}});
    StringGrid1->setItemDelegateForColumn(
        CourierColumn,
        new ShipChoiceDelegate(QStringLiteral("suiComboBox1"), &ReadCourierNames, StringGrid1));

    SpeedButton2 = new QPushButton(QStringLiteral("确认"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    suiButton1 = new QPushButton(QStringLiteral("取消"), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    for (QPushButton *button : {SpeedButton2, suiButton1})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(suiButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(SpeedButton2, &QPushButton::clicked, this,
            Guarded(this, &TForm_SndGoods3::SpeedButton2Click));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_SndGoods3::suiButton1Click);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { StringGrid1SelectCell(row, column); });
}

void TForm_SndGoods3::AddOrder(const ShipGridOrder &order)
{
    using namespace ShipGrid;
    const int row = NextFreeRow(StringGrid1);
    SetCellText(StringGrid1, row, TradeNoColumn, order.tradeNo);
    SetRowKey(StringGrid1, row, order.id);
    SetCellText(StringGrid1, row, CustomerColumn, order.customerId);
    SetCellText(StringGrid1, row, ReceiverColumn, order.sndTo);
    SetCellText(StringGrid1, row, DateColumn, Clock::dateText(Clock::today()));
    SetCellText(StringGrid1, row, CourierColumn, order.sndStyle);
    SetCellText(StringGrid1, row, WaybillColumn, order.postId);
}

void TForm_SndGoods3::StringGrid1SelectCell(int row, int)
{
    CurrentRow = row;
}

void TForm_SndGoods3::suiButton1Click()
{
    reject();
}

void TForm_SndGoods3::SpeedButton2Click()
{
    using namespace ShipGrid;
    // A value still in its cell box counts as typed.
    StringGrid1->setCurrentCell(StringGrid1->currentRow(), RowNumberColumn);
    for (int row = 0; row < StringGrid1->rowCount(); ++row) {
        const QString tradeNo = CellText(StringGrid1, row, TradeNoColumn);
        if (tradeNo.isEmpty())
            continue;
        const ShipResult result = WriteConsignmentShipment(
            RowKey(StringGrid1, row), CellText(StringGrid1, row, DateColumn),
            CellText(StringGrid1, row, CourierColumn), CellText(StringGrid1, row, WaybillColumn));
        if (result != ShipResult::Shipped) {
            dialogs().message(ShipRunStopText(result, tradeNo));
            return;
        }
    }
    accept();
}
