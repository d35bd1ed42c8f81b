#!/usr/bin/env bash
# Saca las capturas de pantalla de la guía (docs/capturas/*.png) del programa real, en una pantalla
# virtual (Xvfb), sobre una base de muestra hecha en una carpeta temporal: así las figuras siguen
# siendo ciertas cuando el programa cambia. Uso: scripts/capturas.sh [NOMBRE...] (sin nombres, todas).
# Necesita xvfb, xdotool, imagemagick y sqlcipher (scripts/instalar-dependencias.sh los instala).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="${RVX_BUILD:-$raiz/build}"
destino="$raiz/docs/capturas"
programa="$build/aplicacion/rvx-varno"

if [ ! -x "$programa" ] || [ -z "${RVX_SIN_COMPILAR:-}" ]; then
    [ -f "$build/build.ninja" ] || cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$(nproc)" --target rvx-varno base_entregada archivos_aplicacion >/dev/null
fi

tmp="$(mktemp -d)"
xpid=""; apid=""
terminar() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap terminar EXIT

# ------------------------------------------------------------------ datos de muestra
datos="$tmp/datos"
mkdir -p "$datos" "$tmp/xdg"
export RVX_PERFIL="$tmp/RVX-VARNO.ini"
export XDG_CONFIG_HOME="$tmp/xdg" XDG_DATA_HOME="$tmp/xdg" XDG_CACHE_HOME="$tmp/xdg"
export LC_ALL= QT_QPA_PLATFORM=xcb
printf '[RVX-VARNO]\nPath=%s\n' "$datos" >"$RVX_PERFIL"
QT_QPA_PLATFORM=offscreen "$programa" nueva-base --carpeta "$datos" >/dev/null

# La misma contraseña que usa el programa: la del perfil si la cambia, si no la de siempre.
clave="$(sed -n '/^\[Configuracion\]/,/^\[/s/^ClaveActual=//p' "$RVX_PERFIL" | head -1)"
clave="${clave:-QBTKPLMHZ4}"
anio=$(date +%Y); mes=$((10#$(date +%m)))
if [ "$mes" -eq 1 ]; then panio=$((anio - 1)); pmes=12; else panio=$anio; pmes=$((mes - 1)); fi
dia="$(printf '%04d-%02d-10' "$panio" "$pmes")"
{
    printf "PRAGMA key = '%s';\n" "${clave//\'/\'\'}"
    cat <<SQL
BEGIN;
INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, nCodLoc, cEstPostal, cTel)
VALUES (20123456786, 'GOMEZ JUAN CARLOS', 'D', 10, 'Av. San Martín', 1250, 5001, '5500', '4251234'),
       (30712345671, 'DISTRIBUIDORA ANDINA S.A.', 'D', 20, 'Belgrano', 455, 5002, '5501', '4319876'),
       (27234567891, 'LOPEZ ANA MARIA', 'I', 0, 'Las Heras', 80, 5001, '5500', '');
INSERT INTO InicioActiv (nCuit) VALUES (20123456786), (30712345671);
INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES
       (20123456786, 1, 110010, 1), (20123456786, 2, 110030, 1), (30712345671, 1, 110020, 1);
INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nPeriPer, nCodEstR, nCodEstP, nCodEstPC, nCorrePCta, nPeriPCta)
VALUES (30712345671, ${panio}01, ${panio}01, 0, 0, 0, 0, 0);
INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nValor, nImpuesto, nAdicional, nCodConcepto)
VALUES (30712345671, 1000001, 27234567891, 'LOPEZ ANA MARIA', 'Las Heras 80 Mendoza', '$dia', 10000, 175, 17.5, 1),
       (30712345671, 1000002, 27234567891, 'LOPEZ ANA MARIA', 'Las Heras 80 Mendoza', '$dia', 4000, 140, 14, 2);
INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (30712345671, 1, 2);
INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, nCuit3, cRazSoc, FecPer, nMontoImp, nAlicuota, nImpuesto, nAdicional)
VALUES (30712345671, 'F', '000100000123', 1, 27234567891, 'LOPEZ ANA MARIA', '$dia', 20000, 2.5, 454.55, 45.45);
COMMIT;
SQL
} | sqlcipher "$datos/RVX-VARNO.mdb" >/dev/null

# ------------------------------------------------------------------ pantalla y pasos
n=91; while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
export DISPLAY=":$n"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Sin administrador de ventanas no hay "ventana activa": de las visibles con ese título se toma la
# última creada (un cuadro de mensaje puede llevar el mismo título que la principal).
ultima() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sort -n | tail -1; }
# El programa, con la fecha y el separador decimal como los ve un usuario de la Argentina.
arrancar() {
    LANG=es_AR.UTF-8 "$programa" >/dev/null 2>&1 & apid=$!
    ventana '^RVX-Varno$' 150 >/dev/null || return 1
    sleep 2  # la portada se va y la principal queda con el foco
    xdotool windowfocus --sync "$(ultima '^RVX-Varno$')" 2>/dev/null || true
}
cerrar() { kill "$apid" 2>/dev/null; wait "$apid" 2>/dev/null || true; apid=""; }
teclas() { for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.4; done; }
escribir() { xdotool type --delay 60 "$1"; sleep 0.4; }
# Espera (hasta VECES × 0,2 s) la ventana de ese título y le da el foco. Uso: ventana TÍTULO [VECES]
ventana() {
    local w=""
    for _ in $(seq "${2:-50}"); do
        w=$(ultima "$1") && [ -n "$w" ] && break
        sleep 0.2
    done
    [ -n "$w" ] || { echo "No apareció la ventana «$1»." >&2; return 1; }
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    echo "$w"
}
# Guarda la ventana (recortada a ella) como docs/capturas/NOMBRE.png, en 256 colores.
fallas=0
guardar() {
    local w="$2"
    [ -n "$w" ] || { echo "Sin captura $1." >&2; fallas=$((fallas + 1)); return 0; }
    sleep 1
    import -window "$w" "$tmp/toma.png"
    convert "$tmp/toma.png" -colors 256 "PNG8:$destino/$1.png"
    echo "$destino/$1.png"
}

elegidas=("$@")
quiere() { [ ${#elegidas[@]} -eq 0 ] && return 0; local e; for e in "${elegidas[@]}"; do [ "$e" = "$1" ] && return 0; done; return 1; }
mkdir -p "$destino"
set +e  # una captura que falla no impide las demás: se cuentan y se dice al final

# Cada captura: abrir la ventana con las teclas del menú, completar unos datos y guardarla.
if quiere 01-primer-inicio; then
    # Sin carpeta recordada en el perfil, el programa pregunta dónde está la base.
    printf '[RVX-VARNO]\n' >"$tmp/vacio.ini"
    LANG=es_AR.UTF-8 RVX_PERFIL="$tmp/vacio.ini" RVX_APLICACION="$tmp/aplicacion" bash -c 'cp -r "$0" "$RVX_APLICACION" && exec "$RVX_APLICACION/rvx-varno"' \
        "$build/aplicacion" >/dev/null 2>&1 & apid=$!
    guardar 01-primer-inicio "$(ventana '^RVX-VARNO$')"
    cerrar
fi
if quiere 02-principal; then
    arrancar; guardar 02-principal "$(ventana '^RVX-Varno$')"; cerrar
fi
if quiere 03-contribuyentes; then
    arrancar; teclas alt+s c a; w=$(ventana '^Contribuyentes'); escribir 20123456786; teclas Tab
    guardar 03-contribuyentes "$w"; cerrar
fi
if quiere 04-declaracion; then
    arrancar; teclas alt+d c; w=$(ventana '^Formulario SI2201'); escribir 20123456786; teclas Tab
    escribir "$panio"; teclas Tab; escribir "$pmes"; teclas Tab
    guardar 04-declaracion "$w"; cerrar
fi
if quiere 05-volante; then
    arrancar; teclas alt+t v; w=$(ventana '^Volante de Pago'); escribir 20123456786; teclas Tab
    escribir "$panio"; teclas Tab; escribir "$pmes"; teclas Tab
    guardar 05-volante "$w"; cerrar
fi
if quiere 06-retenciones; then
    arrancar; teclas alt+t r; w=$(ventana '^Retenciones$'); guardar 06-retenciones "$w"; cerrar
fi
if quiere 07-percepciones; then
    arrancar; teclas alt+t e; w=$(ventana '^Percepciones$'); guardar 07-percepciones "$w"; cerrar
fi
if quiere 08-pagos-a-cuenta; then
    arrancar; teclas alt+t g; w=$(ventana '^Pagos a Cuenta$'); guardar 08-pagos-a-cuenta "$w"; cerrar
fi
if quiere 09-habilitacion; then
    arrancar; teclas alt+s h; w=$(ventana '^Habilitaci.*n de Pagos a Cuenta'); guardar 09-habilitacion "$w"; cerrar
fi
if quiere 10-ddjj-retencion; then
    arrancar; teclas alt+d r; w=$(ventana '^DDJJ Agente de Retenci'); escribir 30712345671; teclas Tab
    escribir "$panio"; teclas Tab; escribir "$pmes"; teclas Tab
    guardar 10-ddjj-retencion "$w"; cerrar
fi
if quiere 11-diskette; then
    arrancar; teclas alt+g r; w=$(ventana '^Generaci.*n diskette Retenciones'); guardar 11-diskette "$w"; cerrar
fi
if quiere 12-datos-fijos; then
    arrancar; teclas alt+s a; w=$(ventana '^Importaci.*n de datos'); guardar 12-datos-fijos "$w"; cerrar
fi
if quiere 13-compactar; then
    arrancar; teclas alt+s u b c; sleep 1; guardar 13-compactar "$(ventana '^RVX-Varno$')"; cerrar
fi
if quiere 14-ayuda; then
    arrancar; teclas F1; w=$(ventana '^Ayuda de RVX-Varno'); guardar 14-ayuda "$w"; cerrar
fi
if quiere 15-guia-en-ayuda; then
    # El primer enlace del índice es el de esta guía: se llega con Tab desde el texto y se abre con Enter.
    arrancar; teclas F1; w=$(ventana '^Ayuda de RVX-Varno')
    xdotool mousemove --window "$w" 300 300 click 1; sleep 0.3; teclas Tab Return
    guardar 15-guia-en-ayuda "$w"; cerrar
fi
[ "$fallas" -eq 0 ] || { echo "$fallas capturas fallaron." >&2; exit 1; }
