/*
 * Listens on a local port and answers each connection from a handler that the test can replace.
 * accept() hooks up every new socket, and readFrom() gathers its bytes until a request is
 * complete, records it, calls the handler and writes the reply. Bytes of an unfinished request
 * wait in the socket's "buffer" property between calls. All of this is driven by Qt signals, so
 * nothing is served until the event loop runs.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <stdexcept>

namespace localhttpserver_detail {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Plus signs are replaced before the percent codes are decoded, so an encoded plus survives:
// "a+b%2Bc" becomes "a b+c".
QByteArray formDecode(QByteArray text)
{
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

} // namespace localhttpserver_detail

QByteArray LocalHttpServer::Request::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// Names are compared without regard to case, and the first match wins. A missing header and an
// empty one both give an empty result.
QByteArray LocalHttpServer::Request::header(const QByteArray &name) const
{
    const QByteArray wanted = name.toLower();
    for (const auto &[key, value] : headers) {
        if (key.toLower() == wanted)
            return value;
    }
    return QByteArray();
}

LocalHttpServer::HeaderList LocalHttpServer::Request::formFields() const
{
    if (method == "GET") {
        const qsizetype query = target.indexOf('?');
        return query < 0 ? HeaderList() : decodeForm(target.mid(query + 1));
    }
    return decodeForm(body);
}

// The first field of that exact name wins, and an absent field looks the same as an empty one.
QByteArray LocalHttpServer::Request::formValue(const QByteArray &name) const
{
    for (const auto &[key, value] : formFields()) {
        if (key == name)
            return value;
    }
    return QByteArray();
}

LocalHttpServer::HeaderList LocalHttpServer::decodeForm(const QByteArray &text)
{
    HeaderList fields;
    // Splitting an empty text yields one empty piece, which would show up as a nameless field.
    if (text.isEmpty())
        return fields;
    // Splitting comes before decoding, so an encoded & or = stays inside its value. Only the first
    // = separates: "a=b=c" gives a the value "b=c".
    for (const QByteArray &pair : text.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            fields.append({localhttpserver_detail::formDecode(pair), QByteArray()});
        else
            fields.append({localhttpserver_detail::formDecode(pair.left(equals)),
                           localhttpserver_detail::formDecode(pair.mid(equals + 1))});
    }
    return fields;
}

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so servers running at the same time do not collide;
    // port() tells which one it was.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the local HTTP server cannot listen: " +
                                 m_server->errorString().toStdString());
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
    // Gives m_handler a target from the start; calling an empty std::function would throw.
    setReply(Reply());
}

LocalHttpServer::~LocalHttpServer() = default;

quint16 LocalHttpServer::port() const
{
    return m_server->serverPort();
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LocalHttpServer::setReply(const Reply &reply)
{
    m_handler = [reply](const Request &) { return reply; };
}

void LocalHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void LocalHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("buffer", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Deletion is deferred because abort() in readFrom() can emit this signal while that
        // method is still using the socket.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LocalHttpServer::readFrom(QTcpSocket *socket)
{
    // TCP may deliver a request in any number of pieces, so new bytes are joined to those kept
    // from earlier calls.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.toLower() == "content-length")
                length = value.toLongLong();
        }
        // The body has not fully arrived. The buffer is kept whole, headers included, and parsed
        // again from its start at the next call.
        if (buffer.size() < headerEnd + 4 + length)
            break;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        // Recorded before the handler runs, so requests that are dropped or left unanswered appear
        // in requests() as well.
        m_requests.append(request);

        const Reply reply = m_handler(request);
        // Leaves the socket open with nothing written, so the client waits until its own time
        // limit.
        if (reply.silent)
            break;
        if (reply.dropConnection) {
            socket->abort();
            return;
        }
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                            localhttpserver_detail::reasonPhrase(reply.status) + "\r\n";
        answer += "Content-Type: " + reply.contentType + "\r\n";
        answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            answer += name + ": " + value + "\r\n";
        answer += "Connection: close\r\n\r\n";
        // The headers go out at once with the full Content-Length, then one byte per tick: a body
        // of 100 bytes at 50 ms takes about 5 seconds. The tick after the last byte closes the
        // connection.
        if (reply.dripMs > 0) {
            socket->write(answer);
            // Owned by the socket, so a client that hangs up early ends the timer too.
            auto *drip = new QTimer(socket);
            // Shared because the remaining bytes must outlive this call and shrink from tick to
            // tick.
            auto left = std::make_shared<QByteArray>(reply.body);
            connect(drip, &QTimer::timeout, socket, [socket, drip, left] {
                if (left->isEmpty()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(left->left(1));
                left->remove(0, 1);
            });
            drip->start(reply.dripMs);
            return;
        }
        socket->write(answer + reply.body);
        // Closes only after the pending bytes have been written, unlike abort(), which discards
        // them.
        socket->disconnectFromHost();
        return;
    }
    // Reached only through a break: the request is incomplete or was left unanswered.
    socket->setProperty("buffer", buffer);
}
