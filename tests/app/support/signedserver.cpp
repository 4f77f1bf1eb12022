#include "signedserver.h"

#include "sandbox.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

SignedServer::SignedServer(Sandbox &sandbox)
    : sandbox(sandbox)
{
    QDir().mkpath(homedir());
    const QString portFile = sandbox.path("server-port");
    process.start("python3",
                  {QStringLiteral(BRIXELLE_SOURCE_DIR "/tools/demo/serve.py"),
                   sandbox.path("server"), portFile});
    for (int i = 0; i < 200 && readFile(portFile).isEmpty(); ++i)
        QTest::qWait(25);
    port = QString::fromLatin1(readFile(portFile));
}

SignedServer::~SignedServer()
{
    process.kill();
    process.waitForFinished();
}

QString SignedServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/homedir/").arg(port);
}

QString SignedServer::homedir() const
{
    return sandbox.path("server/homedir");
}

bool SignedServer::sign(const QString &file, const QString &secretKey)
{
    const QString key = secretKey.isEmpty() ? QStringLiteral(BRIXELLE_DEV_SECRET_KEY) : secretKey;
    QProcess minisign;
    minisign.start("minisign", {"-S", "-s", key, "-m", file});
    // Long enough for a file of gigabytes on a busy machine.
    return minisign.waitForFinished(600000) && minisign.exitCode() == 0;
}

QByteArray SignedServer::signatureFor(const QString &fileName, const QByteArray &body)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + fileName;
    writeFile(path, body);
    if (!sign(path))
        return QByteArray();
    return readFile(path + QStringLiteral(".minisig"));
}

void SignedServer::publish(const QString &relative, const QByteArray &contents,
                           const QString &secretKey)
{
    const QString path = homedir() + QLatin1Char('/') + relative;
    writeFile(path, contents);
    QVERIFY(sign(path, secretKey));
}

QMap<QString, QByteArray> SignedServer::sampleLibrary()
{
    QMap<QString, QByteArray> files;
    files.insert("Macro_bx_lister.mcr", "macroScript bx_lister category:\"Brixelle\" ()");
    files.insert("bx_lister.ms", "print \"Brixelle\"");
    for (const char *icon : {"16a", "16i", "24a", "24i"})
        files.insert(QStringLiteral("icons/bx_lister_%1.bmp").arg(QLatin1String(icon)),
                     QByteArray("BM") + QByteArray(icon) + QByteArray(300, char(icon[1])));
    files.insert("base_bricks.db", QByteArray(20000, 'b'));
    files.insert("temp/scratch.tmp", "scratch");
    return files;
}

void SignedServer::publishLibrary(const QMap<QString, QByteArray> &files)
{
    const QString source = sandbox.path("library-source");
    QDir(source).removeRecursively();
    QDir().mkpath(source);
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeFile(source + QLatin1Char('/') + file.key(), file.value());
    const QString archive = homedir() + QStringLiteral("/home.zip");
    QFile::remove(archive);
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.start("sh",
              {"-c",
               "zip -q -r '" + archive
                   + "' . 2>/dev/null || python3 -c \"import "
                     "zipfile,sys; zipfile.ZipFile(sys.argv[1],'w').close()\" '"
                   + archive + "'"});
    QVERIFY(zip.waitForFinished(30000));
    QVERIFY(sign(archive));
}
