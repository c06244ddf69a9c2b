#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the download window of one shop is given: the shop, its platform and credentials, and
// the program's application key and secret. Secrets are carried in clear for the run only;
// they are never shown or logged.
struct DownloadLaunch
{
    QString ShopName;
    QString ShopType;
    QString AppKey;
    QString AppSecret;
    QString SessionKey;
    QString PaipaiUin;
    QString PaipaiToken;
    QString PaipaiSpid;
    QString PaipaiSeckey;
    QString ShopChargeType;
};

// Runs the download window for one shop, modally, owned by `owner`. The program's runner
// creates TForm_APIDownload; tests put a stand-in in its place.
using DownloadRunner = std::function<void(QWidget *owner, const DownloadLaunch &launch)>;
DownloadRunner &downloadRunner();

// The setting holding the https address of the page that tells how a Taobao shop obtains its
// session key; empty until the user enters it.
inline constexpr const char *SessionHelpPageKey = "Peers/TaobaoSessionHelpPage";

// What "获取订单" decided for a shop name as the shop box shows it.
struct DownloadLaunchCheck
{
    // The message boxes to show, in order (warnings and the stopping message alike).
    QStringList messages;
    // The help page to open after the messages; empty for none.
    QString helpPage;
    // Whether the download goes ahead, with these values.
    bool launch = false;
    DownloadLaunch values;
    // The launch stopped because no shop was chosen (the shop box takes the focus).
    bool noShop = false;
};

// The checks of "获取订单" in their order: a shop chosen; for a Taobao shop the age of its
// session key by the program clock (warnings only) or a missing key (stops, with the help
// page); for a Paipai shop its four credentials; for a Taobao shop the program's application
// key and secret. Reads the shop and the settings; writes nothing.
DownloadLaunchCheck CheckDownloadLaunch(const QString &shopBoxText);

// Whole days (cut towards zero) from `now` to a year after `obtained`: what is left of a
// Taobao session key obtained then.
qint64 SessionDaysLeft(const QDateTime &obtained, const QDateTime &now);
