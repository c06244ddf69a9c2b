#pragma once

#include <QString>
#include <QStringList>

// Folders and hosts of the web order collector.

// Deletes the files directly inside `path` (not those whose names begin with ".", and never
// anything in a subfolder), then the folder itself. A path shorter than 4 characters is
// refused. Stops at the first file that cannot be deleted. True when the folder is gone.
bool DeleteFolder(const QString &path);

// True when `path` (a trailing separator allowed) names an existing folder.
bool FolderExists(const QString &path);

// The folder of the program folder that receives the collector's downloads ("tempCSV").
QString CollectorDownloadFolder();

// Where the collector finds the platforms' pages. Each is a base address ("https://host"),
// empty until the user enters it; the collector starts no task while one is empty.
namespace CollectorHosts {
inline constexpr const char *TaobaoLoginHostKey = "Peers/TaobaoLoginHost";
inline constexpr const char *TaobaoSellerHostKey = "Peers/TaobaoSellerHost";
inline constexpr const char *PaipaiSellerHostKey = "Peers/PaipaiSellerHost";

QString taobaoLoginHost();
QString taobaoSellerHost();
QString paipaiSellerHost();
// The keys of the hosts still empty, in the order above.
QStringList missingHostKeys();
} // namespace CollectorHosts
