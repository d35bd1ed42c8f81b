// Medición (no es una prueba): cuánto tarda importar un anexo de 20.000 líneas limpias sobre una base
// cifrada armada desde data/: controles de cada línea, la tabla de trabajo, la numeración, el alta en
// el anexo y el registro "Resultados.log" escrito entero. Objetivo: mediana por debajo de 1 s.
//
// Uso: bench-importacion [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas (5 si se omite), después de una de calentamiento
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <vector>

#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "declaration/importacionanexo.h"

#include "medicion.h"

using namespace rvx;
using namespace rvx::declaracion;

namespace {

constexpr double kObjetivoMs = 1000.0;
constexpr int kLineas = 20000;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const int ejecuciones = leerEjecuciones(argc, argv, "bench-importacion", 5);

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    const QString anexo = dir.filePath(QStringLiteral("RetANEXO20-12345678-6032024.txt"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'DIRECTO', 'D')"));
        {
            QFile f(anexo);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            QByteArray todo;
            for (int i = 0; i < kLineas; ++i)
                todo += "20123456786" + QByteArray("30500010912") + QByteArray::number(1 + i % 99999).rightJustified(11, '0') + "\r\n";
            f.write(todo);
        }
        PedidoImportacion pedido;
        pedido.anio = 2024;
        pedido.mes = 3;
        pedido.archivos = {anexo};
        pedido.carpetaRegistro = dir.path();
        ResultadoImportacion r;
        auto correr = [&]() -> double {
            bd->ejecutar(QStringLiteral("DELETE FROM [8264ReP]"));
            QElapsedTimer t;
            t.start();
            r = ImportarAnexo(*bd, pedido);
            const double ms = t.nsecsElapsed() / 1e6;
            if (r.importadas != kLineas || r.bloqueada()) {
                std::fprintf(stderr, "La importación falló: %d filas, %d problemas\n", r.importadas, r.problemas);
                std::exit(1);
            }
            return ms;
        };
        const double primera = correr();
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(correr());
        std::printf("Anexo de %d líneas importado: %d filas\n", kLineas, r.importadas);
        informarTiempos(primera, tiempos, kObjetivoMs);
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
