#pragma once

#include <QDialog>

class QLabel;
class QToolButton;
class RecordGrid;

// "无效货品": the goods of the orders not yet shipped that the catalogue cannot serve, one row
// per (number, spec, name): a line without a goods number (marked and ticked), or a number no
// goods carries. Built at each showing; its one action exports the list. The opener runs it
// modally.
class TForm_GoodsOOS : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_GoodsOOS(QWidget *owner = nullptr);

    void FormShow();
    void SpeedButton19Click(); // 导出

    QLabel *Label1 = nullptr; // "数量：" n
    QToolButton *SpeedButton19 = nullptr;
    RecordGrid *ListView2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
};

// Installs the list as Openers::invalidGoods().
void InstallInvalidGoodsOpener();
