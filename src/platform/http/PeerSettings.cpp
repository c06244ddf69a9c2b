/*
 * Gives the addresses, keys and domains of outside services as the settings hold them, with
 * built-in fallbacks. The getters go through read() and keep nothing here, so each call asks
 * Settings again. The application secret alone is stored sealed: its setter seals it and its
 * getter opens it.
 */
#include "platform/http/PeerSettings.h"

#include "platform/secrets/Secrets.h"
#include "platform/settings/Settings.h"

namespace PeerSettings {

namespace peersettings_detail {

// Key and fallback are read as Latin-1, so other characters would come out garbled. Trimming comes
// last and removes stray blanks around an address, which would otherwise end up in the URLs built
// from it.
QString read(const char *key, const char *fallback)
{
    return Settings::value(QString::fromLatin1(key), QString::fromLatin1(fallback))
        .toString()
        .trimmed();
}

} // namespace peersettings_detail

QString taobaoAppKey()
{
    return peersettings_detail::read(TaobaoAppKeyKey, "");
}

QString taobaoAppSecret()
{
    return Secrets::open(peersettings_detail::read(TaobaoAppSecretKey, ""));
}

bool setTaobaoAppSecret(const QString &secret)
{
    // The result is that of the settings write.
    return Settings::setValue(QString::fromLatin1(TaobaoAppSecretKey), Secrets::seal(secret));
}

QString taobaoAuthorizeHost()
{
    return peersettings_detail::read(TaobaoAuthorizeHostKey, "http://container.api.taobao.com");
}

QString taobaoContainerHost()
{
    return peersettings_detail::read(TaobaoContainerHostKey, "http://container.api.taobao.com");
}

QString paipaiApiHost()
{
    return peersettings_detail::read(PaipaiApiHostKey, "https://api.paipai.com");
}

QString paipaiMailDomain()
{
    return peersettings_detail::read(PaipaiMailDomainKey, "qq.com");
}

QString taobaoTradeHost()
{
    return peersettings_detail::read(TaobaoTradeHostKey, "https://trade.taobao.com");
}

QString qqChatHost()
{
    return peersettings_detail::read(QqChatHostKey, "http://wpa.qq.com");
}

QString makerSite()
{
    return peersettings_detail::read(MakerSiteKey, "https://www.zorbin.cn");
}

QString wangwangHost()
{
    return peersettings_detail::read(WangwangHostKey, "");
}

QString chatHostMissingText(const QString &page, const char *key)
{
    // Both texts go in with one arg() call, so a "%2" inside `page` is not taken for a
    // placeholder.
    return QStringLiteral("未设置%1的地址（设置项 %2），无法打开聊天窗口。")
        .arg(page, QString::fromLatin1(key));
}

QString smsGatewayHost()
{
    return peersettings_detail::read(SmsGatewayHostKey, "");
}

QString taobaoRestHost()
{
    return peersettings_detail::read(TaobaoRestHostKey, "");
}

} // namespace PeerSettings
