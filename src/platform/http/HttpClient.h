#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkCookieJar;

// Blocking HTTP for the platform APIs, the SMS gateway and web pages. A call returns when the
// answer has arrived, the transfer has stalled for the time-out, it has run for the total
// limit, the reply has grown beyond the size limit, its run was stopped, or every attempt has
// failed. While it waits, network, timer and paint events are served and the close of a dialog
// window, but other user input is dropped, so the calling window does not react until the
// exchange is over.
namespace Http {

// What bounds every exchange, whoever calls: a peer that sends a byte now and then never lets
// the stall time-out run out, and a reply is held in memory whole.
struct Limits
{
    int totalMs = 120000;                    // one try, from sending to the last byte
    qint64 maxReplyBytes = 32 * 1024 * 1024; // the reply body
};
// The limits in force.
Limits limits();
// Puts `limits` in force for every later exchange; answers the ones it replaces.
Limits setLimits(const Limits &limits);

// The exchanges of one run of a window (a download, a send), which the window's stop button or
// its closing ends at once: stop() aborts the exchange under way, and every later exchange of
// the run fails at once without being sent. An exchange belongs to the innermost run alive
// when it starts.
class Run
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    void stop();
    bool stopped() const { return m_stopped; }

private:
    bool m_stopped = false;
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// The fields of an HTML form, posted in the order they were added.
class Form
{
public:
    // Adds a field whose name and value are sent as UTF-8.
    void add(const QString &name, const QString &value);
    // Adds a field sent with exactly these bytes (for peers that expect another code page).
    void addBytes(const QByteArray &name, const QByteArray &value);
    void clear() { m_fields.clear(); }
    bool isEmpty() const { return m_fields.isEmpty(); }
    const HeaderList &fields() const { return m_fields; }

    // "name=value&name=value" as application/x-www-form-urlencoded: letters, digits and
    // "-._~" as they are, a blank as "+", every other byte as "%XX".
    QByteArray encoded() const;

private:
    HeaderList m_fields;
};

struct Request
{
    enum class Method { Get, Post };

    Method method = Method::Get;
    QUrl url;
    // A POST sends `body` with `contentType` when the body is set, otherwise the form as
    // application/x-www-form-urlencoded.
    Form form;
    QByteArray body;
    QByteArray contentType;
    // Further request headers ("Accept", "Referer", "Cookie", ...), sent as given.
    HeaderList headers;
    // The transfer is given up when no data has moved for this long.
    int timeoutMs = 30000;
    // Tries in all; another try follows when one fails (see Response::failed).
    int attempts = 1;
};

struct Response
{
    // HTTP status of the answer; 0 when none arrived.
    int status = 0;
    QByteArray body;
    HeaderList headers;
    // Why the last try failed; empty when it did not.
    QString errorText;
    int attemptsMade = 0;
    // The exchange was ended by its run's stop (no further try follows).
    bool stopped = false;
    // The reply was longer than the size limit, or took longer than the total limit; its body
    // is dropped.
    bool overLimit = false;

    // No answer at all (a stopped exchange and one beyond a limit included), or an error status
    // (400 and above). Redirects are not followed: a 3xx answer is a success whose target is
    // header("Location").
    bool failed() const { return status == 0 || status >= 400; }
    bool ok() const { return !failed(); }

    // The first header of that name (letter case ignored), or empty.
    QByteArray header(const QByteArray &name) const;
    // The body as text: in the charset the answer names, otherwise UTF-8 when the bytes are
    // valid UTF-8, otherwise GBK.
    QString text() const;
};

// One client keeps its cookies for all its requests, as a browser session does.
class Client
{
public:
    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    Response send(const Request &request);

    Response get(const QUrl &url, int timeoutMs = 30000);
    Response post(const QUrl &url, const Form &form, int timeoutMs = 30000);

    // The cookies received so far; they go out again with later requests of this client.
    QNetworkCookieJar *cookieJar() const;

private:
    Response sendOnce(const Request &request);

    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// Joins a base address from the settings ("http://host:port", with or without a trailing
// "/") and a path that starts with "/".
QUrl joinUrl(const QString &base, const QString &pathAndQuery);

// The address to send a secret to: `url` as it is when it is HTTPS already or names this
// machine (a local server, as the tests run), otherwise the same address over HTTPS, so that a
// token never crosses the network in the clear.
QUrl secureUrl(const QUrl &url);

} // namespace Http
