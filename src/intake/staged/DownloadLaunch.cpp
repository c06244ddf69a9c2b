/*
 * Decides whether the orders of a shop can be downloaded and opens the download window with that
 * shop's credentials. CheckDownloadLaunch looks the shop up by name, gathers the messages and
 * either returns early or fills the values for the run. It shows nothing itself: the caller
 * displays the messages, opens the help page and then calls downloadRunner with the values. The
 * runner is a replaceable function that copies the values into a window and waits until it closes.
 */
#include "intake/staged/DownloadLaunch.h"

#include "catalogue/ShopRecord.h"
#include "core/AppGlobals.h"
#include "intake/api/Apidownload.h"
#include "platform/datetime/Clock.h"
#include "platform/db/Database.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"

#include <QUrl>

namespace downloadlaunch_detail {

// Blanks and control characters at either end go.
QString trimControls(const QString &text)
{
    // Works by character code, up to and including U+0020. A tab, “店A” and a line break give “店A”,
    // while a full-width blank (U+3000) stays, which QString::trimmed would remove.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    // Bounded by first, so a text of blanks alone ends with both positions equal and gives an
    // empty string.
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

const QString Eleven = QString(11, u' ');

QString noShopMessage()
{
    return Eleven + QStringLiteral("请选择要下载的店铺再下载！\r\n如果没有店铺可选,请先到“店铺目录”菜"
                                   "单下正确建立类型为“淘宝网”或者“拍拍网”的店铺！");
}

// The help page when it is set to an https address; empty otherwise.
QString sessionHelpPage()
{
    const QString page =
        Settings::value(QString::fromLatin1(SessionHelpPageKey)).toString().trimmed();
    const QUrl url(page, QUrl::StrictMode);
    // An http address, one without a host or one that strict parsing rejects counts as not set.
    // The caller then opens no page, and noSessionMessage names the setting instead of the
    // address.
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty()
               ? page
               : QString();
}

QString noSessionMessage(const QString &name, const QString &helpPage)
{
    const QString where =
        helpPage.isEmpty()
            ? QStringLiteral("（帮助页面未设置：设置项 %1）").arg(QString::fromLatin1(SessionHelpPageKey))
            : helpPage;
    return QStringLiteral("淘宝店铺：“") + name +
           QStringLiteral("” 没有获取 Session(为空),该店铺将不能通过“淘宝api接口”获取订单！\r\n") +
           Eleven + QStringLiteral("如果要设置,请参考此贴“") + where +
           QStringLiteral("”修改店铺设置！\r\n 确定可跳转！");
}

// The shop of that name with its secrets opened, or nullopt.
std::optional<ShopRecord> shopNamed(const QString &name, const QString &type = QString())
{
    // Names need not be unique for this lookup: the order by RecID settles which shop counts when
    // several share one. With a type given, shops of other platforms are passed over.
    const QVariant recId =
        type.isEmpty()
            ? Db::scalar(MainConnStr,
                         QStringLiteral("SELECT RecID FROM zt_Shop WHERE Name = ? ORDER BY RecID"),
                         {name})
            : Db::scalar(MainConnStr,
                         QStringLiteral("SELECT RecID FROM zt_Shop WHERE Type = ? AND Name = ? "
                                        "ORDER BY RecID"),
                         {type, name});
    if (!recId.isValid() || recId.isNull())
        return std::nullopt;
    return LoadShop(recId.toString());
}

// What stops every Taobao download before a shop's session counts: the first of the program's
// app key, app secret and router host that is not set; empty when all are.
QString missingTaobaoSetting()
{
    if (PeerSettings::taobaoAppKey().isEmpty())
        return QStringLiteral("程序的淘宝应用 AppKey 未设置（设置项 %1），不能下载订单！")
            .arg(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey));
    if (PeerSettings::taobaoAppSecret().isEmpty())
        return QStringLiteral("程序的淘宝应用 AppSecret 未设置（设置项 %1），不能下载订单！")
            .arg(QString::fromLatin1(PeerSettings::TaobaoAppSecretKey));
    if (PeerSettings::taobaoRestHost().isEmpty())
        return QStringLiteral("淘宝接口的地址未设置（设置项 %1），不能下载订单！")
            .arg(QString::fromLatin1(PeerSettings::TaobaoRestHostKey));
    return QString();
}

} // namespace downloadlaunch_detail

DownloadRunner &downloadRunner()
{
    // Created on the first call and kept until the program ends. The reference returned lets a
    // caller assign another runner, which then serves all later calls.
    static DownloadRunner runner = [](QWidget *owner, const DownloadLaunch &launch) {
        // Lives on the stack, so it is destroyed when exec returns; the fields must all be set
        // before that call.
        TForm_APIDownload window(owner);
        window.ShopName = launch.ShopName;
        window.PlatformType = launch.ShopType;
        window.AppKey = launch.AppKey;
        window.AppSecret = launch.AppSecret;
        window.Session = launch.SessionKey;
        window.Uin = launch.PaipaiUin;
        window.Token = launch.PaipaiToken;
        window.Spid = launch.PaipaiSpid;
        window.Seckey = launch.PaipaiSeckey;
        window.ChargeType = launch.ShopChargeType;
        window.exec();
    };
    return runner;
}

// With 36 hours left the result is 1, with 12 hours left or 12 hours past it is 0, and with 36
// hours past it is -1.
qint64 SessionDaysLeft(const QDateTime &obtained, const QDateTime &now)
{
    // Seconds over whole days; the division cuts towards zero, as the day count does.
    return now.secsTo(obtained.addDays(365)) / 86400;
}

DownloadLaunchCheck CheckDownloadLaunch(const QString &shopBoxText)
{
    using namespace downloadlaunch_detail;
    DownloadLaunchCheck check;
    if (shopBoxText.isEmpty()) {
        check.messages.append(noShopMessage());
        check.noShop = true;
        return check;
    }
    const QString shop = trimControls(shopBoxText);

    // Looks for a Taobao shop of this name first. A program setting that is missing stops the run
    // before the age of the session is considered.
    if (const std::optional<ShopRecord> taobao = shopNamed(shop, ShopTypeTaobao)) {
        if (const QString missing = missingTaobaoSetting(); !missing.isEmpty()) {
            check.messages.append(missing);
            return check;
        }
        const QString &name = taobao->Name;
        const QDateTime obtained = Clock::parseDateTime(taobao->Sgettime);
        // A readable time is judged by age alone. The stop for a missing session applies only when
        // the time cannot be read and the session key is empty too.
        if (obtained.isValid()) {
            const qint64 days = SessionDaysLeft(obtained, Clock::now());
            // 10 days and 23 hours count as 10 and bring the reminder, 11 full days bring no
            // message, and less than 24 hours count as 0 and bring the expiry text. Neither text
            // ends the checks.
            if (days >= 1 && days <= 10)
                check.messages.append(QStringLiteral("淘宝店铺：“%1” Session 还有%2天到期(1年)请尽快"
                                                     "重新获取session！")
                                          .arg(name)
                                          .arg(days));
            else if (days < 1)
                check.messages.append(QStringLiteral("淘宝店铺：“%1” Session (1年)已到期！请重新获"
                                                     "取Session，才能抓单！")
                                          .arg(name));
        } else if (taobao->Ssession.isEmpty()) {
            // Read before the message is built, because the message quotes the page.
            check.helpPage = sessionHelpPage();
            check.messages.append(noSessionMessage(name, check.helpPage));
            return check;
        }
    }

    const ShopRecord found = shopNamed(shop).value_or(ShopRecord());
    if (found.Type == ShopTypePaipai) {
        // Pairs each field with the caption its message uses. The fields are tested in this order
        // and the first empty one stops the run, so the user hears of one at a time. The pointers
        // refer to found, which outlives the loop.
        const std::pair<const QString *, const char *> credentials[] = {
            {&found.uin, "Uin"}, {&found.token, "Token"}, {&found.spid, "Spid"},
            {&found.seckey, "Seckey"}};
        for (const auto &[value, caption] : credentials) {
            if (value->isEmpty()) {
                check.messages.append(QStringLiteral("该店铺的 %1 未设置,请到店铺目录中设置！")
                                          .arg(QString::fromLatin1(caption)));
                return check;
            }
        }
    }

    DownloadLaunch &values = check.values;
    values.ShopName = found.Name;
    values.ShopType = found.Type;
    values.SessionKey = found.Ssession;
    values.PaipaiUin = found.uin;
    values.PaipaiToken = found.token;
    values.PaipaiSpid = found.spid;
    values.PaipaiSeckey = found.seckey;
    values.ShopChargeType = found.ChargeType;
    values.AppKey = PeerSettings::taobaoAppKey();
    values.AppSecret = PeerSettings::taobaoAppSecret();
    // The Taobao steps sign every request with the program's key and secret.
    if (found.Type == ShopTypeTaobao) {
        if (const QString missing = missingTaobaoSetting(); !missing.isEmpty()) {
            check.messages.append(missing);
            return check;
        }
    }
    // Set last, so each earlier return leaves it false, even the one after the values are filled.
    // Callers must go by this flag and not by the values.
    check.launch = true;
    return check;
}
