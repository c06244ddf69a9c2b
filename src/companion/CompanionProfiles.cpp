#include "companion/CompanionProfiles.h"

#include "companion/RegSave.h"
#include "core/CompanionText.h"

BaseInfoProfile CompanionPlacePickerProfile()
{
    return {.placesOnly = true};
}

SelGoodsClassProfile CompanionClassPickerProfile()
{
    SelGoodsClassProfile profile;
    profile.tree.topClassesByPosition = false;
    profile.buttons = false;
    return profile;
}

EditGoodsProfile CompanionGoodsEditorProfile()
{
    return {.numberRule = NumericTextRule::PlainUnsigned,
            .pinyinCode = &companion::GetPinyinInitials,
            .classPicker = CompanionClassPickerProfile(),
            .placePicker = CompanionPlacePickerProfile()};
}

ShowTradeListProfile CompanionTradeListProfile()
{
    return {.receivingAccountColumn = true,
            .followUpTab = true,
            .exportMenu = false,
            .statusPanels = 3};
}

namespace companionprofiles_detail {

// Where Enter moves the focus in the order detail window: the companion's own chains.
QList<QStringList> tradeDetailEnterChains()
{
    return {
        // 成交日期, 交易店铺, 附加要求, 应收货款, 应收邮资, 合计应收, 实际收款, 结算日期,
        // 结算方式, 收款帐户, 支付交易号, 实际邮资, 其他费用, 货运单号, 发货方式, 发货日期, 保存
        {"DBEdit2", "suiDBComboBox2", "DBEdit4", "suitempDBEdit5", "suitempDBEdit4",
         "suitempDBEdit6", "suitempDBEdit9", "suitempDBEdit8", "suiDBComboBox1", "suiDBComboBox3",
         "suitempDBEdit10", "suitempDBEdit11", "suitempDBEdit7", "suitempDBEdit13",
         "suiDBComboBox4", "suitempDBEdit12", "BitBtn3"},
        {"DBEdit6", "suitempDBEdit11"},         // 付款时间 -> 实际邮资
        {"suitempDBEdit14", "suitempDBEdit7"},  // 货品重量 -> 其他费用
        {"DBEdit7", "suitempDBEdit7"},          // 包裹重量 -> 其他费用
        {"suitempDBEdit15", "suiDBComboBox4"},  // 退款金额 -> 发货方式
        {"suiDBComboBox11", "suitempDBEdit12"}, // 结算币种 -> 发货日期
        {"suiDBComboBox24", "suitempDBEdit12"}, // 包装 -> 发货日期
        // 关联套餐 goes on to the next amount of its page.
        {"DBEdit5", "suitempDBEdit5"},
        // 收货人, 电话, 国家, 省/州, 市/县, 区/镇, 地址, 邮编
        {"DBEdit8", "DBEdit9", "suiDBComboBox12", "suiDBComboBox13", "suiDBComboBox14",
         "suiDBComboBox15", "DBEdit11", "DBEdit10"},
        // 网名, 姓名, 类别, 电话, 国家, 省/州, 市/县, 区/镇, 地址, then the receiver's 收货人
        {"DBEdit12", "DBEdit13", "suiDBComboBox5", "DBEdit14", "suiDBComboBox16", "suiDBComboBox17",
         "suiDBComboBox18", "suiDBComboBox19", "DBEdit16", "DBEdit8"},
        // Email, 邮编, QQ/MSN, 会员等级, 会员编号, 风格, 购买力, 价格敏感, 客户印象, 保存
        {"DBEdit17", "DBEdit15", "DBEdit18", "suiDBComboBox6", "DBEdit19", "suiDBComboBox7",
         "suiDBComboBox8", "suiDBComboBox9", "suiDBComboBox10", "BitBtn3"},
    };
}

} // namespace companionprofiles_detail

TradeDetailProfile CompanionTradeDetailProfile()
{
    return {.extraFields = true,
            .enterChains = companionprofiles_detail::tradeDetailEnterChains(),
            .extraFlags = true,
            .followUpRecords = true,
            .codeAndPrintButtons = true,
            .shippingKeepsSettlement = false,
            .closingAsks = true,
            .remarkTabCaption = QStringLiteral("备注/跟踪"),
            .logUserCaption = QStringLiteral("用户"),
            .cancelCaption = QStringLiteral("关闭[&C]"),
            .writeLog = &WriteTradeLogRow};
}

void RunCompanionGoodsEditor(QWidget *owner, const QString &goodsNo)
{
    Q_UNUSED(goodsNo)
    TForm_EditGoods editor(owner, CompanionGoodsEditorProfile());
    editor.exec();
}
