# Sourced by the scripts that run the Windows program under Wine in a prefix of their own: the
# prefix, and a machine with 3ds Max on it.

# boot_wine_prefix: makes the prefix WINEPREFIX names and sets drive_c to its C: drive. Nothing
# manages Wine's windows under bare Xvfb: unmanaged, they are not held up for two seconds waiting
# for a window manager to confirm each one hidden. A program that crashes is reported by its
# backtrace alone: Wine's crash dialog would wait for a click no one on the bare display gives.
boot_wine_prefix() {
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
    drive_c=$WINEPREFIX/drive_c
}

# add_max_installations VERSION...: 3ds Max installations on C:, with the folders the plug-in's
# files go into, recorded where 3ds Max records them (the first under 22.0, the next 23.0, ...).
add_max_installations() {
    local key=22 version
    for version in "$@"; do
        mkdir -p "$drive_c/Autodesk/3ds Max $version"/{MacroScripts,scripts/Startup,UI_ln/Icons,UI_ln/IconsDark}
        wine reg add "HKLM\\SOFTWARE\\Autodesk\\3dsMax\\$key.0" /v Installdir /t REG_SZ \
            /d "C:\\Autodesk\\3ds Max $version\\" /f >/dev/null 2>&1
        key=$((key + 1))
    done
}
