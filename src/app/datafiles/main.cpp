#include "platform/db/DataFiles.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// zorbin_datafiles <data folder> <program folder>
// Creates the data files that are missing in the program folder; never overwrites one.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zorbin_datafiles <data folder> <program folder>\n");
        return 2;
    }
    QDir().mkpath(args.at(2));
    QString error;
    if (!DataFiles::createMissing(args.at(1), args.at(2), &error)) {
        std::fprintf(stderr, "zorbin_datafiles: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
