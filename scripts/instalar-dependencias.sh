#!/usr/bin/env bash
# Instala con apt-get los paquetes de Debian que faltan para compilar, probar y mirar la salida.
set -euo pipefail
paquetes=(build-essential cmake ninja-build pkgconf qt6-base-dev qt6-translations-l10n
  libsqlcipher-dev libzint-dev libzxing-dev sqlcipher
  xvfb xauth xdotool imagemagick x11-apps poppler-utils zxing-cpp-tools fonts-dejavu-core
  clang libclang-rt-14-dev)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0
echo "Instalando: ${faltan[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${faltan[@]}"
