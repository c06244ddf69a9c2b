#pragma once

#include <QByteArray>
#include <QProcess>

#include <iostream>
#include <string>

// A test and a helper process it started (this test program run again in another role) take
// turns by lines: the helper writes a word on its standard output when it has reached a point
// ("READY", "HOLDING"), and waits for the test's next line on its standard input before it goes
// on. Neither side guesses how long the other needs.
namespace helperlines {

// The helper's side: waits for the test's next line; empty when the test has gone.
inline std::string nextLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::string();
    return line;
}

// The test's side: hands the helper a line.
inline bool say(QProcess &helper, const QByteArray &line)
{
    helper.write(line + '\n');
    return helper.waitForBytesWritten(10000);
}

// The test's side: waits for the helper's next `word`, gathering what it writes in `output`
// and taking it up to the word. False when the helper fell silent or ended first.
inline bool waitForWord(QProcess &helper, QByteArray &output, const QByteArray &word)
{
    if (!helper.waitForStarted(10000))
        return false;
    output += helper.readAllStandardOutput();
    while (!output.contains(word)) {
        if (!helper.waitForReadyRead(20000))
            return false;
        output += helper.readAllStandardOutput();
    }
    output.remove(0, output.indexOf(word) + word.size());
    return true;
}

} // namespace helperlines
