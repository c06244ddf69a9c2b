#pragma once

#include "accounts/MoneySettlement.h"
#include "accounts/SettlementMoneyDialog.h"

#include <QWidget>

#include <memory>

class DropDownComboBox;
class QAction;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class RecordGrid;

// The selection window of a settlement: the waiting orders of one courier and ship-date range
// (or of a free-text filter) in the result list, the open selection below it, and the one step
// that settles the whole selection into a bill. The orders move by double click, 全选 or a
// scanned waybill number; the selection itself is the orders in the ready state, so opening
// the window releases it and closing keeps it. TForm_CODCharge and TForm_PostageCharge are its
// two faces.
class SettlementWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettlementWindow(const SettlementKind &kind, QWidget *parent = nullptr);
    ~SettlementWindow() override;

    // The RecID of the order moved last into or out of the selection.
    QString LastMovedRecID;

    void FormShow();
    void ComboBox1Enter();
    void ComboBox1Change();
    void BitBtn1Click();             // 查询
    void suiEdit2Change();           // the free-text filter
    void suiButton5Click();          // 导出: the result list
    void ListView2DblClick();        // into the selection
    void N2Click();                  // 关联业务
    void SpeedButton1Click();        // 全选
    void suiEdit1KeyPress();         // the scan, on Enter
    void ListView1DblClick();        // back out of the selection
    void suiButton1Click();          // settle
    void suiButton4Click();          // 清空选择
    void suiButton3Click();          // 导出Excel: the selection list

    // Replaces the result list with the orders of `query`: the newest at once, the others part
    // by part while the window is idle. What works over the whole list, or puts rows back into
    // it, takes the rest first.
    void LoadResultList(const PartedQuery &query);
    void RefreshSelectedSum();

    DropDownComboBox *ComboBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLineEdit *suiEdit2 = nullptr;
    QPushButton *suiButton5 = nullptr;
    RecordGrid *ListView2 = nullptr; // the result list
    QMenu *PopupMenu1 = nullptr;
    QAction *N2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *suiEdit1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    RecordGrid *ListView1 = nullptr; // the selection list
    QLineEdit *Edit1 = nullptr;      // 合计
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton4 = nullptr;
    QPushButton *suiButton3 = nullptr;

protected:
    // The face's amount dialog.
    virtual std::unique_ptr<SettlementMoneyDialog> newMoneyDialog() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    RecordGrid *newList(const QString &name, QWidget *parent);
    void fillCouriersOnce();
    // A moved order's row goes into `list`, and it becomes the last moved.
    void appendMoved(RecordGrid *list, const QSqlRecord &row);
    // Removes every row of `list` whose RecID is `recId`, from the last to the first.
    static void removeRecID(RecordGrid *list, const QString &recId);
    void exportList(RecordGrid *list);

    const SettlementKind &m_kind;
    bool m_shown = false;
};
