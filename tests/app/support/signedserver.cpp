#include "signedserver.h"

#include "sandbox.h"
#include "tests/support/minisigner.h"

#include <QDir>
#include <QMap>
#include <QTest>

#include <zip.h>

namespace {
QString secretKeyText(const QString &secretKeyFile)
{
    return QString::fromLatin1(readFile(
        secretKeyFile.isEmpty() ? QStringLiteral(BRIXELLE_DEV_SECRET_KEY) : secretKeyFile));
}
} // namespace

SignedServer::SignedServer(Sandbox &sandbox)
    : sandbox(sandbox)
{
    QDir().mkpath(homedir());
    server.serveFiles(sandbox.path("server"));
}

SignedServer::~SignedServer() = default;

QString SignedServer::baseAddress() const
{
    return server.baseUrl() + QStringLiteral("homedir/");
}

// The server looks delays up by the full request path, so the prefix has to be the one that
// requests carry.
void SignedServer::holdBack(const QString &relative, int ms)
{
    server.holdBack(QStringLiteral("/homedir/") + relative, ms);
}

QString SignedServer::homedir() const
{
    return sandbox.path("server/homedir");
}

bool SignedServer::sign(const QString &file, const QString &secretKey, const QString &fields)
{
    return minisigner::signFile(secretKeyText(secretKey).toStdString(),
                                QDir::toNativeSeparators(file).toStdString(), true,
                                fields.toStdString());
}

// Signs in memory and writes nothing, so a test can pair the result with a body it serves by a
// route.
QByteArray SignedServer::signatureFor(const QString &fileName, const QByteArray &body)
{
    return QByteArray::fromStdString(minisigner::sign(secretKeyText(QString()).toStdString(),
                                                      fileName.toStdString(), body.toStdString()));
}

void SignedServer::publish(const QString &relative, const QByteArray &contents,
                           const QString &secretKey)
{
    const QString path = homedir() + QLatin1Char('/') + relative;
    writeFile(path, contents);
    QVERIFY(sign(path, secretKey, signatureFields));
}

bool SignedServer::writeArchive(const QString &path, const QMap<QString, QByteArray> &files)
{
    QFile::remove(path);
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        zip_fileinfo info {};
        // After one failed entry the rest are skipped, since written stands first in the chain.
        written = written
            && zipOpenNewFileInZip64(archive, file.key().toUtf8().constData(), &info, nullptr, 0,
                                     nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(archive, file.value().constData(),
                                   static_cast<unsigned>(file.value().size()))
                == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    // The close comes before written in the condition, so that the archive is closed even after a
    // failed entry.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

void SignedServer::publishLibrary(const QMap<QString, QByteArray> &files)
{
    const QString archive = homedir() + QStringLiteral("/home.zip");
    QVERIFY(writeArchive(archive, files));
    QVERIFY(sign(archive, QString(), signatureFields));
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
