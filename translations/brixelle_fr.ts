<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>Installer plutôt pour tous les utilisateurs de cet ordinateur, avec la bibliothèque dans un dossier que chacun peut lire, ou vous arrêter ici et relancer l&apos;installation en tant que %1&#xa0;?</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>Pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>Applications et fonctionnalités</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>le programme d&apos;installation n&apos;a pas pu être conservé dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>l&apos;entrée n&apos;a pas pu être écrite</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>l&apos;entrée n&apos;a pas pu être supprimée</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>le programme d&apos;installation conservé dans %1 reste en place&#xa0;: %2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>le programme d&apos;installation conservé dans %1 est supprimé, mais %2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Installation de Brixelle</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>Tout n&apos;a pas pu être effectué&#xa0;:</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Remarque&#xa0;:</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>Le détail des opérations figure dans le journal&#xa0;: %1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>Aucun journal n&apos;a été tenu&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>Annuler les téléchargements&#xa0;?</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>%1 a été téléchargé.</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1 est déjà à jour.</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>Le téléchargement de %1 a été annulé.</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>Le téléchargement de %1 a échoué.</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>Seules les adresses http et https peuvent être téléchargées&#xa0;: %1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>Aucun emplacement sûr n&apos;est disponible pour enregistrer %1.</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>La signature de %1 est trop volumineuse.</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1 n&apos;est pas fiable : %2.</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>Impossible d&apos;enregistrer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1 dépasse la taille autorisée pour un téléchargement.</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1 est plus long que ce que le serveur a annoncé.</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>Le téléchargement de %1 est bloqué&#xa0;: %2 n&apos;a presque rien envoyé pendant %3 s.</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1 est arrivé incomplet.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>Impossible de télécharger %1&#xa0;: %2 l’a envoyé encodé en «&#xa0;%3&#xa0;», alors que seul le fichier tel qu’il est signé était demandé.</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>La mise à jour de la bibliothèque est refusée, la bibliothèque reste inchangée&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>Annuler le téléchargement de %1</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>Ce programme d&apos;installation s&apos;exécute en tant que %1, mais c&apos;est %2 qui est connecté à Windows. Ce qu&apos;il enregistre pour un seul utilisateur irait dans le profil de %1, où le 3ds Max de %2 ne regarde pas.</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>Veuillez fermer toutes les versions de 3ds Max avant l&apos;installation.</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>Veuillez choisir un dossier pour %1.</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>Le dossier pour %1 doit être un chemin complet, par exemple %2.</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>Le dossier pour %1 porte un nom que Windows réserve ou n&apos;accepte pas (par exemple NUL, COM1, un nom se terminant par un point ou une espace, ou contenant l&apos;un des caractères « : », « &lt; », « &gt; », « &quot; », « | », « ? » ou « * »).</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>Le chemin du dossier pour %1 est trop long&#xa0;: %2 caractères au maximum.</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registre</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>le dossier %1 n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>arrêté avant la fin de l&apos;installation</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>le téléchargement a été annulé</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>le téléchargement n&apos;est pas arrivé complet</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>la signature du téléchargement a été refusée</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>le chemin du dossier est trop long</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>rien n&apos;a été décompressé, car le registre n&apos;a pas pu noter l&apos;emplacement</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>le dossier de la bibliothèque n&apos;a pas pu être marqué comme celui du plug-in</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>l&apos;archive n&apos;a pas pu être lue</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>arrêté après %1 fichiers sur %2&#xa0;; la bibliothèque n&apos;est pas enregistrée</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>Décompression de la bibliothèque&#xa0;: %L1 fichiers sur %L2</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>le dossier de la bibliothèque n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>%1 fichiers sur %2 n&apos;ont pas pu être décompressés</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>Installation pour 3ds Max %1</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>rien n&apos;a été copié, car le registre n&apos;a pas pu noter l&apos;emplacement</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>le module n&apos;a pas pu être copié dans %1</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>%1 scripts et icônes sur %2 n&apos;ont pas pu être copiés dans 3ds Max</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>l&apos;installation n&apos;a pas pu être enregistrée</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>non remplacé&#xa0;: la version %1 est installée et le téléchargement ne porte aucune version, ce qui le rend plus ancien que toute version</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>non remplacé&#xa0;: la version %1 est installée et le téléchargement est en version %2, plus ancienne</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>la mise à jour n’a pas été installée, la bibliothèque reste telle qu’elle était&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>Pour tous les utilisateurs</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>l&apos;enregistrement pour l&apos;ordinateur n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>l&apos;enregistrement pour l&apos;ordinateur n&apos;a pas pu être supprimé</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>La bibliothèque</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>Brixelle pour 3ds Max %1</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1&#xa0;: la version %2 est installée. Le téléchargement ne porte aucune version, ce qui le rend plus ancien que toute version.

Remplacer la version installée par ce téléchargement&#xa0;?</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1&#xa0;: la version %2 est installée. Le téléchargement est en version %3, plus ancienne.

Remplacer la version installée par la version plus ancienne&#xa0;?</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>Brixelle n&apos;a pas pu être désinstallé.</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>Brixelle n&apos;a pas pu être installé.</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>Brixelle n&apos;a été désinstallé qu&apos;en partie.</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>Brixelle n&apos;a été installé qu&apos;en partie.</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>Brixelle a été désinstallé.</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>Brixelle a été installé.</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Effectué : %1.</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>Non effectué : %1.</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>Le reste n&apos;a pas été effectué : l&apos;opération a été interrompue.</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Dossier de la bibliothèque</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>Dossier du plug-in pour 3ds Max %1</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Choisir le dossier de la bibliothèque</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>Choisir le dossier du plug-in pour 3ds Max %1</translation>
    </message>
</context>
<context>
    <name>Phrase</name>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>PluginLayout</name>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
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
        <translation>Le proxy %1 demande un nom d&apos;utilisateur et un mot de passe.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nom d&apos;utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Mot de passe&#xa0;:</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>Impossible de lire le registre&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>Une autre installation de Brixelle est en cours sur cet ordinateur. Attendez qu&apos;elle soit terminée, puis cliquez sur Réessayer.</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>Le programme d&apos;installation ne peut pas vérifier qu&apos;aucune autre installation n&apos;est en cours&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>Bienvenue dans l'installation
du plug-in Brixelle</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>L'installation
est terminée</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>Tout n'a pas pu
être installé</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>Nous sommes désolés
de vous voir partir</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>La désinstallation
est terminée</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>Tout n'a pas pu
être désinstallé</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>le certificat de %1 a expiré</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>le certificat de %1 n&apos;est pas encore valide</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>le certificat de %1 est destiné à un autre hôte</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>le certificat de %1 a été révoqué</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>le certificat de %1 n&apos;est pas approuvé</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>le certificat de %1 ne peut pas être vérifié&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>Impossible de télécharger %1&#xa0;: le proxy %2 demande un nom d&apos;utilisateur et un mot de passe, et aucun identifiant qu&apos;il accepte n&apos;a été fourni.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>Impossible de télécharger %1&#xa0;: le proxy %2 ne l&apos;a pas laissé passer (%3). Le nom d&apos;utilisateur et le mot de passe indiqués sont-ils corrects&#xa0;?</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>Impossible de télécharger %1&#xa0;: échec du proxy %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>Impossible de télécharger %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>Impossible de télécharger %1&#xa0;: %2 redirige vers %3, qui n&apos;est pas chiffré.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>Impossible de télécharger %1&#xa0;: les redirections depuis %2 ne s&apos;arrêtent pas.</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>la clé de confiance n&apos;est pas une clé publique minisign</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>le fichier de signature est mal formé</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>l&apos;algorithme de signature est inconnu</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>le fichier a été signé avec une autre clé</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>le fichier ne correspond pas à sa signature</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>le commentaire de confiance ne correspond pas à sa signature</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>la signature appartient à un autre fichier</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>le fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>le fichier est trop volumineux pour ce type de signature</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>la bibliothèque de cryptographie a échoué</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>Impossible de télécharger %1&#xa0;: %2 ne propose aucun chiffrement sûr aujourd’hui (version de TLS ou algorithme de chiffrement obsolète), aucune connexion sécurisée n’a donc pu être établie.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>Impossible de télécharger %1&#xa0;: %2 redirige vers %3, qui n’est pas une adresse http ou https.</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registre</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>arrêté avant la fin de la suppression</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>Désinstallation du plug-in de 3ds Max %1</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>arrêté avant la fin du nettoyage</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>Nettoyage de la bibliothèque</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>la clé du plug-in n&apos;a pas pu être supprimée</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>le module dans %1 n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>%1 scripts et icônes sur %2 n&apos;ont pas pu être supprimés</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>son enregistrement dans le registre n&apos;a pas pu être supprimé</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>le dossier %1 est conservé&#xa0;: il n&apos;est pas connu comme appartenant à ce programme d&apos;installation, seuls les fichiers base_*.db du plug-in ont donc été supprimés</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>le dossier %1 a été laissé tel quel&#xa0;: c&apos;est un lien, un dossier système ou pas un simple chemin complet</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>%1 fichiers dans %2 n&apos;ont pas pu être supprimés</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>Lancer 3ds Max</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>Sélectionnez les versions de 3ds Max pour l&apos;installation</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>Tout installer</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>Sélectionner le dossier d&apos;installation</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>Pour installer Brixelle, vous devez accepter le contrat de licence</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>Contrat de licence</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>J&apos;accepte le contrat de licence</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>Sélectionnez les versions à désinstaller</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>Tout désinstaller</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>Supprimer les bibliothèques Brixelle</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>Supprimer les bibliothèques utilisateur</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>Supprimer les fichiers temporaires</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
</context>
</TS>
