// Medición (no es una prueba): el cierre de un mes que tiene 50.000 retenciones, 50.000 percepciones y
// 10.000 pagos a cuenta del agente (más otro mes que queda), las tres clases de una vez, sobre una base
// cifrada armada desde data/. Cada ejecución cierra una copia nueva de la base.
// Objetivo: mediana por debajo de 2 s.
//
// Uso: bench-cierre [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas (5 si se omite), después de una en frío
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "agents/cierre.h"
#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"

#include "medicion.h"

using namespace rvx;

namespace {

constexpr double kObjetivoMs = 2000.0;
constexpr qint64 kCuit = 20123456786;
const QString kClave = QStringLiteral(";PWD=medicion");

// Marzo de 2024 lleno y algo de abril, que el cierre no toca.
void llenar(BaseDatos& bd) {
    Transaccion t(bd);
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE DE MEDICION SA', 'D')"), {double(kCuit)});
    bd.ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (?)"), {double(kCuit)});
    auto fecha = [](int i, int mes) { return QDate(2024, mes, 1 + i % 28).toString(Qt::ISODate); };
    for (int i = 0; i < 55000; ++i)
        bd.ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, FecRet, nCodConcepto, nImpuesto, nAdicional, cCodComp) "
                                   "VALUES (?, ?, 30500010912, 'PROVEEDOR', ?, 11, 25, 2.5, ?)"),
                    {double(kCuit), double(i + 1), fecha(i, i < 50000 ? 3 : 4), i % 20 ? QStringLiteral(" ") : QStringLiteral("A")});
    for (int i = 0; i < 55000; ++i)
        bd.ejecutar(QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, cRazSoc, FecPer, nMontoImp, nImpuesto, "
                                   "nAdicional, nAlicuota) VALUES (?, '1', ?, 901, 'CLIENTE', ?, 1000, 30, 3, 3.3)"),
                    {double(kCuit), QStringLiteral("%1").arg(i + 1, 12, 10, QLatin1Char('0')), fecha(i, i < 50000 ? 3 : 4)});
    for (int i = 0; i < 11000; ++i)
        bd.ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, FecPago, cNombre, nMontoImp, nImpuesto, "
                                   "nAdicional) VALUES (?, '1', ?, ?, ?, 'COMPRADOR', 50000, 750, 75)"),
                    {double(kCuit), QStringLiteral("%1").arg(i + 1, 12, 10, QLatin1Char('0')), fecha(i, i < 10000 ? 3 : 4), fecha(i, 4)});
    t.confirmar();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const int ejecuciones = leerEjecuciones(argc, argv, "bench-cierre", 5);

    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("modelo.mdb"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), modelo, QStringLiteral("medicion"));
        {
            auto bd = BaseDatos::abrir(modelo, false, kClave);
            llenar(*bd);
            bd->cerrar();
        }
        GrabadorMensajes mensajes;  // un aviso sería una falla de la medición
        int vez = 0;
        auto cerrar = [&]() -> double {
            const QString archivo = dir.filePath(QStringLiteral("cierre-%1.mdb").arg(vez++));
            QFile::copy(modelo, archivo);
            auto bd = BaseDatos::abrir(archivo, false, kClave);
            QElapsedTimer t;
            t.start();
            const cierre::Conteos c = cierre::CerrarPeriodo(*bd, Cuit(kCuit), 2024, 3, cierre::Clases{true, true, true});
            const double ms = t.nsecsElapsed() / 1e6;
            if (!c.completo || c.retenciones != 50000 || c.percepciones != 50000 || c.pagos != 10000 || !mensajes.mostrados.isEmpty()) {
                std::fprintf(stderr, "El cierre falló: %d/%d/%d %s\n", c.retenciones, c.percepciones, c.pagos,
                             qPrintable(mensajes.textos().join(u'\n')));
                std::exit(1);
            }
            bd->cerrar();
            QFile::remove(archivo);
            return ms;
        };
        const double primera = cerrar();
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(cerrar());
        std::printf("Cierre de marzo: 50000 retenciones, 50000 percepciones y 10000 pagos a cuenta\n");
        informarTiempos(primera, tiempos, kObjetivoMs);
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
