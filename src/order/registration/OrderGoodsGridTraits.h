#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The windows that hold an order goods grid: Kelvo's three and the companion's registration
// window. Each differs from the manual order window in the ways its OrderGridTraits spell out;
// the grid's rules read the traits, never the variant itself.
enum class OrderGridVariant { ManualOrder, CashSale, Amendment, Companion };

// Colours of grid lines and fixed cells.
enum class OrderGridPalette {
    Classic, // medium grey lines, money-green fixed cells
    Counter  // window-colour lines, light blue (198, 211, 239) fixed cells
};

struct OrderGridTraits
{
    // What Enter does in the grid.
    enum class EnterRule {
        // Enter in 编号 looks the typed number up; Enter in 数量 moves to 编号 of the next row.
        LookupAndNextRow,
        // Enter in 编号 or 金额 moves to 编号 of the next row, elsewhere to the next column.
        CounterWalk
    };
    // How the goods picker writes the current row.
    enum class PickerFill {
        ReplaceAndNextRow, // every cell replaced, then the next row becomes current
        CounterAndNextRow, // no duplicate rule and no 库存; then the next row
        KeepCountAndPrice // 数量 and 单价 only when empty; the row stays, 数量 becomes current
    };
    // Which texts of 数量, 单价, 折扣 and 金额 bring "该项目应该为数字！" while typed.
    enum class NumberCheck {
        AllowMinus, // any text that is no number, except the empty text and a lone "-"
        Strict,     // also a lone "-"
        None
    };
    // What typing into 金额 does.
    enum class AmountEdit {
        DeriveDiscount, // 折扣 := 金额 ÷ (数量 × 单价)
        Recompute       // 金额 is worked out again from the other three cells
    };
    enum class Drawing {
        StockAndCurrentRow,      // short 库存 red, 数量 yellow, the current row info-tip
        ButtonFaceAndCurrentRow, // 数量 button face, the current row info-tip from column 0
        GridOnly                 // the table's own drawing
    };
    enum class Widths {
        Defaults,        // the default widths only
        CustomWhenSet,   // "现款销售" rows of zt_GridDetail while zt_GridSet marks it custom
        StoredAndSavable // "修改订单" rows of zt_GridDetail, which the user can store
    };

    OrderGridVariant variant = OrderGridVariant::ManualOrder;

    // Geometry. Row 0 holds the captions and column 0 the row numbers.
    int columnCount = 13; // column 0 included
    int lineRows = 499;   // rows 1 to lineRows hold lines
    int rowHeight = 19;
    bool widthsDraggable = true;
    bool specEditable = true; // 规格 edited in place
    OrderGridPalette palette = OrderGridPalette::Classic;
    QStringList captions; // by column; column 0 has none
    // Widths by column, column 0 included, as the windows were designed in a narrower font;
    // OrderGoodsGridModel widens them to the captions and their sale line samples in the
    // program's font.
    QList<int> designWidths;
    QString hint;

    // Column positions that move between the variants; -1 where the column is missing.
    int giftColumn = 9;
    int fitColumn = 10;
    int remarkColumn = 11;
    int stockColumn = 12;

    // The differences between the three windows.
    EnterRule enterRule = EnterRule::LookupAndNextRow;
    bool lookupWhileTyping = false; // 编号 looked up at every change of its text
    bool duplicateRule = true;
    PickerFill pickerFill = PickerFill::ReplaceAndNextRow;
    bool barcode = true;
    bool batchAdd = true;
    // Every batch line counts 1 and is priced by the window's price type, whatever was picked.
    bool batchLineCountsOne = false;
    bool giftBox = true;
    QString giftBoxName = QStringLiteral("suiComboBox18");
    bool giftRefreshesTotals = true; // choosing "√" refreshes the goods total
    // A 组合装 editor that takes the selected cell's text but is never left shown.
    bool bundleBox = false;
    bool popupDelete = true;
    bool reprice = false; // the counter's button that prices every line again
    bool moveRowsOnDelete = true;
    NumberCheck numberCheck = NumberCheck::AllowMinus;
    AmountEdit amountEdit = AmountEdit::DeriveDiscount;
    bool editUsesCurrentCell = false; // typing acts on the current cell, not the edited one
    bool receivable = true;           // postage + goods total reported as the receivable
    bool minusWeighsZero = true;      // a lone "-" in 数量 weighs nothing (else: an error)
    Drawing drawing = Drawing::StockAndCurrentRow;
    Widths widths = Widths::Defaults;
    QString layoutName; // the Grid name of its zt_GridDetail rows
    bool tracksLinesChanged = false;

    static OrderGridTraits of(OrderGridVariant variant);
};
