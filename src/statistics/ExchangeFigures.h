#pragma once

#include "core/DataHelpers.h"
#include "core/MoneyText.h"

#include <QList>
#include <QString>

#include <utility>

// The exchange records of the older edition (zt_ExchangePurchase) as the statistics count
// them: each figure worked out record by record and summed exactly. A record without one of the
// values a figure is made from adds nothing to that figure.
struct ExchangeSums
{
    MoneyFigure intake;       // Money_IN - Money_OUT + Postage_IN
    MoneyFigure intakeAtRate; // the same at the record's Rate, to the ten-thousandth
    MoneyFigure profit;       // Profit
    MoneyFigure postage;      // PostFee + PostFee2
    MoneyFigure postFee;      // PostFee

    ExchangeSums &operator+=(const ExchangeSums &other);
};

// The records `condition` selects (over zt_ExchangePurchase, values bound), summed per text of
// their `dateColumn` (a column the program names), in the order of those texts.
QList<std::pair<QString, ExchangeSums>> ReadExchangeSums(const QString &dateColumn,
                                                         const BoundSql &condition);
// The records `condition` selects, all summed.
ExchangeSums ReadExchangeTotal(const BoundSql &condition);
