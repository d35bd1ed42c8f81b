// Medición (no es una prueba): cuánto tarda el motor de informes en una ejecución de un formulario
// de una página con un PDF417 y un Code 128 (un volante de pago) hasta el PDF terminado en disco.
// Cada ejecución es completa: lee la plantilla, interpreta las fórmulas, lee la consulta guardada de
// una base cifrada, arma la página, lee de vuelta los dos códigos y escribe el PDF. Objetivo: mediana
// por debajo de 150 ms.
//
// Uso: bench-informe [-n EJECUCIONES] [--pdf ARCHIVO]
//   -n     cantidad de ejecuciones medidas (30 si se omite), después de una de calentamiento
//   --pdf  guarda el PDF de la última ejecución en ARCHIVO, para mirarlo
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/codigos.h"
#include "common/informes.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/errornumerado.h"

#include "medicion.h"

using namespace rvx;

namespace {

// Milliseconds that the median of the measured runs is checked against when informarTiempos prints
// the result.
constexpr double kObjetivoMs = 150.0;

// The template is written to disk as is, and every run reads it again. Each column its bands name
// (nCuit, cRazSoc, FecVto, cNomLoc, PDFCode, BarCode, cConcepto, nImporte, TOTAL) must come out of
// the QBoleta query built below. The formulas Destinatario and Letras get their values from
// trabajo.formulas.
const char* const kPlantilla = R"(# Volante de pago para la medición del motor de informes.
informe titulo="Volante de Pago" consulta=QBoleta papel=A4 margenes="12 10 12 10" fuente="DejaVu Sans" tam=9
formula nombre=Destinatario valor="Para RVX"
formula nombre=Letras
estilo nombre=rotulo tam=6.5 color=gris-oscuro valinear=arriba margen=1
estilo nombre=dato tam=9.5 negrita valinear=abajo margen=1

banda encabezado-informe alto=60
  caja  x=0 y=0 ancho=186 alto=18 grosor=0.4
  texto x=3 y=2 ancho=30 alto=8 valor="RVX" tam=18 negrita
  texto x=3 y=10 ancho=40 alto=4 valor="Dirección de Rentas" tam=7.5
  texto x=46 y=3 ancho=96 alto=7 valor="VOLANTE DE PAGO" tam=13 negrita alinear=centro
  texto x=46 y=10 ancho=96 alto=4.5 valor="Formulario SI2301" tam=8 alinear=centro
  campo x=146 y=5 ancho=37 alto=9 formula=Destinatario tam=10.5 negrita alinear=centro borde=0.3 relleno=gris-claro
  caja  x=0 y=21 ancho=186 alto=16 grosor=0.3 radio=1.5
  texto x=2 y=22 ancho=40 alto=3.5 valor="C.U.I.T." estilo=rotulo
  campo x=2 y=24.5 ancho=40 alto=5.5 columna=nCuit mascara="##-########-#" estilo=dato
  texto x=44 y=22 ancho=100 alto=3.5 valor="Apellido y nombre o razón social" estilo=rotulo
  campo x=44 y=24.5 ancho=100 alto=5.5 columna=cRazSoc estilo=dato
  texto x=146 y=22 ancho=38 alto=3.5 valor="Vencimiento" estilo=rotulo
  campo x=146 y=24.5 ancho=38 alto=5.5 columna=FecVto fecha="dd/MM/yyyy" estilo=dato
  campo x=2 y=31 ancho=140 alto=5 columna=cNomLoc tam=8
  imagen  x=0 y=39 columna=PDFCode
  code128 x=96 y=40 ancho=90 alto=17 columna=BarCode leyenda alinear=centro tam=7.5

banda detalle alto=6
  campo x=0 y=0 ancho=120 alto=5.5 columna=cConcepto
  campo x=126 y=0 ancho=60 alto=5.5 columna=nImporte numero="#,##0.00" alinear=derecha
  linea x1=0 y1=5.8 x2=186 y2=5.8 grosor=0.1 color=gris trazo=puntos

banda pie-informe alto=30
  caja  x=0 y=2 ancho=186 alto=20 grosor=0.3 relleno=#f4f4f4
  texto x=2 y=3 ancho=60 alto=6 valor="Total a pagar $" tam=10 negrita
  campo x=126 y=3 ancho=58 alto=6 columna=TOTAL numero="#,##0.00" tam=11 negrita alinear=derecha
  campo x=2 y=12 ancho=182 alto=9 formula=Letras lineas=2 tam=8.5 cursiva valinear=arriba

banda pie-pagina alto=8
  linea  x1=0 y1=1.5 x2=186 y2=1.5 grosor=0.3
  pagina x=126 y=3 ancho=60 alto=4.5 tam=7.5 alinear=derecha
)";

// The loop below reads indices 0 to 11, so this array must keep at least twelve entries.
const char* const kConceptos[] = {"Ingresos Brutos", "Adicional 10% - Ley 3565", "Fondo para Salud Pública", "Sellos",
                                  "Tasa - Ley de Juegos", "Tasa Retributiva Servicio", "Tasa Derecho Anual de Inspección",
                                  "Aporte Solidario", "Multa", "Tasa Marcas y Señales", "Recargos",
                                  "Impuesto Billetes de Loteria"};

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when no platform was chosen, so an explicit QT_QPA_PLATFORM still
    // wins. The GUI application is needed for fonts and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));

    int ejecuciones = 30;
    QString copiaPdf;
    // The -n and --pdf options overwrite the defaults above. A false return means the options
    // could not be read, and the program exits with 2.
    if (!leerOpcionesMedicion(app.arguments(), "bench-informe", ejecuciones, copiaPdf)) return 2;

    QTemporaryDir dir;
    const QString plantilla = dir.filePath(QStringLiteral("crppsi2301.rpt"));
    const QString pdf = dir.filePath(QStringLiteral("volante.pdf"));
    {
        // The enclosing block closes the file, so the template is complete on disk before the
        // engine reads it.
        QFile f(plantilla);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(kPlantilla);
    }

    // Una base cifrada con el volante, el PDF417 en la tabla PDF y la consulta guardada QBoleta.
    const QString cuit = QStringLiteral("20123456786");
    // One sum feeds the PDF417 payload, the Code 128 digits, the TOTAL column and the amount in
    // words, so all four agree: 1234.56 × (1+…+12) = 1234.56 × 78 = 96295.68.
    double total = 0;
    try {
        auto bd = BaseDatos::crear(dir.filePath(QStringLiteral("RVX-VARNO.mdb")), QStringLiteral(";PWD=medicion"));
        bd->ejecutarGuion(QStringLiteral(
            "CREATE TABLE Volante (nCuit DOUBLE, cRazSoc TEXT, FecVto TEXT, cNomLoc TEXT);"
            "CREATE TABLE Concepto (nOrden INTEGER, cConcepto TEXT, nImporte DOUBLE);"));
        bd->ejecutar(QStringLiteral("INSERT INTO Volante VALUES (?, 'Peñaloza Ñandú', '2024-04-20', 'Luján de Cuyo, Mendoza')"),
                     {cuit.toDouble()});
        // The payload is the fixed header fields plus the name padded to 30 characters. Then come
        // one 11-digit centavo amount per concept and the total; for example, 1234.56 becomes
        // "00000123456".
        QString carga = QStringLiteral("301") + cuit + QStringLiteral("2024") + QStringLiteral("03") + QStringLiteral("20240420") +
                        QStringLiteral("Peñaloza Ñandú").leftJustified(30, QLatin1Char(' '));
        for (int i = 0; i < 12; ++i) {
            const double importe = (i + 1) * 1234.56;
            total += importe;
            bd->ejecutar(QStringLiteral("INSERT INTO Concepto VALUES (?, ?, ?)"), {i, QString::fromUtf8(kConceptos[i]), importe});
            // llround, not truncation, keeps amounts such as 1234.56 × 100 from losing a centavo
            // to binary rounding.
            carga += QStringLiteral("%1").arg(qint64(std::llround(importe * 100)), 11, 10, QLatin1Char('0'));
        }
        carga += QStringLiteral("%1").arg(qint64(std::llround(total * 100)), 11, 10, QLatin1Char('0'));
        if (!CodificarPDF417(carga)) {
            std::fprintf(stderr, "No se pudo armar el PDF417.\n");
            return 1;
        }
        // The QBoleta join picks up this image by nCuit, so it is stored under the same CUIT as
        // the Volante row.
        GuardarImagenPDF(*bd, cuit);
        // These are 3 + 11 + 4 + 2 + 11 + 8 = 39 digits. The total comes before the due date here,
        // while the PDF417 payload puts the date first.
        const QString digitos = QStringLiteral("301") + cuit + QStringLiteral("2024") + QStringLiteral("03") +
                                QStringLiteral("%1").arg(qint64(std::llround(total * 100)), 11, 10, QLatin1Char('0')) +
                                QStringLiteral("20240420");
        // One Volante row, joined to its PDF row, is cross-joined with the twelve Concepto rows,
        // which gives twelve detail rows ordered by nOrden. TOTAL and BarCode are literals, so
        // they repeat on every row for the header and footer bands to read.
        bd->crearConsulta(QStringLiteral("QBoleta"),
                          QStringLiteral("SELECT %1 AS TOTAL, %2 AS BarCode, V.nCuit, V.cRazSoc, V.FecVto, V.cNomLoc, "
                                         "C.cConcepto, C.nImporte, PDF.PDFCode FROM Volante V INNER JOIN PDF ON PDF.nCuit = V.nCuit, "
                                         "Concepto C ORDER BY C.nOrden")
                              .arg(BaseDatos::literal(total), LiteralCode128(digitos)));

        TrabajoInforme trabajo;
        trabajo.plantilla = plantilla;
        // The amount in words is put between single quotes to form the formula text.
        trabajo.formulas = {QStringLiteral("Destinatario='Para RVX'"), QStringLiteral("Letras='") + ImporteEnLetras(total) + QLatin1Char('\'')};

        // Each timed run covers the whole chain up to the PDF on disk. Any report error ends the
        // program, so a failed run never reaches the statistics.
        auto correr = [&]() -> double {
            QElapsedTimer t;
            t.start();
            const ErrorInforme e = imprimirPDF(*bd, trabajo, pdf);
            const double ms = t.nsecsElapsed() / 1e6;
            if (e.hay()) {
                std::fprintf(stderr, "%s\n", qPrintable(textoErrorImpresion(e)));
                std::exit(1);
            }
            return ms;
        };
        // The first run only warms up and is reported apart; it is not in the vector the median is
        // taken from.
        const double primera = correr();  // fuentes y complementos de Qt cargados por primera vez
        std::vector<double> tiempos;
        for (int i = 0; i < ejecuciones; ++i) tiempos.push_back(correr());
        std::printf("Formulario de una página con PDF417 y Code 128, a PDF (%lld bytes)\n",
                    static_cast<long long>(QFileInfo(pdf).size()));
        informarTiempos(primera, tiempos, kObjetivoMs);
        // The copy is made after every run has finished, so it holds the last run's output. The
        // old file is removed first because QFile::copy does not overwrite an existing target.
        if (!copiaPdf.isEmpty()) {
            QFile::remove(copiaPdf);
            QFile::copy(pdf, copiaPdf);
        }
    } catch (const ErrorNumerado& e) {
        // Errors from creating the database, running statements or building the query end here,
        // reported with their number and exit code 1.
        std::fprintf(stderr, "Error %d\n%s\n", e.numero(), qPrintable(e.descripcion()));
        return 1;
    }
    return 0;
}
