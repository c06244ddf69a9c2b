#pragma once

#include "accounts/GoodsReturn.h"
#include "ui/EnterChain.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ReturnGoodsGrid;

namespace Openers {
struct TradeReturnGoods;
}

// "退货入库": goods of one order taken back into stock. Lists the order's lines with what was
// sold and returned before; the user types the counts coming back now, the refund to the
// customer and any postage or other cost the seller bears, and 确定 books the return.
class TForm_TradeReturnGoods : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_TradeReturnGoods(QWidget *owner = nullptr);

    // Set by the opener; an order paid from the pre-deposit also names its customer, whom the
    // refund may go back to.
    QString TradeID;
    QString TradeNO;
    bool PaidFromPreDeposit = false;
    QString CustomerID;
    // 1 after a booked return, with the refund to the customer and the return bill's number.
    int Done = 0;
    double RefundAmount = 0;
    QString ReturnBillNo;

    void FormShow();
    void StringGrid1SetEditText(int row);
    void StringGrid1Exit();
    void suiEdit1Change();
    void suiEdit2Change();
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    // Made when the dialog is shown, from the order's lines.
    ReturnGoodsGrid *StringGrid1 = nullptr;
    QLineEdit *suiEdit4 = nullptr; // 原销售货款
    QLineEdit *suiEdit1 = nullptr; // 邮资或其他费用
    QLineEdit *suiEdit2 = nullptr; // 退客户款
    QLineEdit *suiEdit3 = nullptr; // 货品价值
    QLineEdit *suiEdit5 = nullptr; // 毛利损失
    QLineEdit *Edit1 = nullptr;    // 退货备注
    QLabel *Label23 = nullptr;     // 数量合计：
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void recomputeTotals();
    void recomputeLoss();
    // 退货款转预存款: asked once the return is confirmed, before anything is written. Cancel at
    // the question books the return alone; cancel in the amount box books nothing.
    RefundTransfer askRefundTransfer(double refund);
    // A money box whose text is no number gets `message` and the focus back.
    void checkMoneyBox(QLineEdit *box, const QString &message);
    // Puts the focus on 本次退 of grid row `row`.
    void focusCount(int row);
    bool leavesGrid(QEvent *event) const;

    QVBoxLayout *m_gridPlace = nullptr;
    EnterChain m_chain{this};
    bool m_shown = false;
};

// Runs the return dialog for `request` over `owner` and hands back Done, RefundAmount and
// ReturnBillNo.
void RunTradeReturnGoods(QWidget *owner, Openers::TradeReturnGoods &request);
