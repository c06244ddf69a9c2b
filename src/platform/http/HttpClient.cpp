/*
 * Turns Qt's asynchronous replies into blocking calls. get() and post() fill a Request for send(),
 * which repeats sendOnce() until a try succeeds, is stopped, breaks a limit or was the last one
 * allowed. sendOnce() waits in a local event loop that the reply's end, the total timer, the size
 * check or Run::stop() brings to its end. The limits and the list of runs are plain data shared by
 * all clients, and the wait filters the application's events, so calls belong on the application's
 * thread. A Run has to be alive before an exchange starts, or it cannot stop it.
 */
#include "platform/http/HttpClient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace Http {

namespace httpclient_detail {

QByteArray formEncode(const QByteArray &bytes)
{
    // Blanks are left out of the percent encoding and become "+" afterwards. A real plus sign is
    // "%2B" by then, so the two stay apart: "a b+c" gives "a+b%2Bc". In the opposite order the new
    // plus signs would be encoded too.
    QByteArray encoded = bytes.toPercentEncoding(QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

// Finds the charset parameter in any letter case and strips its quotes: from `text/html;
// Charset="GBK"` it returns GBK. Empty when the header names none.
QByteArray charsetOf(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray item = part.trimmed();
        if (item.toLower().startsWith("charset=")) {
            QByteArray name = item.mid(8).trimmed();
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.mid(1, name.size() - 2);
            return name;
        }
    }
    return QByteArray();
}

Limits &limitsInForce()
{
    static Limits limits;
    return limits;
}

// The runs alive now, the innermost last, and what aborts each exchange under way.
struct Runs
{
    static Runs &instance()
    {
        static Runs runs;
        return runs;
    }

    // The run an exchange starting now belongs to: the innermost one alive.
    const Run *current() const { return live.isEmpty() ? nullptr : live.last(); }

    // Ties a waiting exchange to its run. `abort` points at a function object in the frame of the
    // waiting sendOnce(), so the entry must leave the list before that frame ends. Equality
    // compares this address, which tells apart several exchanges of the same run.
    struct Abort
    {
        const Run *run;
        const std::function<void()> *abort;
        bool operator==(const Abort &other) const { return abort == other.abort; }
    };

    QList<const Run *> live;
    QList<Abort> aborts;
};

const char *const StoppedText = "已停止";

// Keeps user input from the windows while an exchange waits, so the calling window does not
// react until it is over; the close of a dialog is let through (the window system counts it
// as input too), so that closing the window can end the exchange.
class InputGate : public QObject
{
public:
    // The application object must exist by now. Its filter sees the events of all windows, and the
    // destructor lifts it again however the wait ends.
    InputGate() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputGate() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // The window system's close comes to the dialog's native window first.
    static bool isDialog(QObject *watched)
    {
        if (qobject_cast<QDialog *>(watched))
            return true;
        const auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        // A native window does not know its widget, so the top-level widgets are searched for the
        // one that owns it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window)
                return qobject_cast<QDialog *>(widget) != nullptr;
        }
        return false;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Close:
            return !isDialog(watched);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }
};

} // namespace httpclient_detail

Limits limits()
{
    return httpclient_detail::limitsInForce();
}

Limits setLimits(const Limits &limits)
{
    const Limits before = httpclient_detail::limitsInForce();
    httpclient_detail::limitsInForce() = limits;
    return before;
}

Run::Run()
{
    httpclient_detail::Runs::instance().live.append(this);
}

Run::~Run()
{
    // Removed by address, not as the last entry, so runs may end in another order than they began.
    httpclient_detail::Runs::instance().live.removeOne(this);
}

void Run::stop()
{
    if (m_stopped)
        return;
    // Set before the aborts, so that an exchange of this run started from now on already finds it
    // stopped.
    m_stopped = true;
    // A copy: an abort ends its exchange, which takes its entry away.
    const QList<httpclient_detail::Runs::Abort> aborts = httpclient_detail::Runs::instance().aborts;
    for (const httpclient_detail::Runs::Abort &entry : aborts) {
        if (entry.run == this)
            (*entry.abort)();
    }
}

void Form::add(const QString &name, const QString &value)
{
    m_fields.append({name.toUtf8(), value.toUtf8()});
}

void Form::addBytes(const QByteArray &name, const QByteArray &value)
{
    m_fields.append({name, value});
}

QByteArray Form::encoded() const
{
    QByteArray body;
    for (const auto &[name, value] : m_fields) {
        // Even a field with an empty name and value adds "=", so the body is empty only before the
        // first field. Fields a="1 2" and b="x&y" give "a=1+2&b=x%26y".
        if (!body.isEmpty())
            body += '&';
        body += httpclient_detail::formEncode(name) + '=' + httpclient_detail::formEncode(value);
    }
    return body;
}

QByteArray Response::header(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &[key, value] : headers) {
        if (key.toLower() == wanted)
            return value;
    }
    return QByteArray();
}

QString Response::text() const
{
    const QByteArray charset = httpclient_detail::charsetOf(header("Content-Type"));
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    // Reached when no charset is named or Qt has no decoder for it. Stateless makes a character
    // cut off at the end count as an error as well. The text must be converted before hasError()
    // is asked, since decoding happens in that conversion.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(body);
    if (!utf8.hasError())
        return asUtf8;
    // Whether Qt knows GBK depends on how it was built; without it the UTF-8 reading stands, with
    // replacement characters for the bad bytes.
    QStringDecoder gbk("GBK");
    return gbk.isValid() ? QString(gbk.decode(body)) : asUtf8;
}

Client::Client()
    : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager.get()));
}

// Defined here because the header only declares QNetworkAccessManager, and deleting it needs the
// full type.
Client::~Client() = default;

QNetworkCookieJar *Client::cookieJar() const
{
    return m_manager->cookieJar();
}

Response Client::get(const QUrl &url, int timeoutMs)
{
    Request request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    return send(request);
}

Response Client::post(const QUrl &url, const Form &form, int timeoutMs)
{
    Request request;
    request.method = Request::Method::Post;
    request.url = url;
    request.form = form;
    request.timeoutMs = timeoutMs;
    return send(request);
}

Response Client::send(const Request &request)
{
    Response response;
    // At least one try is made, even for 0 or less. Each try replaces the response of the one
    // before: with three attempts, a 500 followed by a 200 returns the 200 with attemptsMade 2. A
    // failed POST is sent again in full, with no pause between.
    const int attempts = qMax(1, request.attempts);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        response = sendOnce(request);
        response.attemptsMade = attempt;
        // A stop is meant at once; a reply over a limit would be over it again.
        if (!response.failed() || response.stopped || response.overLimit)
            break;
    }
    return response;
}

Response Client::sendOnce(const Request &request)
{
    using httpclient_detail::Runs;
    const Run *run = Runs::instance().current();
    if (run && run->stopped()) {
        Response stopped;
        stopped.stopped = true;
        stopped.errorText = QString::fromUtf8(httpclient_detail::StoppedText);
        return stopped;
    }
    // A copy, so limits changed while this exchange waits apply only from the next try on.
    const Limits bounds = limits();
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    // Zero would switch Qt's transfer time-out off, so the shortest is 1 ms.
    networkRequest.setTransferTimeout(qMax(1, request.timeoutMs));
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    QNetworkReply *reply = nullptr;
    if (request.method == Request::Method::Post) {
        QByteArray body = request.body;
        QByteArray contentType = request.contentType;
        // The form is used only when both are empty; a content type given alone posts an empty
        // body.
        if (body.isEmpty() && contentType.isEmpty()) {
            body = request.form.encoded();
            contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
        }
        if (!contentType.isEmpty())
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        reply = m_manager->post(networkRequest, body);
    } else {
        reply = m_manager->get(networkRequest);
    }
    std::unique_ptr<QNetworkReply> owner(reply);

    enum class Ended { Normally, Stopped, TooLong, TooLarge };
    Ended ended = Ended::Normally;
    // The first reason wins. It is recorded before abort(), which emits finished() at once and
    // could lead back here; a reply already finished is left as it is.
    const auto end = [reply, &ended](Ended why) {
        if (ended == Ended::Normally && !reply->isFinished()) {
            ended = why;
            reply->abort();
        }
    };
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        const std::function<void()> stop = [&end] { end(Ended::Stopped); };
        // Without a run the entry holds null, which no stop() matches; only the reply's end or a
        // limit then ends the wait.
        const Runs::Abort entry{run, &stop};
        Runs::instance().aborts.append(entry);
        struct Unregister
        {
            Runs::Abort entry;
            ~Unregister() { Runs::instance().aborts.removeOne(entry); }
        } unregister{entry};
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                         [&end, &bounds](qint64 received, qint64 total) {
                             // `total` is -1 while the length is unknown, so then only the bytes
                             // received count. An announced length over the limit ends the
                             // exchange before the body has arrived. A reply of exactly the limit
                             // passes.
                             if (received > bounds.maxReplyBytes || total > bounds.maxReplyBytes)
                                 end(Ended::TooLarge);
                         });
        QTimer total;
        total.setSingleShot(true);
        QObject::connect(&total, &QTimer::timeout, &loop, [&end] { end(Ended::TooLong); });
        total.start(qMax(1, bounds.totalMs));
        const httpclient_detail::InputGate gate;
        loop.exec();
    }

    Response response;
    switch (ended) {
    case Ended::Normally:
        break;
    case Ended::Stopped:
        response.stopped = true;
        response.errorText = QString::fromUtf8(httpclient_detail::StoppedText);
        return response;
    case Ended::TooLong:
        response.overLimit = true;
        response.errorText =
            QStringLiteral("对方在%1秒内没有答完，已放弃").arg(bounds.totalMs / 1000.0);
        return response;
    case Ended::TooLarge:
        // Shares the answer below with replies found too long only after they finished.
        break;
    }
    // A reply that arrived whole before its size was looked at is measured here.
    if (ended == Ended::TooLarge || reply->bytesAvailable() > bounds.maxReplyBytes) {
        response.overLimit = true;
        response.errorText =
            QStringLiteral("对方的回复超过%1字节，已放弃").arg(bounds.maxReplyBytes);
        return response;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.status = status.isValid() ? status.toInt() : 0;
    // An error status keeps its body and headers too, so the caller can read what the peer said.
    if (response.status != 0) {
        response.body = reply->readAll();
        for (const auto &pair : reply->rawHeaderPairs())
            response.headers.append(pair);
    }
    if (response.status == 0)
        response.errorText = reply->errorString();
    else if (response.status >= 400)
        response.errorText =
            QStringLiteral("HTTP %1 %2")
                .arg(response.status)
                .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    return response;
}

QUrl joinUrl(const QString &base, const QString &pathAndQuery)
{
    QString text = base.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    return QUrl(text + pathAndQuery);
}

QUrl secureUrl(const QUrl &url)
{
    if (url.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0)
        return url;
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || QHostAddress(host).isLoopback())
        return url;
    QUrl secure = url;
    secure.setScheme(QStringLiteral("https"));
    if (secure.port() == 80)
        secure.setPort(-1);
    return secure;
}

} // namespace Http
