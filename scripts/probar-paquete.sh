#!/usr/bin/env bash
# Prueba el paquete en un Debian 12 recién armado (debootstrap, como root): lo instala con apt, que trae
# sus dependencias, valida la entrada del menú, arranca el programa como lo haría el menú (su línea
# Exec) con un usuario común bajo Xvfb y espera la pregunta del primer arranque; deja una captura.
#   scripts/probar-paquete.sh [PAQUETE.deb] [CARPETA_DEL_SISTEMA]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
deb="${1:-$(ls "$raiz"/build-paquete/rvx-varno_*.deb | head -1)}"
sistema="${2:-/tmp/rvx-debian12}"
[ "$(id -u)" -eq 0 ] || { echo "Hay que correrlo como root (debootstrap y chroot)." >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
[ -x "$sistema/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$sistema" http://deb.debian.org/debian

montados=()
montar() { mount --bind "$1" "$sistema$1"; montados=("$sistema$1" "${montados[@]}"); }
desmontar() { for m in "${montados[@]}"; do umount -l "$m" || true; done; }
trap desmontar EXIT
montar /proc
montar /dev
montar /sys

cp "$deb" "$sistema/tmp/rvx-varno.deb"
en() { chroot "$sistema" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
en apt-get update -qq
en apt-get install -y -qq --no-install-recommends /tmp/rvx-varno.deb
# Solo para la prueba: una pantalla virtual, quien lea sus ventanas y la validación del menú.
en apt-get install -y -qq --no-install-recommends xvfb x11-utils x11-apps desktop-file-utils
en desktop-file-validate /usr/share/applications/rvx-varno.desktop
en test -f /usr/share/icons/hicolor/64x64/apps/rvx-varno.png
en id usuario >/dev/null 2>&1 || en useradd -m usuario
ejecutar="$(en sed -n 's/^Exec=//p' /usr/share/applications/rvx-varno.desktop)"
rm -f "$sistema/tmp/pregunta.xwd"
en su usuario -c "export HOME=/home/usuario DISPLAY=:7 LANG=C.UTF-8
  Xvfb :7 -screen 0 1024x768x24 >/dev/null 2>&1 & x=\$!; sleep 2
  $ejecutar >/tmp/rvx-varno.log 2>&1 & p=\$!
  for i in \$(seq 1 30); do xwininfo -root -tree | grep -q '\"RVX-VARNO\"' && break; sleep 1; done
  xwininfo -root -tree | grep '\"RVX-VARNO\"'; r=\$?
  xwd -root -silent > /tmp/pregunta.xwd
  kill \$p \$x; exit \$r"
echo "Arrancó y muestra la pregunta del primer arranque; captura en $sistema/tmp/pregunta.xwd"
