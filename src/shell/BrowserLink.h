#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How a web browser reaches the companion program on a Linux desktop: a per-user desktop
// entry that handles the URL scheme below and starts quilldesk with the flag, and two
// bookmarklets that copy the current page's HTML to the clipboard and open that URL.

// The URL scheme the desktop entry handles: "zorbin-quilldesk:0" registers an order,
// "zorbin-quilldesk:1" is the express-print flag.
inline constexpr const char *CompanionUrlScheme = "zorbin-quilldesk";
inline constexpr const char *CompanionDesktopFile = "zorbin-quilldesk.desktop";

// Where the link lives; tests point these at a temporary home.
struct BrowserLinkPlaces
{
    QString applicationsDir; // the user's desktop entries
    QString mimeAppsFile;    // the user's default-handler list that xdg-mime writes
    // Runs xdg-mime with the arguments; true on success.
    std::function<bool(const QStringList &)> xdgMime;
};

// The current user's places: $XDG_DATA_HOME/applications, $XDG_CONFIG_HOME/mimeapps.list and
// the xdg-mime program.
BrowserLinkPlaces DefaultBrowserLinkPlaces();

// The desktop entry that starts `programFile` with the URL it is given.
QString CompanionDesktopEntry(const QString &programFile);

// Writes the desktop entry and makes it the scheme's handler. Throws std::runtime_error.
void InstallBrowserLink(const QString &programFile, const BrowserLinkPlaces &places);
// Removes the desktop entry and the handler line install added; nothing else.
void UninstallBrowserLink(const BrowserLinkPlaces &places);
bool BrowserLinkInstalled(const BrowserLinkPlaces &places);

// The bookmarklet (a javascript: URL) that copies the page's HTML and opens the scheme URL
// with `flag`.
QString CompanionBookmarklet(int flag);

// The flag the companion was started with: "0"/"1" or a scheme URL ("zorbin-quilldesk:1");
// 0 when no argument names one.
int CompanionFlag(const QStringList &arguments);

// The page text on the clipboard, with line ends made CR LF as the page readers expect.
QString ReadClipboardPage();
