// Medición (no es una prueba): cuánto tarda cargar y calcular una declaración de contribuyente
// directo con diez renglones de actividad y 2.000 filas de anexo (1.000 retenciones y 1.000
// percepciones), sobre una base cifrada armada desde data/. Cada ejecución es la carga completa:
// cabecera, renglones, los dos anexos, los totales y el vencimiento del calendario, más el monto
// aproximado con recargo. Objetivo: mediana por debajo de 100 ms.
//
// Uso: bench-declaracion [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas (30 si se omite), después de una de calentamiento
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"
#include "declaration/declaracion.h"

#include "medicion.h"

using namespace rvx;
using namespace rvx::declaracion;

namespace {

constexpr double kObjetivoMs = 100.0;
constexpr qint64 kCuit = 20123456786;
constexpr int kFilasAnexo = 2000;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    const int ejecuciones = ejecucionesPedidas(app.arguments(), "bench-declaracion");
    if (ejecuciones == 0) return 2;

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        {
            Transaccion t(*bd);
            // Diez actividades del catálogo, la mitad ya declaradas con su alícuota.
            const QList<QVariantList> rubros =
                bd->filas(QStringLiteral("SELECT nCodRubro FROM [8264Rub] ORDER BY nCodRubro LIMIT 10"));
            int orden = 0;
            for (const QVariantList& r : rubros) {
                ++orden;
                bd->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {double(kCuit), orden, r.value(0), 1.5 + orden / 4.0, orden % 2 ? 12345.67 * orden : 0.0});
            }
            for (int i = 0; i < kFilasAnexo; ++i)
                bd->ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
                                            "VALUES (?, ?, ?, 202403, ?, ?)"),
                             {double(kCuit), i / 2 + 1, 30500010912.0 + i, (i % 97) * 0.01,
                              i % 2 ? QStringLiteral("P") : QStringLiteral("R")});
            // Y el anexo de otro período, que la carga no debe leer.
            bd->ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
                                        "SELECT nCuit, nOrden, nCuitAgte, 202402, nImporte, cTipReg FROM [8264ReP]"));
            t.confirmar();
        }

        Declaracion pedida = LimpiarForma(Cuit(kCuit));
        pedida.encabezado.anio = 2024;
        pedida.encabezado.mes = 3;
        GrabadorMensajes mensajes;  // un aviso sería una falla de la medición, no algo que mostrar
        Carga ultima;
        auto correr = [&]() -> double {
            QElapsedTimer t;
            t.start();
            ultima = CargarForma(*bd, pedida, QString());
            if (ultima.resultado == ResultadoCarga::Cargada)
                MontoAproximado(*bd, ultima.declaracion.encabezado.vencimiento, QDate(2024, 5, 20), ultima.declaracion.totales->total);
            const double ms = t.nsecsElapsed() / 1e6;
            if (ultima.resultado != ResultadoCarga::Cargada || !mensajes.mostrados.isEmpty()) {
                std::fprintf(stderr, "La carga falló: %s\n", qPrintable(mensajes.textos().join(u'\n')));
                std::exit(1);
            }
            return ms;
        };
        const double primera = correr();
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(correr());
        const double med = mediana(tiempos);
        const Declaracion& d = ultima.declaracion;
        std::printf("Declaración con %lld renglones, %lld retenciones y %lld percepciones; total a depositar %s\n",
                    static_cast<long long>(d.lineas.size()), static_cast<long long>(d.retenciones.size()),
                    static_cast<long long>(d.percepciones.size()), qPrintable(FormatoImporte(d.totales->total)));
        std::printf("primera ejecución (en frío): %8.2f ms\n", primera);
        std::printf("ejecuciones medidas:         %8d\n", ejecuciones);
        std::printf("mínimo:                      %8.2f ms\n", *std::min_element(tiempos.begin(), tiempos.end()));
        std::printf("mediana:                     %8.2f ms\n", med);
        std::printf("máximo:                      %8.2f ms\n", *std::max_element(tiempos.begin(), tiempos.end()));
        std::printf("objetivo: mediana < %.0f ms: %s\n", kObjetivoMs, med < kObjetivoMs ? "cumplido" : "NO cumplido");
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
