#!/usr/bin/env bash
# Arma el paquete Debian del programa (build-paquete/rvx-varno_VERSION_ARQ.deb): la carpeta de la
# aplicación en /usr/lib/rvx-varno, el enlace /usr/bin/rvx-varno, la entrada del menú de aplicaciones
# y su icono. Las bibliotecas que usa quedan como dependencias del paquete.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar-dependencias.sh"
# dpkg-shlibdeps (dpkg-dev) calcula las dependencias de las bibliotecas enlazadas.
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends dpkg-dev
fi
build="${RVX_BUILD_PAQUETE:-$raiz/build-paquete}"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRVX_PRUEBAS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
cpack -G DEB
ls "$build"/*.deb
