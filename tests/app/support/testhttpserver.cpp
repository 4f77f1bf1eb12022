#include "testhttpserver.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include "platform/processes.h"

namespace {
constexpr int kQuietBeforeResetMs = 1000;
}

TestHttpServer::TestHttpServer(int ports)
{
    sinceStart.start();
    for (int i = 0; i < ports; ++i) {
        auto *server = new QTcpServer(this);
        // Without a port number the system picks a free one, which baseUrl() reads back, so
        // servers in parallel test runs don't collide.
        server->listen(QHostAddress::LocalHost);
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
        servers.append(server);
    }
}

QString TestHttpServer::baseUrl(int port) const
{
    // The index wraps around: with two ports, 3 means the second one.
    return QStringLiteral("http://127.0.0.1:%1/")
        .arg(servers.at(port % servers.size())->serverPort());
}

void TestHttpServer::accept(QTcpServer *server)
{
    // One signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Headers may come in pieces, so nothing happens before the blank line. The mark keeps
            // later data on the same connection from being answered as a second request.
            if (!buffer->contains("\r\n\r\n") || socket->property("seen").toBool())
                return;
            socket->setProperty("seen", true);
            // "GET /a HTTP/1.1" gives "/a"; a line without spaces gives an empty path, not an
            // access out of range.
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            qint64 rangeStart = -1;
            const int range = buffer->indexOf("Range: bytes=");
            if (range >= 0) {
                // 13 is the length of "Range: bytes=". From "bytes=500-" this takes 500; an end
                // after the dash is ignored.
                rangeStart = buffer->mid(range + 13, buffer->indexOf('-', range + 13) - range - 13)
                                 .toLongLong();
                ranges.append(path + " bytes=" + QString::number(rangeStart) + "-");
            }
            requested.append(path);
            // Counted before the delay, so requests that are being held back overlap in
            // maxConcurrent.
            maxConcurrent = qMax(maxConcurrent, ++open);
            // The socket is the timer's context: once it is deleted, the answer is never run.
            QTimer::singleShot(
                pathDelayMs.value(path, delayMs), socket,
                [this, socket, path, rangeStart] { answer(socket, path, rangeStart); });
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
    }
}

void TestHttpServer::keepSending(QTcpSocket *socket, const QByteArray &chunk, int intervalMs)
{
    // Owned by the socket, so the sending stops when the connection is deleted.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, chunk] {
        // Skips a beat while four chunks are queued, so a client that doesn't read can't make the
        // queue grow without end.
        if (socket->bytesToWrite() < 4 * chunk.size())
            socket->write(chunk);
    });
    timer->start(intervalMs);
}

void TestHttpServer::sendSlowly(QTcpSocket *socket, const QByteArray &body, int intervalMs)
{
    auto *timer = new QTimer(socket);
    auto *sent = new int(0);
    connect(timer, &QTimer::destroyed, [sent] { delete sent; });
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent < body.size()) {
            socket->write(body.mid((*sent)++, 1));
            return;
        }
        timer->stop();
        socket->disconnectFromHost();
    });
    timer->start(intervalMs);
}

void TestHttpServer::sendZeros(QTcpSocket *socket, qint64 count)
{
    // A chunk at a time, as the socket drains, so that the server holds little of the body.
    const QByteArray chunk(1 << 20, '\0');
    // On the heap because the lambda is copied into the connection, and both copies must count
    // down the same number.
    auto *left = new qint64(count);
    const auto refill = [socket, chunk, left] {
        while (*left > 0 && socket->bytesToWrite() < 4 * chunk.size()) {
            const qint64 take = qMin<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), take);
            *left -= take;
        }
        // Closes only once the last byte has left the queue.
        if (*left == 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    connect(socket, &QObject::destroyed, [left] { delete left; });
    // The first chunks must be written by hand: bytesWritten comes only after a write.
    refill();
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path, qint64 rangeStart)
{
    --open;
    Route route = routes.value(path, Route {404, "not found", Fault::None, {}});
    QFile file(fileRoot + path);
    if (!routes.contains(path) && !fileRoot.isEmpty() && !path.contains(QLatin1String(".."))
        && file.open(QIODevice::ReadOnly))
        route = Route {200, file.readAll(), Fault::None, {}};
    const bool firstTime = answered[path]++ == 0;
    const bool ranged = rangeStart > 0 && rangeStart < route.body.size()
        && (route.fault == Fault::None || (route.fault == Fault::ResetOnce && !firstTime));
    if (route.fault == Fault::ResetOnce && !firstTime)
        route.fault = Fault::None;
    // Answers to a range that a client must not take for the rest it asked for.
    const bool rangeMisanswered = rangeStart > 0
        && (route.fault == Fault::RangeRefused || route.fault == Fault::RangeFromStart);
    QByteArray misansweredRange;
    if (rangeMisanswered && route.fault == Fault::RangeRefused) {
        route.status = 416;
        misansweredRange = "*/" + QByteArray::number(route.body.size());
        route.body.clear();
    } else if (rangeMisanswered) {
        route.status = 206;
        misansweredRange = "0-" + QByteArray::number(route.body.size() - 1) + '/'
            + QByteArray::number(route.body.size());
    }
    const int status = ranged ? 206 : route.status;
    QByteArray head = "HTTP/1.0 " + QByteArray::number(status)
        + (status == 200       ? " OK"
               : status == 206 ? " Partial Content"
               : status == 302 ? " Found"
               : status == 416 ? " Range Not Satisfiable"
                               : " Not Found")
        + "\r\n";
    if (!misansweredRange.isEmpty())
        head += "Content-Range: bytes " + misansweredRange + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    if (ranged) {
        head += "Content-Range: bytes " + QByteArray::number(rangeStart) + '-'
            + QByteArray::number(route.body.size() - 1) + '/'
            + QByteArray::number(route.body.size()) + "\r\n";
        route.body = route.body.mid(int(rangeStart));
    }
    if (route.zeros > 0) {
        socket->write(head + "Content-Length: " + QByteArray::number(route.zeros)
                      + "\r\nConnection: close\r\n\r\n");
        sendZeros(socket, route.zeros);
        return;
    }
    if (route.fault != Fault::NoLength && route.fault != Fault::Endless) {
        const qint64 length = route.body.size() + (route.fault == Fault::ShortBody ? 1000 : 0)
            - (route.fault == Fault::LongBody ? route.body.size() / 2 : 0);
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    switch (route.fault) {
    case Fault::Silent:
        return;
    case Fault::Drip:
        keepSending(socket, "x", 200);
        return;
    case Fault::Slow:
        sendSlowly(socket, route.body, 100);
        return;
    case Fault::Endless:
        keepSending(socket, QByteArray(64 * 1024, 'e'), 1);
        return;
    default:
        break;
    }
    if (route.fault == Fault::ResetMidBody || route.fault == Fault::ResetOnce) {
        const qint64 half = route.body.size() / 2;
        socket->write(route.body.left(half));
        socket->flush();
        const bool drained = socket->bytesToWrite() == 0 || socket->waitForBytesWritten(1000);
        const qint64 held = socket->bytesToWrite();
        // A quiet moment first, as before a real connection drops, so that the client has read
        // what came and waits for more. A reset that reaches a Wine client while Qt has the
        // socket's notifications off is never told (scripts/wine-reset-probe.sh shows it), and
        // on a busy machine they are off for a while after each piece of the body.
        QTimer::singleShot(kQuietBeforeResetMs, socket, [this, socket, path, half, held, drained] {
            // Linger 0 turns the close into a reset, as a dropped connection looks to the client.
            platform::resetOnClose(socket->socketDescriptor());
            socket->abort();
            resets.append(QStringLiteral("%1 ms: %2 reset after %3 bytes (%4 still held%5)")
                              .arg(sinceStart.elapsed())
                              .arg(path)
                              .arg(half - held)
                              .arg(held)
                              .arg(drained ? QString() : QStringLiteral(", not drained in 1 s")));
        });
        return;
    }
    socket->write(route.body);
    socket->disconnectFromHost();
}
