#pragma once
// Lo que comparten las mediciones de herramientas/.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

// Mediana de los tiempos (promedio de los dos del medio si son pares); 0 si no hay ninguno.
inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Las líneas de resultado de una medición: la primera ejecución, las medidas y si la mediana cumple.
inline void informarMedicion(double primera, const std::vector<double>& tiempos, double objetivoMs) {
    if (tiempos.empty()) return;
    const double med = mediana(tiempos);
    std::printf("primera ejecución (en frío): %8.1f ms\n", primera);
    std::printf("ejecuciones medidas:         %8d\n", int(tiempos.size()));
    std::printf("mínimo:                      %8.1f ms\n", *std::min_element(tiempos.begin(), tiempos.end()));
    std::printf("mediana:                     %8.1f ms\n", med);
    std::printf("máximo:                      %8.1f ms\n", *std::max_element(tiempos.begin(), tiempos.end()));
    std::printf("objetivo: mediana < %.0f ms: %s\n", objetivoMs, med < objetivoMs ? "cumplido" : "NO cumplido");
}
