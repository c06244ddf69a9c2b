#pragma once

#include <QDialog>

class GoodsBrowser;
class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class RecordGrid;

// The batch goods selection "选择商品（批量）": each double-click on a goods or bundle adds an
// order line to the list "已选择" (table Quilldesk_batch); lines can be imported from an
// order-line sheet, edited and removed. The opener sets PriceType, runs the window modally
// and, when Confirmed, reads the lines from Quilldesk_batch.
class TForm_selgoods_batch_Trade : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selgoods_batch_Trade(QWidget *owner = nullptr);

    // The price type of the order window (零售价, 批发价, ... or a custom price's caption).
    QString PriceType;
    // True only after 确定.
    bool Confirmed = false;

    // Columns of the list of chosen lines.
    enum LineColumn {
        GoodsNOColumn,
        NameColumn,
        SpecColumn,
        UnitColumn,
        PriceColumn,
        CountColumn,
        DisColumn,
        TotalColumn,
        GiftColumn,
        RemarkColumn,
        FitGoodsColumn,
        TradeNOColumn,
        LineColumnCount
    };

    void FormShow();
    void PageControl3Change();
    void DBGrid1DblClick(); // add the goods
    void DBGrid4DblClick(); // add the bundle
    void DBGrid3DblClick(); // remove the current line
    // The ellipsis of 单价, 数量 or 折扣 in the current line: a new value through an input box.
    void DBGrid3EditButtonClick();
    void SpeedButton3Click(); // 导入
    void Label11Click();      // 格式样本>>
    void SpeedButton1Click(); // 确定
    void SpeedButton2Click(); // 取消

    // The key of the current line; 0 when there is none.
    qint64 currentLineKey() const;

    QTabWidget *PageControl3 = nullptr;
    GoodsBrowser *Goods = nullptr; // the page 普通商品
    QWidget *TabSheet2 = nullptr;  // the page 组合装商品
    RecordGrid *DBGrid4 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // 导入
    QLabel *Label11 = nullptr;           // 格式样本>>
    QToolButton *SpeedButton1 = nullptr; // 确定
    QToolButton *SpeedButton2 = nullptr; // 取消
    QTableWidget *DBGrid3 = nullptr;     // the chosen lines

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void showLines(qint64 currentKey);
    void lineCellChanged(int row, int column);
    void importSheet();

    bool m_bundlesOpen = false;
    bool m_shown = false;
    bool m_filling = false;
};
