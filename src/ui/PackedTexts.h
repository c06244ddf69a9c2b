#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The texts of one row of a list, kept in one block: a list of half a million rows holds a
// block a row rather than a string a cell, so that filling it, and above all letting it go when
// the window closes or the program ends, costs one allocation a row.
class PackedTexts
{
public:
    PackedTexts() = default;
    explicit PackedTexts(const QStringList &texts);

    qsizetype size() const;
    // Text `i`; empty past the last.
    QStringView at(qsizetype i) const;
    QString text(qsizetype i) const { return at(i).toString(); }
    // The texts from `from` on.
    QStringList toList(qsizetype from = 0) const;
    // Text `i` becomes `text` (nothing past the last).
    void replace(qsizetype i, const QString &text);

private:
    // Where text `i` ends, from the start of the texts.
    qsizetype end(qsizetype i) const;

    // The number of texts, then where each ends (two characters each, high half first), then
    // the texts one after another.
    QString m_block;
};
