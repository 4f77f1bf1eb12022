// The licence the command line writes for a user to read before accepting it, from a program
// that links the command line and the core but not the window.
#include "sandbox.h"

#include "cli/commandline.h"
#include "cli/exitcode.h"
#include "cli/unattendedsetup.h"
#include "common/licencetext.h"

#include <QTest>

class LicenceFileTest : public QObject
{
    Q_OBJECT

private slots:
    void writtenBesideTheLog();
};

void LicenceFileTest::writtenBesideTheLog()
{
    Sandbox sandbox;
    // An older text in its place is replaced.
    writeFile(sandbox.path("brixelle-licence.txt"), "an older licence");
    const int code =
        UnattendedSetup(CommandLine::parse({"--install", "--log", sandbox.path("setup.log")}))
            .run();
    QCOMPARE(code, int(LicenceNotAccepted));
    const QString written = QString::fromUtf8(readFile(sandbox.path("brixelle-licence.txt")));
    const QString source = decodeLicenceText(
        readFile(QStringLiteral(BRIXELLE_SOURCE_DIR "/rc/text/agreement_en.txt")));
    QVERIFY(source.contains(QStringLiteral("<H>")));
    QCOMPARE(written, source);
}

QTEST_GUILESS_MAIN(LicenceFileTest)
#include "licencefile_test.moc"
