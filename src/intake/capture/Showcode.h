#pragma once

#include "ui/ShowMemo.h"

// "提示：": shows the texts the collector's current page wait looks for, one a line (MemoText).
class TForm_ShowCode : public TForm_ShowMemo
{
    Q_OBJECT

public:
    explicit TForm_ShowCode(QWidget *owner = nullptr);
};
