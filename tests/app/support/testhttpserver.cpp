#include "testhttpserver.h"

#include <QTcpSocket>
#include <QTimer>

#include "platform/processes.h"

TestHttpServer::TestHttpServer(int ports)
{
    for (int i = 0; i < ports; ++i) {
        auto *server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost);
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
        servers.append(server);
    }
}

QString TestHttpServer::baseUrl(int port) const
{
    return QStringLiteral("http://127.0.0.1:%1/")
        .arg(servers.at(port % servers.size())->serverPort());
}

void TestHttpServer::accept(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        auto *buffer = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n") || socket->property("seen").toBool())
                return;
            socket->setProperty("seen", true);
            const QString path = QString::fromLatin1(buffer->split(' ').value(1));
            requested.append(path);
            maxConcurrent = qMax(maxConcurrent, ++open);
            QTimer::singleShot(delayMs, socket, [this, socket, path] { answer(socket, path); });
        });
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
    }
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    --open;
    const Route route = routes.value(path, Route {404, "not found", Fault::None, {}});
    QByteArray head = "HTTP/1.0 " + QByteArray::number(route.status)
        + (route.status == 200       ? " OK"
               : route.status == 302 ? " Found"
                                     : " Not Found")
        + "\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    if (route.fault != Fault::NoLength) {
        const qint64 length = route.body.size() + (route.fault == Fault::ShortBody ? 1000 : 0);
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (route.fault == Fault::ResetMidBody) {
        socket->write(route.body.left(route.body.size() / 2));
        socket->flush();
        socket->waitForBytesWritten(1000);
        // Linger 0 turns the close into a reset, as a dropped connection looks to the client.
        platform::resetOnClose(socket->socketDescriptor());
        socket->abort();
        return;
    }
    socket->write(route.body);
    socket->disconnectFromHost();
}
