#pragma once

#include "system/InputGoods.h"

// "客户数据导入": customer rows from a sheet, each written by the customers' one writer.
class TForm_inputdata_customer : public SheetImportWindow
{
    Q_OBJECT

public:
    explicit TForm_inputdata_customer(QWidget *owner = nullptr);
};
