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

#include <cstdio>
#include <cstdlib>
#include <cstring>

// "-n EJECUCIONES" (o nada: porOmision); otro argumento termina con el uso y código 2.
inline int leerEjecuciones(int argc, char** argv, const char* programa, int porOmision) {
    int n = porOmision;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            n = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "Uso: %s [-n EJECUCIONES]\n", programa);
            std::exit(2);
        }
    }
    return n;
}

// Las líneas de resultado de todas las mediciones: primera, cantidad, mínimo, mediana, máximo y si la
// mediana quedó por debajo del objetivo. Devuelve la mediana.
inline double informarTiempos(double primera, const std::vector<double>& tiempos, double objetivoMs) {
    const double med = mediana(tiempos);
    std::printf("primera ejecución (en frío): %8.2f ms\n", primera);
    std::printf("ejecuciones medidas:         %8d\n", static_cast<int>(tiempos.size()));
    if (!tiempos.empty()) {
        std::printf("mínimo:                      %8.2f ms\n", *std::min_element(tiempos.begin(), tiempos.end()));
        std::printf("mediana:                     %8.2f ms\n", med);
        std::printf("máximo:                      %8.2f ms\n", *std::max_element(tiempos.begin(), tiempos.end()));
    }
    std::printf("objetivo: mediana < %.0f ms: %s\n", objetivoMs, med < objetivoMs ? "cumplido" : "NO cumplido");
    return med;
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
