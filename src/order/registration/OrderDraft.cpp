#include "order/registration/OrderDraft.h"

#include "core/AppGlobals.h"
#include "core/DataHelpers.h"
#include "core/MoneyText.h"
#include "platform/text/TextUtil.h"

#include <QHash>

#include <tuple>

namespace orderdraft_detail {

// Every cell is written as currency, so each reads as an amount does. A 折扣 the grid works out
// from a typed 金额 has more digits than a currency keeps, and is taken for its size alone.
bool isNumber(const QString &text, double *value = nullptr, bool sizeOnly = false)
{
    const TypedMoney typed = ReadTypedMoney(text);
    const bool ok = typed.ok() || (sizeOnly && typed.fault == MoneyTextFault::TooManyDigits);
    if (value)
        *value = ok ? typed.value : 0;
    return ok;
}

QString lineMessage(int row, const QString &what)
{
    return QStringLiteral("第【%1】行货品的%2").arg(row).arg(what);
}

bool isUsed(const OrderDraftLine &line)
{
    return !line.goodsNO.isEmpty() || !line.name.isEmpty();
}

// The refusal of a cell holding a number no amount holds, saying what is wrong with it
// ("第【1】行货品的金额超出了可记的范围（-922337203685477到922337203685477）！"); none for any
// other text. A 折扣 with more digits than a currency keeps is taken for its size alone.
std::optional<QString> unheldFault(int row, const QString &caption, const QString &text,
                                   bool sizeOnly)
{
    const TypedMoney typed = ReadTypedMoney(text);
    if (!typed.unheld() || (sizeOnly && typed.fault == MoneyTextFault::TooManyDigits))
        return std::nullopt;
    return MoneyBoxRefusal(lineMessage(row, caption), typed.fault);
}

// A numeric text (IsNumericText) has at most this many characters.
constexpr int NumericTextChars = 9;

// 数量 and 单价 as numeric texts; with `converted` also as numbers, and 折扣 and 金额 too, which
// then land in `numbers`. A text that is no number gets the message it always had; a number
// is told what is wrong with it.
std::optional<QString> cellFault(const OrderDraftLine &line, bool numericText, bool converted,
                                 DraftLineNumbers *numbers = nullptr)
{
    DraftLineNumbers read;
    const auto fault = [&](const QString &text, const QString &caption, double *value,
                           bool checksText, bool sizeOnly = false) -> std::optional<QString> {
        if (std::optional<QString> unheld = unheldFault(line.row, caption, text, sizeOnly))
            return unheld;
        if (checksText && !IsNumericText(text)) {
            if (text.size() > NumericTextChars && ReadTypedMoney(text).ok())
                return lineMessage(
                    line.row, caption + QStringLiteral("不能超过%1个字符！").arg(NumericTextChars));
            return lineMessage(line.row, caption + QStringLiteral("必须为数字！"));
        }
        if (converted && !isNumber(text, value, sizeOnly))
            return lineMessage(line.row, caption + QStringLiteral("必须为数字！"));
        return std::nullopt;
    };
    if (auto count = fault(line.count, QStringLiteral("数量"), &read.count, numericText))
        return count;
    if (auto price = fault(line.price, QStringLiteral("单价"), &read.price, numericText))
        return price;
    if (!converted)
        return std::nullopt;
    // 金额 before 折扣: a typed amount beyond the range gives the discount the grid derives
    // from it, and the refusal names the cell typed into.
    if (auto total = fault(line.total, QStringLiteral("金额"), &read.total, false))
        return total;
    if (auto dis = fault(line.dis, QStringLiteral("折扣"), &read.dis, false, true))
        return dis;
    if (numbers)
        *numbers = read;
    return std::nullopt;
}

// With bRefuseCreateOrder the rows of one goods share its available stock.
class StockCheck
{
public:
    explicit StockCheck(const AvailableStockLookup &available)
        : m_available(available)
    {}

    std::optional<QString> fault(const OrderDraftLine &line)
    {
        double count = 0;
        if (!BaseSettings.bRefuseCreateOrder || line.goodsNO.isEmpty() ||
            !isNumber(line.count, &count))
            return std::nullopt;
        const QString key = (line.bundle ? QStringLiteral("K:") : QStringLiteral("G:")) +
                            line.goodsNO.toCaseFolded();
        m_asked[key] += count;
        if (m_asked[key] > m_available(line.bundle, line.goodsNO, line.spec))
            return lineMessage(line.row, QStringLiteral("可用库存不足，操作被取消！"));
        return std::nullopt;
    }

private:
    const AvailableStockLookup &m_available;
    QHash<QString, double> m_asked;
};

CheckedDraftLines faultAt(const QString &message)
{
    CheckedDraftLines result;
    result.fault = message;
    return result;
}

} // namespace orderdraft_detail

std::optional<QString> LineNumberBeyondRange(const QList<OrderDraftLine> &lines)
{
    using namespace orderdraft_detail;
    for (const OrderDraftLine &line : lines) {
        if (!isUsed(line))
            continue;
        const QList<std::tuple<const QString *, QString, bool>> cells{
            {&line.count, QStringLiteral("数量"), false},
            {&line.price, QStringLiteral("单价"), false},
            {&line.total, QStringLiteral("金额"), false},
            {&line.dis, QStringLiteral("折扣"), true},
        };
        for (const auto &[text, caption, sizeOnly] : cells) {
            if (std::optional<QString> fault = unheldFault(line.row, caption, *text, sizeOnly))
                return fault;
        }
    }
    return std::nullopt;
}

CheckedDraftLines CheckDraftLines(const QList<OrderDraftLine> &lines, DraftLineRules rules,
                                  const AvailableStockLookup &available)
{
    using namespace orderdraft_detail;
    StockCheck stock(available);
    // All but the amendment want 编号 and take every number in the one pass row by row.
    const bool rowByRow = rules != DraftLineRules::Amendment;
    const bool numbersOnly = rules == DraftLineRules::GoodsNumbers;
    CheckedDraftLines checked;
    for (const OrderDraftLine &line : lines) {
        if (!isUsed(line))
            continue;
        if (rowByRow && line.goodsNO.isEmpty())
            return faultAt(
                QStringLiteral("第%1行【%2】的编号不能为空！").arg(line.row).arg(line.name));
        DraftLineNumbers numbers;
        std::optional<QString> fault = cellFault(line, !numbersOnly, rowByRow, &numbers);
        if (!fault && !numbersOnly)
            fault = stock.fault(line);
        if (fault)
            return faultAt(*fault);
        if (rowByRow)
            checked.lines.append({line, numbers});
    }
    if (rowByRow)
        return checked;
    for (const OrderDraftLine &line : lines) {
        if (!isUsed(line))
            continue;
        DraftLineNumbers numbers;
        if (std::optional<QString> fault = cellFault(line, false, true, &numbers))
            return faultAt(*fault);
        checked.lines.append({line, numbers});
    }
    return checked;
}
