#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers as a platform or gateway would, and
// records every request it receives. It runs in the test's thread; the blocking client serves
// it while it waits for an answer.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query, as sent
        HeaderList headers;
        QByteArray body;

        QByteArray path() const;
        QByteArray header(const QByteArray &name) const;
        // The fields of a form body (or of the query of a GET), decoded, in order.
        HeaderList formFields() const;
        QByteArray formValue(const QByteArray &name) const;
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html; charset=utf-8";
        HeaderList headers;
        // Close the connection without answering (a network failure for the client).
        bool dropConnection = false;
        // Never answer (the client's transfer time-out runs out).
        bool silent = false;
        // Send the body one byte at a time, one every `dripMs` (a peer that never falls silent
        // long enough for a stall time-out); 0: all at once.
        int dripMs = 0;
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Every request gets this reply.
    void setReply(const Reply &reply);
    void setHandler(Handler handler);

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Decodes an application/x-www-form-urlencoded text.
    static HeaderList decodeForm(const QByteArray &text);

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    Handler m_handler;
    QList<Request> m_requests;
};
