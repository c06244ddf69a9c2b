#include "messaging/NoticeChat.h"

#include "customer/CustomerFileData.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"

#include <optional>

namespace noticechat_detail {

QString hostMissing(const QString &page, const char *key)
{
    return QStringLiteral("未设置%1的地址（设置项 %2），无法打开聊天窗口。")
        .arg(page, QString::fromLatin1(key));
}

} // namespace noticechat_detail

ChatLink QqChatLink(const QString &nickname)
{
    const std::optional<QString> qq = ReadCustomerQQ(nickname);
    if (!qq)
        return {QUrl(), QStringLiteral("提取客户信息失败，操作失败！")};
    if (Text::trim(*qq).isEmpty())
        return {QUrl(), QStringLiteral("该客户QQ信息不存在！")};
    const QString host = PeerSettings::qqChatHost();
    if (host.isEmpty())
        return {QUrl(), noticechat_detail::hostMissing(QStringLiteral("QQ聊天页面"),
                                                       PeerSettings::QqChatHostKey)};
    return {QqChatUrl(host, *qq, PeerSettings::makerSite()), QString()};
}

ChatLink WangwangChatLink(const QString &nickname)
{
    const QString host = PeerSettings::wangwangHost();
    if (host.isEmpty())
        return {QUrl(), noticechat_detail::hostMissing(QStringLiteral("旺旺联系页面"),
                                                       PeerSettings::WangwangHostKey)};
    return {WangwangUrl(host, nickname), QString()};
}

QString ChatPasteHint()
{
    return QStringLiteral("消息内容已复制到剪贴板，请在聊天窗口中粘贴（Ctrl+V）后发送。");
}
