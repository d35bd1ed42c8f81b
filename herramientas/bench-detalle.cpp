// Medición (no es una prueba): cuánto tarda imprimir en PDF el detalle de retenciones de un mes con
// 5.000 certificados, como lo hace la orden "imprimir detalle-retenciones": los totales, la consulta
// Q350 (con la unión del concepto por tonelada y sus productos), las dos copias en papel (cada una lee
// la consulta guardada una vez; para saber si hay certificados se mira una sola fila) y el PDF entero,
// de unas 180 hojas por copia. Sobre una base cifrada armada desde data/ y las plantillas de reports/.
// Objetivo: mediana por debajo de 3 s.
//
// Uso: bench-detalle [-n EJECUCIONES] [--pdf ARCHIVO]
//   -n     cantidad de ejecuciones medidas (5 si se omite), después de una de calentamiento
//   --pdf  guarda el PDF de la última ejecución en ARCHIVO, para mirarlo
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

#include "agentdecl/listados.h"
#include "common/impresion.h"
#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"

#include "medicion.h"

using namespace rvx;

namespace {

constexpr double kObjetivoMs = 3000.0;
constexpr qint64 kCuit = 20123456786;
constexpr int kCertificados = 5000;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    int ejecuciones = 5;
    QString copiaPdf;
    if (!leerOpcionesMedicion(app.arguments(), "bench-detalle", ejecuciones, copiaPdf)) return 2;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("reports"));
    const QString plantilla = listados::kDetalleRetenciones.plantilla;
    if (!QFile::copy(QStringLiteral(RVX_DIR_REPORTES "/") + plantilla, dir.filePath(QStringLiteral("reports/") + plantilla))) {
        std::fprintf(stderr, "Falta la plantilla %s en reports/.\n", qPrintable(plantilla));
        return 1;
    }
    qputenv("RVX_APLICACION", QFile::encodeName(dir.path()));

    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    const QString pdf = dir.filePath(QStringLiteral("detalle.pdf"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        {
            Transaccion t(*bd);
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                                        "SELECT ?, 'Peñaloza Ñandú S.R.L.', 'D', 'San Martín', 1234, MIN(nCodLoc) FROM [8264Loca]"),
                         {double(kCuit)});
            bd->ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR) VALUES (?, 32024, 1)"), {double(kCuit)});
            // Uno de cada diez del concepto por tonelada, uno de cada cincuenta anulado, uno de cada
            // siete con el pago.
            const QString insertar = QStringLiteral(
                "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nCodProd, nValor, nCantUnit, "
                "nImpuesto, nAdicional, cCodComp, nImpEvo) VALUES (?, ?, 30500010912, ?, 'Belgrano 77 - Maipú', ?, ?, ?, ?, 2.5, ?, ?, ?, ?)");
            for (int i = 1; i <= kCertificados; ++i) {
                const double impuesto = 10 + (i % 997) * 0.37;
                const bool pagado = i % 7 == 0;
                bd->ejecutar(insertar, {double(kCuit), double(1000000 + i), QStringLiteral("Finca La Esperanza %1").arg(i),
                            QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i % 10 ? 11 : 22, 1 + i % 8,
                            impuesto * 40, impuesto, impuesto / 10,
                            i % 50 == 0 ? QStringLiteral("A") : pagado ? QStringLiteral("B") : QStringLiteral(" "), pagado ? impuesto : 0.0});
            }
            t.confirmar();
        }

        listados::PedidoDetalle pedido;
        pedido.cuit = Cuit(kCuit);
        pedido.razonSocial = QStringLiteral("Peñaloza Ñandú S.R.L.");
        pedido.anio = 2024;
        pedido.mes = 3;
        pedido.vencimiento = QDate(2024, 4, 15);
        GrabadorMensajes mensajes;  // un aviso sería una falla de la medición, no algo que mostrar
        int copias = 0;
        int hojas = 0;
        std::vector<double> procesador;
        auto correr = [&]() -> double {
            QElapsedTimer t;
            t.start();
            const std::clock_t c = std::clock();
            SalidaPDF salida(pdf, false);
            const bool bien = listados::ImprimirDetalle(*bd, listados::kDetalleRetenciones, pedido, salida);
            copias = salida.copias();
            const ErrorInforme e = bien ? salida.terminar() : ErrorInforme();
            const double ms = t.nsecsElapsed() / 1e6;
            procesador.push_back(double(std::clock() - c) * 1000.0 / CLOCKS_PER_SEC);
            if (!bien || e.hay() || copias != 2 || !mensajes.mostrados.isEmpty()) {
                std::fprintf(stderr, "La impresión falló (%d copias): %s\n%s\n", copias, qPrintable(mensajes.textos().join(u'\n')),
                             qPrintable(textoErrorImpresion(e)));
                std::exit(1);
            }
            return ms;
        };
        const double primera = correr();  // fuentes y complementos de Qt cargados por primera vez
        procesador.clear();
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(correr());
        {
            ErrorInforme e;
            TrabajoInforme trabajo;
            trabajo.plantilla = plantilla;
            const auto informe = Informe::preparar(*bd, trabajo, e);
            hojas = informe ? informe->paginas() : 0;
        }
        std::printf("Detalle de retenciones de %d certificados, %d copias de %d hojas a PDF (%lld bytes)\n", kCertificados, copias, hojas,
                    static_cast<long long>(QFileInfo(pdf).size()));
        informarTiempos(primera, tiempos, kObjetivoMs);
        // En una máquina cargada el tiempo de reloj incluye la espera por el procesador; el de
        // procesador de este proceso muestra lo que cuesta la impresión.
        std::printf("procesador, mediana:         %8.2f ms\n", mediana(procesador));
        if (!copiaPdf.isEmpty()) {
            QFile::remove(copiaPdf);
            QFile::copy(pdf, copiaPdf);
        }
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
