#!/bin/sh
# Compara el arranque del programa con el de una ventana de Qt desnuda con los mismos menús: corre
# "rvx-varno --medir-arranque" y bench-ventana-desnuda uno tras otro, varias veces, sobre una base de
# trabajo nueva en una carpeta temporal, y escribe la mediana de cada uno y su razón.
#
#   xvfb-run -a herramientas/bench-arranque.sh [carpeta de armado] [veces]
#
# Sin argumentos usa build/ y 15 veces. Necesita una pantalla X (Xvfb basta).
set -eu

armado=$(cd "${1:-build}" && pwd)
veces=${2:-15}
cmake --build "$armado" --target rvx-varno base_entregada archivos_aplicacion bench-ventana-desnuda >/dev/null

programa="$armado/aplicacion/rvx-varno"
desnuda="$armado/herramientas/bench-ventana-desnuda"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

export RVX_APLICACION="$armado/aplicacion"
export RVX_PERFIL="$tmp/RVX-VARNO.ini"
"$programa" nueva-base --carpeta "$tmp/datos" >/dev/null
printf '[RVX-VARNO]\nPath=%s\n' "$tmp/datos" >"$RVX_PERFIL"

# Una vuelta de cada uno sin contar: las bibliotecas quedan en la caché del sistema para los dos.
"$programa" --medir-arranque >/dev/null
"$desnuda" >/dev/null

i=0
while [ "$i" -lt "$veces" ]; do
    "$programa" --medir-arranque >>"$tmp/programa"
    "$desnuda" >>"$tmp/desnuda"
    i=$((i + 1))
done

mediana() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p=$(mediana "$tmp/programa")
d=$(mediana "$tmp/desnuda")
echo "Veces: $veces"
echo "Programa: $p ms"
echo "Ventana desnuda: $d ms"
awk -v p="$p" -v d="$d" 'BEGIN { printf "Razón: %.2f\n", p / d }'
