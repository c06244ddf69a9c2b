#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Every writer of amounts in one table: each file of this folder that checks writers adds its
// rows with an AddAmountWriters object, and the one test of ExactAmountWritersTest.cpp runs
// each of them on the fixed cases it names and on random large amounts, against the figures
// worked out by exact decimal arithmetic (support/ExactDecimals.h).
namespace exactwriters {

// What a write left: the figures the file holds afterwards, as the money rule reads each
// stored value back (MoneyFigure::of(value).text()), the texts it wrote or showed (a log line,
// a caption, a cell of a list), and what the seller was told instead when it was refused.
struct Written
{
    QStringList stored;
    QStringList texts;
    QString refusal;   // empty when the write went ahead
    bool wroteNothing = false; // set by a refused write that checked the file is as it was
};

struct Writer
{
    QString name; // the writer and what it writes ("补偿退款: 退款金额 and 利润")
    int amounts = 1; // how many amounts one write takes
    // Runs the write on `amounts` (plain decimal texts) in a fresh program folder of its own;
    // `round` tells writes within one folder apart (keys, numbers).
    std::function<Written(const QStringList &amounts, int round)> write;
    // What the write must leave, worked out with exact:: from the same amounts: the figures
    // exact, or a refusal (a text that the refusal shown must contain, naming its box, row or
    // column) with nothing written.
    std::function<Written(const QStringList &amounts)> expected;
    // Sets of amounts tried besides the random ones (the cases a fault was seen on).
    std::vector<QStringList> cases;
    // Whether the random amounts may be negative for this writer.
    bool negatives = false;
    // Runs writes in one program folder (false: a fresh one for each write).
    bool oneFolder = true;
};

std::vector<Writer> &AllWriters();

struct AddAmountWriters
{
    explicit AddAmountWriters(std::vector<Writer> writers)
    {
        for (auto &writer : writers)
            AllWriters().push_back(std::move(writer));
    }
};

} // namespace exactwriters
