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

// The bookmarklet (a javascript: URL) of `flag`: it copies the page's HTML under a first line
// of its own (CompanionPageHead, a fresh nonce, the time and the page's address, separated by
// blanks) and, only once the copy succeeded, opens "zorbin-quilldesk:<flag>/<nonce>"; a copy
// that fails opens nothing and says so on the page.
QString CompanionBookmarklet(int flag);
inline constexpr const char *CompanionPageHead = "ZorbinQuilldesk";

// How the companion was started: by a bookmarklet's link, with its flag and nonce (a link of
// an older bookmarklet has no nonce), or by hand (no argument names a link).
struct CompanionClick
{
    bool clicked = false;
    int flag = 0;
    QString nonce;
};
CompanionClick CompanionClickOf(const QStringList &arguments);

// The page a click copied, taken from the clipboard's text: only a text the bookmarklet wrote
// for this very click (its first line carries the click's nonce) gives a page, without that
// line. Anything else, a page of an earlier click included, gives no page and the reason to
// tell the user; started by hand there is neither.
struct ClickedPage
{
    QString text;
    QString refusal;
};
ClickedPage TakeClickedPage(const QString &clipboardText, const CompanionClick &click);

inline const QString NoClickedPageMessage =
    QStringLiteral("剪贴板里没有书签复制的订单页面，没有填入订单。请在订单页面上再点一次书签“订单登记-Zorbin”。");
inline const QString StaleClickedPageMessage = QStringLiteral(
    "剪贴板里的页面不是这次点击书签时复制的（这次没有复制成功），没有填入订单，以免登记成上一个页面的订单。"
    "请在订单页面上再点一次书签“订单登记-Zorbin”。");
inline const QString OldBookmarkletMessage = QStringLiteral(
    "这个书签是旧版本的，没有填入订单。请在 Kelvo 的 服务 > 浏览器插件 中重新复制书签“订单登记-Zorbin”，"
    "替换浏览器中的旧书签。");
