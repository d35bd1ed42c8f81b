#!/usr/bin/env bash
# Prueba el paquete en un Debian 12 recién armado (debootstrap, como root): lo instala con apt, que trae
# sus dependencias, valida la entrada del menú, arranca el programa como lo haría el menú (su línea
# Exec) con un usuario común bajo Xvfb, espera la pregunta del primer arranque y la contesta "Sí": la
# base del usuario tiene que quedar en su carpeta de datos y la carpeta instalada, intacta. Deja capturas.
#   scripts/probar-paquete.sh [PAQUETE.deb] [CARPETA_DEL_SISTEMA]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
deb="${1:-$(ls "$raiz"/build-paquete/rvx-varno_*.deb | head -1)}"
sistema="${2:-/tmp/rvx-debian12}"
[ "$(id -u)" -eq 0 ] || { echo "Hay que correrlo como root (debootstrap y chroot)." >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
[ -x "$sistema/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$sistema" http://deb.debian.org/debian

montados=()
# Con sus submontajes (/dev/shm: Qt dibuja las ventanas por memoria compartida).
montar() { mount --rbind "$1" "$sistema$1"; montados=("$sistema$1" "${montados[@]}"); }
desmontar() { for m in "${montados[@]}"; do umount -R -l "$m" || true; done; }
trap desmontar EXIT
montar /proc
montar /dev
montar /sys

cp "$deb" "$sistema/tmp/rvx-varno.deb"
en() { chroot "$sistema" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
en apt-get update -qq
en apt-get install -y -qq --no-install-recommends /tmp/rvx-varno.deb
# Solo para la prueba: una pantalla virtual, quien lea sus ventanas y la validación del menú.
en apt-get install -y -qq --no-install-recommends xvfb x11-utils x11-apps xdotool desktop-file-utils
en desktop-file-validate /usr/share/applications/rvx-varno.desktop
en test -f /usr/share/icons/hicolor/64x64/apps/rvx-varno.png
en id usuario >/dev/null 2>&1 || en useradd -m usuario
ejecutar="$(en sed -n 's/^Exec=//p' /usr/share/applications/rvx-varno.desktop)"
rm -f "$sistema"/tmp/*.xwd
antes="$(en sh -c 'cd /usr/lib/rvx-varno && find . -type f | sort | xargs md5sum')"
en su usuario -c "export HOME=/home/usuario DISPLAY=:7 LANG=C.UTF-8
  Xvfb :7 -screen 0 1024x768x24 >/dev/null 2>&1 & x=\$!; sleep 2
  $ejecutar >/tmp/rvx-varno.log 2>&1 & p=\$!
  ventana() { xwininfo -root -tree | sed -n \"s/^ *\\(0x[0-9a-f]*\\) \\\"\$1\\\": (\\\"rvx-varno\\\".*/\\1/p\" | head -1; }
  esperar() { for i in \$(seq 1 30); do [ -n \"\$(ventana \"\$1\")\" ] && return 0; sleep 1; done; return 1; }
  r=0
  esperar RVX-VARNO || r=1
  sleep 2; xwd -root -silent > /tmp/pregunta.xwd
  if [ \$r -eq 0 ]; then xdotool windowfocus \"\$(ventana RVX-VARNO)\"; xdotool key Return; esperar RVX-Varno || r=2; fi
  sleep 3; xwd -root -silent > /tmp/principal.xwd
  kill \$p \$x; exit \$r"
en test -s /home/usuario/.local/share/RVX-Varno/RVX-VARNO.mdb
despues="$(en sh -c 'cd /usr/lib/rvx-varno && find . -type f | sort | xargs md5sum')"
[ "$antes" = "$despues" ] || { echo "La carpeta instalada cambió." >&2; exit 1; }
echo "Arrancó, preguntó, y la base quedó en la carpeta de datos del usuario; capturas en $sistema/tmp/*.xwd"
