<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>Möchten Sie stattdessen für alle Benutzer dieses Computers installieren, mit der Bibliothek in einem Ordner, den jeder Benutzer lesen kann, oder möchten Sie hier abbrechen und das Setup als %1 erneut starten?</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>Für alle Benutzer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>Apps &amp; Features</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>das Setup konnte nicht in %1 abgelegt werden: %2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>der Eintrag konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>der Eintrag konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>das in %1 abgelegte Setup bleibt bestehen: %2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>das in %1 abgelegte Setup ist entfernt, aber %2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Brixelle-Setup</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>Nicht alles konnte erledigt werden:</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Bitte beachten Sie:</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>Was erledigt wurde, steht im Protokoll: %1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>Es wurde kein Protokoll geführt: %1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>Downloads abbrechen?</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>%1 wurde heruntergeladen.</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1 ist bereits auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>Der Download von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>Der Download von %1 ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>Nur http- und https-Adressen können heruntergeladen werden: %1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>Es gibt keinen sicheren Ort, um %1 zu speichern.</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>Die Signatur von %1 ist zu groß.</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1 ist nicht vertrauenswürdig: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1 ist größer, als ein Download sein darf.</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1 ist länger, als der Server angekündigt hat.</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>Der Download von %1 ist ins Stocken geraten: %2 hat %3 s lang fast nichts gesendet.</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1 ist unvollständig angekommen.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>%1 kann nicht heruntergeladen werden: %2 hat die Datei als „%3“ codiert gesendet, obwohl nur die Datei so angefordert wurde, wie sie signiert ist.</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>Die Aktualisierung der Bibliothek wird abgelehnt, die Bibliothek bleibt unverändert: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>Download von %1 abbrechen</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>Dieses Setup läuft als %1, bei Windows angemeldet ist aber %2. Was es für einen einzelnen Benutzer einträgt, landet im Profil von %1, wo das 3ds Max von %2 nicht nachsieht.</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>Bitte schließen Sie vor der Installation alle 3ds Max-Versionen.</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>Bitte wählen Sie einen Ordner für %1.</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>Der Ordner für %1 muss ein vollständiger Pfad sein, etwa %2.</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>Der Ordner für %1 hat einen Namen, den Windows reserviert oder nicht zulässt (etwa NUL, COM1, einen Namen, der auf einen Punkt oder ein Leerzeichen endet, oder einen mit einem der Zeichen :&lt;&gt;&quot;|?*).</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>Der Pfad des Ordners für %1 ist zu lang: höchstens %2 Zeichen.</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>angehalten, bevor es installiert war</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>der Download wurde abgebrochen</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>der Download ist nicht vollständig angekommen</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>die Signatur des Downloads wurde abgelehnt</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>der Pfad des Ordners ist zu lang</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>nichts wurde entpackt, da die Registrierung nicht festhalten konnte, wohin</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>der Bibliotheksordner konnte nicht als der des Plug-Ins gekennzeichnet werden</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>das Archiv konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>nach %1 von %2 Dateien angehalten; die Bibliothek ist nicht eingetragen</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>Bibliothek wird entpackt: %L1 von %L2 Dateien</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>der Bibliotheksordner konnte nicht eingetragen werden</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>%1 von %2 Dateien konnten nicht entpackt werden</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>Installation für 3ds Max %1</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>nichts wurde abgelegt, da die Registrierung nicht festhalten konnte, wohin</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>das Modul konnte nicht nach %1 kopiert werden</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>%1 von %2 Skripten und Symbolen konnten nicht in 3ds Max kopiert werden</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>die Installation konnte nicht eingetragen werden</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>nicht ersetzt: %1 ist installiert und der Download trägt keine Version, womit er als älter als jede Version gilt</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>nicht ersetzt: %1 ist installiert und der Download ist %2, eine ältere Version</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>die Aktualisierung wurde nicht installiert, die Bibliothek bleibt, wie sie war: %1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>Für alle Benutzer</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>der Eintrag für den Computer konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>der Eintrag für den Computer konnte nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>Die Bibliothek</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>Brixelle für 3ds Max %1</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1 ist in Version %2 installiert. Der Download trägt keine Version und gilt damit als älter als jede Version.

Die installierte Version durch ihn ersetzen?</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1 ist in Version %2 installiert. Der Download ist Version %3, eine ältere Version.

Die installierte Version durch die ältere ersetzen?</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>Brixelle konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>Brixelle konnte nicht installiert werden.</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>Brixelle wurde nur teilweise entfernt.</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>Brixelle wurde nur teilweise installiert.</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>Brixelle wurde entfernt.</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>Brixelle wurde installiert.</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Erledigt: %1.</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>Nicht erledigt: %1.</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>Der Rest wurde nicht ausgeführt, da der Vorgang abgebrochen wurde.</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Bibliotheksordner</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>Plug-In-Ordner für 3ds Max %1</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Bibliotheksordner auswählen</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>Plug-In-Ordner für 3ds Max %1 auswählen</translation>
    </message>
</context>
<context>
    <name>Phrase</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>PluginLayout</name>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
</context>
<context>
    <name>ProxyLoginDialog</name>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>Der Proxy %1 verlangt einen Benutzernamen und ein Kennwort.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Kennwort:</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>Die Registrierung kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>Auf diesem Computer läuft bereits ein anderes Brixelle-Setup. Warten Sie, bis es fertig ist, und klicken Sie dann auf „Wiederholen“.</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>Das Setup kann nicht sicherstellen, dass kein anderes läuft: %1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>Willkommen bei der Installation
des Brixelle-Plug-ins</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>Die Installation
ist abgeschlossen</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>Nicht alles konnte
installiert werden</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>Schade, dass Sie
uns verlassen</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>Die Deinstallation
ist abgeschlossen</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>Nicht alles konnte
deinstalliert werden</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>das Zertifikat von %1 ist abgelaufen</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>das Zertifikat von %1 ist noch nicht gültig</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>das Zertifikat von %1 gilt für einen anderen Host</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>das Zertifikat von %1 wurde widerrufen</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>das Zertifikat von %1 ist nicht vertrauenswürdig</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>das Zertifikat von %1 kann nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>%1 kann nicht heruntergeladen werden: Der Proxy %2 verlangt einen Benutzernamen und ein Kennwort, und es wurden keine angegeben, die er akzeptiert.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>%1 kann nicht heruntergeladen werden: Der Proxy %2 hat es nicht durchgelassen (%3). Stimmen der angegebene Benutzername und das Kennwort?</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>%1 kann nicht heruntergeladen werden: Fehler beim Proxy %2: %3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>%1 kann nicht heruntergeladen werden: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>%1 kann nicht heruntergeladen werden: %2 leitet an %3 weiter, das nicht verschlüsselt ist.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>%1 kann nicht heruntergeladen werden: Die Weiterleitungen von %2 enden nicht.</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>der vertrauenswürdige Schlüssel ist kein öffentlicher minisign-Schlüssel</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>die Signaturdatei ist fehlerhaft</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>das Signaturverfahren ist unbekannt</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>die Datei wurde mit einem anderen Schlüssel signiert</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>die Datei stimmt nicht mit ihrer Signatur überein</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>der vertrauenswürdige Kommentar stimmt nicht mit seiner Signatur überein</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>die Signatur gehört zu einer anderen Datei</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>die Datei ist für diese Art von Signatur zu groß</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>in der Kryptografie-Bibliothek ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>%1 kann nicht heruntergeladen werden: %2 bietet keine Verschlüsselung an, die heute noch sicher ist (eine veraltete TLS-Version oder Chiffre), daher kam keine sichere Verbindung zustande.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>%1 kann nicht heruntergeladen werden: %2 leitet an %3 weiter, das keine http- oder https-Adresse ist.</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registrierung</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>angehalten, bevor es entfernt war</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>Wird aus 3ds Max %1 entfernt</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>angehalten, bevor sie geleert war</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>Bibliothek wird geleert</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>der Schlüssel des Plug-Ins konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>das Modul in %1 konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>%1 von %2 Skripten und Symbolen konnten nicht entfernt werden</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>sein Eintrag in der Registrierung konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>der Ordner %1 bleibt erhalten: Er ist nicht als Ordner dieses Setups bekannt, daher wurden nur die base_*.db-Dateien des Plug-Ins entfernt</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>der Ordner %1 wurde belassen, wie er ist: Er ist eine Verknüpfung, ein Systemordner oder kein einfacher vollständiger Pfad</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>%1 Dateien in %2 konnten nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>3ds Max starten</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>Wählen Sie die 3ds Max-Versionen für die Installation</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>Alle installieren</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>Installationsordner auswählen</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>Um Brixelle zu installieren, müssen Sie den Lizenzvertrag annehmen</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>Lizenzvertrag</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>Ich nehme den Lizenzvertrag an</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>Wählen Sie die Versionen für die Deinstallation</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>Alle deinstallieren</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>Brixelle-Bibliotheken löschen</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>Benutzerbibliotheken löschen</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>Temporäre Dateien löschen</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
</context>
</TS>
