#pragma once

#include <QDialog>

class DropDownComboBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "库存商品明细": the stock data of one goods, with its shelf place, status, description and
// remark to change. The opener sets GoodsNumber, runs it modally and reads Modified: 1 means the
// goods row may have changed and is to be read again.
class TForm_stock_detail : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_stock_detail(QWidget *owner = nullptr);

    QString GoodsNumber;
    // 0 after loading and after a save that wrote; 1 after an edit of the four texts, after
    // the place picker and whenever the dialog is left through 关闭[&C]. The window's close box
    // leaves it as it is.
    int Modified = 0;

    void FormShow();
    void suitempBitBtn8Click(); // 保存[&S]
    void suitempBitBtn1Click(); // 关闭[&C]
    void ComboBox2DropDown();   // the place list, loaded once
    void SpeedButton12Click();  // the place picker

    QLineEdit *Edit1 = nullptr; // 商品编号
    QLineEdit *Edit2 = nullptr; // 类别
    QLineEdit *Edit3 = nullptr; // 商品名称
    QLineEdit *Edit4 = nullptr; // 库存
    QLineEdit *Edit5 = nullptr; // 订货量
    QLineEdit *Edit6 = nullptr; // 成本价
    QLineEdit *Edit7 = nullptr; // 单位
    QLineEdit *Edit8 = nullptr; // 规格
    QLineEdit *Edit9 = nullptr; // 警戒库存
    DropDownComboBox *ComboBox2 = nullptr; // 仓位
    QToolButton *SpeedButton12 = nullptr;
    QComboBox *ComboBox1 = nullptr; // 状态
    QLineEdit *Edit11 = nullptr;    // 供货商
    QPlainTextEdit *Memo1 = nullptr; // 描述
    QPlainTextEdit *Memo2 = nullptr; // 备注
    QPushButton *BitBtn8 = nullptr;  // 保存[&S]
    QPushButton *BitBtn1 = nullptr;  // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void changed();
    // Saves as 保存[&S] does, with its messages; closes the dialog when the row is gone.
    void save();

    bool m_shown = false;
};
