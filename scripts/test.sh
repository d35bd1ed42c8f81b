#!/usr/bin/env bash
# Instala lo que falta, compila y ejecuta todas las pruebas. Sale con error si alguna falla.
#   scripts/test.sh [ARGUMENTOS DE CTEST]          la compilación de siempre (build/), las mediciones y
#                                                 una pasada corta de cada objetivo de fuzzing
#   scripts/test.sh --asan [ARGUMENTOS DE CTEST]   todo con AddressSanitizer y UndefinedBehaviorSanitizer
#                                                 en build-asan/ (para quien desarrolla; no es de CI)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
asan=0
if [ "${1:-}" = "--asan" ]; then
  asan=1
  shift
fi
"$raiz/scripts/instalar-dependencias.sh"

if [ "$asan" -eq 1 ]; then
  build="${RVX_BUILD:-$raiz/build-asan}"
  # Las fugas de Qt y de las bibliotecas del sistema que viven lo que el proceso se suprimen en
  # scripts/sanitizadores.supp (cada una con su motivo); cualquier otra corta la prueba.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$raiz/scripts/sanitizadores.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # -O1 y poca información de depuración: compila bastante más rápido y las trazas siguen nombrando
  # archivo y línea.
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX_SANITIZADORES=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
  cmake --build "$build" -j"$(nproc)"
  cd "$build"
  ctest --output-on-failure -j"$(nproc)" "$@"
  exit 0
fi

build="${RVX_BUILD:-$raiz/build}"
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
# Las mediciones no son pruebas, pero se compilan siempre para que no queden atrás de lo que miden.
cmake --build "$build" -j"$(nproc)" --target bench-informe bench-selector bench-actividades bench-declaracion bench-importacion bench-impresion-ddjj bench-detalle bench-retenciones bench-datos-fijos bench-cierre bench-importacion-agentes bench-ventana-desnuda
(cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@")
# Cada objetivo de fuzzing unos segundos desde sus semillas (las pruebas ya repitieron el corpus): lo
# nuevo va a una carpeta temporal, así cada pasada empieza igual.
corpus_temporal="$(mktemp -d)"
trap 'rm -rf "$corpus_temporal"' EXIT
RVX_CORPUS_FUZZ="$corpus_temporal" "$raiz/scripts/fuzz.sh" --segundos "${RVX_SEGUNDOS_FUZZ:-5}" todos
