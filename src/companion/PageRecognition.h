#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which platform page the browser link put on the clipboard, told by fixed marker texts. This
// is the companion's table over whole page markup; Kelvo's RecognisePlatformText is another
// table over copied order text.

enum class CompanionPageKind {
    None,          // no marker found: nothing is filled
    Taobao,        // the Taobao seller's trade page
    Paipai,        // the Paipai trade page
    PurchaseOrder, // a distributor's purchase-order page
    Dangdang,      // a Dangdang or merchant-system order page
    Japan,         // a Japanese shop system's order page
};

struct CompanionPageRule
{
    CompanionPageKind kind;
    QStringList markers; // any one of them, anywhere in the page, as it stands
};

// The rules in the order they are tried.
const QList<CompanionPageRule> &CompanionPageRules();

// The kind of the first rule one of whose markers the page holds; None when no rule holds.
CompanionPageKind RecogniseCompanionPage(const QString &page);
