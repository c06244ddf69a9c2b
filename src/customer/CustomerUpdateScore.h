#pragma once

#include "customer/CustomerLedgers.h"
#include "platform/sheet/SheetReader.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QWidget;

// What tells the two balance imports apart: points or pre-deposit.
struct CustomerBalanceImportKind
{
    QString caption;
    QString valueLabel; // "积分初始值"
    OpeningBalanceKind kind = OpeningBalanceKind::Points;
};

// "客户积分初始化" (and its twin for the pre-deposit): maps the sheet's nickname and value
// columns, checks every row (CheckOpeningBalances), and only after a clean check sets each
// listed customer's balance to the sheet's value (ImportOpeningBalances). The sheet is read
// into memory once, when the dialog is shown.
class TForm_CustomerUpdateScore : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_CustomerUpdateScore(QWidget *owner = nullptr);

    void FormShow();
    void BitBtn1Click();    // 校   验
    void suiButton1Click(); //  更   新
    void suiButton2Click(); //  取   消

    QString WorkbookPath;
    QString SheetName;

    QComboBox *ComboBox1 = nullptr; // 客户网名：
    QComboBox *ComboBox2 = nullptr; // the value column
    QPushButton *BitBtn1 = nullptr;
    QPushButton *suiButton1 = nullptr;
    QPushButton *suiButton2 = nullptr;

protected:
    TForm_CustomerUpdateScore(const CustomerBalanceImportKind &kind, QWidget *owner);
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // Runs the check; false after the message of the first fault.
    bool checkRows();
    // The sheet's rows in the two chosen columns.
    QList<OpeningBalanceRow> sheetRows() const;

    CustomerBalanceImportKind m_kind;
    Sheet::Table m_table;
};

// Both menu commands: the workbook and sheet chooser, then the import dialog.
void RunCustomerScoreImport(QWidget *owner);
void RunCustomerPredepositImport(QWidget *owner);
