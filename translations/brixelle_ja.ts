<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>代わりに、すべてのユーザーが読み取れるフォルダーにライブラリを置いて、このコンピューターのすべてのユーザー向けにインストールしますか？ それともここで中止し、%1 としてセットアップを起動し直しますか？</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>すべてのユーザー</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>中止</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>アプリと機能</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>セットアップを %1 に保存できませんでした: %2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>エントリを書き込めませんでした</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>エントリを削除できませんでした</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>%1 に保存されたセットアップは残ります: %2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>%1 に保存されたセットアップは削除されましたが、%2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Brixelle セットアップ</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>一部の処理を完了できませんでした:</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>ご注意ください:</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>実行された内容はログに記録されています: %1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>ログは記録されませんでした: %1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>ダウンロードをキャンセルしますか？</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>%1 をダウンロードしました。</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1 は既に最新です。</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>%1 のダウンロードをキャンセルしました。</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>%1 のダウンロードに失敗しました。</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>ダウンロードできるのは http と https のアドレスだけです: %1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>%1 を安全に保存できる場所がありません。</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>%1 の署名が大きすぎます。</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1 は信頼できません: %2</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>%1 を保存できません: %2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1 はダウンロードできるサイズを超えています。</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1 がサーバーの通知したサイズより長くなっています。</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>%1 のダウンロードが停滞しています: %2 から %3 秒間ほとんど何も送られてきません。</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1 は不完全な状態で届きました。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>%1 をダウンロードできません: 署名されたままのファイルのみを要求しましたが、%2 は「%3」でエンコードして送信しました。</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>ライブラリの更新は拒否されました。ライブラリは変更されません: %1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>%1 のダウンロードをキャンセル</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>このセットアップは %1 として実行されていますが、Windows にサインインしているのは %2 です。1 人のユーザー向けに記録する内容は %1 のプロファイルに書き込まれ、%2 の 3ds Max はそこを参照しません。</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>インストールの前に、すべてのバージョンの 3ds Max を終了してください。</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>%1 のフォルダーを選択してください。</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>%1 のフォルダーは %2 のような完全なパスで指定してください。</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>%1 のフォルダー名は、Windows が予約しているか使用できない名前です (NUL、COM1、末尾がピリオドやスペースの名前、:&lt;&gt;&quot;|?* のいずれかを含む名前など)。</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>%1 のフォルダーのパスが長すぎます (最大 %2 文字)。</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>レジストリ</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>フォルダー %1 を作成できませんでした</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>インストールが完了する前に中止されました</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>ダウンロードはキャンセルされました</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>ダウンロードが完全には届きませんでした</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>ダウンロードの署名が拒否されました</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>フォルダーのパスが長すぎます</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>展開先をレジストリに記録できなかったため、何も展開しませんでした</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>ライブラリ フォルダーをこのプラグインのものとしてマークできませんでした</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>アーカイブを読み取れませんでした</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>%2 個中 %1 個のファイルで中止しました。ライブラリは記録されていません</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>ライブラリを展開しています: %L1 / %L2 ファイル</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>ライブラリ フォルダーを記録できませんでした</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>%2 個中 %1 個のファイルを展開できませんでした</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>3ds Max %1 にインストールしています</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>配置先をレジストリに記録できなかったため、何も配置しませんでした</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>モジュールを %1 にコピーできませんでした</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>%2 個中 %1 個のスクリプトとアイコンを 3ds Max にコピーできませんでした</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>インストールを記録できませんでした</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>置き換えていません: バージョン %1 がインストールされており、ダウンロードにはバージョンがないため、どのバージョンよりも古いものとして扱われます</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>置き換えていません: バージョン %1 がインストールされており、ダウンロードはそれより古いバージョン %2 です</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>更新はインストールされませんでした。ライブラリは元のままです: %1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>すべてのユーザー</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>コンピューター用の記録を書き込めませんでした</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>コンピューター用の記録を削除できませんでした</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>ライブラリ</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>3ds Max %1 用 Brixelle</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1: バージョン %2 がインストールされています。ダウンロードにはバージョンがないため、どのバージョンよりも古いものとして扱われます。

インストール済みのバージョンをこのダウンロードで置き換えますか？</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1: バージョン %2 がインストールされています。ダウンロードはそれより古いバージョン %3 です。

インストール済みのバージョンを古いバージョンで置き換えますか？</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>Brixelle をアンインストールできませんでした。</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>Brixelle をインストールできませんでした。</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>Brixelle の一部のみアンインストールしました。</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>Brixelle の一部のみインストールしました。</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>Brixelle をアンインストールしました。</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>Brixelle をインストールしました。</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>完了: %1。</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>未完了: %1。</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>処理が中断されたため、残りは実行されませんでした。</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>ライブラリ フォルダー</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>3ds Max %1 のプラグイン フォルダー</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>ライブラリ フォルダーを選択</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>3ds Max %1 のプラグイン フォルダーを選択</translation>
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
        <translation>ライブラリ</translation>
    </message>
</context>
<context>
    <name>ProxyLoginDialog</name>
    <message>
        <source>Proxy</source>
        <translation>プロキシ</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>プロキシ %1 にはユーザー名とパスワードが必要です。</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>ユーザー名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード:</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>レジストリを読み取れません: %1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>このコンピューターでは別の Brixelle セットアップが実行中です。終了するまで待ってから [再試行] を押してください。</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>ほかのセットアップが実行中でないことを確認できません: %1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>Brixelle プラグインの
インストールへようこそ</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>インストールが完了しました</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>一部をインストールできませんでした</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>ご利用いただきありがとうございました</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>アンインストールが完了しました</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>一部をアンインストールできませんでした</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>%1 の証明書の有効期限が切れています</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>%1 の証明書はまだ有効になっていません</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>%1 の証明書は別のホスト用です</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>%1 の証明書は失効しています</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>%1 の証明書は信頼されていません</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>%1 の証明書を確認できません: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>%1 をダウンロードできません: プロキシ %2 はユーザー名とパスワードを要求していますが、受け入れられるものが入力されていません。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>%1 をダウンロードできません: プロキシ %2 が通過を許可しませんでした (%3)。入力したユーザー名とパスワードは正しいですか？</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>%1 をダウンロードできません: プロキシ %2 でエラーが発生しました: %3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>%1 をダウンロードできません: %2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>%1 をダウンロードできません: %2 は暗号化されていない %3 へリダイレクトしています。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>%1 をダウンロードできません: %2 からのリダイレクトが終わりません。</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>信頼済みの鍵が minisign の公開鍵ではありません</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>署名ファイルの形式が正しくありません</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>署名アルゴリズムが不明です</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>ファイルは別の鍵で署名されています</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>ファイルが署名と一致しません</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>信頼済みコメントが署名と一致しません</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>署名は別のファイルのものです</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>ファイルを読み取れません</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>この種類の署名にはファイルが大きすぎます</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>暗号ライブラリでエラーが発生しました</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>%1 をダウンロードできません: %2 が現在安全とされる暗号化を提供していない (古い TLS バージョンまたは暗号方式) ため、安全な接続を確立できませんでした。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>%1 をダウンロードできません: %2 は http でも https でもないアドレス %3 へリダイレクトしています。</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>レジストリ</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>アンインストールが完了する前に中止されました</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>3ds Max %1 からアンインストールしています</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>クリアが完了する前に中止されました</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>ライブラリをクリアしています</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>プラグインのキーを削除できませんでした</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>%1 のモジュールを削除できませんでした</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>%2 個中 %1 個のスクリプトとアイコンを削除できませんでした</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>レジストリ内の記録を削除できませんでした</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>フォルダー %1 は残します。このセットアップのものと確認できないため、プラグインの base_*.db ファイルのみを削除しました</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>フォルダー %1 はそのままにしました。リンク、システム フォルダー、または単純な完全パスではないためです</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>%2 内の %1 個のファイルを削除できませんでした</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>3ds Max を起動</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>インストール先の 3ds Max のバージョンを選択してください</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>すべてインストール</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>インストール先フォルダーの選択</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>Brixelle をインストールするには使用許諾契約への同意が必要です</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>使用許諾契約</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>使用許諾契約に同意します</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>アンインストールするバージョンを選択してください</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>すべてアンインストール</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>Brixelle ライブラリを削除</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>ユーザー ライブラリを削除</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>一時ファイルを削除</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
</context>
</TS>
