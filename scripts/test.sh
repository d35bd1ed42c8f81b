#!/usr/bin/env bash
# Instala lo que falta, compila y ejecuta todas las pruebas. Sale con error si alguna falla.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/instalar-dependencias.sh"
build="${RVX_BUILD:-$raiz/build}"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
# Las mediciones no son pruebas, pero se compilan siempre para que no queden atrás de lo que miden.
cmake --build "$build" -j"$(nproc)" --target bench-informe bench-selector bench-actividades bench-declaracion bench-importacion bench-impresion-ddjj bench-detalle bench-retenciones bench-datos-fijos bench-cierre bench-importacion-agentes bench-ventana-desnuda
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
