#pragma once
// Lo que comparten las mediciones de herramientas/.
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <vector>

// Mediana de los tiempos (promedio de los dos del medio si son pares); 0 si no hay ninguno.
inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Cantidad de ejecuciones medidas pedida con "-n EJECUCIONES" (30 si se omite); con cualquier otro
// argumento escribe el uso del programa y devuelve 0.
inline int ejecucionesPedidas(const QStringList& args, const char* programa) {
    int ejecuciones = 30;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-n") && i + 1 < args.size()) {
            ejecuciones = std::max(1, args[++i].toInt());
        } else {
            std::fprintf(stderr, "Uso: %s [-n EJECUCIONES]\n", programa);
            return 0;
        }
    }
    return ejecuciones;
}
