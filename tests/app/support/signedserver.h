#pragma once

#include "testhttpserver.h"

#include <QMap>
#include <QString>

class Sandbox;

// The download server of the tests: an HTTP server on loopback inside the test process, serving
// the sandbox's server/ directory, whose files carry minisign signatures made with libsodium
// from the development key.
class SignedServer
{
public:
    explicit SignedServer(Sandbox &sandbox);
    ~SignedServer();

    QString baseAddress() const; // http://127.0.0.1:<port>/homedir/
    QString homedir() const;

    // Places a file under homedir/ and signs it (with the development key unless another one).
    void publish(const QString &relative, const QByteArray &contents,
                 const QString &secretKey = QString());
    static bool sign(const QString &file, const QString &secretKey = QString(),
                     const QString &fields = QString());
    // Added to the trusted comment of every file published from here on ("version:1.2").
    QString signatureFields;
    // The minisign signature of a body published under this file name.
    static QByteArray signatureFor(const QString &fileName, const QByteArray &body);

    // The answer for a file under homedir/ comes this much later than the others.
    void holdBack(const QString &relative, int ms);
    // Whether a file under homedir/ has been asked for.
    bool wasRequested(const QString &relative) const
    {
        return server.requested.contains(QStringLiteral("/homedir/") + relative);
    }

    // How many times a file under homedir/ has been asked for, its signature counted apart.
    int requestsFor(const QString &relative) const
    {
        return server.requested.count(QStringLiteral("/homedir/") + relative);
    }

    // A library archive made by minizip from the given files (relative path to contents).
    void publishLibrary(const QMap<QString, QByteArray> &files);
    static bool writeArchive(const QString &path, const QMap<QString, QByteArray> &files);
    static QMap<QString, QByteArray> sampleLibrary();

private:
    Sandbox &sandbox;
    TestHttpServer server;
};
