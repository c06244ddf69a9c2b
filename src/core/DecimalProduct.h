#pragma once

#include "core/MoneyText.h"

#include <QStringList>

#include <optional>

// The amount a product of numbers as written comes to (a goods line's 折扣 × 单价 × 数量): each
// text read with every digit it has ("0.3", "1.6750418760469", "1e3"), the product worked out
// on all of them and rounded once to the ten-thousandth, a half to the even neighbour, as a
// currency column keeps an amount. A double would drop digits from some 10^11 on: 3 ×
// 249822260190.8144 comes to 749466780572.4432, where doubles give …572.4431. None when a text
// is no number; a figure beyond every range when the product is beyond 10^20.
std::optional<MoneyFigure> DecimalProduct(const QStringList &factors);
