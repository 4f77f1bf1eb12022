#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.0 server on loopback that can stage the faults a download meets: stalls,
// resets in the middle of a body, bodies shorter than their length, redirects, missing files.
// It counts how many requests it holds open at once.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        None,
        ResetMidBody, // every time
        ResetOnce, // the first time; later requests get the rest as a range
        ShortBody, // announces more than it sends
        LongBody, // sends more than it announces
        NoLength,
        Silent, // headers, then nothing
        Drip, // a byte every 200 ms
        Slow, // the body a byte every 100 ms, then the end
        Endless, // no length, and a body that never ends
        RangeRefused, // a range asked for is answered with 416
        RangeFromStart, // a range asked for is answered with 206 and the body from byte 0
    };

    struct Route
    {
        int status = 200;
        QByteArray body;
        Fault fault = Fault::None;
        QByteArray location; // for redirects
        qint64 zeros = 0; // instead of body: this many zero bytes, made as they are sent
    };

    // Listens on `ports` loopback ports (each client keeps at most six connections per port).
    explicit TestHttpServer(int ports = 1);

    QString baseUrl(int port = 0) const;
    void route(const QString &path, const Route &response) { routes.insert(path, response); }
    void serve(const QString &path, const QByteArray &body)
    {
        route(path, Route {200, body, {}, {}});
    }
    // Paths without a route of their own answer with the file of that path below root, as read
    // when it is asked for, or 404.
    void serveFiles(const QString &root) { fileRoot = root; }

    int delayMs = 0; // how long each answer is held back
    // How long the answer to one path is held back, instead of delayMs.
    void holdBack(const QString &path, int ms) { pathDelayMs.insert(path, ms); }
    QStringList requested;
    QStringList ranges; // "PATH bytes=N-" of each request that asked for a range
    // The server's side of each connection it reset: when, what it had sent and what it still
    // held, for a row's message when the client heard nothing of it.
    QStringList resets;
    int maxConcurrent = 0;

private:
    void accept(QTcpServer *server);
    void answer(QTcpSocket *socket, const QString &path, qint64 rangeStart);
    void keepSending(QTcpSocket *socket, const QByteArray &chunk, int intervalMs);
    void sendSlowly(QTcpSocket *socket, const QByteArray &body, int intervalMs);
    void sendZeros(QTcpSocket *socket, qint64 count);

    QList<QTcpServer *> servers;
    QHash<QString, Route> routes;
    QString fileRoot;
    QHash<QString, int> answered;
    QHash<QString, int> pathDelayMs;
    int open = 0;
    QElapsedTimer sinceStart;
};
