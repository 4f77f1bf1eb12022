<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AccountQuestion</name>
    <message>
        <source>Install for all users of this computer instead, with the library in a folder that every user can read, or stop here and start the setup again as %1?</source>
        <translation>是否改为为此计算机的所有用户安装，并将库放在每个用户都能读取的文件夹中？或者在此停止，并以 %1 身份重新启动安装程序？</translation>
    </message>
    <message>
        <source>For all users</source>
        <translation>所有用户</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>AppsEntry</name>
    <message>
        <source>Apps &amp; features</source>
        <translation>应用和功能</translation>
    </message>
    <message>
        <source>the setup could not be kept in %1: %2</source>
        <translation>无法将安装程序保存到 %1：%2</translation>
    </message>
    <message>
        <source>the entry could not be written</source>
        <translation>无法写入该条目</translation>
    </message>
    <message>
        <source>the entry could not be removed</source>
        <translation>无法删除该条目</translation>
    </message>
    <message>
        <source>the setup kept in %1 stays: %2</source>
        <translation>保存在 %1 中的安装程序将保留：%2</translation>
    </message>
    <message>
        <source>the setup kept in %1 is removed, but %2</source>
        <translation>保存在 %1 中的安装程序已删除，但%2</translation>
    </message>
</context>
<context>
    <name>BrixelleSetupDlg</name>
    <message>
        <source>Brixelle setup</source>
        <translation>Brixelle 安装程序</translation>
    </message>
    <message>
        <source>Not everything could be done:</source>
        <translation>部分操作未能完成：</translation>
    </message>
    <message>
        <source>Please note:</source>
        <translation>请注意：</translation>
    </message>
    <message>
        <source>What was done is in the log: %1</source>
        <translation>已执行的操作记录在日志中：%1</translation>
    </message>
    <message>
        <source>No log was kept: %1</source>
        <translation>未保存日志：%1</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Cancel the downloads?</source>
        <translation>取消下载？</translation>
    </message>
    <message>
        <source>%1 has been downloaded.</source>
        <translation>%1 已下载。</translation>
    </message>
    <message>
        <source>%1 is already up to date.</source>
        <translation>%1 已是最新版本。</translation>
    </message>
    <message>
        <source>The download of %1 was cancelled.</source>
        <translation>已取消下载 %1。</translation>
    </message>
    <message>
        <source>The download of %1 failed.</source>
        <translation>%1 下载失败。</translation>
    </message>
</context>
<context>
    <name>DownloadTask</name>
    <message>
        <source>Only http and https addresses can be downloaded: %1</source>
        <translation>只能下载 http 和 https 地址：%1</translation>
    </message>
    <message>
        <source>There is no safe place to save %1.</source>
        <translation>没有可安全保存 %1 的位置。</translation>
    </message>
    <message>
        <source>The signature of %1 is too large.</source>
        <translation>%1 的签名过大。</translation>
    </message>
    <message>
        <source>%1 cannot be trusted: %2.</source>
        <translation>%1 不可信：%2。</translation>
    </message>
    <message>
        <source>%1 cannot be saved: %2</source>
        <translation>无法保存 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than a download may be.</source>
        <translation>%1 超过了允许的下载大小。</translation>
    </message>
    <message>
        <source>%1 is longer than the server announced.</source>
        <translation>%1 比服务器声明的更长。</translation>
    </message>
    <message>
        <source>The download of %1 stalled: %2 sent almost nothing for %3 s.</source>
        <translation>%1 的下载已停滞：%2 在 %3 秒内几乎没有发送任何数据。</translation>
    </message>
    <message>
        <source>%1 arrived incomplete.</source>
        <translation>%1 下载不完整。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sent it encoded as &quot;%3&quot; although only the file as it is signed was asked for.</source>
        <translation>无法下载 %1：只请求了与签名一致的原始文件，但 %2 以“%3”编码发送了它。</translation>
    </message>
    <message>
        <source>The library&apos;s update is refused, and the library stays as it is: %1</source>
        <translation>库的更新被拒绝，库保持不变：%1</translation>
    </message>
</context>
<context>
    <name>DownloadWidget</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel the download of %1</source>
        <translation>取消下载 %1</translation>
    </message>
</context>
<context>
    <name>ForeignAccount</name>
    <message>
        <source>This setup runs as %1, but %2 is signed in to Windows. What it records for one user would go to the profile of %1, where the 3ds Max of %2 does not look.</source>
        <translation>此安装程序以 %1 身份运行，但登录 Windows 的是 %2。它为单个用户记录的内容将写入 %1 的配置文件，而 %2 的 3ds Max 不会读取该位置。</translation>
    </message>
</context>
<context>
    <name>HostGuard</name>
    <message>
        <source>Please close all 3ds max versions, before the installation</source>
        <translation>安装前请关闭所有版本的 3ds Max。</translation>
    </message>
</context>
<context>
    <name>InstallDefaults</name>
    <message>
        <source>Please choose a directory for %1.</source>
        <translation>请为 %1 选择一个文件夹。</translation>
    </message>
    <message>
        <source>The directory for %1 must be a full path, such as %2.</source>
        <translation>%1 的文件夹必须是完整路径，例如 %2。</translation>
    </message>
    <message>
        <source>The directory for %1 has a name that Windows reserves or cannot hold (such as NUL, COM1, a name ending in a dot or a space, or one with one of :&lt;&gt;&quot;|?*).</source>
        <translation>%1 的文件夹名称是 Windows 保留或无法使用的名称（例如 NUL、COM1、以句点或空格结尾的名称，或包含 :&lt;&gt;&quot;|?* 中任一字符的名称）。</translation>
    </message>
    <message>
        <source>The directory for %1 is too long: at most %2 characters.</source>
        <translation>%1 的文件夹路径过长：最多 %2 个字符。</translation>
    </message>
</context>
<context>
    <name>InstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>注册表</translation>
    </message>
    <message>
        <source>the directory %1 could not be made</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <source>stopped before it was installed</source>
        <translation>在安装完成前已停止</translation>
    </message>
    <message>
        <source>the download was cancelled</source>
        <translation>下载已取消</translation>
    </message>
    <message>
        <source>the download did not arrive whole</source>
        <translation>下载的文件不完整</translation>
    </message>
    <message>
        <source>the download&apos;s signature was refused</source>
        <translation>下载文件的签名被拒绝</translation>
    </message>
    <message>
        <source>the directory&apos;s path is too long</source>
        <translation>文件夹路径过长</translation>
    </message>
    <message>
        <source>nothing was unpacked, as the registry could not note where</source>
        <translation>由于无法在注册表中记录目标位置，未解压任何内容</translation>
    </message>
    <message>
        <source>the library directory could not be marked as the plug-in&apos;s</source>
        <translation>无法将库文件夹标记为此插件所有</translation>
    </message>
    <message>
        <source>the archive could not be read</source>
        <translation>无法读取压缩包</translation>
    </message>
    <message>
        <source>stopped after %1 of %2 files; the library is not recorded</source>
        <translation>在 %2 个文件中处理了 %1 个后停止；库未记录</translation>
    </message>
    <message>
        <source>Unpacking the library: %L1 of %L2 files</source>
        <translation>正在解压库：第 %L1 个，共 %L2 个文件</translation>
    </message>
    <message>
        <source>the library directory could not be recorded</source>
        <translation>无法记录库文件夹</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be unpacked</source>
        <translation>%2 个文件中有 %1 个无法解压</translation>
    </message>
    <message>
        <source>Installing for 3ds Max %1</source>
        <translation>正在为 3ds Max %1 安装</translation>
    </message>
    <message>
        <source>nothing was placed, as the registry could not note where</source>
        <translation>由于无法在注册表中记录目标位置，未放置任何文件</translation>
    </message>
    <message>
        <source>the module could not be copied to %1</source>
        <translation>无法将模块复制到 %1</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be copied into 3ds Max</source>
        <translation>%2 个脚本和图标中有 %1 个无法复制到 3ds Max</translation>
    </message>
    <message>
        <source>the installation could not be recorded</source>
        <translation>无法记录此次安装</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download carries no version, which counts as older than every version</source>
        <translation>未替换：已安装版本 %1，下载的文件不带版本号，视为比任何版本都旧</translation>
    </message>
    <message>
        <source>not replaced: %1 is installed and the download is %2, an older version</source>
        <translation>未替换：已安装版本 %1，下载的是更旧的版本 %2</translation>
    </message>
    <message>
        <source>the update was not installed, and the library stays as it was: %1</source>
        <translation>更新未安装，库保持原样：%1</translation>
    </message>
</context>
<context>
    <name>MachineRecord</name>
    <message>
        <source>For all users</source>
        <translation>所有用户</translation>
    </message>
    <message>
        <source>the record for the machine could not be written</source>
        <translation>无法写入此计算机的记录</translation>
    </message>
    <message>
        <source>the record for the machine could not be removed</source>
        <translation>无法删除此计算机的记录</translation>
    </message>
</context>
<context>
    <name>OlderVersionQuestion</name>
    <message>
        <source>The library</source>
        <translation>库</translation>
    </message>
    <message>
        <source>Brixelle for 3ds Max %1</source>
        <translation>适用于 3ds Max %1 的 Brixelle</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download carries no version, which counts as older than every version.

Replace the installed version with it?</source>
        <translation>%1：已安装版本 %2。下载的文件不带版本号，视为比任何版本都旧。

要用此下载替换已安装的版本吗？</translation>
    </message>
    <message>
        <source>%1 is installed in version %2. The download is version %3, an older version.

Replace the installed version with the older one?</source>
        <translation>%1：已安装版本 %2。下载的是更旧的版本 %3。

要用旧版本替换已安装的版本吗？</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>Brixelle could not be removed.</source>
        <translation>无法卸载 Brixelle。</translation>
    </message>
    <message>
        <source>Brixelle could not be installed.</source>
        <translation>无法安装 Brixelle。</translation>
    </message>
    <message>
        <source>Brixelle has been removed only in part.</source>
        <translation>Brixelle 仅部分卸载。</translation>
    </message>
    <message>
        <source>Brixelle has been installed only in part.</source>
        <translation>Brixelle 仅部分安装。</translation>
    </message>
    <message>
        <source>Brixelle has been removed.</source>
        <translation>Brixelle 已卸载。</translation>
    </message>
    <message>
        <source>Brixelle has been installed.</source>
        <translation>Brixelle 已安装。</translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>已完成：%1。</translation>
    </message>
    <message>
        <source>Not done: %1.</source>
        <translation>未完成：%1。</translation>
    </message>
    <message>
        <source>The rest was not done: the run was stopped.</source>
        <translation>操作已中止，其余部分未执行。</translation>
    </message>
</context>
<context>
    <name>PageLayout</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Library folder</source>
        <translation>库文件夹</translation>
    </message>
    <message>
        <source>Plug-in folder for 3ds Max %1</source>
        <translation>3ds Max %1 的插件文件夹</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>选择库文件夹</translation>
    </message>
    <message>
        <source>Choose the plug-in folder for 3ds Max %1</source>
        <translation>选择 3ds Max %1 的插件文件夹</translation>
    </message>
</context>
<context>
    <name>Phrase</name>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>PluginLayout</name>
    <message>
        <source>Library</source>
        <translation>库</translation>
    </message>
</context>
<context>
    <name>ProxyLoginDialog</name>
    <message>
        <source>Proxy</source>
        <translation>代理服务器</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a user name and password.</source>
        <translation>代理服务器 %1 要求提供用户名和密码。</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
</context>
<context>
    <name>RegistryStrings</name>
    <message>
        <source>The registry cannot be read: %1</source>
        <translation>无法读取注册表：%1</translation>
    </message>
</context>
<context>
    <name>SingleSetup</name>
    <message>
        <source>Another Brixelle setup is running on this computer. Wait until it has finished, then press Retry.</source>
        <translation>此计算机上正在运行另一个 Brixelle 安装程序。请等待其完成，然后按“重试”。</translation>
    </message>
    <message>
        <source>The setup cannot make sure that no other one is running: %1</source>
        <translation>安装程序无法确认没有其他安装程序正在运行：%1</translation>
    </message>
</context>
<context>
    <name>StagePicture</name>
    <message>
        <source>Welcome to the installation
of the Brixelle plug-in</source>
        <translation>欢迎安装 Brixelle 插件</translation>
    </message>
    <message>
        <source>The installation
is complete</source>
        <translation>安装已完成</translation>
    </message>
    <message>
        <source>Not everything
could be installed</source>
        <translation>部分内容未能安装</translation>
    </message>
    <message>
        <source>We are sorry
to see you go</source>
        <translation>很遗憾您要离开了</translation>
    </message>
    <message>
        <source>The uninstallation
is complete</source>
        <translation>卸载已完成</translation>
    </message>
    <message>
        <source>Not everything
could be removed</source>
        <translation>部分内容未能卸载</translation>
    </message>
</context>
<context>
    <name>TransferProblem</name>
    <message>
        <source>the certificate of %1 has expired</source>
        <translation>%1 的证书已过期</translation>
    </message>
    <message>
        <source>the certificate of %1 is not valid yet</source>
        <translation>%1 的证书尚未生效</translation>
    </message>
    <message>
        <source>the certificate of %1 is for another host</source>
        <translation>%1 的证书属于另一台主机</translation>
    </message>
    <message>
        <source>the certificate of %1 has been revoked</source>
        <translation>%1 的证书已被吊销</translation>
    </message>
    <message>
        <source>the certificate of %1 is not trusted</source>
        <translation>%1 的证书不受信任</translation>
    </message>
    <message>
        <source>the certificate of %1 cannot be checked: %2</source>
        <translation>无法检查 %1 的证书：%2</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 asks for a user name and password, and none that it accepts was given.</source>
        <translation>无法下载 %1：代理服务器 %2 要求提供用户名和密码，但未提供其接受的凭据。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 did not let it through (%3); is the user name and password given for it right?</source>
        <translation>无法下载 %1：代理服务器 %2 未允许通过（%3）。为其提供的用户名和密码是否正确？</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the proxy %2 failed: %3</source>
        <translation>无法下载 %1：代理服务器 %2 出错：%3</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2.</source>
        <translation>无法下载 %1：%2。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not encrypted.</source>
        <translation>无法下载 %1：%2 将其重定向到未加密的 %3。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: the redirects from %2 do not end.</source>
        <translation>无法下载 %1：来自 %2 的重定向无休止。</translation>
    </message>
    <message>
        <source>the trusted key is not a minisign public key</source>
        <translation>受信任的密钥不是 minisign 公钥</translation>
    </message>
    <message>
        <source>the signature file is malformed</source>
        <translation>签名文件格式错误</translation>
    </message>
    <message>
        <source>the signature algorithm is unknown</source>
        <translation>签名算法未知</translation>
    </message>
    <message>
        <source>the file was signed by another key</source>
        <translation>该文件由其他密钥签名</translation>
    </message>
    <message>
        <source>the file does not match its signature</source>
        <translation>文件与其签名不匹配</translation>
    </message>
    <message>
        <source>the trusted comment does not match its signature</source>
        <translation>受信任的注释与其签名不匹配</translation>
    </message>
    <message>
        <source>the signature belongs to another file</source>
        <translation>该签名属于另一个文件</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>无法读取该文件</translation>
    </message>
    <message>
        <source>the file is too large for its kind of signature</source>
        <translation>对于此类签名，文件过大</translation>
    </message>
    <message>
        <source>the cryptography library failed</source>
        <translation>加密库出错</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 offers no encryption that is safe today (an outdated TLS version or cipher), so no secure connection was made.</source>
        <translation>无法下载 %1：%2 未提供当今安全的加密方式（TLS 版本或密码套件已过时），因此无法建立安全连接。</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded: %2 sends it on to %3, which is not an http or https address.</source>
        <translation>无法下载 %1：%2 将其重定向到 %3，这不是 http 或 https 地址。</translation>
    </message>
</context>
<context>
    <name>UninstallWorker</name>
    <message>
        <source>Registry</source>
        <translation>注册表</translation>
    </message>
    <message>
        <source>stopped before it was removed</source>
        <translation>在卸载完成前已停止</translation>
    </message>
    <message>
        <source>Removing from 3ds Max %1</source>
        <translation>正在从 3ds Max %1 中卸载</translation>
    </message>
    <message>
        <source>stopped before it was cleared</source>
        <translation>在清理完成前已停止</translation>
    </message>
    <message>
        <source>Clearing the library</source>
        <translation>正在清理库</translation>
    </message>
    <message>
        <source>the plug-in&apos;s key could not be removed</source>
        <translation>无法删除插件的注册表项</translation>
    </message>
    <message>
        <source>the module in %1 could not be removed</source>
        <translation>无法删除 %1 中的模块</translation>
    </message>
    <message>
        <source>%1 of %2 scripts and icons could not be removed</source>
        <translation>%2 个脚本和图标中有 %1 个无法删除</translation>
    </message>
    <message>
        <source>its record in the registry could not be removed</source>
        <translation>无法删除其在注册表中的记录</translation>
    </message>
    <message>
        <source>the folder %1 stays: it is not known to be this setup&apos;s own, so only the plug-in&apos;s base_*.db files were removed</source>
        <translation>文件夹 %1 已保留：无法确认它属于此安装程序，因此只删除了插件的 base_*.db 文件</translation>
    </message>
    <message>
        <source>the folder %1 was left as it is: it is a link, a system folder or not a plain full path</source>
        <translation>文件夹 %1 保持原样：它是链接、系统文件夹，或不是普通的完整路径</translation>
    </message>
    <message>
        <source>%1 files in %2 could not be removed</source>
        <translation>%2 中有 %1 个文件无法删除</translation>
    </message>
</context>
<context>
    <name>endPage</name>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Start 3dsMax</source>
        <translation>启动 3ds Max</translation>
    </message>
</context>
<context>
    <name>installPage</name>
    <message>
        <source>Please select 3ds max versions to install</source>
        <translation>请选择要安装到的 3ds Max 版本</translation>
    </message>
    <message>
        <source>Install all</source>
        <translation>全部安装</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
</context>
<context>
    <name>installPath</name>
    <message>
        <source>Select install directory</source>
        <translation>选择安装文件夹</translation>
    </message>
</context>
<context>
    <name>startPage</name>
    <message>
        <source>To install Brixele plugin you must accept the License Agreement</source>
        <translation>要安装 Brixelle 插件，您必须接受许可协议</translation>
    </message>
    <message>
        <source>Licence agreement</source>
        <translation>许可协议</translation>
    </message>
    <message>
        <source>I accept the license agreement</source>
        <translation>我接受许可协议</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
</context>
<context>
    <name>unInstallPage</name>
    <message>
        <source>Please select versions to uninstall</source>
        <translation>请选择要卸载的版本</translation>
    </message>
    <message>
        <source>Uninstall all</source>
        <translation>全部卸载</translation>
    </message>
    <message>
        <source>Delete Brixelle libraries</source>
        <translation>删除 Brixelle 库</translation>
    </message>
    <message>
        <source>Delete User libraries</source>
        <translation>删除用户库</translation>
    </message>
    <message>
        <source>Delete temp files</source>
        <translation>删除临时文件</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
</context>
</TS>
