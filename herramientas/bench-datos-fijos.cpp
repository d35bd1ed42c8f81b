// Medición (no es una prueba): la actualización de datos fijos con 200.000 filas (calles) contra lo
// mínimo que puede hacer el motor: borrar la tabla y copiarla con un INSERT ... SELECT entre las dos
// bases, en una transacción. Objetivo: la actualización tarda a lo sumo 1,3 veces lo mínimo.
//
// Uso: bench-datos-fijos [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas de cada una (5 si se omite), después de una en frío
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <vector>

#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "exchange/datosfijos.h"

#include "medicion.h"

using namespace rvx;
using namespace rvx::intercambio;

namespace {
constexpr int kFilas = 200000;
constexpr double kProporcion = 1.3;
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int ejecuciones = leerEjecuciones(argc, argv, "bench-datos-fijos", 5);
    QTemporaryDir dir;
    try {
        const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        const QString transf = dir.filePath(kArchivoTransferencia);
        {
            auto t = BaseDatos::crear(transf, QStringLiteral(";PWD="));
            t->ejecutarGuion(QStringLiteral("CREATE TABLE [8264Call] (nCodCalle DOUBLE, cNomCalle TEXT);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                                            "INSERT INTO [8264Call] SELECT i, 'Calle número ' || i FROM n;"));
            t->cerrar();
        }
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        auto actualizar = [&]() -> double {
            QElapsedTimer t;
            t.start();
            const auto r = ActualizarDatosFijos(*bd, transf, [](const TablaFija&, const std::function<void()>& f) { f(); return true; });
            const double ms = t.nsecsElapsed() / 1e6;
            if (r[1].filas != kFilas) std::exit(1);
            return ms;
        };
        auto minimo = [&]() -> double {
            QElapsedTimer t;
            t.start();
            bd->ejecutar(QStringLiteral("ATTACH DATABASE ? AS transf KEY ''"), {transf});
            {
                Transaccion tx(*bd);
                bd->ejecutar(QStringLiteral("DELETE FROM [8264Call]"));
                bd->ejecutar(QStringLiteral("INSERT INTO main.[8264Call] SELECT * FROM transf.[8264Call]"));
                tx.confirmar();
            }
            bd->ejecutar(QStringLiteral("DETACH DATABASE transf"));
            return t.nsecsElapsed() / 1e6;
        };
        const double primeraA = actualizar();
        const double primeraM = minimo();
        std::vector<double> a, m;
        for (int i = 0; i < ejecuciones; ++i) {
            a.push_back(actualizar());
            m.push_back(minimo());
        }
        std::printf("Lo mínimo del motor (INSERT ... SELECT de %d filas):\n", kFilas);
        const double medM = informarTiempos(primeraM, m, 1e9);
        std::printf("La actualización de datos fijos:\n");
        const double medA = informarTiempos(primeraA, a, medM * kProporcion);
        std::printf("proporción: %.2f (objetivo <= %.1f): %s\n", medA / medM, kProporcion, medA <= medM * kProporcion ? "cumplido" : "NO cumplido");
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
