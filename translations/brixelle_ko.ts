<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>대신 모든 사용자가 읽을 수 있는 폴더에 라이브러리를 두고 이 컴퓨터의 모든 사용자용으로 설치하시겠습니까? 아니면 여기서 중지하고 %1(으)로 설치 프로그램을 다시 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>모든 사용자</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>중지</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>앱 및 기능</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>설치 프로그램을 %1에 보관할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>항목을 기록할 수 없습니다</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>항목을 제거할 수 없습니다</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>%1에 보관된 설치 프로그램은 그대로 남습니다: %2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>%1에 보관된 설치 프로그램은 제거되었지만 %2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Brixelle 설치</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>일부 작업을 완료하지 못했습니다:</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>참고:</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>수행된 작업은 로그에 기록되어 있습니다: %1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>로그가 기록되지 않았습니다: %1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>다운로드를 취소하시겠습니까?</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>%1을(를) 다운로드했습니다.</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1은(는) 이미 최신 상태입니다.</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>%1 다운로드가 취소되었습니다.</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>%1 다운로드에 실패했습니다.</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>http 및 https 주소만 다운로드할 수 있습니다: %1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>%1을(를) 안전하게 저장할 위치가 없습니다.</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>%1의 서명이 너무 큽니다.</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1을(를) 신뢰할 수 없습니다: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>%1을(를) 저장할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1이(가) 다운로드 허용 크기보다 큽니다.</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1이(가) 서버가 알린 크기보다 깁니다.</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>%1 다운로드가 멈췄습니다: %2이(가) %3초 동안 거의 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1이(가) 불완전하게 도착했습니다.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: 서명된 그대로의 파일만 요청했으나 %2이(가) &quot;%3&quot;(으)로 인코딩하여 보냈습니다.</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>라이브러리 업데이트가 거부되어 라이브러리는 그대로 유지됩니다: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>%1 다운로드 취소</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>이 설치 프로그램은 %1(으)로 실행 중이지만 Windows에 로그인한 사용자는 %2입니다. 한 사용자용으로 기록하는 내용은 %1의 프로필에 저장되며, %2의 3ds Max는 그곳을 찾지 않습니다.</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>설치하기 전에 모든 버전의 3ds Max를 닫으십시오.</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>%1의 폴더를 선택하십시오.</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>%1의 폴더는 %2처럼 전체 경로여야 합니다.</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>%1의 폴더 이름은 Windows에서 예약되었거나 사용할 수 없는 이름입니다(예: NUL, COM1, 마침표나 공백으로 끝나는 이름, :&lt;&gt;&quot;|?* 중 하나가 포함된 이름).</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>%1의 폴더 경로가 너무 깁니다(최대 %2자).</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>레지스트리</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>폴더 %1을(를) 만들 수 없습니다</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>설치가 끝나기 전에 중지되었습니다</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>다운로드가 취소되었습니다</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>다운로드가 완전히 도착하지 않았습니다</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>다운로드의 서명이 거부되었습니다</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>폴더 경로가 너무 깁니다</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>레지스트리에 위치를 기록할 수 없어 아무것도 압축을 풀지 않았습니다</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>라이브러리 폴더를 이 플러그인의 폴더로 표시할 수 없습니다</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>압축 파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>파일 %2개 중 %1개를 처리한 후 중지되었습니다. 라이브러리는 기록되지 않았습니다</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>라이브러리 압축을 푸는 중: %L2개 파일 중 %L1개</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>라이브러리 폴더를 기록할 수 없습니다</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>%2개 파일 중 %1개의 압축을 풀 수 없습니다</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>3ds Max %1용으로 설치하는 중</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>레지스트리에 위치를 기록할 수 없어 아무것도 배치하지 않았습니다</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>모듈을 %1에 복사할 수 없습니다</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>스크립트 및 아이콘 %2개 중 %1개를 3ds Max에 복사할 수 없습니다</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>설치를 기록할 수 없습니다</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>교체하지 않음: 버전 %1이(가) 설치되어 있으며 다운로드에 버전이 없어 모든 버전보다 이전 버전으로 간주됩니다</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>교체하지 않음: 버전 %1이(가) 설치되어 있으며 다운로드는 이전 버전인 %2입니다</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>업데이트가 설치되지 않아 라이브러리는 이전 상태 그대로입니다: %1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>모든 사용자</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>컴퓨터용 기록을 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>컴퓨터용 기록을 제거할 수 없습니다</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>라이브러리</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>3ds Max %1용 Brixelle</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1: 버전 %2이(가) 설치되어 있습니다. 다운로드에 버전이 없어 모든 버전보다 이전 버전으로 간주됩니다.

설치된 버전을 이 다운로드로 교체하시겠습니까?</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1: 버전 %2이(가) 설치되어 있습니다. 다운로드는 이전 버전인 %3입니다.

설치된 버전을 이전 버전으로 교체하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>Brixelle을 제거하지 못했습니다.</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>Brixelle을 설치하지 못했습니다.</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>Brixelle이 일부만 제거되었습니다.</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>Brixelle이 일부만 설치되었습니다.</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>Brixelle이 제거되었습니다.</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>Brixelle이 설치되었습니다.</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>완료: %1.</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>완료되지 않음: %1.</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>작업이 중지되어 나머지는 수행되지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>라이브러리 폴더</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>3ds Max %1용 플러그인 폴더</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>라이브러리 폴더 선택</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>3ds Max %1용 플러그인 폴더 선택</translation>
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
        <translation>라이브러리</translation>
    </message>
</context>
<context>
    <name>ProxyLoginDialog</name>
    <message>
        <source>Proxy</source>
        <translation>프록시</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>프록시 %1에서 사용자 이름과 암호를 요구합니다.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>사용자 이름:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>암호:</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>레지스트리를 읽을 수 없습니다: %1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>이 컴퓨터에서 다른 Brixelle 설치 프로그램이 실행 중입니다. 끝날 때까지 기다린 다음 [다시 시도]를 누르십시오.</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>다른 설치 프로그램이 실행 중이 아닌지 확인할 수 없습니다: %1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>Brixelle 플러그인 설치를 시작합니다</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>설치가 완료되었습니다</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>일부 항목을 설치하지 못했습니다</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>떠나신다니 아쉽습니다</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>제거가 완료되었습니다</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>일부 항목을 제거하지 못했습니다</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>%1의 인증서가 만료되었습니다</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>%1의 인증서가 아직 유효하지 않습니다</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>%1의 인증서는 다른 호스트용입니다</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>%1의 인증서가 해지되었습니다</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>%1의 인증서를 신뢰할 수 없습니다</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>%1의 인증서를 확인할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: 프록시 %2에서 사용자 이름과 암호를 요구하지만 허용되는 정보가 입력되지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>%1을(를) 다운로드할 수 없습니다: 프록시 %2이(가) 통과시키지 않았습니다(%3). 입력한 사용자 이름과 암호가 올바릅니까?</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>%1을(를) 다운로드할 수 없습니다: 프록시 %2에서 오류가 발생했습니다: %3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: %2.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: %2이(가) 암호화되지 않은 %3(으)로 리디렉션합니다.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: %2에서 시작된 리디렉션이 끝나지 않습니다.</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>신뢰하는 키가 minisign 공개 키가 아닙니다</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>서명 파일의 형식이 잘못되었습니다</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>알 수 없는 서명 알고리즘입니다</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>파일이 다른 키로 서명되었습니다</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>파일이 서명과 일치하지 않습니다</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>신뢰하는 주석이 서명과 일치하지 않습니다</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>서명이 다른 파일의 것입니다</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>이 종류의 서명에 비해 파일이 너무 큽니다</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>암호화 라이브러리에서 오류가 발생했습니다</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: %2이(가) 현재 안전한 암호화를 제공하지 않아(오래된 TLS 버전 또는 암호) 보안 연결을 만들지 못했습니다.</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>%1을(를) 다운로드할 수 없습니다: %2이(가) http 또는 https 주소가 아닌 %3(으)로 리디렉션합니다.</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>레지스트리</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>제거가 끝나기 전에 중지되었습니다</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>3ds Max %1에서 제거하는 중</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>정리가 끝나기 전에 중지되었습니다</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>라이브러리를 정리하는 중</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>플러그인의 키를 제거할 수 없습니다</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>%1에 있는 모듈을 제거할 수 없습니다</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>스크립트 및 아이콘 %2개 중 %1개를 제거할 수 없습니다</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>레지스트리의 기록을 제거할 수 없습니다</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>폴더 %1은(는) 남아 있습니다. 이 설치 프로그램이 만든 폴더인지 확인할 수 없어 플러그인의 base_*.db 파일만 제거했습니다</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>폴더 %1은(는) 그대로 두었습니다. 링크나 시스템 폴더이거나 일반적인 전체 경로가 아닙니다</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>%2에 있는 파일 %1개를 제거할 수 없습니다</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>3ds Max 시작</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>설치할 3ds Max 버전을 선택하십시오</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>모두 설치</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>설치</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>설치 폴더 선택</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>Brixelle 플러그인을 설치하려면 사용권 계약에 동의해야 합니다</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>사용권 계약</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>사용권 계약에 동의합니다</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>설치</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>제거할 버전을 선택하십시오</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>모두 제거</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>Brixelle 라이브러리 삭제</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>사용자 라이브러리 삭제</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>임시 파일 삭제</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>제거</translation>
    </message>
</context>
</TS>
