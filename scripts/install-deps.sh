#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Packages already present are left alone; apt runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libxlsxwriter-dev libssl-dev
  fonts-liberation2 fonts-dejavu-core
  libx11-dev libxcb1-dev
  xvfb xauth xdg-utils xdotool openbox
  libcups2-dev poppler-utils
  unzip libzip-dev
  qt6-translations-l10n adwaita-icon-theme
)
# --server: the Firebird server of the multi-user tests; --fuzz: clang and its fuzzer and
# sanitizer runtime, for the readers' libFuzzer targets (never needed by test.sh);
# --screenshot: the screen grab of scripts/screenshot.sh.
case "${1:-}" in
  --server) packages+=(firebird3.0-server) ;;
  --fuzz) packages+=(clang libclang-rt-dev) ;;
  --screenshot) packages+=(imagemagick) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
