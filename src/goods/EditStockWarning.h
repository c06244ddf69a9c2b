#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "第三步：生成警戒库存": sets the reorder level of every goods to what it sold in completed
// orders over the last N days. 确定[&O] (or Enter in the box) checks N, writes the levels and
// closes; 取消[&C] closes without a change.
class TForm_EditStockWarning : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_EditStockWarning(QWidget *owner = nullptr);

    void suiButton1Click(); // 确定[&O]
    void BitBtn3Click();    // 取消[&C]

    QLineEdit *suiEdit1 = nullptr; // days
    QPushButton *suiButton1 = nullptr;
    QPushButton *BitBtn3 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
