#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The companion shares the program folder and its data files with Kelvo.
    return InitAppEnvironment() ? 0 : 1;
}
