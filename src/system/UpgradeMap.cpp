/*
 * Describes, as constant data, how a 2.1 database is turned into the current one: which tables are
 * emptied, which are filled in which step, and where each column's value comes from. Small helpers
 * build column lists by kind, the larger functions join them into one list per table, and
 * UpgradeSteps sets these into the sequence of steps. Tables copied by equal names carry no list
 * and are covered by IsSkippedSameNameColumn instead. Nothing here touches a database; the two big
 * lists are built at first use and stay unchanged.
 */
#include "system/UpgradeMap.h"

namespace upgrademap_detail {

using Columns = QList<UpgradeColumn>;

// Columns that take the old value: the source name equals the target name and no fixed value is
// set. text({"Place"}) gives one entry, Place from Place, as text.
Columns copied(UpgradeKind kind, const QStringList &names)
{
    Columns columns;
    for (const QString &name : names)
        columns.append({name, kind, name, QVariant()});
    return columns;
}

// Columns that get the same value in every row: the source name stays empty and the value is
// carried in the entry. count("nPageSize", 30) gives nPageSize with no source and the integer 30.
Columns fixed(UpgradeKind kind, const QVariant &value, const QStringList &names)
{
    Columns columns;
    for (const QString &name : names)
        columns.append({name, kind, QString(), value});
    return columns;
}

// The next five take values over from the old table and differ only in the kind under which the
// column is handled.
Columns text(const QStringList &names) { return copied(UpgradeKind::Text, names); }
Columns yesNo(const QStringList &names) { return copied(UpgradeKind::YesNo, names); }
Columns integer(const QStringList &names) { return copied(UpgradeKind::Integer, names); }
Columns currency(const QStringList &names) { return copied(UpgradeKind::Currency, names); }
Columns dateTime(const QStringList &names) { return copied(UpgradeKind::DateTime, names); }
// From here on the helpers write constants and do not look at the old table. Each value has the
// type of its kind: false for YesNo, 0.0 for Currency, an int for Integer.
Columns noText(const QStringList &names) { return fixed(UpgradeKind::Text, QString(), names); }
Columns no(const QStringList &names) { return fixed(UpgradeKind::YesNo, false, names); }
Columns yes(const QStringList &names) { return fixed(UpgradeKind::YesNo, true, names); }
Columns zeroAmount(const QStringList &names) { return fixed(UpgradeKind::Currency, 0.0, names); }
// Takes a single name, unlike its neighbours, because each counter brings its own value.
Columns count(const QString &name, int value) { return fixed(UpgradeKind::Integer, value, {name}); }

// The copied settings come first. From "upgrade" on, every column gets a fixed start value
// whatever the old settings said, for example 30 for nPageSize and true for ShowTip. A name
// belongs in one group only, or the list would hold the column twice.
Columns settingsColumns()
{
    return text({"flag", "bakPath", "DefaultExpress", "PackageInclude", "URLCheck", "QLNcode",
                 "QLNURL", "initDate", "Ver", "sms_UserID", "sms_PWD", "SndBillOrder"})
        + yesNo({"negativeStock", "bScore", "bNotify", "bQLN", "bIncludePostage",
                 "bWarningProfitAftSnd", "bWarningZeroCost", "SkipPreView", "bMinResource"})
        + currency({"bScore_Value"}) + no({"upgrade"}) + yes({"ShowTip"}) + no({"bUpload"})
        + yes({"bDefaultPicTools"})
        + no({"bRefuseCreateGoods", "bSearchGoodsNO", "bFX", "bRemarkControl", "bTradeShowStock",
              "bRefuseCreateOrder", "bSkipZeroPrice", "bCloseStock"})
        + count("nPageSize", 30) + count("ScoreStyle", 0)
        + noText({"UploadURL", "UploadChk", "QLNType", "GoodsNOTagHead", "GoodsNOTagTail",
                  "FX_Code", "FX_ID"});
}

// RegTime and SeebackDate are carried as text, not as date-times, so their wording is not tied to
// a date format here. Only LastEditDate and FX_uID start empty; everything else comes from the old
// customer.
Columns customerColumns()
{
    return text({"RegTime", "Class", "memberGrade", "customerID", "Name", "City", "Adr", "Zip",
                 "Tel", "eMail", "QQ", "time_for_contact", "Remark", "memberID", "cellphone",
                 "py", "style", "purchasing_power", "price_sensitive", "feelings", "province",
                 "SeebackSummary", "SeebackDate", "Area", "Reserved1", "Reserved2", "Reserved3"})
        + yesNo({"flag", "blacklist", "bSeeback", "HintRemark"})
        + integer({"times", "rank", "SeebackDays"})
        + currency({"amount", "profit", "score", "preDeposit", "amount_include_ship",
                    "ArrearageValue"})
        + noText({"LastEditDate", "FX_uID"});
}

Columns goodsColumns()
{
    return text({"GoodsNO", "Class", "Name", "Spec", "Unit", "Description", "barCode", "pyCode",
                 "Stock_Place", "Status", "StockCheck", "Remark", "Provider", "Trade_name",
                 "producingArea", "KeepTime"})
        + yesNo({"flag"}) + integer({"Stocks_warning", "Rank"})
        + currency({"Sales_mon", "Sales_total", "Price_detail", "Price_cost", "Price_member",
                    "Price_wholesale", "Stock", "OrderCount", "StockIn", "StockOut",
                    "Price_aver", "weight"})
        + zeroAmount({"nScore", "nDedute"}) + no({"bEdit", "bFit", "bUpdate", "bOrderChg"})
        + count("eqStatus", 0)
        + noText({"Trade_name2", "Trade_name3", "EditType", "EditTime", "EditID",
                  "ProviderGoodsNO", "LastUpdateTime"});
}

// Bundles keep their three named prices, but Stock and OrderCount start at zero, although goods
// bring theirs along. price1 to price3 and the score columns start at zero as well.
Columns bundleColumns()
{
    return text({"ID", "GoodsNO", "Name", "TradeName", "Unit", "Spec", "Remark", "py"})
        + currency({"Price_member", "Price_detail", "Price_wholesale"})
        + zeroAmount({"nScore", "nDedute", "price1", "price2", "price3", "Stock", "OrderCount"})
        + no({"bUpdate", "bOrderChg"}) + noText({"Trade_name2", "Trade_name3"});
}

// Times such as TradeTime and sndTime, and also RMB_Value and Days, are text here; the amounts
// used as numbers are in the currency group. Of the three print counters, StockOutCHK and
// PrintSndBillCHK keep their old values while PrintExpressCHK begins at 0.
Columns orderColumns()
{
    return text({"Shop", "ID", "TradeNO", "TradeTime", "TradeStatus", "TradeStyle", "CustomerID",
                 "CustomerName", "City", "SndTo", "Adr", "Zip", "phone", "CustomerNeeds",
                 "sndStyle", "RcvTime", "sndTime", "RMB_Value", "PostID", "overTime", "Days",
                 "regTime", "actionURL", "profitCalc", "flag", "Remark", "GoodsList",
                 "packaging", "RcvID", "Province", "Area", "priceSpec", "sTradeNO",
                 "ChargeType"})
        + yesNo({"bRcv", "bSnd", "bNotify", "bWarning", "bWarning_Cancel", "bReach",
                 "bEvaluate_Get", "bEvaluate_Post", "bTrouble", "bDrawback", "bPackage",
                 "bArrearage", "bEQ", "bEditSort", "bSndReg"})
        + integer({"StockOutCHK", "PrintSndBillCHK"})
        + currency({"goodsCost", "Total", "TradeValue", "PostFee", "PostFee2", "otherFee",
                    "RcvValue", "drawbackValue", "Profit", "packagingCost", "weight"})
        + zeroAmount({"PriceDis"}) + no({"bNOConfirm"}) + count("PrintExpressCHK", 0);
}

// TradeID ties a line to its order and is copied unchanged, as is the order's own ID, so the links
// between the two tables hold. Count is of the currency kind to allow for part quantities.
Columns orderLineColumns()
{
    return text({"TradeID", "GoodsNO", "GoodsName", "Spec", "Unit", "Remark", "Stock_Place"})
        + yesNo({"bOver"}) + integer({"RecNO"})
        + currency({"Price", "Count", "Dis", "Total", "Profit", "Count_sellback", "curStock",
                    "OrderCount"})
        + no({"bFitGoods", "bGift"});
}

// Content is filled from the old Title, just as Title itself is. copied() gives source and target
// the same name, so this entry has to be written out.
Columns smsTemplateColumns()
{
    return text({"Title"}) + Columns{{"Content", UpgradeKind::Text, "Title", QVariant()}};
}

} // namespace upgrademap_detail

// Holds the table of every step in UpgradeSteps, so a table added there belongs here too, or
// copied rows would join those already present. Eight names have no step and are not refilled by
// the steps: zt_BakLog, zt_cache, zt_COD, zt_ExchangeReason, zt_PostageCharge, zt_SysCfg,
// qv_OrderDetail and qv_TradeLog.
const QStringList &UpgradeEmptiedTables()
{
    static const QStringList tables = {
        "zt_BakLog", "zt_baseInfo", "zt_cache", "zt_COD", "zt_ColorList", "zt_Customer",
        "zt_CustomerClass", "zt_CustomerScore", "zt_DBGridDetail", "zt_DBGridSet",
        "zt_ExchangeReason", "zt_Goods", "zt_GoodsClass", "zt_GoodsDesc", "zt_GoodsFit",
        "zt_GoodsFit_Detail", "zt_GridDetail", "zt_GridSet", "zt_member_Grade",
        "zt_MailTemplate", "zt_MyField", "zt_NO", "zt_Notes", "zt_NotesClass", "zt_NotesSet",
        "zt_packageList", "zt_Pic_Path", "zt_place", "zt_PostageCharge", "zt_preDeposit",
        "zt_Provider", "zt_Shop", "zt_sms_addresslist", "zt_sms_rcv", "zt_sms_Snding",
        "zt_sms_title", "zt_SndStyle", "zt_SpecList", "zt_StockCheck", "zt_StockCheck_Detail",
        "zt_StockChgLog", "zt_StockIN", "zt_StockIN_Detail", "zt_StockOut",
        "zt_StockOut_Detail", "zt_StockIN_Reason", "zt_StockOut_Reason", "zt_SysCfg",
        "zt_TradeStyle", "zt_Unit", "zt_TradeFlag", "zt_Trade", "zt_TradeGoods", "zt_TradeLog",
        "qv_OrderDetail", "qv_TradeLog"};
    return tables;
}

// Each entry holds the step number, the label to show, the table, the way of copying and the
// columns. The numbers run from 1 to 48 without a gap and follow the order of the list, so an
// inserted step means renumbering those after it. The reference stays valid for the rest of the
// program.
const QList<UpgradeStep> &UpgradeSteps()
{
    using namespace upgrademap_detail;
    // A step marked same has an empty column list; a step marked list must bring one. The kind of
    // a column is chosen per table, not per name: Date is a date-time in zt_Notes and
    // zt_StockCheck, but text in zt_StockIN and zt_StockOut.
    const UpgradeCopy same = UpgradeCopy::SameName;
    const UpgradeCopy list = UpgradeCopy::FieldList;
    static const QList<UpgradeStep> steps = {
        {1, "升级系统设置...", "zt_baseInfo", list, settingsColumns()},
        {2, "升级货品颜色...", "zt_ColorList", same, {}},
        {3, "升级客户资料...", "zt_Customer", list, customerColumns()},
        {4, "升级客户分类...", "zt_CustomerClass", same, {}},
        {5, "升级客户购物积分...", "zt_CustomerScore", same, {}},
        {6, "升级表格布局（主）...", "zt_DBGridSet", same, {}},
        {7, "升级表格布局（明细）...", "zt_DBGridDetail", same, {}},
        {8, "升级货品资料...", "zt_Goods", list, goodsColumns()},
        {9, "升级货品分类...", "zt_GoodsClass", same, {}},
        {10, "升级货运单货品项...", "zt_GoodsDesc", same, {}},
        {11, "升级组合装货品资料...", "zt_GoodsFit", list, bundleColumns()},
        {12, "升级组合装货品资料明细...", "zt_GoodsFit_Detail", same, {}},
        {13, "升级输入表格设置...", "zt_GridSet", same, {}},
        {14, "升级输入表格明细...", "zt_GridDetail", same, {}},
        {15, "升级邮件模板...", "zt_MailTemplate", same, {}},
        {16, "升级自定义字段...", "zt_MyField", same, {}},
        {17, "升级编号队列...", "zt_NO", same, {}},
        {18, "升级记事本...", "zt_Notes", list,
         text({"title", "content"}) + dateTime({"Date", "warningDateTime", "Time"})
             + no({"bTimeout_Cancel", "bWarning_Cancel", "bWarning_OK", "bWarning_Set"})},
        {19, "升级记事本分类...", "zt_NotesClass", same, {}},
        {20, "升级记事本设置...", "zt_NotesSet", same, {}},
        {21, "升级包装列表...", "zt_packageList", same, {}},
        {22, "升级图片信息...", "zt_Pic_Path", same, {}},
        {23, "升级仓位目录...", "zt_place", list, text({"Place"}) + integer({"Hot"})},
        {24, "升级预存款...", "zt_preDeposit", same, {}},
        {25, "升级供应商...", "zt_Provider", same, {}},
        {26, "升级店铺信息...", "zt_Shop", list,
         text({"Name", "Type", "Website", "Linkman", "Adr", "Zip", "Tel", "Email", "QQ", "Remark",
               "Province", "City", "Area", "PackageInclude"})
             + yesNo({"bSndAdr"}) + integer({"Hot"})},
        {27, "升级手机地址...", "zt_sms_addresslist", list, text({"Name", "TelNum"})},
        {28, "升级收到的短信...", "zt_sms_rcv", list,
         text({"msg", "sender", "Time"}) + yesNo({"status"})},
        {29, "升级发送的短信...", "zt_sms_Snding", list,
         text({"RcvNum", "Status", "SndTime", "Time", "Content"})},
        {30, "升级短信模板...", "zt_sms_title", list, smsTemplateColumns()},
        {31, "升级发货方式信息...", "zt_SndStyle", same, {}},
        {32, "升级常见规格信息...", "zt_SpecList", same, {}},
        {33, "升级盘点表...", "zt_StockCheck", list,
         text({"BillID", "Remark", "ID"}) + currency({"Money", "Count"}) + dateTime({"Date"})},
        {34, "升级盘点明细表...", "zt_StockCheck_Detail", same, {}},
        {35, "升级出入库异常调整单...", "zt_StockChgLog", list,
         text({"GoodsNO", "ChgType", "Summary", "Spec"}) + currency({"curStock", "ChgCount"})
             + dateTime({"_Date"})},
        {36, "升级入库原因...", "zt_StockIN_Reason", same, {}},
        {37, "升级出库原因...", "zt_StockOut_Reason", same, {}},
        {38, "升级会员等级...", "zt_member_Grade", same, {}},
        {39, "升级入库单...", "zt_StockIN", list,
         text({"BillID", "Date", "Reason", "Provider", "Value", "Remark", "ID", "curStatus",
               "OperationID"})
             + noText({"Type"})},
        {40, "升级入库单明细...", "zt_StockIN_Detail", same, {}},
        {41, "升级出库单...", "zt_StockOut", list,
         text({"BillID", "Date", "Reason", "Remark", "ID", "Status", "TradeID"})
             + noText({"Type"})},
        {42, "升级出库单明细...", "zt_StockOut_Detail", same, {}},
        {43, "升级订单信息...", "zt_Trade", list, orderColumns()},
        {44, "升级订单标记...", "zt_TradeFlag", same, {}},
        {45, "升级订单货品明细...", "zt_TradeGoods", list, orderLineColumns()},
        {46, "升级订单日志...", "zt_TradeLog", same, {}},
        {47, "升级交易方式...", "zt_TradeStyle", same, {}},
        {48, "升级计量单位...", "zt_Unit", same, {}},
    };
    return steps;
}

// Tells which columns a copy by equal names has to leave out. Table and column are compared
// without regard to case, so "recid" is skipped like "RecID".
bool IsSkippedSameNameColumn(const QString &table, const QString &column)
{
    // Holds for every table. The field lists above do not name RecID either, so no step copies it.
    if (column.compare(QLatin1String("RecID"), Qt::CaseInsensitive) == 0)
        return true;
    // These two names are skipped in zt_preDeposit alone: Operator of zt_preDeposit gives true,
    // Operator of zt_TradeLog gives false.
    return table.compare(QLatin1String("zt_preDeposit"), Qt::CaseInsensitive) == 0
        && (column.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0
            || column.compare(QLatin1String("Operator"), Qt::CaseInsensitive) == 0);
}

// Removes the layout rows of eleven grid fields from zt_DBGridDetail. Step 7 fills that table from
// the old database, so the statement has to run after it; run earlier, it would miss the copied
// rows.
QString GridLayoutCleanUpStatement()
{
    // Names are compared whole, so 'operator' does not cover rcvOperator, sndOperator or
    // Package_Operator, and each needs its own condition.
    return QStringLiteral(
        "delete from zt_DBGridDetail where Field_Name='purchases' or Field_Name='Country' or "
        "Field_Name='nTraceDay' or Field_Name='rcvOperator'  or Field_Name='sndOperator' or "
        "Field_Name='Package_Operator' or Field_Name='RcvStyle' or Field_Name='seller' or "
        "Field_Name='operator' or Field_Name='currency' or Field_Name='rate' ");
}
