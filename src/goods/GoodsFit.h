#pragma once

#include "core/DataHelpers.h"

#include <QWidget>

#include <memory>

class PendingRow;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class RecordGrid;

// "组合装产品": the bundle list (a child window with a tab). Its search bar finds bundles by
// one column or by any; below the list, the components of the current bundle. The bundle and
// component editors work on a pending row of the list's grids, so the lists show what they
// saved at once.
class TForm_GoodsFit : public QWidget
{
    Q_OBJECT

public:
    explicit TForm_GoodsFit(QWidget *parent = nullptr);
    ~TForm_GoodsFit() override;

    // Set while the bundle list is exported: the component list then stays as it is.
    bool Exporting = false;

    void FormShow();
    void ComboBox1Change();
    void BitBtn7Click();       // 查询, also Enter in the search box
    void SpeedButton1Click();  // bundle 新建
    void SpeedButton2Click();  // bundle 修改, also a double-click on the list
    void SpeedButton3Click();  // bundle 删除
    void SpeedButton6Click();  // bundle 导出
    void SpeedButton8Click();  // 刷新库存/订购
    void SpeedButton4Click();  // component 新建
    void SpeedButton5Click();  // component 修改, also a double-click on the list
    void SpeedButton7Click();  // component 删除
    void SpeedButton11Click(); // component 导出

    QComboBox *ComboBox1 = nullptr; // search mode
    QComboBox *Edit_Find = nullptr; // search text with its suggestions
    QPushButton *BitBtn7 = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    RecordGrid *DBGrid1 = nullptr; // bundles
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QToolButton *SpeedButton11 = nullptr;
    RecordGrid *DBGrid2 = nullptr; // components of the current bundle
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr; // "总记录：" n "条"
    QLabel *StatusPanel2 = nullptr; // "当前第：" n "条"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void loadBundles(const BoundSql &condition);
    void bundleMoved(int row);
    void loadComponents();

    std::unique_ptr<PendingRow> m_bundleRow;
    std::unique_ptr<PendingRow> m_componentRow;
    bool m_shown = false;
};
