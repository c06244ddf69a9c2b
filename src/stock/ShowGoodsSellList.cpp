/*
 * Shows the sales of one goods in a modal window and exports them to Excel from a right-click
 * menu. The opener installed at the end ties it together: it creates the window, sets GoodsNumber
 * and runs it, and the first show then reads the rows for that number. Other code reaches the
 * window through Openers and needs no knowledge of this class.
 */
#include "stock/ShowGoodsSellList.h"

#include "stock/GoodsViews.h"
#include "ui/DialogParts.h"
#include "ui/ExportGridToExcel.h"
#include "ui/Guarded.h"
#include "ui/Openers.h"
#include "ui/RecordGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

TForm_ShowGoodsSellList::TForm_ShowGoodsSellList(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ShowGoodsSellList"));
    setWindowTitle(QStringLiteral("货品销售明细"));

    DBGrid2 = new RecordGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    DBGrid2->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid2->setColumns({{QStringLiteral("交易编号"), QStringLiteral("TradeNO"), 83},
                         {QStringLiteral("店铺"), QStringLiteral("Shop"), 73},
                         {QStringLiteral("交易日期"), QStringLiteral("TradeTime"), 61},
                         {QStringLiteral("客户"), QStringLiteral("CustomerID"), 73},
                         {QStringLiteral("商品编号"), QStringLiteral("GoodsNO"), 70},
                         {QStringLiteral("名称"), QStringLiteral("GoodsName"), 257},
                         {QStringLiteral("规格"), QStringLiteral("Spec"), 48},
                         {QStringLiteral("单位"), QStringLiteral("Unit"), 30},
                         {QStringLiteral("单价"), QStringLiteral("Price"), 40},
                         {QStringLiteral("数量"), QStringLiteral("Count"), 30},
                         {QStringLiteral("折扣"), QStringLiteral("Dis"), 30},
                         {QStringLiteral("合计"), QStringLiteral("Total"), 40},
                         {QStringLiteral("备注"), QStringLiteral("Remark"), 52}});
    PopupMenu1 = new QMenu(this);
    // Creates the action and stores it in Excel1 through the pointer, so this must come before the
    // connect below, which uses Excel1.
    AddMenuEntries(PopupMenu1, {{&Excel1, "Excel1", "导出Excel"}});
    PopUpOnRightClick(DBGrid2, PopupMenu1);

    // Three panels the window leaves empty.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    AddStatusPanels(StatusBar1, {120, 160, 50});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(StatusBar1);
    resize(696, 480);

    connect(Excel1, &QAction::triggered, this,
            Guarded(this, &TForm_ShowGoodsSellList::Excel1Click));
}

void TForm_ShowGoodsSellList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The rows are read once per window; since the opener makes a new window each time, each
    // opening reads them afresh.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_ShowGoodsSellList::FormShow()
{
    // GoodsNumber must be set before the window is shown, as a later change is not picked up.
    DBGrid2->setRowSet(ReadGoodsSales(GoodsNumber));
}

void TForm_ShowGoodsSellList::Excel1Click()
{
    ExportGridToExcel(nullptr, DBGrid2);
}

void InstallGoodsSalesListOpener()
{
    // Has to run before anything opens the sales list through Openers. The window lives on the
    // stack: exec() blocks until the user closes it, and the window is destroyed when the lambda
    // returns, so no pointer to it may be kept.
    Openers::goodsSalesList().install([](QWidget *owner, const QString &goodsNo) {
        TForm_ShowGoodsSellList window(owner);
        window.GoodsNumber = goodsNo;
        window.exec();
    });
}
