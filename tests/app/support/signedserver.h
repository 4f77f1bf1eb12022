#pragma once

#include <QProcess>
#include <QString>

class Sandbox;

// The download server of the tests: python's http.server on loopback, serving the sandbox's
// server/ directory, whose files are signed with the real minisign tool.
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
    static bool sign(const QString &file, const QString &secretKey = QString());
    // The minisign signature of a body published under this file name.
    static QByteArray signatureFor(const QString &fileName, const QByteArray &body);

    // A library archive made by Info-ZIP from the given files (relative path to contents).
    void publishLibrary(const QMap<QString, QByteArray> &files);
    static QMap<QString, QByteArray> sampleLibrary();

private:
    Sandbox &sandbox;
    QProcess process;
    QString port;
};
