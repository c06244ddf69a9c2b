#pragma once

#include "core/MoneyText.h"
#include "order/registration/OrderGoodsGridTraits.h"
#include "ui/StringGridCells.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// The goods lines of an order as the manual order window, the cash sale, the amendment dialog
// and the companion's registration window hold them: rows of text
// cells at fixed column positions, every rule of typing, picking, scanning, batch-adding,
// pricing, totalling and deleting lines, and nothing of the screen. OrderGoodsGrid shows it.
//
// Cells are addressed (row, column). Row 0 holds the captions, column 0 the row numbers;
// lines are rows 1 to traits().lineRows, and a row is a line exactly when its 编号 is not
// empty. Lines need not be contiguous. Numbers the grid writes are the shortest decimal text
// at 15 significant digits ("53.73"), never in exponent form; "√" marks a gift or a bundle,
// "×" or "" none.
//
// Messages ("该货品已经存在，请直接修改数量！", ...) are shown through dialogs(). A text that
// is not a number where a step needs one throws OrderGridNumberError, and a database failure
// throws Db::SqlError, wherever the rules say that the step stops: the window's guarded
// handler shows it, and the cells written before stay.

class QSqlRecord;
struct GridWidthMemory;

// What the grid reads from the window that holds it, and what it reports back.
class OrderGoodsGridHost
{
public:
    virtual ~OrderGoodsGridHost() = default;

    // The text of the window's price-type list (执行价格) as it stands. New lines are priced by
    // its trimmed form; the batch picker gets it untrimmed.
    virtual QString priceTypeText() const = 0;
    // The member discount factor that new lines take as 折扣 (1: none).
    virtual double memberDiscount() const = 0;
    // The postage box (应收邮资); empty counts as 0. Only asked where the traits have a
    // receivable.
    virtual QString postageText() const { return QString(); }
    // The platform's discount on the order (favourableMoney), which the receivable keeps; none
    // on an order being registered.
    virtual MoneyFigure orderDiscount() const { return MoneyFigure(); }

    // The goods total (sum of 金额): 货款合计, or in the cash sale 合计应收 (which the window
    // copies into 实际结算).
    virtual void showGoodsTotal(const QString &text) = 0;
    // Postage + goods total - discount: 合计应收 / 应收合计. Never called in the cash sale.
    virtual void showReceivable(const QString &text) { Q_UNUSED(text) }
    // The reference weight of the lines.
    virtual void showWeight(const QString &text) = 0;
};

// One pick of the goods picker.
struct PickedGoods
{
    QString goodsNO;
    QString name;
    QString spec;
    QString unit;
    QString kind; // "组合装" for a bundle
};

// The modal pickers the grid opens. OrderGoodsGrid runs TForm_selgoods and
// TForm_selgoods_batch_Trade; tests give their own.
class OrderGoodsPickers
{
public:
    virtual ~OrderGoodsPickers() = default;
    // nullopt when the picker was closed without a pick.
    virtual std::optional<PickedGoods> pickGoods() = 0;
    // True when the batch picker was confirmed; its lines are then in Quilldesk_batch.
    virtual bool pickBatch(const QString &priceType) = 0;
};

class OrderGridNumberError : public std::runtime_error
{
public:
    explicit OrderGridNumberError(const QString &text);
};

// How one cell is painted over the table's own drawing.
struct OrderGridCellLook
{
    enum class Fill {
        Grid, // as the table paints it (fixed cells in their fixed colour)
        Yellow,
        InfoTip, // the current row
        Red,     // available stock below the quantity
        ButtonFace
    };
    Fill fill = Fill::Grid;
    bool frame = false;

    bool operator==(const OrderGridCellLook &) const = default;
};

class OrderGoodsGridModel : public StringGridCells
{
    Q_OBJECT

public:
    // Columns at the same place in every variant; the others are in traits().
    enum Column {
        GoodsNOColumn = 1,
        NameColumn,
        SpecColumn,
        UnitColumn,
        CountColumn,
        PriceColumn,
        DisColumn,
        TotalColumn
    };
    static const QString Tick;  // "√"
    static const QString Cross; // "×"

    // `host` must outlive the grid.
    OrderGoodsGridModel(OrderGridVariant variant, OrderGoodsGridHost *host,
                        QObject *parent = nullptr);

    const OrderGridTraits &traits() const { return m_traits; }
    // The widths a window shows at first and after clearing, column 0 included: the designed
    // widths, widened where a caption or a sample figure needs more in the program's font.
    const QList<int> &defaultWidths() const { return m_defaultWidths; }
    void setPickers(OrderGoodsPickers *pickers) { m_pickers = pickers; }

    // Cells: setCell writes as the saves' loaders and the pasted-order analysis do, and
    // clearLines empties the lines (作废).

    // What the table shows over the current cell.
    bool pickerButtonShown() const { return m_pickerButton; }
    bool giftBoxShown() const { return m_giftBox; }
    QString giftBoxText() const { return m_giftText; }
    // The 组合装 editor's text: the selected 组合装 cell's, else empty. The editor stays hidden.
    QString bundleBoxText() const { return m_bundleText; }

    // Amendment: set by every key press, the picker button, the gift mark and a delete.
    bool LinesChanged() const { return m_linesChanged; }
    void setLinesChanged(bool changed) { m_linesChanged = changed; }

    OrderGridCellLook cellLook(int row, int column) const;

    // The line's 金额 := 折扣 × 单价 × 数量 when all three are filled, then both totals;
    // nothing at all when one is empty. Throws when one is not a number.
    void RecalcLine(int row);
    // Sum of 金额 to the host, and the receivable of that sum, the host's postage and its
    // discount (ReceivableText). The sum is exact and in plain decimals; a 金额 that is no
    // number adds nothing, and one holding a number no amount holds leaves both totals empty.
    void UpdateGoodsTotal();
    // 合计应收 of 货款合计 and 应收邮资 less the order's `discount` (OrderAmountDue), worked out
    // exactly and shown in plain decimals, an empty postage counting as 0. Empty, never an
    // earlier figure, while either box holds no amount (an empty goods total, a text that is
    // no number, a lone "-", a number no amount holds).
    static QString ReceivableText(const QString &goodsTotal, const QString &postage,
                                  const MoneyFigure &discount = MoneyFigure());
    // Σ 数量 × unit weight of the lines to the host.
    void UpdateWeightTotal();
    // True (with the message) when a row other than the current one holds that number and
    // spec.
    bool LineExists(const QString &goodsNO, const QString &spec);

    // The table's events.
    void selectCell(int row, int column) override { StringGrid1SelectCell(row, column); }
    void editText(int row, int column, const QString &text) override
    {
        StringGrid1SetEditText(row, column, text);
    }
    void keyPress(QChar key) override { StringGrid1KeyPress(key); }
    void doubleClick() override { StringGrid1DblClick(); }
    void StringGrid1SelectCell(int row, int column);
    // A character typed in the grid; only Enter ('\r') acts.
    void StringGrid1KeyPress(QChar key);
    // The edited cell's new text, at every keystroke.
    void StringGrid1SetEditText(int row, int column, const QString &text);
    // "...": the goods picker for the current row.
    void BitBtn4Click();
    // Enter in the barcode box with its text; true when the box is to be emptied.
    bool ScanBarcode(const QString &boxText);
    // "批量添加>>".
    void SpeedButton6Click();
    // A mark chosen in the gift drop-down.
    void suiComboBox18Change(const QString &mark);
    // Double click or pop-up "删除": asks, then deletes the current line.
    void StringGrid1DblClick();
    // The cash sale's button beside the price type: every line up to the first empty row is
    // priced again.
    void RepriceLines();

    // Column widths stored for the variant (none for the manual order window).
    void LoadGridLayout();
    // Stores the present widths as "修改订单" rows of zt_GridDetail, in one transaction.
    void SaveGridLayout();

signals:
    // The amendment's LinesChanged was set (again).
    void linesChangedNoted();

private:
    int lastRow() const { return m_traits.lineRows; }
    GridWidthMemory widthMemory() const;
    QString priceType() const;
    QString discountText() const;
    bool isBundleLine(int row) const;
    // 金额 of the row from the three other cells, as its text; false when one is empty.
    bool computeAmount(int row, QString *amount) const;
    void recomputeAmountOrZero(int row);
    void deriveDiscountOrZero(int row);
    void numberCheck(const QString &text) const;
    void enterInGoodsNumber();
    void lookupWhileTyping(int row, const QString &text);
    // The found goods row (Name, Unit, Spec) into `row`: its name and unit, and its spec, a
    // count of 1, its price and the member discount where those cells are empty.
    void fillFoundGoods(int row, const QSqlRecord &goods, bool bundle, const QString &goodsNO);
    // 库存 of the row (where the grid has the column): the available stock of its goods item or
    // bundle and spec.
    void showAvailableStock(int row, bool bundle);
    // Raises 数量 of the row by `step` when it is a whole number; false when it is not.
    bool raiseCount(int row, double step);
    void fillPicked(const PickedGoods &picked);
    void noteLinesChanged();

    OrderGridTraits m_traits;
    OrderGoodsGridHost *m_host;
    QList<int> m_defaultWidths;
    OrderGoodsPickers *m_pickers = nullptr;
    bool m_pickerButton = false;
    bool m_giftBox = false;
    QString m_giftText;
    QString m_bundleText;
    bool m_linesChanged = false;
};
