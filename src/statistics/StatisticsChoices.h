#pragma once

#include <QString>
#include <QStringList>

// The shop or reason choice of the statistics windows that means every one: no condition.
inline const QString EveryOne = QStringLiteral("所有");

// The shop list of the statistics windows: "所有", then every shop's name in the order of
// entry.
QStringList StatisticsShopChoices();
