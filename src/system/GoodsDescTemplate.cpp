/*
 * Keeps the goods-item template in the zt_GoodsDesc row with the lowest rowid and finds the
 * placeholder runs in its text. Reading and saving select the row alike, so they meet on the same
 * one.
 */
#include "system/GoodsDescTemplate.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"

GoodsDescTemplate ReadGoodsDesc()
{
    const auto row = Db::selectFirst(
        MainConnStr,
        QStringLiteral("SELECT DefineModal, bOK FROM zt_GoodsDesc ORDER BY rowid LIMIT 1"));
    if (!row)
        return {};
    return {row->value(0).toString(), row->value(1).toInt() != 0};
}

void SaveGoodsDesc(const GoodsDescTemplate &values)
{
    // Turns a null string into an empty one, so the column is given text.
    const QString text = values.DefineModal.isNull() ? QStringLiteral("") : values.DefineModal;
    Db::Transaction transaction(MainConnStr);
    const int changed = Db::exec(
        MainConnStr,
        QStringLiteral("UPDATE zt_GoodsDesc SET DefineModal = ?, bOK = ? "
                       "WHERE rowid = (SELECT rowid FROM zt_GoodsDesc ORDER BY rowid LIMIT 1)"),
        {text, values.bOK ? 1 : 0});
    // No row matched, so the table is empty.
    if (changed == 0)
        Db::exec(MainConnStr,
                 QStringLiteral("INSERT INTO zt_GoodsDesc (DefineModal, bOK) VALUES (?, ?)"),
                 {text, values.bOK ? 1 : 0});
    transaction.commit();
}

QList<TextSpan> GoodsDescPlaceholderSpans(const QString &text)
{
    QList<TextSpan> spans = HighlightPlaceholders(text);
    for (TextSpan &span : spans) {
        // In "a{..}" the span starts at 1 and position 3 holds ".", so the length becomes min(3, 5
        // - 1) = 3, covering "{..".
        if (text.mid(span.start + 2, 1) == QStringLiteral("."))
            span.length = std::min(3, int(text.size()) - span.start);
    }
    return spans;
}
