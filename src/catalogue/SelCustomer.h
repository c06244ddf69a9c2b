#pragma once

#include "ui/PagedList.h"

#include <QDialog>

class PagedListBar;
class QLineEdit;
class QTreeWidget;
class RecordGrid;

// The customer picker "选择客户": the customers of zt_Customer page by page, newest first,
// filtered by class or by a search, picked by a double-click or Enter. The opener runs it
// modally and reads the Sel… members; SelCustomerID empty means nothing was picked.
class TForm_selCustomer : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_selCustomer(QWidget *owner = nullptr);

    QString SelCustomerID;
    QString SelCustomerName;
    QString SelProvince;
    QString SelCity;
    QString SelArea;
    QString SelAdr;
    QString SelZip;
    QString SelTel;
    QString SelCellphone;
    QString SelEmail;
    QString SelQQ;
    QString SelCustomerClass;
    QString SelMemberGrade;
    QString SelMemberID;
    QString SelRemark;
    bool SelHintRemark = false;
    double SelPreDeposit = 0;

    void FormShow();
    void Edit1Change();
    void TreeView1Click();
    void DBGrid1DblClick(); // also Enter in the list

    QTreeWidget *TreeView1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    RecordGrid *DBGrid1 = nullptr;
    PagedListBar *PageBar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    PagedList m_list;
    bool m_shown = false;
};

// The search of the customer picker: the text in the nickname, name, its pinyin initials,
// telephone, e-mail, member number, mobile or QQ.
BoundSql CustomerSearchCondition(const QString &text);
