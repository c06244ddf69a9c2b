#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The texts of the rows of a list, kept in a few large blocks: the rows added one after another
// go into one block until closeBlock(), and a row is where its texts begin there. A list of half
// a million rows is filled with a block a part and let go a block at a time, without a release
// a row or a look at any row's memory, so its window closes (and the program ends) at once even
// where touching memory again is slow, as after a large copy on a busy machine.
class PackedRows
{
public:
    // Where the texts of a row are; a row never added has none.
    struct Row
    {
        qsizetype block = -1;
        qsizetype start = 0;
    };

    // Adds a row of `texts` (at most 65,535 of them) to the open block, a new one when none is
    // open.
    Row add(const QStringList &texts);
    // The rows added from now on go into a new block.
    void closeBlock();
    // Lets every row go.
    void clear();

    qsizetype size(Row row) const;
    // Text `i` of `row`; empty past the last.
    QStringView at(Row row, qsizetype i) const;
    QString text(Row row, qsizetype i) const { return at(row, i).toString(); }
    // The texts of `row` from `from` on.
    QStringList toList(Row row, qsizetype from = 0) const;
    // `row` with text `i` as `text` (nothing changes past the last), added as a row of its own:
    // the old texts stay in their block until clear().
    Row replaced(Row row, qsizetype i, const QString &text);

private:
    // A row in its block: the number of texts, then where each ends counted from the first
    // (two characters each, high half first), then the texts one after another.
    QStringView rowText(Row row) const;
    qsizetype end(QStringView row, qsizetype i) const;

    QList<QString> m_blocks;
    bool m_open = false;
};
