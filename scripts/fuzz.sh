#!/usr/bin/env bash
# Fuzzing con libFuzzer de las lecturas del programa (fuzz/fuzz_*.cpp).
#   scripts/fuzz.sh OBJETIVO MINUTOS       una corrida larga de un objetivo
#   scripts/fuzz.sh --segundos N todos     cada objetivo N segundos (la pasada corta de scripts/test.sh)
# Objetivos: agentes anexo datosfijos importes plantilla (o "todos"). Compila con clang en build-fuzz
# si hace falta. Empieza por las semillas de tests/fuzz/corpus/OBJETIVO y guarda lo nuevo fuera del
# repositorio, en $RVX_CORPUS_FUZZ/OBJETIVO (por omisión ~/.cache/rvx-varno-fuzz/OBJETIVO); una entrada
# que corta el programa queda en su carpeta "fallas": se copia a tests/fuzz/corpus/OBJETIVO al corregirla.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
todos=(agentes anexo datosfijos importes plantilla)

uso() {
  echo "Uso: scripts/fuzz.sh OBJETIVO MINUTOS | scripts/fuzz.sh --segundos N OBJETIVO" >&2
  echo "Objetivos: ${todos[*]} todos" >&2
  exit 2
}

if [ "${1:-}" = "--segundos" ]; then
  [ $# -eq 3 ] || uso
  segundos="$2"
  objetivo="$3"
else
  [ $# -eq 2 ] || uso
  objetivo="$1"
  segundos=$(( $2 * 60 ))
fi
[[ "$segundos" =~ ^[0-9]+$ ]] && [ "$segundos" -gt 0 ] || uso
if [ "$objetivo" = todos ]; then
  objetivos=("${todos[@]}")
else
  [[ " ${todos[*]} " == *" $objetivo "* ]] || uso
  objetivos=("$objetivo")
fi

build="${RVX_BUILD_FUZZ:-$raiz/build-fuzz}"
guardado="${RVX_CORPUS_FUZZ:-${XDG_CACHE_HOME:-$HOME/.cache}/rvx-varno-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRVX_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j"${RVX_TAREAS:-$(nproc)}" --target "${objetivos[@]/#/fuzz_}"

for o in "${objetivos[@]}"; do
  corpus="$guardado/$o"
  fallas="$guardado/$o/fallas"
  mkdir -p "$corpus" "$fallas"
  diccionario=()
  [ -f "$raiz/fuzz/$o.dict" ] && diccionario=(-dict="$raiz/fuzz/$o.dict")
  echo "== fuzz_$o: $segundos s, corpus nuevo en $corpus"
  # Un solo proceso (la máquina es compartida; con -jobs la salida iría a un archivo fuzz-N.log);
  # fugas de memoria detectadas; cada entrada con su tope de tiempo y de memoria. La primera carpeta
  # recibe lo nuevo; las semillas no se tocan.
  ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" \
  UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    "$build/fuzz/fuzz_$o" -max_total_time="$segundos" -rss_limit_mb=2048 -timeout=25 -detect_leaks=1 \
      -print_final_stats=1 -artifact_prefix="$fallas/" "${diccionario[@]}" \
      "$corpus" "$raiz/tests/fuzz/corpus/$o"
done
