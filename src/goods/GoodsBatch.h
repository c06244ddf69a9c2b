#pragma once

#include "core/DataHelpers.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The batch commands of the goods catalogue. Each takes its dialog's plain value and the goods
// list's filter (a condition on zt_Goods with its bound values; empty means every goods), walks
// the goods of the filter in RecID order, all of them whatever page or tick they are on, and
// writes everything in one transaction: a failing row leaves the catalogue as it was. The
// functions show nothing; a refusal comes back as its message, with nothing changed.

// How a batch reports its progress: begin(rows) once, step() after each row. Either may be
// empty.
struct GoodsBatchProgress
{
    std::function<void(int rows)> begin;
    std::function<void()> step;
};

// ApplyMode of the rules: 0 the dialog was not confirmed, 1 only the goods whose target is
// empty, 2 every goods.
inline constexpr int BatchNotConfirmed = 0;
inline constexpr int BatchEmptyOnly = 1;
inline constexpr int BatchAllGoods = 2;

// Reads a whole number as the batch dialogs take it (blanks around it allowed); false when the
// text is none.
bool ReadWholeNumber(const QString &text, int *value);

// --- prices (批量调价)

struct GoodsPriceRule
{
    QString TargetCaption; // price written
    QString SourceCaption; // price read
    QString Operation;     // "+", "*", "-" or "/"
    QString OperandText;
    int ApplyMode = BatchNotConfirmed; // 1: only goods whose target price is empty or 0
};

// The price captions offered, in order: 零售价, 会员价, 批发价, the three custom prices as the
// user named them (an empty text for a custom price without a name), 进货价.
QStringList GoodsPriceCaptions();

// The first check a price rule fails, with the box it concerns; nullopt when it passes. The
// captions must be offered captions (a part of one is refused), the operation one of + * - /,
// the operand a number, and not zero as an amount when dividing.
struct GoodsPriceRuleProblem
{
    enum Field { Target, Source, Operation, Operand };
    QString message;
    Field field;
};
std::optional<GoodsPriceRuleProblem> CheckGoodsPriceRule(const GoodsPriceRule &rule);

// target price := source price (operation) operand, in currency arithmetic, for every goods of
// the filter (ApplyMode 2) or those whose target price is empty or 0 (ApplyMode 1). Answers
// the refusal of CheckGoodsPriceRule, or an empty text when done.
QString EditGoodsPrices(const GoodsPriceRule &rule, const BoundSql &filter,
                        const GoodsBatchProgress &progress = {});

// --- goods numbers and barcodes (自动编号, 重新生成条码, 复制货品编号)

struct GoodsNumberRule
{
    QString Prefix;
    QString DigitsText;                // least number of digits of the running suffix
    QString StartText;                 // suffix of the first goods
    int ApplyMode = BatchNotConfirmed; // 1: only goods without a number (barcode)
};

// The message a numbering rule's digits or start value earns, in that order; empty when both
// read as whole numbers (digits above MaxSuffixDigits are refused too).
inline const QString InvalidDigitsMessage = QStringLiteral("无效的后缀位数！");
inline const QString InvalidStartMessage = QStringLiteral("无效的后缀起始值！");
inline constexpr int MaxSuffixDigits = 100;
QString CheckGoodsNumberRule(const GoodsNumberRule &rule);

// `prefix` followed by `counter` in decimal with "0" put in front until it has `digits`
// characters (a minus sign counts as one).
QString SuffixedNumber(const QString &prefix, qint64 counter, int digits);

// Numbers the goods of the filter: the counter starts at StartText and moves on after every
// goods, numbered or skipped. All new numbers are worked out first; one that a goods left out
// of the renumbering or a bundle holds, or that would be given twice, refuses the command
// with a message naming it. A changed number is carried into every table holding it
// (RenameGoodsNO); numbers passed on among the renumbered goods themselves go through
// temporary keys, so their references never mix. Answers the refusal or an empty text.
QString CreateGoodsNumbers(const GoodsNumberRule &rule, const BoundSql &filter,
                           const GoodsBatchProgress &progress = {});

// Carries goods number `oldNo` into `newNo` in every table that holds goods numbers. Runs
// inside the caller's transaction.
void RenumberGoods(const QString &oldNo, const QString &newNo);

// Barcodes of the goods of the filter, numbered as CreateGoodsNumbers numbers goods but
// touching nothing else and comparing with no existing barcode. Answers the refusal of
// CheckGoodsNumberRule or an empty text.
QString CreateGoodsBarcodes(const GoodsNumberRule &rule, const BoundSql &filter,
                            const GoodsBatchProgress &progress = {});

// barCode := GoodsNO for every goods of the filter (an empty number gives an empty barcode).
void CopyGoodsNumbersToBarcodes(const BoundSql &filter, const GoodsBatchProgress &progress = {});

// --- names and trade names (修改品名, 生成交易名)

struct GoodsNameRule
{
    QString Prefix;
    QString Suffix;
    QString RemoveText;
    int ApplyMode = 0; // 0 nothing, 1 prefix and suffix, 2 removal
};

// ApplyMode 1: Name := Prefix + Name + Suffix; 2: every occurrence of RemoveText removed, the
// search starting again from the front after each removal; 0 changes nothing.
void EditGoodsNames(const GoodsNameRule &rule, const BoundSql &filter,
                    const GoodsBatchProgress &progress = {});

struct TradeNameRule
{
    QString Prefix;
    QString Suffix;
    QString TargetField;               // "Trade_name", "Trade_name2" or "Trade_name3"
    int ApplyMode = BatchNotConfirmed; // 1: only goods whose chosen trade name is empty
};

// The chosen trade name := Prefix + Name + Suffix, blanks kept. A TargetField other than the
// three trade names is refused with NoTradeNameChosenMessage; answers the refusal or an empty
// text.
inline const QString NoTradeNameChosenMessage = QStringLiteral("请选择要生成的交易名！");
QString CreateTradeNames(const TradeNameRule &rule, const BoundSql &filter,
                         const GoodsBatchProgress &progress = {});

// --- whole-catalogue checks (检查重复条码, 生成警戒库存)

// Clears the mark of every goods, then marks every goods whose barcode another goods shares
// (letter case of A to Z ignored). False when no goods has a barcode at all: the marks are
// cleared and nothing else happens.
bool MarkDuplicateBarcodes(const GoodsBatchProgress &progress = {});

// The list query of the marked goods, sorted by barcode, with the list's field list.
BoundSql DuplicateBarcodePageSql(const QString &selectFields);

// The message a purchase period in days earns ("采购周期不能为空，也不能为零！" for an empty
// text or "0", "采购周期有误！" for anything but a whole number); empty when it passes.
QString CheckReorderDays(const QString &text);

// Stocks_warning of every goods := the pieces of its completed (交易完成) order lines whose
// order time lies less than `days` calendar days before today; 0 when there are none.
void CreateStockWarnings(int days);
