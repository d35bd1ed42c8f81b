// Medición (no es una prueba): el alta de un certificado de retención (número que sigue, control del
// número ocupado, alta y UltRet en una transacción) y la apertura de la grilla de certificados del
// agente (la primera página que se ve), sobre una base cifrada armada desde data/ con 100.000 certificados de ese agente.
// Objetivos: mediana del alta por debajo de 20 ms; la grilla (filas leídas y modelo armado) por
// debajo de 300 ms.
//
// Uso: bench-retenciones [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas de cada operación (30 si se omite), después de una en frío
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "agents/retenciones.h"
#include "agents/grillaretenciones.h"
#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"

#include "medicion.h"

using namespace rvx;
using namespace rvx::retenciones;

namespace {

constexpr double kObjetivoAltaMs = 20.0;
constexpr double kObjetivoGrillaMs = 300.0;
constexpr qint64 kCuit = 20123456786;
constexpr int kCertificados = 100000;

void imprimirTiempos(const char* que, double primera, const std::vector<double>& tiempos, double objetivo) {
    const double med = mediana(tiempos);
    std::printf("%s\n", que);
    std::printf("  primera ejecución (en frío): %8.2f ms\n", primera);
    std::printf("  mínimo / mediana / máximo:   %8.2f / %.2f / %.2f ms\n", *std::min_element(tiempos.begin(), tiempos.end()), med,
                *std::max_element(tiempos.begin(), tiempos.end()));
    std::printf("  objetivo: mediana < %.0f ms: %s\n", objetivo, med < objetivo ? "cumplido" : "NO cumplido");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    const int ejecuciones = leerEjecuciones(argc, argv, "bench-retenciones", 30);

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        {
            Transaccion t(*bd);
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE DE MEDICION SA', 'D')"),
                         {double(kCuit)});
            bd->ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (?)"), {double(kCuit)});
            // 100.000 certificados repartidos en diez sucursales, uno de cada veinte anulado.
            const QString insercion = QStringLiteral(
                "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, nCantUnit, "
                "nImpuesto, nAdicional, nImpEvo, nImpCheq, nCheque, cBanco, cLocaBco, nCodProd, cCodComp) "
                "VALUES (?, ?, 30500010912, ?, 'BELGRANO 77', ?, 11, 1000, 2.5, 25, 2.5, 0, 0, ' ', ' ', ' ', 0, ?)");
            for (int i = 0; i < kCertificados; ++i) {
                const int sucursal = i % 10;
                const int correlativo = i / 10 + 1;
                bd->ejecutar(insercion, {double(kCuit), double(NumeroRetencion(sucursal, correlativo)), QStringLiteral("PROVEEDOR %1").arg(i % 977),
                            QDate(2024, 1, 1).addDays(i % 360).toString(Qt::ISODate), i % 20 ? QStringLiteral(" ") : QStringLiteral("A")});
            }
            bd->ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) SELECT nCuit, CAST(nRet / 1000000 AS INTEGER), "
                                        "MAX(CAST(nRet AS INTEGER) % 1000000) FROM [8264Reten] GROUP BY nCuit, CAST(nRet / 1000000 AS INTEGER)"));
            t.confirmar();
        }

        GrabadorMensajes mensajes;  // un aviso sería una falla de la medición
        Retencion r;
        r.agente = Cuit(kCuit);
        r.sujeto = Cuit(30500010912);
        r.razonSocial = QStringLiteral("FINCA LOS ALAMOS SRL");
        r.domicilio = QStringLiteral("BELGRANO 77");
        r.fecha = QDate(2024, 3, 15);
        r.valor = 1000;
        r.cantUnit = 2.5;
        r.impuesto = 25;
        r.adicional = 2.5;
        auto alta = [&]() -> double {
            QElapsedTimer t;
            t.start();
            const qint64 n = AgregarRetencion(*bd, r, 3);
            const double ms = t.nsecsElapsed() / 1e6;
            if (n == 0 || !mensajes.mostrados.isEmpty()) {
                std::fprintf(stderr, "El alta falló: %s\n", qPrintable(mensajes.textos().join(u'\n')));
                std::exit(1);
            }
            return ms;
        };
        ModeloRetenciones modelo;
        auto grilla = [&]() -> double {
            QElapsedTimer t;
            t.start();
            modelo.mostrar(*bd, Cuit(kCuit));
            // Lo que pinta la grilla al abrirse: las primeras filas.
            for (int f = 0; f < 20; ++f)
                for (int c = 0; c < 4; ++c) modelo.data(modelo.index(f, c));
            return t.nsecsElapsed() / 1e6;
        };

        const double primeraAlta = alta();
        std::vector<double> altas;
        for (int i = 0; i < ejecuciones; ++i) altas.push_back(alta());
        const double primeraGrilla = grilla();
        std::vector<double> grillas;
        for (int i = 0; i < ejecuciones; ++i) grillas.push_back(grilla());

        // Y recorrerla entera, de a páginas, como quien baja hasta el último certificado.
        QElapsedTimer recorrido;
        recorrido.start();
        while (modelo.canFetchMore({})) modelo.fetchMore({});
        std::printf("Certificados del agente: %d (%d en la grilla, recorrida entera en %.0f ms)\n", kCertificados + 1 + ejecuciones,
                    modelo.rowCount(), recorrido.nsecsElapsed() / 1e6);
        imprimirTiempos("Alta de un certificado:", primeraAlta, altas, kObjetivoAltaMs);
        imprimirTiempos("Apertura de la grilla:", primeraGrilla, grillas, kObjetivoGrillaMs);
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
