#include "core/KeptForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// zorbin_keptschema <schema> <output>
// Writes the main schema the program ships: the static SQL text <schema> followed by the
// statements of the tables kept in the exact form, made from their one definition.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zorbin_keptschema <schema> <output>\n");
        return 2;
    }
    QFile schema(args.at(1));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zorbin_keptschema: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QSaveFile output(args.at(2));
    if (!output.open(QIODevice::WriteOnly) || output.write(schema.readAll()) < 0 ||
        output.write(KeptSchemaText()) < 0 || !output.commit()) {
        std::fprintf(stderr, "zorbin_keptschema: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
