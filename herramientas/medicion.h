#pragma once
// Lo que comparten las mediciones de herramientas/.
#include <QString>
#include <QStringList>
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

// Las opciones de las mediciones que imprimen: "-n EJECUCIONES" y "--pdf ARCHIVO" (copia del PDF de la
// última ejecución). false, con el uso en la salida de error, ante cualquier otra cosa.
inline bool leerOpcionesMedicion(const QStringList& args, const char* programa, int& ejecuciones, QString& copiaPdf) {
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-n") && i + 1 < args.size()) {
            ejecuciones = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            copiaPdf = args[++i];
        } else {
            std::fprintf(stderr, "Uso: %s [-n EJECUCIONES] [--pdf ARCHIVO]\n", programa);
            return false;
        }
    }
    return true;
}
