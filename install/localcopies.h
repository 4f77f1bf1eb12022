#pragma once

#include "download/bodydecision.h"
#include "installselection.h"

#include <QStringList>

class DowngradeConsent;

// What is already here of an installation's downloads, told once each signature has arrived:
// a chosen version's module that verifies where it is installed, or a download kept from an
// earlier run that verifies, needs no body. The library counts as installed when the signature
// of the archive that was last unpacked whole into the chosen directory is the one published
// now (an archive's signature binds its every byte).
class LocalCopies
{
public:
    enum class Purpose {
        Install, // what is here and verifies stays as it is
        Repair, // the same, but the library's files are compared one by one with the archive
        Check, // no body is fetched: only what would change is noted
    };

    LocalCopies(const InstallSelection &selection, Purpose purpose, bool forAllUsers);

    // A download older than what is installed, and not allowed by `consent`, is stopped before
    // its body, and noted in `consent` for the installation to refuse. Before the first decide().
    void stopOlderUnlessAllowed(DowngradeConsent &consent) { downgrades = &consent; }

    BodyDecision decide(const QString &fileName, const QByteArray &signature);
    // Row labels (versions, the library's) that are up to date, and those that would change, as
    // far as their signatures have arrived.
    const QStringList &upToDate() const { return current; }
    const QStringList &changed() const { return outdated; }

private:
    QString labelOf(const QString &fileName) const;
    bool isInstalled(const QString &label, const QString &fileName, const QByteArray &signature);

    const InstallSelection selection;
    const Purpose purpose;
    const bool forAllUsers;
    DowngradeConsent *downgrades = nullptr;
    QStringList current;
    QStringList outdated;
};
