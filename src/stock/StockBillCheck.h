#pragma once

#include <QString>

// The first check a stock bill fails; an empty message when it passes.
struct StockBillCheck
{
    enum class Field { None, Reason, Date, Lines, OtherFees };
    QString message;
    Field field = Field::None;
    int row = 0;

    bool passed() const { return message.isEmpty(); }
};
