#include "stock/StockCommands.h"

#include "shell/Main.h"
#include "stock/BillSh.h"
#include "stock/Bill_IN.h"
#include "stock/GoodsOOS.h"
#include "stock/PD.h"
#include "stock/PDHistory.h"
#include "stock/ShowGoodsSellList.h"
#include "stock/StockAssemblage.h"
#include "stock/StockBills.h"
#include "stock/StockIN.h"
#include "stock/StockOUT.h"
#include "stock/Stock_IN_OUT.h"
#include "stock/Stock_In_List.h"
#include "stock/Stock_Out_List.h"
#include "stock/SuperSH_StockIN.h"
#include "stock/SuperSh_StockOUT.h"
#include "stock/ViewStock0.h"
#include "stock/Viewstock.h"

void RegisterStockCommands(TForm_main &main)
{
    TForm_main *owner = &main;
    // 库存 > 入库管理 > 货品入库 (F10, toolbar, navigation "#HPRK").
    main.bindWindow(QStringLiteral("N46"), [owner] { return new TForm_StockIN(owner); });
    // 库存 > 出库管理 > 货品出库 (toolbar, navigation "#HPCK").
    main.bindWindow(QStringLiteral("N89"), [owner] { return new TForm_StockOUT(owner); });
    // 库存 > 组装拆卸.
    main.bindWindow(QStringLiteral("N59"), [owner] { return new TForm_StockAssemblage(owner); });
    // 库存 > 入库管理 > 入库单查询 and 库存 > 出库管理 > 出库单查询 (toolbar): child windows.
    main.bindWindow(QStringLiteral("N152"), [] { return new TForm_bill_IN; });
    main.bindWindow(QStringLiteral("N154"), [] { return new TForm_billSh; });
    // Their "高级".
    InstallAdvancedBillSearch(StockBillKind::In, &RunBillSearchDialog<TForm_SuperSH_StockIN>);
    InstallAdvancedBillSearch(StockBillKind::Out, &RunBillSearchDialog<TForm_SuperSh_StockOUT>);
    // 库存 > 盘点管理 > 库存盘点 (toolbar, navigation "#KCPD").
    main.bindWindow(QStringLiteral("N87"), [] { return new TForm_PD; });
    // 库存 > 盘点管理 > 盘点单查询 (toolbar).
    main.bindWindow(QStringLiteral("N155"), [] { return new TForm_PDHistory; });
    // 库存 > 当前库存 (F9, toolbar, navigation "#DQKC").
    main.bindWindow(QStringLiteral("N86"), [] { return new TForm_viewstock; });
    // 库存 > 今日断货: a modal dialog.
    main.bindWindow(QStringLiteral("N65"), [owner] { return new TForm_ViewStock0(owner); });
    // 统计 > 仓库统计 > 入库明细账 and 出库明细账 (navigation "#RKMXZ", "#CKMXZ"): child windows.
    main.bindWindow(QStringLiteral("N32"), [] { return new TForm_Stock_In_List; });
    main.bindWindow(QStringLiteral("N128"), [] { return new TForm_Stock_Out_List; });
    // The review window's 无效货品汇总, the goods list's 销售明细 and 出入明细 (also the count
    // history's line double click).
    InstallInvalidGoodsOpener();
    InstallGoodsSalesListOpener();
    InstallGoodsStockMovesOpener();
}
