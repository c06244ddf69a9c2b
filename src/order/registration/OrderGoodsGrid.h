#pragma once

#include "order/registration/OrderGoodsGridModel.h"

#include <QTableView>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace ordergoodsgrid_detail {
class CellsModel;
}

// The goods lines table `StringGrid1` of the order windows, over an OrderGoodsGridModel that
// holds every rule: this class maps the table's events to the model's calls and paints.
//
// An editor is kept open on the current cell (not on 规格 in the amendment dialog) and every
// change of its text reaches StringGrid1SetEditText; each character typed reaches
// StringGrid1KeyPress. The "..." button `BitBtn4` lies over the selected 编号 cell and the
// gift drop-down `suiComboBox18` over the selected 赠品 cell, both following scrolling and
// column resizes. A double click or the pop-up "删除" (`N1`) deletes the current line.
// Columns never move; their widths are the model's.
//
// The hosting window owns the barcode box, the batch, reprice and layout buttons and the
// total fields: it hands the box to attachBarcodeBox, connects its buttons to the slots below
// and shows what its OrderGoodsGridHost is told.
class OrderGoodsGrid : public QTableView, private OrderGoodsPickers
{
    Q_OBJECT

public:
    OrderGoodsGrid(OrderGridVariant variant, OrderGoodsGridHost *host, QWidget *parent = nullptr);
    ~OrderGoodsGrid() override;

    OrderGoodsGridModel *lines() const { return m_lines; }

    // Selects the cell (row, column), with the effects the model gives a selection.
    void selectCell(int row, int column);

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

    QLineEdit *InplaceEditor = nullptr;
    QToolButton *BitBtn4 = nullptr;
    QComboBox *suiComboBox18 = nullptr;
    QAction *N1 = nullptr; // pop-up "删除"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<PickedGoods> pickGoods() override;
    bool pickBatch(const QString &priceType) override;

    void buildUi();
    void applyWidths();
    void applyGiftBoxWidth();
    void viewCurrentChanged(const QModelIndex &current);
    void modelCurrentChanged(int row, int column);
    void placeOverlays();
    void syncEditor(int row, int column);
    bool editorKey(QKeyEvent *event);
    void moveBy(int rows, int columns);
    void editorTextEdited(const QString &text);
    void giftChosen(int index);
    void deleteLine();
    void enterKey();
    void typed(QChar key);
    template <typename Step> void guarded(Step step);

    OrderGoodsGridModel *m_lines = nullptr;
    ordergoodsgrid_detail::CellsModel *m_cells = nullptr;
    bool m_syncing = false;
    bool m_applyingWidths = false;
    int m_giftWidth = 0;
};
