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
    return {.isNumber = &companion::IsNumericText,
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
    TradeDetailProfile profile;
    profile.extraFields = true;
    profile.extraFlags = true;
    profile.followUpRecords = true;
    profile.codeAndPrintButtons = true;
    profile.shippingKeepsSettlement = false;
    profile.closingAsks = true;
    profile.remarkTabCaption = QStringLiteral("备注/跟踪");
    profile.logUserCaption = QStringLiteral("用户");
    profile.cancelCaption = QStringLiteral("关闭[&C]");
    profile.writeLog = &WriteTradeLogRow;
    return profile;
}

void RunCompanionGoodsEditor(QWidget *owner, const QString &goodsNo)
{
    Q_UNUSED(goodsNo)
    TForm_EditGoods editor(owner, CompanionGoodsEditorProfile());
    editor.exec();
}
