#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Idempotent: does nothing when every package is already present.
# The test server's SYSDBA password is preseeded so the install never asks.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/settings.sh"

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl1-mesa-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  libqrencode-dev
  poppler-utils zbar-tools ofx
  lintian desktop-file-utils libxml2-utils dpkg-dev
  qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Instalando pacotes: ${missing[*]}"
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $ZORV_TEST_SYSDBA_PASSWORD" \
  | $SUDO debconf-set-selections
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
