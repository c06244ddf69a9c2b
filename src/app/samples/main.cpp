#include "stock/StockInSheet.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// zorbin_samples <program folder>
// Writes the sample workbooks the import windows open ("格式样本>>") into the program folder.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorbin_samples <program folder>\n");
        return 2;
    }
    QDir().mkpath(args.at(1));
    QString error;
    if (!WriteStockInSample(QDir(args.at(1)).filePath(QStringLiteral("sample_StockIN.xlsx")),
                            &error)) {
        std::fprintf(stderr, "zorbin_samples: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
