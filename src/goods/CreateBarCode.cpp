/*
 * Sets up the numbering dialog under a barcode title, without Enter navigation.
 */
#include "goods/CreateBarCode.h"

TForm_CreateBarCode::TForm_CreateBarCode(QWidget *owner)
    : TForm_CreateNO(owner, QStringLiteral("生成条码"), false)
{}
