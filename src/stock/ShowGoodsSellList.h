#pragma once

#include <QDialog>

class QAction;
class QMenu;
class QStatusBar;
class RecordGrid;

// "货品销售明细": the lines of complete orders that sold one goods number, with each order's
// number, shop, date and customer. The opener sets GoodsNumber and runs it modally; its pop-up
// menu exports the list.
class TForm_ShowGoodsSellList : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ShowGoodsSellList(QWidget *owner = nullptr);

    QString GoodsNumber;

    void FormShow();
    void Excel1Click(); // 导出Excel

    RecordGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excel1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

// Installs the window as Openers::goodsSalesList().
void InstallGoodsSalesListOpener();
