#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// A site on the tests' nginx, which the test command starts on loopback before the suites
// (tests/servers/servers.sh) and names in BRIXELLE_TEST_SERVERS: a folder of its own under the
// server's root, so that suites at once never share a file. Its files carry signatures made with
// the development key, as SignedServer's do.
class WebSite
{
public:
    WebSite();
    ~WebSite();

    // Why there is no server to use; empty when there is one.
    QString missing() const { return why; }

    // The site's homedir/ on one of the servers: "http", "https", "ipv6", or one whose
    // certificate fails ("expired", "elsewhere", "untrusted"). `via` goes before the site's
    // folder, for the redirect rules ("to-https/", "307/", "loop/").
    QString address(const QString &server, const QString &via = QString()) const;
    bool has(const QString &server) const { return ports.contains(server); }
    QString homedir() const;
    void publish(const QString &relative, const QByteArray &contents);
    // What the server's folder holds beside the sites: "bomb.gz", 2 MB of gzip that inflate to
    // 2 GiB.
    QByteArray shared(const QString &name) const;

    // The server's log lines of this site's files: "GET /path status range=... sent=...".
    QStringList transfers() const;

    // The forward proxy beside the server (http://127.0.0.1:PORT), the user and password it
    // asks for, and the requests it logged ("GET http://..." or "CONNECT host:port").
    QString proxy() const;
    QString proxyUser() const;
    QString proxyPassword() const;
    QStringList proxyRequests() const;

private:
    QString root; // the servers' folder
    QString site; // this site's folder name under the root's www/
    QMap<QString, int> ports;
    QString why;
};
