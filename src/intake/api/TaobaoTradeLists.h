#pragma once

#include <QString>

// What the Taobao closed-trade and unpaid-trade steps write, on the main database, without the
// download window's log and bars.

// A trade of the unpaid list, as its elements give it.
struct UnpaidTrade
{
    QString tid;
    QString created; // "yyyy-MM-dd HH:mm:ss"
    QString receiverName;
    QString buyerNick;
};

enum class UnpaidStaging {
    Staged,        // a placeholder row was appended
    AlreadyStaged, // a row of the number exists (paid, submitted or a placeholder): left alone
};

// Stages the trade as an unpaid placeholder of the shop (GetStatus 1, PostStatus 0, "等待买家付款",
// no staging key and no lines) from `source` (GetStyle; a Taobao one has dTimeStamp 1, a Paipai
// one none) unless a row of any shop or source already has its number, in one immediate
// transaction of its own. Throws, and writes nothing, when the trade has no number or its
// `created` is not a date and time.
UnpaidStaging StageUnpaidPlaceholder(const UnpaidTrade &trade, const QString &shopName,
                                     const QString &chargeType, int source);

// A trade closed on the platform: when an unpaid placeholder of its number from `source` is
// staged, the rows of the number go (from every source for Taobao, as the Taobao download
// always did; from Paipai only for Paipai), and the placeholder's buyer, once no unpaid row of
// theirs from `source` is left, has their paid rows from `source` not yet submitted classed
// ready. Rows of every shop are handled alike. One immediate transaction. False, and nothing
// changed, when there is no placeholder.
bool WithdrawClosedTrade(const QString &tid, int source);
