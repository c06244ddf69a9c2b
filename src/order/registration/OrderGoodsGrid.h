#pragma once

#include "order/registration/OrderGoodsGridModel.h"
#include "ui/StringGridView.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

// The goods lines table `StringGrid1` of the order windows, over an OrderGoodsGridModel that
// holds every rule: the kit's string grid (open editor, Enter and arrows, double click) with
// the order windows' colours and widgets.
//
// The "..." button `BitBtn4` lies over the selected 编号 cell and the gift drop-down
// (`suiComboBox18`, in the companion `suiComboBox15`) over the selected 赠品 cell, both
// following scrolling and column resizes. The companion's 组合装 editor `suiComboBox18` takes the
// selected 组合装 cell's text and place but is never shown.
// The editor stays off on 规格 in the amendment dialog. A double click or the pop-up "删除"
// (`N1`) deletes the current line.
//
// The hosting window owns the barcode box, the batch, reprice and layout buttons and the
// total fields: it hands the box to attachBarcodeBox, connects its buttons to the slots below
// and shows what its OrderGoodsGridHost is told.
class OrderGoodsGrid : public StringGridView, private OrderGoodsPickers
{
    Q_OBJECT

public:
    OrderGoodsGrid(OrderGridVariant variant, OrderGoodsGridHost *host, QWidget *parent = nullptr);
    ~OrderGoodsGrid() override;

    OrderGoodsGridModel *lines() const { return m_lines; }

    // Wide enough to show every column at its default width: a window lays itself out so.
    QSize minimumSizeHint() const override;

    // Enter in `box` scans its text; the box is emptied when the scan took.
    void attachBarcodeBox(QLineEdit *box);

    // "批量添加>>" of the manual order window.
    void SpeedButton6Click();
    // The cash sale's button beside the price type.
    void SpeedButton3Click();
    // "记住表格布局" of the amendment dialog; the gift drop-down then takes 赠品's width again.
    void SpeedButton4Click();
    // The stored widths of the variant; the gift drop-down takes 赠品's width.
    void LoadGridLayout();

    QToolButton *BitBtn4 = nullptr;
    // The two drop-downs by their names: the gift drop-down is suiComboBox18 in Kelvo and
    // suiComboBox15 in the companion, where suiComboBox18 is the 组合装 editor.
    QComboBox *suiComboBox18 = nullptr;
    QComboBox *suiComboBox15 = nullptr;
    QAction *N1 = nullptr; // pop-up "删除"

protected:
    void placeCellWidgets(const QRect &currentCell) override;

private:
    std::optional<PickedGoods> pickGoods() override;
    bool pickBatch(const QString &priceType) override;

    void buildUi();
    QComboBox *newMarkBox(const QString &name);
    void applyGiftBoxWidth();
    void giftChosen(int index);
    void deleteLine();

    OrderGoodsGridModel *m_lines = nullptr;
    QComboBox *m_giftBox = nullptr;
    QComboBox *m_bundleBox = nullptr;
    int m_giftWidth = 0;
};
