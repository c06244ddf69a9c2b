/*
 * Builds the set of rules by which one goods grid serves four different windows. The struct's own
 * defaults describe the manual order window, so the other cases write down their departures from
 * it, and a trait that a case leaves out keeps the manual order's value. Captions and design
 * widths have no default and are set in each case.
 */
#include "order/registration/OrderGoodsGridTraits.h"

namespace ordergridtraits_detail {

// A caption's position is its column number, so the order has to agree with the column traits.
// With both extra columns 赠品 is 9, 组合装 10, 备注 11 and 库存 12, thirteen entries with column 0;
// without them 组合装 moves to 9 and 备注 to 10, eleven entries.
QStringList captions(bool withGiftAndStock)
{
    QStringList list{QString(),
                     QStringLiteral("编号"),
                     QStringLiteral("名称"),
                     QStringLiteral("规格"),
                     QStringLiteral("单位"),
                     QStringLiteral("数量"),
                     QStringLiteral("单价"),
                     QStringLiteral("折扣"),
                     QStringLiteral("金额")};
    if (withGiftAndStock)
        list << QStringLiteral("赠品");
    list << QStringLiteral("组合装") << QStringLiteral("备注");
    if (withGiftAndStock)
        list << QStringLiteral("库存");
    return list;
}

} // namespace ordergridtraits_detail

OrderGridTraits OrderGridTraits::of(OrderGridVariant variant)
{
    OrderGridTraits t;
    t.variant = variant;
    t.hint = QStringLiteral("双击删除对应的行");
    // There is no default branch: a variant added to the enum without a case here would come back
    // with the manual order's rules but no captions and no widths.
    switch (variant) {
    case OrderGridVariant::ManualOrder:
        t.captions = ordergridtraits_detail::captions(true);
        t.designWidths = {20, 100, 250, 70, 30, 28, 38, 28, 38, 45, 45, 90, 30};
        break;
    case OrderGridVariant::CashSale:
        t.columnCount = 11;
        t.lineRows = 199;
        t.widthsDraggable = false;
        t.palette = OrderGridPalette::Counter;
        t.captions = ordergridtraits_detail::captions(false);
        t.designWidths = {18, 100, 220, 70, 30, 28, 38, 28, 38, 45, 80};
        // These four positions, columnCount, the captions and the widths describe the same eleven
        // columns and have to change together.
        t.giftColumn = -1;
        t.fitColumn = 9;
        t.remarkColumn = 10;
        t.stockColumn = -1;
        t.enterRule = EnterRule::CounterWalk;
        t.lookupWhileTyping = true;
        t.duplicateRule = false;
        t.pickerFill = PickerFill::CounterAndNextRow;
        t.batchAdd = false;
        t.giftBox = false;
        t.popupDelete = false;
        t.reprice = true;
        t.moveRowsOnDelete = false;
        t.numberCheck = NumberCheck::Strict;
        t.amountEdit = AmountEdit::Recompute;
        t.receivable = false;
        t.minusWeighsZero = false;
        t.drawing = Drawing::GridOnly;
        t.widths = Widths::CustomWhenSet;
        t.layoutName = QStringLiteral("现款销售");
        break;
    case OrderGridVariant::Amendment:
        t.specEditable = false;
        t.captions = ordergridtraits_detail::captions(true);
        t.designWidths = {18, 80, 300, 70, 30, 28, 38, 28, 38, 40, 40, 90, 30};
        t.pickerFill = PickerFill::KeepCountAndPrice;
        t.barcode = false;
        t.batchAdd = false;
        t.moveRowsOnDelete = false;
        t.numberCheck = NumberCheck::None;
        t.editUsesCurrentCell = true;
        t.minusWeighsZero = false;
        t.drawing = Drawing::ButtonFaceAndCurrentRow;
        t.widths = Widths::StoredAndSavable;
        t.layoutName = QStringLiteral("修改订单");
        t.tracksLinesChanged = true;
        break;
    case OrderGridVariant::Companion:
        t.lineRows = 199;
        t.captions = ordergridtraits_detail::captions(true);
        t.designWidths = {18, 80, 320, 70, 30, 28, 38, 28, 38, 30, 40, 70, 30};
        // Its box beside the batch button takes the other fee, not barcodes.
        t.barcode = false;
        t.enterRule = EnterRule::CounterWalk;
        t.lookupWhileTyping = true;
        t.duplicateRule = false;
        t.batchLineCountsOne = true;
        t.giftBoxName = QStringLiteral("suiComboBox15");
        t.giftRefreshesTotals = false;
        t.bundleBox = true;
        t.popupDelete = false;
        t.moveRowsOnDelete = false;
        t.numberCheck = NumberCheck::Strict;
        t.minusWeighsZero = false;
        t.drawing = Drawing::GridOnly;
        break;
    }
    return t;
}
