/*
 * Works out the chat page address for a buyer's nickname, or the message that explains why there
 * is none. A refusal carries an empty address and a success an empty message, so callers test the
 * message first.
 */
#include "messaging/NoticeChat.h"

#include "customer/CustomerFileData.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"

#include <optional>

// The customer's data is checked before the host setting, so an unknown buyer is reported as such
// even when the host is not set either.
ChatLink QqChatLink(const QString &nickname)
{
    const std::optional<QString> qq = ReadCustomerQQ(nickname);
    if (!qq)
        return {QUrl(), QStringLiteral("提取客户信息失败，操作失败！")};
    if (Text::trim(*qq).isEmpty())
        return {QUrl(), QStringLiteral("该客户QQ信息不存在！")};
    const QString host = PeerSettings::qqChatHost();
    if (host.isEmpty())
        return {QUrl(), PeerSettings::chatHostMissingText(QStringLiteral("QQ聊天页面"),
                                                       PeerSettings::QqChatHostKey)};
    return {QqChatUrl(host, *qq, PeerSettings::makerSite()), QString()};
}

ChatLink WangwangChatLink(const QString &nickname)
{
    const QString host = PeerSettings::wangwangHost();
    if (host.isEmpty())
        return {QUrl(), PeerSettings::chatHostMissingText(QStringLiteral("旺旺联系页面"),
                                                       PeerSettings::WangwangHostKey)};
    return {WangwangUrl(host, nickname), QString()};
}

QString ChatPasteHint()
{
    return QStringLiteral("消息内容已复制到剪贴板，请在聊天窗口中粘贴（Ctrl+V）后发送。");
}
