#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "订单源码": one order as an editable plain-text block to copy elsewhere. The opener sets
// TradeID and runs it modally; nothing is read back.
class TForm_tradeCode : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_tradeCode(QWidget *owner = nullptr);

    QString TradeID;

    // One line of the goods table (see TradeCodeText.h).
    static QString FormatGoodsLine(const QString &goodsNo, const QString &goodsName,
                                   const QString &count, const QString &price);

    void FormShow();
    void BitBtn1Click(); // 复制

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 复制
    QPushButton *BitBtn2 = nullptr; // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};
