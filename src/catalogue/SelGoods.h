#pragma once

#include <QDialog>

class GoodsBrowser;
class QLineEdit;
class QTabWidget;
class QToolButton;
class RecordGrid;

// The goods picker "选择商品": one goods of zt_Goods (page by page, by class or search) or one
// bundle of zt_GoodsFit, picked by a double-click or Enter. The opener may set PickContext,
// runs the window modally and reads the Sel… members; SelGoodsNO empty means nothing was
// picked.
class TForm_selgoods : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selgoods(QWidget *owner = nullptr);

    // "Fitdetail" hides the bundles: only plain goods can be picked.
    QString PickContext;

    QString SelGoodsNO;
    QString SelGoodsName;
    QString SelSpec;
    QString SelUnit;
    QString SelPriceDetail; // retail price in its general form ("12.5")
    QString SelPriceCost;   // empty for a bundle
    QString SelClassPath;   // empty for a bundle
    int SelStocksWarning = 0;
    QString SelKind; // "组合装" after a pick among the bundles

    void FormShow();
    void suiEdit1Change();
    void SpeedButton4Click(); // 新建: the goods editor for a new goods
    void PageControl1Change();
    void PageControl2Change();
    void DBGrid1DblClick(); // also Enter in the goods list
    void DBGrid3DblClick(); // also Enter in the bundle list

    QTabWidget *PageControl1 = nullptr;
    GoodsBrowser *Goods = nullptr; // the page 普通商品
    QToolButton *SpeedButton4 = nullptr;
    QWidget *TabSheet2 = nullptr; // the page 组合装商品
    QLineEdit *suiEdit1 = nullptr;
    RecordGrid *DBGrid3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void buildUi();
    void loadBundles(const QString &text);

    bool m_bundlesOpen = false;
    bool m_shown = false;
};
