#pragma once

#include "stock/BillSearchDialog.h"

// "高级查询" of the collection and postage payment bills: the bill date and the courier. The
// opener sets BillKind ("快递代收" or "邮资月结") before it runs the dialog.
class TForm_SuperSh_COD : public BillSearchDialog
{
    Q_OBJECT

public:
    explicit TForm_SuperSh_COD(QWidget *owner = nullptr);

    QString BillKind;

protected:
    std::pair<QString, QString> conditionColumns() const override;
};
