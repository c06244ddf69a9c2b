#pragma once

#include "platform/http/HttpClient.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// What every Taobao exchange presents: where the REST router lives (a base address with its
// scheme, from the settings), the program's application key and secret, and the shop's session.
struct TaobaoApiKeys
{
    QString RouterHost;
    QString AppKey;
    QString AppSecret;
    QString Session;

    // The setting an exchange cannot go without and that is empty, named as the seller finds
    // it ("淘宝API服务器地址（Peers/TaobaoRestHost）"); empty when the router host, the key and the
    // secret are all there.
    QString missingSetting() const;
};

// The router address of a host setting: "/router/rest" on it, over HTTPS unless the host is
// this machine; a host written without a scheme is taken as HTTPS.
QUrl TaobaoRouterUrl(const QString &host);

// The request's signature: the secret, each field's name immediately followed by its value in
// ascending byte order of the names ("sign" itself is never among them), the secret again; the
// MD5 of that text's UTF-8 bytes as 32 upper-case hexadecimal digits.
QString TaobaoSignature(const QList<QPair<QString, QString>> &fields, const QString &secret);

// What one exchange leaves behind.
struct NewAPIResult
{
    // Every attempt failed: nothing was delivered.
    bool ApiFailed = false;
    // A detail reply that does not name the trade asked for (an error reply names none).
    bool ApiTidMismatch = false;
    // The text of a detail reply, mismatched or not.
    QString ApiDetailReply;
    // A detail request in one line: the application key, the trade number and the first
    // attempt's timestamp, one blank apart. Never the secret.
    QString ApiRequestSummary;
    // The reply of a successful exchange, list or detail.
    QString ReplyText;
    // Why the last attempt failed; empty after a success.
    QString FailureText;
    int AttemptsMade = 0;
    // A mismatched reply kept in the Error folder: its file; empty when none was saved.
    QString SavedReplyFile;
    // Why a mismatched reply was not kept (a trade number unfit for a file name, a failed
    // write), for the download log; empty otherwise.
    QString KeepProblem;
};

// One signed exchange with the Taobao REST router: a page of the seller's trades in one state
// ("TBPCGet") or the full data of one trade ("TBPCGetDetail"). Each exchange makes up to four
// attempts without a pause, each on a new connection with every field built anew at the
// program clock's time and signed again; an attempt fails on no answer, a time-out (14 s without
// data), a status other than 2xx (redirects are not followed) or a body that is not well-formed
// XML. The caller's window keeps painting while an attempt waits; user input waits until the
// attempt is over.
//
// A detail reply whose trade number (the text between the first "<tid>" and "</tid>") differs
// from the one asked for is kept in the Error folder of the program folder as "<tid>XC.xml",
// with an entry of Error.ini (see KeepMismatchedReply).
class NewAPI
{
public:
    static const QString ListMode;   // "TBPCGet"
    static const QString DetailMode; // "TBPCGetDetail"
    // The fields a detail request asks for.
    static const QString DetailFields;

    // `statusOrTid` is the trade state of a list exchange or the trade number of a detail
    // exchange; `fields` the comma-separated fields of a list exchange (a detail exchange asks
    // for DetailFields).
    NewAPI(const TaobaoApiKeys &keys, const QString &statusOrTid, const QString &fields);

    QString Mode;      // ListMode or DetailMode
    int ApiPageNo = 1; // the page a list exchange asks for

    // Performs the exchange. An unknown mode sends nothing and fails.
    NewAPIResult Execute();

    // The fields of one attempt at the moment `now`, in the order they are posted, the
    // signature last. Only the two closed states carry the creation window (the 7 days up to
    // `now`), at the head.
    QList<QPair<QString, QString>> RequestFields(const QDateTime &now) const;

private:
    bool isDetail() const { return Mode == DetailMode; }

    TaobaoApiKeys m_keys;
    QString m_statusOrTid;
    QString m_fields;
};
