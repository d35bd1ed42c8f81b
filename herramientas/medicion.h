#pragma once
// Lo que comparten las mediciones de herramientas/.
#include <algorithm>
#include <cstddef>
#include <vector>

// Mediana de los tiempos (promedio de los dos del medio si son pares); 0 si no hay ninguno.
inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
