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

TradeDetailProfile CompanionTradeDetailProfile()
{
    return {.extraFields = true,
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
