#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Zorbin needs.
# Idempotent and quiet when everything is present; runs apt-get update only when a package
# is missing.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build ccache mold pkg-config git
    # Qt 6 and the SQLite driver
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev qt6-tools-dev libxcb1-dev
    qt6-serialport-dev libgl-dev qt6-webengine-dev
    # Qt's own texts in Chinese (qtbase_zh_CN.qm)
    qt6-translations-l10n
    # libraries of the platform layers
    libsqlite3-dev libsodium-dev qtkeychain-qt6-dev libxlsxwriter-dev libfreexl-dev
    libminizip-dev libzint-dev mdbtools-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev googletest libbenchmark-dev poppler-utils zbar-tools
    # the browser bookmarklets' script, run as a browser runs it
    nodejs
    # screenshots under a virtual display (scripts/screenshots.sh)
    xvfb xauth xdotool imagemagick sqlite3
    # running
    fonts-noto-cjk fonts-droid-fallback xdg-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
