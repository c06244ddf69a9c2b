/*
 * Defines the program-wide values once and fills BaseSettings from the settings row on request;
 * GetRefuseBlackList passes that copy by and reads the row itself.
 */
#include "core/AppGlobals.h"

#include "core/SettingsRecord.h"

QString AppDir;
QString DbFilePath;
QString LocalDbFilePath;
QString InitDbFilePath;
QString MainDbPath;
const QString MainConnStr = QStringLiteral("db23");
// Has to stay below MainConnStr, since these definitions take their values in the order written.
const QString AuxConnStr = MainConnStr;
const QString LocalConnStr = QStringLiteral("Local");
const QString InitConnStr = QStringLiteral("init");
bool LoginOk = false;
TForm_waiting *Form_waiting = nullptr;
const QString BuildTag = QStringLiteral("120319");
QString CurrentOperator;
QString CurrentRole;
TBaseSettings BaseSettings;
int F8KeyData = 0;

void LoadBaseSettings()
{
    BaseSettings = BaseSettingsOf(ReadBaseInfo());
}

bool GetRefuseBlackList()
{
    return ReadBaseInfo().bRefuseBlackList;
}
