#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: packages that are already installed are skipped, so a second run costs only the check.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang lld
  qtbase5-dev qttools5-dev-tools libqt5svg5-dev libqt5webkit5-dev qt5-style-plugins
  libqwt-qt5-dev libphonon4qt5-dev phonon4qt5-backend-gstreamer libqt5x11extras5-dev libxcb1-dev
  libboost-dev libboost-thread-dev libboost-date-time-dev libboost-regex-dev
  libboost-system-dev libboost-chrono-dev libboost-timer-dev
  libjsoncpp-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qttranslations5-l10n fonts-wine
  xvfb xauth x11-apps imagemagick openssl python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
