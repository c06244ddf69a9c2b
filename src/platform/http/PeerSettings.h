#pragma once

#include <QString>

// Where the outside peers live and the keys the program presents to them. All of them are
// settings, so that a changed host needs no new build and tests can point them at a local
// server. A host setting holds a base address: scheme, host and optional port
// ("http://gw.api.example.com:8080"), with the fixed paths appended by the callers.
namespace PeerSettings {

// Setting keys.
inline constexpr const char *TaobaoAppKeyKey = "Peers/TaobaoAppKey";
inline constexpr const char *TaobaoAppSecretKey = "Peers/TaobaoAppSecret";
inline constexpr const char *TaobaoAuthorizeHostKey = "Peers/TaobaoAuthorizeHost";
inline constexpr const char *TaobaoContainerHostKey = "Peers/TaobaoContainerHost";
inline constexpr const char *PaipaiApiHostKey = "Peers/PaipaiApiHost";
inline constexpr const char *TaobaoTradeHostKey = "Peers/TaobaoTradeHost";
inline constexpr const char *QqChatHostKey = "Peers/QqChatHost";
inline constexpr const char *MakerSiteKey = "Peers/MakerSite";
inline constexpr const char *WangwangHostKey = "Peers/WangwangHost";
inline constexpr const char *SmsGatewayHostKey = "Peers/SmsGatewayHost";
inline constexpr const char *TaobaoRestHostKey = "Peers/TaobaoRestHost";
inline constexpr const char *PaipaiMailDomainKey = "Peers/PaipaiMailDomain";

// The program's Taobao application key; empty until the user enters it.
QString taobaoAppKey();
// The program's Taobao application secret, which signs every request; empty until the user
// enters it. The setting keeps it sealed (platform/secrets): reading throws Secrets::Error when
// it cannot be opened. Never write it to a log or a file.
QString taobaoAppSecret();
// Keeps `secret` sealed in the setting (an empty text empties it); false when the settings file
// cannot be written.
bool setTaobaoAppSecret(const QString &secret);
// Host of the Taobao authorisation page ("/auth/authorize.htm").
QString taobaoAuthorizeHost();
// Host of the Taobao container ("/container"), which hands out session keys.
QString taobaoContainerHost();
// Host of the Paipai seller API.
QString paipaiApiHost();
// Mail domain of a Paipai buyer's number ("qq.com"): a staged Paipai order's e-mail address is
// the number, "@" and this domain.
QString paipaiMailDomain();
// Host of the Taobao seller pages ("/trade/itemlist/list_sold_items.htm").
QString taobaoTradeHost();
// Host of the messenger's web chat link ("/msgrd").
QString qqChatHost();
// The program's web site, named in the chat link.
QString makerSite();
// Host of the Wangwang contact page ("/wangwang.asp"); empty until the user enters it, so no
// buyer's nickname goes to an address the user did not choose.
QString wangwangHost();
// What a chat command says when the host of its `page` (setting `key`) is not set.
QString chatHostMissingText(const QString &page, const char *key);
// Host of the SMS gateway ("/smsAPI.aspx"); empty until the user enters it.
QString smsGatewayHost();
// Host of the Taobao REST router ("/router/rest"), which takes the signed trade requests;
// empty until the user enters it.
QString taobaoRestHost();

} // namespace PeerSettings
