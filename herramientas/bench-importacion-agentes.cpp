// Medición (no es una prueba): importar un archivo limpio de 100.000 retenciones (todos los controles,
// la tabla de trabajo, la numeración, UltRet, el alta final y el registro) frente al motor solo, que
// inserta las mismas 100.000 filas en 8264Reten con una sentencia preparada y una transacción, sobre
// la misma base cifrada. Objetivo: la importación tarda a lo sumo 1,5 veces lo del motor.
//
// Uso: bench-importacion-agentes [-n EJECUCIONES]
//   -n  cantidad de ejecuciones medidas de cada lado (3 si se omite), después de una de calentamiento
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <ctime>
#include <vector>

#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/reloj.h"
#include "exchange/importacionagentes.h"

#include "medicion.h"

using namespace rvx;

namespace {

constexpr int kLineas = 100000;
constexpr double kProporcion = 1.5;
constexpr qint64 kAgente = 20123456786;

struct Fila {
    qint64 nRet;
    qint64 valor;     // centavos
    qint64 importe;   // centavos, con el adicional
};

// Una sucursal por cada 10.000 certificados, monto imponible distinto en cada línea, concepto 11 al 2,5 %.
std::vector<Fila> armarFilas() {
    std::vector<Fila> filas;
    filas.reserve(kLineas);
    for (int i = 0; i < kLineas; ++i) {
        const qint64 valor = 10000 + qint64(i) * 13;
        const qint64 impuesto = (valor * 250 + 5000) / 10000;
        filas.push_back({qint64(i / 10000 + 1) * 1000000 + i % 10000 + 1, valor, (impuesto * 11 + 5) / 10});
    }
    return filas;
}

QByteArray linea(const Fila& f) {
    return QByteArray::number(kAgente) + QByteArray::number(f.nRet).rightJustified(8, '0') + "30500010912" +
           QByteArray("PROVEEDOR DE LA MEDICION").leftJustified(30) + QByteArray("SAN MARTIN 100").leftJustified(50) +
           "15032026" + QByteArray::number(f.importe).rightJustified(11, '0') + "11" +
           QByteArray::number(f.valor).rightJustified(11, '0') + "0250";
}

void comprobar(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "Error del motor: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Lo mismo que deja la importación, insertado a mano con el motor.
void insertarDesnudo(BaseDatos& bd, const std::vector<Fila>& filas) {
    sqlite3* db = bd.manejador();
    comprobar(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* s = nullptr;
    comprobar(sqlite3_prepare_v2(db,
                                 "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nImpuesto, "
                                 "nAdicional, nCodConcepto, nValor, nCantUnit, nCodProd, FecPago, nImpEvo, nCheque, nImpCheq, "
                                 "cBanco, cLocaBco, FecChq, cCodComp, nCodAgru, nRecargo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, NULL, 0, 0, 0, ' ', ' ', NULL, ' ', 0, 0)",
                                 -1, &s, nullptr),
              db);
    const QByteArray razon = QByteArray("PROVEEDOR DE LA MEDICION").leftJustified(30);
    const QByteArray domicilio = QByteArray("SAN MARTIN 100").leftJustified(50);
    for (const Fila& f : filas) {
        const qint64 impuesto = (f.importe * 10 + 5) / 11;
        sqlite3_bind_double(s, 1, double(kAgente));
        sqlite3_bind_double(s, 2, double(f.nRet));
        sqlite3_bind_double(s, 3, 30500010912.0);
        sqlite3_bind_text(s, 4, razon.constData(), int(razon.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 5, domicilio.constData(), int(domicilio.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 6, "2026-03-15", 10, SQLITE_STATIC);
        sqlite3_bind_double(s, 7, double(impuesto) / 100.0);
        sqlite3_bind_double(s, 8, double(f.importe - impuesto) / 100.0);
        sqlite3_bind_double(s, 9, 11.0);
        sqlite3_bind_double(s, 10, double(f.valor) / 100.0);
        sqlite3_bind_double(s, 11, 2.5);
        sqlite3_bind_double(s, 12, 0.0);
        comprobar(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int ejecuciones = leerEjecuciones(argc, argv, "bench-importacion-agentes", 3);
    fijarHoy(QDate(2026, 4, 1));

    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    const QString retenciones = dir.filePath(QStringLiteral("RetMedicion.txt"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, true, QStringLiteral(";PWD=medicion"));
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE', 'D')"),
                     {double(kAgente)});
        const std::vector<Fila> filas = armarFilas();
        {
            QFile f(retenciones);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            for (const Fila& x : filas) f.write(linea(x) + "\r\n");
        }
        auto vaciar = [&] {
            bd->ejecutar(QStringLiteral("DELETE FROM [8264Reten]"));
            bd->ejecutar(QStringLiteral("DELETE FROM UltRet"));
        };
        std::vector<double> cpuImportar, cpuDesnudo;
        auto importar = [&]() -> double {
            vaciar();
            QElapsedTimer t;
            t.start();
            const std::clock_t c = std::clock();
            const auto r = intercambio::ImportarArchivosAgentes(*bd, {retenciones}, dir.path());
            cpuImportar.push_back(double(std::clock() - c) * 1000.0 / CLOCKS_PER_SEC);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (r.archivos.size() != 1 || r.archivos[0].importadas != kLineas) {
                std::fprintf(stderr, "La importación falló: %d filas\n", r.archivos.value(0).importadas);
                std::exit(1);
            }
            return ms;
        };
        auto desnudo = [&]() -> double {
            vaciar();
            QElapsedTimer t;
            t.start();
            const std::clock_t c = std::clock();
            insertarDesnudo(*bd, filas);
            cpuDesnudo.push_back(double(std::clock() - c) * 1000.0 / CLOCKS_PER_SEC);
            return double(t.nsecsElapsed()) / 1e6;
        };
        importar();
        desnudo();
        std::vector<double> tImportar, tDesnudo;
        for (int i = 0; i < ejecuciones; ++i) {
            tImportar.push_back(importar());
            tDesnudo.push_back(desnudo());
        }
        const double mi = mediana(tImportar), md = mediana(tDesnudo);
        std::printf("Archivo de %d retenciones\n", kLineas);
        std::printf("importación (mediana):       %8.2f ms\n", mi);
        std::printf("motor solo (mediana):        %8.2f ms\n", md);
        std::printf("proporción:                  %8.2f\n", mi / md);
        // En una máquina cargada el tiempo de reloj incluye la espera por el procesador; el de
        // procesador de este proceso muestra lo que cuesta cada lado.
        std::printf("procesador, importación:     %8.2f ms\n", mediana(cpuImportar));
        std::printf("procesador, motor solo:      %8.2f ms\n", mediana(cpuDesnudo));
        std::printf("proporción de procesador:    %8.2f\n", mediana(cpuImportar) / mediana(cpuDesnudo));
        std::printf("objetivo: proporción <= %.1f: %s\n", kProporcion, mi <= kProporcion * md ? "cumplido" : "NO cumplido");
    } catch (const ErrorNumerado& e) {
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
