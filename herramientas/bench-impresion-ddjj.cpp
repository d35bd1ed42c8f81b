// Medición (no es una prueba): cuánto tarda imprimir en PDF una declaración jurada con sus dos
// anexos, como lo hace la orden "imprimir ddjj": cargar y calcular la declaración guardada, armar los
// códigos, rehacer las consultas guardadas, preparar las seis copias en papel (declaración, anexo de
// retenciones y anexo de percepciones, dos veces cada uno), leer de vuelta cada código que dibuja y
// escribir el PDF entero. Diez renglones de actividad y 200 filas en cada anexo (de 40 agentes), sobre
// una base cifrada armada desde data/ y las plantillas de reports/. Objetivo: mediana por debajo de
// 500 ms.
//
// Uso: bench-impresion-ddjj [-n EJECUCIONES] [--pdf ARCHIVO]
//   -n     cantidad de ejecuciones medidas (10 si se omite), después de una de calentamiento
//   --pdf  guarda el PDF de la última ejecución en ARCHIVO, para mirarlo
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/impresion.h"
#include "core/actualizacion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"
#include "declaration/declaracion.h"
#include "declaration/impresiondeclaracion.h"

#include "medicion.h"

using namespace rvx;
using namespace rvx::declaracion;

namespace {

constexpr double kObjetivoMs = 500.0;
constexpr qint64 kCuit = 20123456786;
constexpr int kFilasAnexo = 200;
constexpr int kAgentes = 40;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    int ejecuciones = 10;
    QString copiaPdf;
    if (!leerOpcionesMedicion(app.arguments(), "bench-impresion-ddjj", ejecuciones, copiaPdf)) return 2;

    // La carpeta de la aplicación con las plantillas de la declaración.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("reports"));
    for (const QString& p : {kPlantillaDeclaracion, kPlantillaAnexo})
        if (!QFile::copy(QStringLiteral(RVX_DIR_REPORTES "/") + p, dir.filePath(QStringLiteral("reports/") + p))) {
            std::fprintf(stderr, "Falta la plantilla %s en reports/.\n", qPrintable(p));
            return 1;
        }
    qputenv("RVX_APLICACION", QFile::encodeName(dir.path()));

    const QString archivo = dir.filePath(QStringLiteral("RVX-VARNO.mdb"));
    const QString pdf = dir.filePath(QStringLiteral("ddjj.pdf"));
    try {
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivo, QStringLiteral("medicion"));
        auto bd = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=medicion"));
        {
            Transaccion t(*bd);
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                                        "SELECT ?, 'Peñaloza Ñandú S.R.L.', 'D', 'San Martín', 1234, MIN(nCodLoc) FROM [8264Loca]"),
                         {double(kCuit)});
            const QList<QVariantList> rubros =
                bd->filas(QStringLiteral("SELECT nCodRubro FROM [8264Rub] ORDER BY nCodRubro LIMIT 10"));
            int orden = 0;
            for (const QVariantList& r : rubros) {
                ++orden;
                const double monto = 12345.67 * orden;
                bd->ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp, nImpuesto) "
                                            "VALUES (?, ?, ?, 3.5, ?, ?)"),
                             {double(kCuit), orden, r.value(0), monto, ImpuestoLinea(monto, 3.5)});
            }
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nMontoFSP, nTipoDDJJ) "
                                        "VALUES (?, 2024, 3, '2024-04-15', 50000, 1)"),
                         {double(kCuit)});
            for (const char* tipo : {"R", "P"})
                for (int i = 0; i < kFilasAnexo; ++i)
                    bd->ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
                                                "VALUES (?, ?, ?, 202403, ?, ?)"),
                                 {double(kCuit), i + 1, 30500010912.0 + 11 * (i % kAgentes), 10.0 + (i % 97) * 0.37,
                                  QString::fromLatin1(tipo)});
            t.confirmar();
        }

        Declaracion pedida = LimpiarForma(Cuit(kCuit));
        pedida.encabezado.anio = 2024;
        pedida.encabezado.mes = 3;
        GrabadorMensajes mensajes;  // un aviso sería una falla de la medición, no algo que mostrar
        int copias = 0;
        auto correr = [&]() -> double {
            QElapsedTimer t;
            t.start();
            const Carga c = CargarForma(*bd, pedida, QString());
            SalidaPDF salida(pdf, false);
            bool bien = c.resultado == ResultadoCarga::Cargada &&
                        ImprimirConAnexos(*bd, {c.declaracion, NombreContribuyente(*bd, Cuit(kCuit))}, salida);
            copias = salida.copias();
            const ErrorInforme e = bien ? salida.terminar() : ErrorInforme();
            const double ms = t.nsecsElapsed() / 1e6;
            if (!bien || e.hay() || copias != 6 || !mensajes.mostrados.isEmpty()) {
                std::fprintf(stderr, "La impresión falló (%d copias): %s\n%s\n", copias, qPrintable(mensajes.textos().join(u'\n')),
                             qPrintable(textoErrorImpresion(e)));
                std::exit(1);
            }
            return ms;
        };
        const double primera = correr();  // fuentes y complementos de Qt cargados por primera vez
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(correr());
        std::printf("Declaración con 10 renglones y dos anexos de %d filas (%d agentes), %d copias a PDF (%lld bytes)\n",
                    kFilasAnexo, kAgentes, copias, static_cast<long long>(QFileInfo(pdf).size()));
        informarTiempos(primera, tiempos, kObjetivoMs);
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
