#include "platform/db/Database.h"
#include "support/OtherProgram.h"
#include "support/TestHome.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    IsolateUserFolders();
    // As the programs do: the tests that read large results run as a seller's would.
    Db::KeepFreedMemoryForReads();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (IsOtherProgram()) {
        // The other program shows no window: it starts quicker without one.
        QCoreApplication app(argc, argv);
        return RunAsOtherProgram();
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
