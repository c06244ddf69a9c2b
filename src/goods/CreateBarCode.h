#pragma once

#include "goods/CreateNO.h"

// "生成条码": the numbering rule of the batch barcodes, with the boxes, checks and results of
// the numbering dialog; the tick box skips the goods that have a barcode. Enter in the boxes
// does nothing.
class TForm_CreateBarCode : public TForm_CreateNO
{
    Q_OBJECT

public:
    explicit TForm_CreateBarCode(QWidget *owner = nullptr);
};
