# Installs the Debian packages a command needs, when any of them is missing. Sourced by the
# scripts in this folder; runs apt-get only as root and only when something is missing.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(build-essential cmake pkg-config qtbase5-dev libqt5network5 libminizip-dev libssl-dev
    zlib1g-dev libsodium-dev minisign python3 zip unzip fonts-dejavu-core
    qttools5-dev-tools qttranslations5-l10n fonts-wqy-microhei python3-pil)
