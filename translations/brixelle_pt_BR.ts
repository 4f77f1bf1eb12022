<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>Instalar para todos os usuários deste computador, com a biblioteca em uma pasta que todos possam ler, ou parar aqui e iniciar o instalador novamente como %1?</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>Para todos os usuários</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>Aplicativos e recursos</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>não foi possível manter o instalador em %1: %2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>não foi possível gravar a entrada</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>não foi possível remover a entrada</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>o instalador mantido em %1 permanece: %2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>o instalador mantido em %1 foi removido, mas %2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Instalador do Brixelle</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>Nem tudo pôde ser feito:</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>Observação:</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>O que foi feito está no log: %1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>Nenhum log foi mantido: %1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>Cancelar os downloads?</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>O download de %1 foi concluído.</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1 já está atualizado.</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>O download de %1 foi cancelado.</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>O download de %1 falhou.</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>Só é possível baixar endereços http e https: %1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>Não há um local seguro para salvar %1.</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>A assinatura de %1 é grande demais.</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1 não é confiável: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>Não é possível salvar %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1 é maior do que um download pode ser.</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1 é maior do que o servidor anunciou.</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>O download de %1 travou: %2 não enviou quase nada por %3 s.</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1 chegou incompleto.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>Não é possível baixar %1: %2 o enviou codificado como &quot;%3&quot;, embora só o arquivo tal como foi assinado tenha sido solicitado.</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>A atualização da biblioteca foi recusada, e a biblioteca permanece como está: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>Cancelar o download de %1</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>Este instalador está sendo executado como %1, mas quem está conectado ao Windows é %2. O que ele registra para um único usuário iria para o perfil de %1, onde o 3ds Max de %2 não procura.</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>Feche todas as versões do 3ds Max antes da instalação.</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>Escolha uma pasta para %1.</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>A pasta para %1 precisa ser um caminho completo, como %2.</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>A pasta para %1 tem um nome que o Windows reserva ou não aceita (como NUL, COM1, um nome terminado em ponto ou espaço, ou com algum dos caracteres :&lt;&gt;&quot;|?*).</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>O caminho da pasta para %1 é longo demais: no máximo %2 caracteres.</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>não foi possível criar a pasta %1</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>interrompido antes de ser instalado</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>o download foi cancelado</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>o download não chegou completo</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>a assinatura do download foi recusada</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>o caminho da pasta é longo demais</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>nada foi descompactado, pois o registro não pôde anotar onde</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>não foi possível marcar a pasta da biblioteca como sendo do plug-in</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>não foi possível ler o arquivo compactado</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>interrompido após %1 de %2 arquivos; a biblioteca não foi registrada</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>Descompactando a biblioteca: %L1 de %L2 arquivos</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>não foi possível registrar a pasta da biblioteca</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>não foi possível descompactar %1 de %2 arquivos</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>Instalando para o 3ds Max %1</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>nada foi colocado, pois o registro não pôde anotar onde</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>não foi possível copiar o módulo para %1</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>não foi possível copiar %1 de %2 scripts e ícones para o 3ds Max</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>não foi possível registrar a instalação</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>não substituído: a versão %1 está instalada e o download não traz versão, o que o torna mais antigo que qualquer versão</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>não substituído: a versão %1 está instalada e o download é a %2, uma versão mais antiga</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>a atualização não foi instalada, e a biblioteca permanece como estava: %1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>Para todos os usuários</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>não foi possível gravar o registro do computador</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>não foi possível remover o registro do computador</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>A biblioteca</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>Brixelle para 3ds Max %1</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1: a versão %2 está instalada. O download não traz versão, o que o torna mais antigo que qualquer versão.

Substituir a versão instalada por este download?</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1: a versão %2 está instalada. O download é a versão %3, uma versão mais antiga.

Substituir a versão instalada pela mais antiga?</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>Não foi possível desinstalar o Brixelle.</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>Não foi possível instalar o Brixelle.</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>O Brixelle foi desinstalado apenas em parte.</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>O Brixelle foi instalado apenas em parte.</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>O Brixelle foi desinstalado.</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>O Brixelle foi instalado.</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Concluído: %1.</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>Não concluído: %1.</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>O restante não foi feito: a operação foi interrompida.</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>Pasta da biblioteca</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>Pasta do plug-in para o 3ds Max %1</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Escolher a pasta da biblioteca</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>Escolher a pasta do plug-in para o 3ds Max %1</translation>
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
        <translation>Biblioteca</translation>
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
        <translation>O proxy %1 pede um nome de usuário e uma senha.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Nome de usuário:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Senha:</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>Não é possível ler o registro: %1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>Outro instalador do Brixelle está em execução neste computador. Aguarde até que ele termine e clique em Repetir.</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>O instalador não consegue garantir que nenhum outro esteja em execução: %1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>Bem-vindo à instalação
do plug-in Brixelle</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>A instalação
foi concluída</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>Nem tudo pôde
ser instalado</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>Que pena que você
está indo embora</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>A desinstalação
foi concluída</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>Nem tudo pôde
ser desinstalado</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>o certificado de %1 expirou</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>o certificado de %1 ainda não é válido</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>o certificado de %1 é de outro host</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>o certificado de %1 foi revogado</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>o certificado de %1 não é confiável</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>não é possível verificar o certificado de %1: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>Não é possível baixar %1: o proxy %2 pede um nome de usuário e uma senha, e nenhum que ele aceite foi informado.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>Não é possível baixar %1: o proxy %2 não o deixou passar (%3). O nome de usuário e a senha informados estão corretos?</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>Não é possível baixar %1: o proxy %2 falhou: %3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>Não é possível baixar %1: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>Não é possível baixar %1: %2 o redireciona para %3, que não é criptografado.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>Não é possível baixar %1: os redirecionamentos a partir de %2 não terminam.</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>a chave confiável não é uma chave pública do minisign</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>o arquivo de assinatura está malformado</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>o algoritmo de assinatura é desconhecido</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>o arquivo foi assinado com outra chave</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>o arquivo não corresponde à sua assinatura</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>o comentário confiável não corresponde à sua assinatura</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>a assinatura pertence a outro arquivo</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>o arquivo não pode ser lido</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>o arquivo é grande demais para este tipo de assinatura</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>a biblioteca de criptografia falhou</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>Não é possível baixar %1: %2 não oferece nenhuma criptografia segura hoje (uma versão de TLS ou cifra desatualizada), então nenhuma conexão segura foi estabelecida.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>Não é possível baixar %1: %2 o redireciona para %3, que não é um endereço http ou https.</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>interrompido antes de ser desinstalado</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>Desinstalando do 3ds Max %1</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>interrompida antes de ser limpa</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>Limpando a biblioteca</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>não foi possível remover a chave do plug-in</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>não foi possível remover o módulo em %1</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>não foi possível remover %1 de %2 scripts e ícones</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>não foi possível remover sua entrada no registro</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>a pasta %1 permanece: não se sabe se pertence a este instalador, por isso apenas os arquivos base_*.db do plug-in foram removidos</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>a pasta %1 foi deixada como está: é um link, uma pasta do sistema ou não é um caminho completo simples</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>não foi possível remover %1 arquivos em %2</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>Iniciar o 3ds Max</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>Selecione as versões do 3ds Max para a instalação</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>Instalar tudo</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>Selecionar a pasta de instalação</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>Para instalar o Brixelle, aceite o contrato de licença</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>Contrato de licença</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>Aceito o contrato de licença</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalar</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>Selecione as versões a desinstalar</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>Desinstalar tudo</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>Excluir as bibliotecas do Brixelle</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>Excluir as bibliotecas do usuário</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>Excluir os arquivos temporários</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
</context>
</TS>
