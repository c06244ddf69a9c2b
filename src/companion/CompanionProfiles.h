#pragma once

#include "catalogue/BaseInfo.h"
#include "catalogue/ShowTradeList.h"
#include "goods/EditGoods.h"
#include "goods/SelGoodsClass.h"
#include "order/registration/Tradedetail.h"

#include <QString>

class QWidget;

// The companion's differences in the windows it shares with Kelvo, one value per window; the
// windows read them and know nothing of the program.

// The shelf-place picker: only the shelf places.
BaseInfoProfile CompanionPlacePickerProfile();
// The class picker: the tree alone, its top classes in stored order.
SelGoodsClassProfile CompanionClassPickerProfile();
// The goods editor: the companion's number check and pinyin code, and its pickers.
EditGoodsProfile CompanionGoodsEditorProfile();
// The trade list: 收款方式, 跟踪, no context menu, three status panels.
ShowTradeListProfile CompanionTradeListProfile();
// The order detail window: every extra, its own Enter order, every way of closing asking (关闭[&C],
// Esc, the close box), the companion's log entry.
TradeDetailProfile CompanionTradeDetailProfile();

// Runs the companion's goods editor modally over `owner` for a new goods; the number asked for
// is not used, since the companion never edits a stored goods.
void RunCompanionGoodsEditor(QWidget *owner, const QString &goodsNo);
