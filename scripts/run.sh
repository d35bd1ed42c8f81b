#!/usr/bin/env bash
# Instala lo que falta, compila y abre el programa. Los argumentos pasan al programa ("/n", "/x" u órdenes).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar-dependencias.sh"
build="${RVX_BUILD:-$raiz/build}"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target rvx-varno base_entregada archivos_aplicacion
exec "$build/aplicacion/rvx-varno" "$@"
