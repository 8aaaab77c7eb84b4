#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and run the console.
set -euo pipefail
need=()
for pkg in qt6-base-dev qt6-translations-l10n cmake ninja-build g++ fonts-noto-cjk \
    fonts-wqy-microhei libbenchmark-dev pkg-config libsndfile1-dev libsdl2-dev pulseaudio pulseaudio-utils "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
