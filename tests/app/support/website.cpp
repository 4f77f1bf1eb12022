#include "website.h"

#include "sandbox.h"
#include "signedserver.h"
#include "tests/support/trust.h"

#include <QDir>
#include <QFile>
#include <QUuid>

WebSite::WebSite()
    : root(qEnvironmentVariable("BRIXELLE_TEST_SERVERS"))
    , site(QUuid::createUuid().toString(QUuid::Id128))
{
    QFile portList(root + QStringLiteral("/ports"));
    if (root.isEmpty() || !portList.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("no web server: the test command starts one and names its folder "
                             "in BRIXELLE_TEST_SERVERS");
        return;
    }
    // A line such as "http=8080" maps http to 8080; blank lines and lines without exactly one "="
    // are skipped.
    for (const QByteArray &line : portList.readAll().split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split('=');
        if (pair.size() == 2)
            ports.insert(QString::fromLatin1(pair[0]), pair[1].toInt());
    }
    // The ports stay filled in when this fails, so only missing() tells of it, not has().
    if (!trustAuthority(readFile(root + QStringLiteral("/pki/ca.pem")).toStdString()))
        why = QStringLiteral("the tests' authority cannot be made a trusted root");
    QDir().mkpath(homedir());
}

WebSite::~WebSite()
{
    // With an empty root the path would start at /www/ of the real file system.
    if (!root.isEmpty())
        QDir(root + QStringLiteral("/www/") + site).removeRecursively();
}

QString WebSite::address(const QString &server, const QString &via) const
{
    // Every other name means https, the servers with failing certificates included.
    const bool plain = server == QLatin1String("http") || server == QLatin1String("ipv6");
    const QString host =
        server == QLatin1String("ipv6") ? QStringLiteral("[::1]") : QStringLiteral("127.0.0.1");
    return QStringLiteral("%1://%2:%3/%4%5/homedir/")
        .arg(plain ? QStringLiteral("http") : QStringLiteral("https"), host)
        .arg(ports.value(server))
        .arg(via, site);
}

QString WebSite::homedir() const
{
    return root + QStringLiteral("/www/") + site + QStringLiteral("/homedir");
}

void WebSite::publish(const QString &relative, const QByteArray &contents)
{
    const QString path = homedir() + QLatin1Char('/') + relative;
    writeFile(path, contents);
    SignedServer::sign(path);
}

QByteArray WebSite::shared(const QString &name) const
{
    return readFile(root + QLatin1Char('/') + name);
}

QStringList WebSite::transfers() const
{
    QStringList lines;
    // The log is shared by all sites; the random folder name between slashes picks out this one's
    // lines.
    const QString mark = QLatin1Char('/') + site + QLatin1Char('/');
    for (const QByteArray &line : readFile(root + QStringLiteral("/logs/access.log")).split('\n')) {
        if (line.contains(mark.toUtf8()))
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

QString WebSite::proxy() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(ports.value(QStringLiteral("proxy")));
}

QString WebSite::proxyUser() const
{
    return QString::fromLatin1(readFile(root + QStringLiteral("/proxy-user")).trimmed());
}

QString WebSite::proxyPassword() const
{
    return QString::fromLatin1(readFile(root + QStringLiteral("/proxy-password")).trimmed());
}

QStringList WebSite::proxyRequests() const
{
    QStringList requests;
    for (const QByteArray &line : readFile(root + QStringLiteral("/logs/proxy.log")).split('\n')) {
        const int at = line.indexOf("Request (file descriptor ");
        // Keeps what follows the first "): " after the descriptor's number, so "... descriptor 7):
        // CONNECT host:443" gives "CONNECT host:443".
        if (at >= 0)
            requests.append(QString::fromUtf8(line.mid(line.indexOf("): ", at) + 3)).trimmed());
    }
    return requests;
}
