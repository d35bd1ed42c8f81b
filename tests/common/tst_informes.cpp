// El motor de informes: la plantilla de prueba (tests/common/plantillas/prueba.rpt) llenada con una
// consulta guardada sobre una copia de la base entregada, impresa a PDF y leída como la leería el
// organismo: el texto con pdftotext y los códigos con ZXingReader sobre la página rasterizada.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/locale.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "common/informes.h"
#include "common/letras.h"
#include "common/ventanas/informeventana.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/mensajes.h"

using namespace rvx;
using prueba::Locale;
using prueba::correr;
using prueba::leerCodigo;
using prueba::programa;
using prueba::rasterizar;
using prueba::textoPDF;

namespace {

// kCuit and kNombre feed the inserted rows, the expected bar code digits and the PDF417 content,
// so all three stay consistent.
const QString kCuit = QStringLiteral("20123456786");
// The ñ and Ñ test accents both in the extracted text and in the single-byte PDF417 content.
const QString kNombre = QStringLiteral("Peñaloza Ñandú");
constexpr int kFilas = 45;  // 33 entran en la primera página: el detalle sigue en la segunda

// Los 39 dígitos del código de barras de una declaración jurada impresa.
QString digitosBarras(double total) {
    // Layout: "201", the eleven CUIT digits, year, month, the total in cents padded to eleven, and
    // the due date. That is 3+11+4+2+11+8 = 39 digits. llround keeps binary error from losing a
    // cent.
    return QStringLiteral("201") + kCuit + QStringLiteral("2024") + QStringLiteral("03") +
           QStringLiteral("%1").arg(qint64(std::llround(total * 100)), 11, 10, QLatin1Char('0')) + QStringLiteral("20240415");
}

// Los 478 caracteres del PDF417 de una declaración jurada impresa, con el nombre acentuado.
QString cargaPDF417(const QList<QList<double>>& lineas) {
    // The header is "201", CUIT, year, month, "0", date and the name padded to 30: 3+11+4+2+1+8+30
    // = 59 characters.
    QString t = QStringLiteral("201") + kCuit + QStringLiteral("2024") + QStringLiteral("03") + QStringLiteral("0") +
                QStringLiteral("20240415") + kNombre.leftJustified(30, QLatin1Char(' '));
    // Converts to cents, rounds and zero-pads to the given width; an alícuota of 3.5 with width 4
    // gives "0350".
    auto cent = [](double v, int ancho) { return QStringLiteral("%1").arg(qint64(std::llround(v * 100)), ancho, 10, QLatin1Char('0')); };
    // Exactly ten lines of 6+11+4+11 = 32 characters each. Lines past the tenth are dropped and
    // missing ones are padded, so 59 + 320 + 9×11 = 478.
    for (int i = 0; i < 10; ++i) {
        if (i < lineas.size())
            t += QStringLiteral("%1").arg(qint64(lineas[i][0]), 6) + cent(lineas[i][1], 11) + cent(lineas[i][2], 4) +
                 cent(lineas[i][3], 11);
        else
            t += QString(6, QLatin1Char(' ')) + QString(26, QLatin1Char('0'));
    }
    // Nine fixed amounts, 1000.50, 2001.00 and so on, each eleven digits in cents, close the
    // content.
    for (int i = 0; i < 9; ++i) t += cent(1000.5 * (i + 1), 11);
    return t;
}

}  // namespace

// Every test relies on the base, the saved query and the expected code contents built once in
// initTestCase. Tests that change PruebaInforme put the name back before they check anything.
class TstInformes : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // bd_ is released before entorno_ in cleanupTestCase, so the base opened from a path inside
    // the environment is closed first.
    std::shared_ptr<BaseDatos> bd_;
    // The 478-character PDF417 content that the printed code must give back byte for byte.
    QString carga_;
    // The 39 digits behind the Code 128 of the saved query.
    QString digitos_;
    // Sum of the per-line taxes, rounded to cents once all are added.
    double total_ = 0;
    QString primeraActividad_, ultimaActividad_;

    // Templates are named by file only, so the engine finds them in this folder. Both the copied
    // prueba.rpt and every written template go here.
    QString reportes() const { return entorno_->carpetaApp() + QStringLiteral("/reports"); }
    // Truncate lets a data-driven test write the same template name with new text on each row. The
    // text is written as UTF-8 so accents and "…" survive.
    void escribirPlantilla(const QString& nombre, const QString& texto) {
        QFile f(QDir(reportes()).filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    // The second entry "''" is an empty slot. The total is formatted with the current default
    // locale, so it matches what a test sets through Locale before printing.
    QStringList formulas() const {
        return {QStringLiteral("Destinatario='Para RVX'"), QStringLiteral("''"),
                QStringLiteral("Total='") + formatearNumero(total_, QStringLiteral("#,##0.00"), QLocale()) + QLatin1Char('\''),
                QStringLiteral("Letras='") + ImporteEnLetras(total_) + QLatin1Char('\'')};
    }
    // Only the template and the formulas are set; every other field keeps its default.
    TrabajoInforme trabajo() const {
        TrabajoInforme t;
        t.plantilla = QStringLiteral("prueba.rpt");
        t.formulas = formulas();
        return t;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() {
        bd_.reset();
        entorno_.reset();
    }

    void formatos();
    void formulasTexto_data();
    void formulasTexto();

    void textoImpreso_data();
    void textoImpreso();
    void codigosImpresos();
    void volantesImpresosSeLeen();
    void paginasElegidas();
    void cadaEjecucionLeeLosDatos();
    void copiasEnUnPDF();
    void loQueNoCabeSeAvisa();
    void mascaraSinValorSaleVacia();
    void bandasJuntasOPartidas_data();
    void bandasJuntasOPartidas();
    void errores_data();
    void errores();
    void codigoQueNoSeLee_data();
    void codigoQueNoSeLee();

    void impresoraSinImpresoraEscribePDF();
    void errorDeImpresionSeMuestra();
    void vistaPrevia();
};

// Order matters. The PDF table row must exist before QPrueba is used, because its INNER JOIN on
// PDF would otherwise return no rows.
void TstInformes::initTestCase() {
    entorno_ = std::make_unique<prueba::Entorno>();
    QDir().mkpath(reportes());
    QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_PRUEBAS "/common/plantillas/prueba.rpt"), reportes() + QStringLiteral("/prueba.rpt")));
    bd_ = prueba::Entorno::abrir(entorno_->copiarEntregada(entorno_->ruta(QStringLiteral("base"))));

    // Las líneas de la declaración: 45 actividades de la base entregada con sus alícuotas.
    bd_->ejecutar(QStringLiteral("CREATE TABLE PruebaInforme (nOrden INTEGER, nCuit DOUBLE, cRazSoc TEXT, nAnoDec DOUBLE, "
                                 "nMesDec DOUBLE, FecVenc TEXT, nCodLoc DOUBLE, nCodRubro DOUBLE, nMontoImp DOUBLE, "
                                 "nImpuesto DOUBLE)"));
    // ORDER BY with LIMIT picks the same first 45 activities on every run. The size check fails
    // early if the delivered base has fewer.
    const auto rubros = bd_->filas(QStringLiteral("SELECT nCodRubro, nAlicuota, cNomRubro FROM [8264Rub] ORDER BY nCodRubro LIMIT ?"),
                                   {kFilas});
    QCOMPARE(rubros.size(), kFilas);
    QList<QList<double>> lineas;
    for (int i = 0; i < kFilas; ++i) {
        // The first amount is large so that grouping shows; the others step by 7919.37 and are
        // rounded to cents. For i = 1: (7919.37 + 0.05) × 100 rounds to 791942, which is 7919.42.
        const double monto = i == 0 ? 1234567.89 : std::round((i * 7919.37 + 0.05) * 100) / 100;
        const double alicuota = rubros[i][1].toDouble();
        // The alícuota is a percentage and the tax is rounded to cents. For example, 7919.42 × 3 =
        // 23758.26 rounds to 23758, which is 237.58.
        const double impuesto = std::round(monto * alicuota) / 100;
        total_ += impuesto;
        lineas << QList<double>{rubros[i][0].toDouble(), monto, alicuota, impuesto};
        bd_->ejecutar(QStringLiteral("INSERT INTO PruebaInforme VALUES (?, ?, ?, 2024, 3, '2024-04-15', 5005, ?, ?, ?)"),
                      {i, kCuit.toDouble(), kNombre, rubros[i][0], monto, impuesto});
    }
    // Rounding the sum removes the binary error built up over 45 additions, so it matches the
    // printed total.
    total_ = std::round(total_ * 100) / 100;
    primeraActividad_ = rubros.first()[2].toString();
    ultimaActividad_ = rubros.last()[2].toString();

    // El PDF417 en la tabla PDF, como lo deja la declaración antes de imprimir.
    carga_ = cargaPDF417(lineas);
    // The content length and both encoders are checked here, so a failure points at the code and
    // not at the printing tests.
    QCOMPARE(carga_.size(), 478);
    QVERIFY(!ImagenPDF417(carga_).isNull());
    QVERIFY(CodificarPDF417(carga_));
    // Writes the PDF417 image row for kCuit that QPrueba joins on.
    QVERIFY(GenerarImagenPDF(*bd_, kCuit));

    digitos_ = digitosBarras(total_);
    QCOMPARE(digitos_.size(), 39);
    // The BarCode column is the same SQL literal, built from the 39 digits, on every row.
    bd_->crearConsulta(QStringLiteral("QPrueba"),
                       QStringLiteral("SELECT t.nCuit, t.cRazSoc, t.nAnoDec, t.nMesDec, t.FecVenc, L.cNomLoc, L.cNomProv, L.nCodPost, "
                                      "t.nCodRubro, R.cNomRubro, t.nMontoImp, R.nAlicuota, t.nImpuesto, PDF.PDFCode, %1 AS BarCode "
                                      "FROM PruebaInforme t INNER JOIN [8264Rub] R ON R.nCodRubro = t.nCodRubro "
                                      "INNER JOIN [8264Loca] L ON L.nCodLoc = t.nCodLoc INNER JOIN PDF ON PDF.nCuit = t.nCuit "
                                      "ORDER BY t.nOrden")
                           .arg(LiteralCode128(digitos_)));
}

// ---------------------------------------------------------------------------------- formatos

// Los números con patrón se prueban con los importes (tst_importes.cpp): el motor usa formatearNumero.
void TstInformes::formatos() {
    // A trailing time part is accepted. Text that is not a date comes back unchanged.
    QCOMPARE(formatearFecha(QStringLiteral("2024-04-15"), QStringLiteral("dd/MM/yyyy")), QStringLiteral("15/04/2024"));
    QCOMPARE(formatearFecha(QStringLiteral("2024-04-05 00:00:00"), QStringLiteral("d/M/yy")), QStringLiteral("5/4/24"));
    QCOMPARE(formatearFecha(QStringLiteral("no es fecha"), QStringLiteral("dd/MM/yyyy")), QStringLiteral("no es fecha"));
    // Masks pad with leading zeros to fill every '#'. A value longer than the mask gives an empty
    // string.
    QCOMPARE(aplicarMascara(20123456786.0, QStringLiteral("##-########-#")), QStringLiteral("20-12345678-6"));
    QCOMPARE(aplicarMascara(QStringLiteral("305"), QStringLiteral("#####")), QStringLiteral("00305"));
    QCOMPARE(aplicarMascara(QStringLiteral("123456"), QStringLiteral("###")), QString());
    const QString tipos = QStringLiteral("1=Original;0=Rectificativa");
    // Keys match by numeric value, so 1, 0.0 and "1.0" all find their entry. A value with no entry
    // comes back as its own text, and a key mapped to nothing gives an empty string.
    QCOMPARE(textoDeValores(1, tipos), QStringLiteral("Original"));
    QCOMPARE(textoDeValores(0.0, tipos), QStringLiteral("Rectificativa"));
    QCOMPARE(textoDeValores(QStringLiteral("1.0"), tipos), QStringLiteral("Original"));
    QCOMPARE(textoDeValores(7, tipos), QStringLiteral("7"));
    QCOMPARE(textoDeValores(0, QStringLiteral("1=X;0=")), QString());
}

void TstInformes::formulasTexto_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("bien");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("valor");
    QTest::newRow("simple") << "Destinatario='Para RVX'" << true << "Destinatario" << "Para RVX";
    QTest::newRow("espacios") << "  Letras = 'Son pesos mil'  " << true << "Letras" << "Son pesos mil";
    // A doubled single quote inside single quotes is one literal quote.
    QTest::newRow("comilla duplicada") << "aFavor='D''Angelo'" << true << "aFavor" << "D'Angelo";
    QTest::newRow("comillas dobles") << "Titulo=\"ANEXO\"" << true << "Titulo" << "ANEXO";
    QTest::newRow("vacío entre comillas") << "Total=''" << true << "Total" << "";
    QTest::newRow("número") << "Copias=2" << true << "Copias" << "2";
    // Both "''" and an empty text parse as a valid formula with empty name and value.
    QTest::newRow("lugar vacío") << "''" << true << "" << "";
    QTest::newRow("texto vacío") << "" << true << "" << "";
    QTest::newRow("sin cerrar") << "Destinatario='Para RVX" << false << "" << "";
    QTest::newRow("sin comillas") << "Destinatario=Para RVX" << false << "" << "";
    QTest::newRow("sin igual") << "Destinatario" << false << "" << "";
    QTest::newRow("sobra texto") << "Destinatario='a' 'b'" << false << "" << "";
    // The name must not start with a digit.
    QTest::newRow("nombre inválido") << "1x='a'" << false << "" << "";
}

void TstInformes::formulasTexto() {
    QFETCH(QString, texto);
    QFETCH(bool, bien);
    QFETCH(QString, nombre);
    QFETCH(QString, valor);
    QString n, v, motivo;
    // Every rejection must also fill motivo.
    QCOMPARE(interpretarFormula(texto, &n, &v, &motivo), bien);
    if (bien) {
        QCOMPARE(n, nombre);
        QCOMPARE(v, valor);
    } else {
        // An empty reason would leave the user with no hint, so it counts as a failure.
        QVERIFY(!motivo.isEmpty());
    }
}

// ---------------------------------------------------------------------------------- PDF

void TstInformes::textoImpreso_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("primerMonto");
    QTest::newRow("coma decimal (es_AR)") << QStringLiteral("es_AR") << QStringLiteral("1.234.567,89");
    QTest::newRow("punto decimal (en_US)") << QStringLiteral("en_US") << QStringLiteral("1,234,567.89");
}

// REQUIERE needs the external tool that reads the PDF back. While l lives, the row's locale is the
// default one used by the engine and by formulas().
void TstInformes::textoImpreso() {
    REQUIERE("pdftotext", "poppler-utils");
    QFETCH(QString, locale);
    QFETCH(QString, primerMonto);
    Locale l{QLocale(locale)};
    const QString pdf = entorno_->ruta(QStringLiteral("texto-%1.pdf").arg(locale));
    QStringList avisos;
    // Warnings such as cut text are collected apart from errors. This template must print with
    // none.
    const ErrorInforme e = imprimirPDF(*bd_, trabajo(), pdf, &avisos);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
    // Para mirar la página: RVX_PRUEBA_SALIDA=carpeta guarda una copia del PDF.
    if (const QString salida = qEnvironmentVariable("RVX_PRUEBA_SALIDA"); !salida.isEmpty())
        QFile::copy(pdf, QDir(salida).filePath(QFileInfo(pdf).fileName()));

    const QString texto = textoPDF(pdf);
    // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty piece after
    // the last one.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    const QString& p1 = paginas[0];
    const QString& p2 = paginas[1];
    // Textos fijos, datos con acentos y formatos.
    QVERIFY(p1.contains(QStringLiteral("DECLARACIÓN JURADA MENSUAL")));
    QVERIFY(p1.contains(QStringLiteral("Dirección de Rentas")));
    QVERIFY2(p1.contains(kNombre), qPrintable(p1));
    QVERIFY(p1.contains(QStringLiteral("Luján de Cuyo")));
    QVERIFY(p1.contains(QStringLiteral("20-12345678-6")));
    QVERIFY(p1.contains(QStringLiteral("15/04/2024")));
    // Month and year are printed as separate fields, so only the month and its separator are
    // sought.
    QVERIFY(p1.contains(QStringLiteral("03 /")));
    QVERIFY(p1.contains(QStringLiteral("5507")));
    QVERIFY(p1.contains(primerMonto));
    QVERIFY(p1.contains(primeraActividad_));
    // Sin ligaduras: "fi" se lee como dos letras.
    QVERIFY(p1.contains(QStringLiteral("Verificación")));
    // U+FB01 is the "fi" ligature. Its absence shows the text is drawn letter by letter, so
    // pdftotext reads the words whole.
    QVERIFY(!texto.contains(QChar(0xFB01)));
    // Fórmulas: la copia, el total formateado y el importe en letras.
    QVERIFY(p1.contains(QStringLiteral("Para RVX")));
    const QString total = formatearNumero(total_, QStringLiteral("#,##0.00"), QLocale());
    QVERIFY2(p2.contains(total), qPrintable(total));
    const QString letras = ImporteEnLetras(total_);
    // simplified() turns line breaks into single spaces. Only the first 30 characters are sought,
    // since the amount in words may span lines.
    QVERIFY2(p2.simplified().contains(letras.left(30)), qPrintable(letras));
    // El detalle pasa a la segunda página con su encabezado; el pie informe va al final.
    QVERIFY(p2.contains(ultimaActividad_));
    QVERIFY(!p1.contains(ultimaActividad_));
    QVERIFY(p2.contains(QStringLiteral("Monto imponible $")));
    QVERIFY(p2.contains(QStringLiteral("Firma del contribuyente")));
    QVERIFY(!p1.contains(QStringLiteral("Firma del contribuyente")));
    QVERIFY(p1.contains(QStringLiteral("Página 1 de 2")));
    QVERIFY(p2.contains(QStringLiteral("Página 2 de 2")));
    // The column header appears once on page 1, so the detail header is not printed twice there.
    QCOMPARE(int(p1.count(QStringLiteral("Alícuota %"))), 1);
}

// The first page is rasterized and each symbology is read separately from the same image.
void TstInformes::codigosImpresos() {
    REQUIERE("pdftoppm", "poppler-utils");
    REQUIERE("ZXingReader", "zxing-cpp-tools");
    const QString pdf = entorno_->ruta(QStringLiteral("codigos.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, trabajo(), pdf);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    QTemporaryDir dir;
    const QString png = rasterizar(pdf, dir.path());
    QVERIFY(QFile::exists(png));
    // El Code 128 trae los 39 dígitos y el "0" que CodigoBarras128 agrega para el juego C.
    QCOMPARE(QString::fromLatin1(leerCodigo(png, QStringLiteral("Code128"))), digitos_ + QLatin1Char('0'));
    // El PDF417, los 478 bytes en la página 1252, "Peñaloza Ñandú" incluido.
    const QByteArray leido = leerCodigo(png, QStringLiteral("PDF417"));
    QCOMPARE(leido.size(), 478);
    // TextoAnsi gives the single-byte form, so the comparison is over the 478 bytes the reader
    // returns.
    QCOMPARE(leido, TextoAnsi(carga_));
}

// Los Code 128 de volantes con rachas de 06 (la del de 06/2006 se leía como otro volante válido),
// puestos como los pone un formulario: en la consulta guardada con LiteralCode128 y en una fórmula
// "Nombre='...'" con CodigoBarras128. Impresos por el motor, el lector lee exactamente esos dígitos.
void TstInformes::volantesImpresosSeLeen() {
    REQUIERE("pdftoppm", "poppler-utils");
    REQUIERE("ZXingReader", "zxing-cpp-tools");
    const QStringList volantes{QStringLiteral("301203033561192006060000774921620060731"),
                               QStringLiteral("0606"),
                               QStringLiteral("06060606060606060606060606060606060606"),
                               // los tres últimos pares 06 y el control también 6
                               QStringLiteral("3012030335611920060600000089216200060606"),
                               QStringLiteral("301203033561192006120000774921620060731")};
    // One SELECT per volante joined with UNION ALL gives one detail row each, ordered by n.
    QStringList filas;
    for (int i = 0; i < volantes.size(); ++i)
        filas << QStringLiteral("SELECT %1 AS n, %2 AS BarCode").arg(i).arg(LiteralCode128(volantes[i]));
    bd_->crearConsulta(QStringLiteral("QVolantes"), filas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY n"));
    // The report header draws the formula's code once, and each detail row draws the BarCode
    // column.
    escribirPlantilla(QStringLiteral("volantes.rpt"),
                      QStringLiteral("informe consulta=QVolantes margenes=10\n"
                                     "formula nombre=Barras\n"
                                     "banda encabezado-informe alto=24\n"
                                     "  code128 x=0 y=2 ancho=120 alto=18 formula=Barras modulo=0.254\n"
                                     "banda detalle alto=24\n"
                                     "  code128 x=0 y=2 ancho=120 alto=18 columna=BarCode modulo=0.254 leyenda tam=7\n"));
    TrabajoInforme t;
    t.plantilla = QStringLiteral("volantes.rpt");
    // La fórmula lleva otro volante: el lector informa una sola vez un mismo código de una página.
    const QString porFormula = QStringLiteral("0606060606301203033561192006060000774921");
    t.formulas = {QStringLiteral("Barras='") + CodigoBarras128(porFormula) + QLatin1Char('\'')};
    const QString pdf = entorno_->ruta(QStringLiteral("volantes.pdf"));
    QStringList avisos;
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf, &avisos);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(QLatin1Char('\n'))));
    QTemporaryDir dir;
    const QString png = rasterizar(pdf, dir.path());
    // Each output line starts with the image's file name, which is cut off at "Code128" below.
    const QStringList leidos = QString::fromLatin1(correr(programa("ZXingReader"), {QStringLiteral("-noscale"), QStringLiteral("-format"),
                                                                                     QStringLiteral("Code128"), QStringLiteral("-1"), png}))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList esperados{QStringLiteral("Code128 \"%1\"").arg(porFormula)};
    // An odd number of digits gets a trailing "0" for code set C, which encodes digit pairs.
    // "0606" is even and stays as is.
    for (const QString& v : volantes) esperados << QStringLiteral("Code128 \"%1\"").arg(v.size() % 2 ? v + QLatin1Char('0') : v);
    QStringList sinArchivo;
    for (const QString& l : leidos) sinArchivo << l.mid(l.indexOf(QStringLiteral("Code128")));
    // The order in which the reader reports symbols is not tied to the page layout, so both lists
    // are sorted.
    sinArchivo.sort();
    esperados.sort();
    QCOMPARE(sinArchivo, esperados);
}

void TstInformes::paginasElegidas() {
    REQUIERE("pdftotext", "poppler-utils");
    TrabajoInforme t = trabajo();
    // Asking for pages 2 to 999 prints only page 2, which still says "de 2": the total counts
    // every page, not just the printed ones.
    t.primeraPagina = 2;
    t.ultimaPagina = 999;  // "Hasta" vacío en el diálogo de reimpresión
    const QString pdf = entorno_->ruta(QStringLiteral("pagina2.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    const QStringList paginas = textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 1);
    QVERIFY(paginas[0].contains(QStringLiteral("Página 2 de 2")));
    QVERIFY(!paginas[0].contains(kNombre));  // la cabecera del formulario va solo en la primera

    ErrorInforme error;
    t.primeraPagina = 1;
    t.ultimaPagina = 1;
    // preparar lays out every page even when only page 1 is asked for. paginas() stays 2,
    // ultimaPagina() becomes 1 and all 45 rows are read.
    const auto inf = Informe::preparar(*bd_, t, error);
    QVERIFY(inf);
    QCOMPARE(inf->paginas(), 2);
    QCOMPARE(inf->ultimaPagina(), 1);
    QCOMPARE(inf->filas(), kFilas);
}

void TstInformes::cadaEjecucionLeeLosDatos() {
    REQUIERE("pdftotext", "poppler-utils");
    // The name is changed to show the engine reads the table when it prints and keeps no earlier
    // copy.
    bd_->ejecutar(QStringLiteral("UPDATE PruebaInforme SET cRazSoc = ?"), {QStringLiteral("Güemes Añasco")});
    const QString pdf = entorno_->ruta(QStringLiteral("fresca.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, trabajo(), pdf);
    // The name is put back before any check, because a failing QVERIFY returns early and would
    // leave the shared table changed for later tests.
    bd_->ejecutar(QStringLiteral("UPDATE PruebaInforme SET cRazSoc = ?"), {kNombre});
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    const QString texto = textoPDF(pdf);
    QVERIFY(texto.contains(QStringLiteral("Güemes Añasco")));
    QVERIFY(!texto.contains(kNombre));
}

// Las copias de una orden sin ventana van a un PDF, cada una desde una hoja nueva y con los datos que
// había cuando llegó; sin copias no se escribe nada.
void TstInformes::copiasEnUnPDF() {
    REQUIERE("pdftotext", "poppler-utils");
    const QString pdf = entorno_->ruta(QStringLiteral("copias.pdf"));
    {
        // Finishing with no copies is an error and must not create the file.
        SalidaPDF vacia(pdf, false);
        QVERIFY(vacia.terminar().hay());
        QVERIFY(!QFile::exists(pdf));
    }
    SalidaPDF salida(pdf, false);
    // Each copy is two pages. The second copy is built after the name change, so the output holds
    // the data of the moment each copy was added.
    QVERIFY(!salida.copia(*bd_, trabajo(), {}).hay());
    bd_->ejecutar(QStringLiteral("UPDATE PruebaInforme SET cRazSoc = ?"), {QStringLiteral("Güemes Añasco")});
    TrabajoInforme segunda = trabajo();
    segunda.formulas[0] = QStringLiteral("Destinatario='P/Contribuyente'");
    const ErrorInforme e = salida.copia(*bd_, segunda, {});
    // The name is put back before any check, for the same reason as in cadaEjecucionLeeLosDatos.
    bd_->ejecutar(QStringLiteral("UPDATE PruebaInforme SET cRazSoc = ?"), {kNombre});
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    QVERIFY(!QFile::exists(pdf));  // se escribe al terminar, entero
    QVERIFY(!salida.terminar().hay());
    const QStringList paginas = textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Two copies of two pages each: pages 0 and 2 start a copy, page 3 ends the second one.
    QCOMPARE(paginas.size(), 4);
    QVERIFY(paginas[0].contains(QStringLiteral("Para RVX")) && paginas[0].contains(kNombre));
    QVERIFY(paginas[2].contains(QStringLiteral("P/Contribuyente")) && paginas[2].contains(QStringLiteral("Güemes Añasco")));
    QVERIFY(paginas[3].contains(QStringLiteral("Página 2 de 2")));
}

void TstInformes::loQueNoCabeSeAvisa() {
    REQUIERE("pdftotext", "poppler-utils");
    // The image lives in the reports folder, and the template names it by file only.
    QImage logo(40, 20, QImage::Format_RGB32);  // una imagen fija junto a la plantilla
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(QDir(reportes()).filePath(QStringLiteral("logo.png"))));
    escribirPlantilla(QStringLiteral("angosta.rpt"),
                      QStringLiteral("informe consulta=QPrueba margenes=10\n"
                                     "banda encabezado-informe alto=30\n"
                                     "  campo x=0 y=0 ancho=14 alto=5 columna=cRazSoc tam=10\n"
                                     "  campo x=0 y=6 ancho=60 alto=9 columna=cRazSoc tam=10 lineas=2\n"
                                     "  campo x=0 y=16 ancho=5 alto=5 columna=nMontoImp numero=\"#,##0.00\" tam=10\n"
                                     "  campo x=0 y=22 ancho=24 alto=5 columna=nMontoImp numero=\"#,##0.00\" tam=10\n"
                                     "  imagen x=30 y=16 ancho=10 alto=10 archivo=logo.png\n"));
    TrabajoInforme t;
    t.plantilla = QStringLiteral("angosta.rpt");
    const QString pdf = entorno_->ruta(QStringLiteral("angosta.pdf"));
    QStringList avisos;
    Locale l{QLocale(QStringLiteral("es_AR"))};
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf, &avisos);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    // El nombre en 14 mm se acorta con "…" y lo avisa; en 60 mm entra; el importe en 5 mm sale
    // "###" y lo avisa; en 24 mm entra achicando la letra, sin aviso.
    QCOMPARE(avisos.size(), 2);
    QVERIFY2(avisos[0].contains(QStringLiteral("línea 3")) && avisos[0].contains(QStringLiteral("…")), qPrintable(avisos[0]));
    QVERIFY2(avisos[1].contains(QStringLiteral("línea 5")) && avisos[1].contains(QStringLiteral("###")), qPrintable(avisos[1]));
    const QString texto = textoPDF(pdf);
    QVERIFY(texto.contains(QStringLiteral("…")));
    QVERIFY(texto.contains(kNombre));
    QVERIFY(texto.contains(QStringLiteral("1.234.567,89")));
}

// Una C.U.I.T. nula o vacía (un certificado anulado, un sujeto sin C.U.I.T.) no sale como
// "00-00000000-0": sale vacía, como cualquier campo sin valor.
void TstInformes::mascaraSinValorSaleVacia() {
    REQUIERE("pdftotext", "poppler-utils");
    // A null, an empty and a blank value next to a real number, all printed through the same mask.
    bd_->crearConsulta(QStringLiteral("QMascaras"), QStringLiteral("SELECT NULL AS nula, '' AS vacia, ' ' AS blanca, 20123456786 AS nCuit"));
    escribirPlantilla(QStringLiteral("mascaras.rpt"),
                      QStringLiteral("informe consulta=QMascaras margenes=10\n"
                                     "banda detalle alto=24\n"
                                     "  campo x=0 y=0 ancho=40 alto=5 columna=nula mascara=\"##-########-#\" antes=\"nula:\"\n"
                                     "  campo x=0 y=6 ancho=40 alto=5 columna=vacia mascara=\"##-########-#\" antes=\"vacia:\"\n"
                                     "  campo x=0 y=12 ancho=40 alto=5 columna=blanca mascara=\"##-########-#\" antes=\"blanca:\"\n"
                                     "  campo x=0 y=18 ancho=40 alto=5 columna=nCuit mascara=\"##-########-#\"\n"));
    TrabajoInforme t;
    t.plantilla = QStringLiteral("mascaras.rpt");
    const QString pdf = entorno_->ruta(QStringLiteral("mascaras.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    const QString texto = textoPDF(pdf);
    QVERIFY(texto.contains(QStringLiteral("20-12345678-6")));
    // No ":" anywhere means the "antes" prefixes were dropped too: a field with no value prints
    // nothing at all.
    QVERIFY2(!texto.contains(QStringLiteral("00-00000000-0")) && !texto.contains(QStringLiteral(":")), qPrintable(texto));
}

void TstInformes::bandasJuntasOPartidas_data() {
    QTest::addColumn<QString>("juntos");
    QTest::addColumn<QStringList>("enPagina1");
    QTest::addColumn<QStringList>("enPagina2");
    QTest::newRow("juntos: el pie entero a la página siguiente")
        << "si" << QStringList{QStringLiteral("FILA 6")} << QStringList{QStringLiteral("PIE ARRIBA"), QStringLiteral("PIE ABAJO")};
    QTest::newRow("partida: cada elemento donde cabe")
        << "no" << QStringList{QStringLiteral("FILA 6"), QStringLiteral("PIE ARRIBA")} << QStringList{QStringLiteral("PIE ABAJO")};
}

void TstInformes::bandasJuntasOPartidas() {
    REQUIERE("pdftotext", "poppler-utils");
    QFETCH(QString, juntos);
    QFETCH(QStringList, enPagina1);
    QFETCH(QStringList, enPagina2);
    // Página de 100 × 100 mm con 80 mm útiles: seis detalles de 10 mm dejan 20 para un pie de 30.
    bd_->crearConsulta(QStringLiteral("QSeis"), QStringLiteral("SELECT nOrden + 1 AS n FROM PruebaInforme WHERE nOrden < 6"));
    escribirPlantilla(QStringLiteral("juntos.rpt"),
                      QStringLiteral("informe consulta=QSeis papel=100x100 margenes=10\n"
                                     "banda detalle alto=10\n"
                                     "  campo x=0 y=2 ancho=40 alto=6 columna=n antes=\"FILA \"\n"
                                     "banda pie-informe alto=30 juntos=%1\n"
                                     "  texto x=0 y=0 ancho=60 alto=5 valor=\"PIE ARRIBA\"\n"
                                     "  texto x=0 y=25 ancho=60 alto=5 valor=\"PIE ABAJO\"\n")
                          .arg(juntos));
    TrabajoInforme t;
    t.plantilla = QStringLiteral("juntos.rpt");
    const QString pdf = entorno_->ruta(QStringLiteral("juntos.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf);
    QVERIFY2(!e.hay(), qPrintable(textoErrorImpresion(e)));
    const QStringList paginas = textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(paginas.size(), 2);
    // With juntos=si both footer texts move together. With juntos=no "PIE ARRIBA" at y=0 fits in
    // the 20 mm left, while "PIE ABAJO" at y=25 goes to the next page.
    for (const QString& s : enPagina1) QVERIFY2(paginas[0].contains(s) && !paginas[1].contains(s), qPrintable(s));
    for (const QString& s : enPagina2) QVERIFY2(paginas[1].contains(s) && !paginas[0].contains(s), qPrintable(s));
}

void TstInformes::errores_data() {
    QTest::addColumn<QString>("plantilla");
    // A non-empty text is written under the template name before printing.
    QTest::addColumn<QString>("texto");  // contenido de la plantilla; vacío: usa prueba.rpt
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("dice");
    const QStringList bien = {QStringLiteral("Destinatario='Para RVX'")};
    QTest::newRow("plantilla inexistente") << "no-existe.rpt" << "" << "" << bien << errinf::PlantillaNoEncontrada
                                           << "no-existe.rpt";
    QTest::newRow("consulta inexistente") << "prueba.rpt" << "" << "QNoExiste" << bien << errbd::TablaNoEncontrada
                                          << "QNoExiste";
    // The broken formula is the second entry, and the error calls it "fórmula 1", so formulas are
    // counted from zero.
    QTest::newRow("fórmula mal escrita") << "prueba.rpt" << "" << "" << QStringList{QStringLiteral("''"), QStringLiteral("Destinatario='Para RVX")}
                                         << errinf::ErrorFormula << "fórmula 1";
    QTest::newRow("fórmula desconocida") << "prueba.rpt" << "" << "" << QStringList{QStringLiteral("Destinatari='Para RVX'")}
                                         << errinf::FormulaDesconocida << "Destinatari";
    QTest::newRow("error de sintaxis") << "sintaxis.rpt"
                                       << "# comentario\ninforme consulta=QPrueba\n\nbanda detalle alto=5\n"
                                          "  texto x=0 y=0 ancho=10 alto=5 valor=\"sin cerrar\n"
                                       << "" << bien << errinf::PlantillaInvalida << "línea 5";
    QTest::newRow("atributo desconocido") << "atributo.rpt"
                                          << "informe consulta=QPrueba\nbanda detalle alto=5\n  caja x=0 y=0 ancho=10 alto=5\n"
                                             "  texto x=0 y=0 ancho=10 alto=5 valor=a ancha=3\n"
                                          << "" << bien << errinf::PlantillaInvalida << "línea 4";
    // The box runs from y=1 to y=6, past the 5 mm band.
    QTest::newRow("fuera de la banda") << "fuera.rpt" << "informe\nbanda detalle alto=5\n  caja x=0 y=1 ancho=10 alto=5\n"
                                       << "" << bien << errinf::PlantillaInvalida << "línea 3";
    QTest::newRow("imagen inexistente") << "imagen.rpt" << "informe\nbanda detalle alto=5\n\n  imagen x=0 y=0 archivo=nada.png\n"
                                        << "" << QStringList() << errinf::PlantillaInvalida << "línea 4";
    QTest::newRow("páginas al revés") << "prueba.rpt" << "" << "" << bien << errinf::IntervaloPaginas
                                      << "Intervalo de páginas inválido.";
    // The template parses, but its column is missing from the query's result, so the error comes
    // from the data side.
    QTest::newRow("columna inexistente") << "columna.rpt"
                                         << "informe consulta=QPrueba\nbanda detalle alto=5\n  campo x=0 y=0 ancho=10 alto=5 columna=nNada\n"
                                         << "" << QStringList() << errbd::ElementoNoEncontrado << "nNada";
}

void TstInformes::errores() {
    QFETCH(QString, plantilla);
    QFETCH(QString, texto);
    QFETCH(QString, consulta);
    QFETCH(QStringList, formulas);
    QFETCH(int, numero);
    QFETCH(QString, dice);
    if (!texto.isEmpty()) escribirPlantilla(plantilla, texto);
    TrabajoInforme t;
    t.plantilla = plantilla;
    t.consulta = consulta;
    t.formulas = formulas;
    // Only this row sets pages; every other row keeps the defaults.
    if (numero == errinf::IntervaloPaginas) {  // "Desde" 3 y "Hasta" 2 en el diálogo de reimpresión
        t.primeraPagina = 3;
        t.ultimaPagina = 2;
    }
    const QString pdf = entorno_->ruta(QStringLiteral("error.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf);
    QCOMPARE(e.numero, numero);
    QVERIFY2(e.texto.contains(dice), qPrintable(e.texto));
    // Whatever the error, no partial PDF may be left behind.
    QVERIFY(!QFile::exists(pdf));  // nada a medias
}

// Cada código se lee de vuelta antes de salir: uno dibujado demasiado chico para un escáner, o un
// PDF417 que no dice el texto que trae su imagen, detiene la impresión con un error que nombra el
// formulario y el código; el PDF no se escribe y la vista previa no se abre.
void TstInformes::codigoQueNoSeLee_data() {
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("dice");
    // digitos_ can be used here because QtTest runs initTestCase before any test function or its
    // data function.
    QTest::newRow("Code 128 de 25 mm") << "code128 x=0 y=2 ancho=25 alto=15 columna=BarCode" << "QPrueba"
                                       << QStringLiteral("El código de barras (Code 128) %1 del formulario «Formulario de prueba» no "
                                                         "se lee como debe: no se pudo leer")
                                              .arg(digitos_ + u'0');
    QTest::newRow("PDF417 reducido") << "imagen x=0 y=2 ancho=20 alto=8 columna=PDFCode" << "QPrueba"
                                     << "El código PDF417 del formulario «Formulario de prueba» no se lee como debe: no se pudo leer";
    // The picture holds "OTRO TEXTO" (10 characters) but declares "TEXTO ESPERADO" (14). They
    // already differ at the first character, so positions are counted from 1.
    QTest::newRow("PDF417 con otro texto") << "imagen x=0 y=2 columna=PDFCode" << "QFalsa"
                                           << "El código PDF417 del formulario «Formulario de prueba» no se lee como debe: se leyó otro "
                                              "texto: 10 caracteres en lugar de 14, distintos desde el 1";
}

void TstInformes::codigoQueNoSeLee() {
    QFETCH(QString, elemento);
    QFETCH(QString, consulta);
    QFETCH(QString, dice);
    // The function runs once per data row, but the table and query are made only once.
    if (!bd_->existeTabla(QStringLiteral("Falsa"))) {
        // Una imagen PDF417 de "OTRO TEXTO" que dice traer otro.
        QImage falsa = ImagenPDF417(QStringLiteral("OTRO TEXTO"));
        // The expected text travels in the PNG's text metadata under kClaveTextoPDF417, and the
        // engine compares the decoded symbol against it.
        falsa.setText(QString::fromLatin1(kClaveTextoPDF417), QStringLiteral("TEXTO ESPERADO"));
        QByteArray png;
        QBuffer b(&png);
        QVERIFY(b.open(QIODevice::WriteOnly) && falsa.save(&b, "PNG"));
        bd_->ejecutar(QStringLiteral("CREATE TABLE Falsa (PDFCode BLOB)"));
        bd_->ejecutar(QStringLiteral("INSERT INTO Falsa VALUES (?)"), {png});
        bd_->crearConsulta(QStringLiteral("QFalsa"), QStringLiteral("SELECT PDFCode FROM Falsa"));
    }
    escribirPlantilla(QStringLiteral("ilegible.rpt"), QStringLiteral("informe titulo=\"Formulario de prueba\" consulta=%1\n"
                                                                     "banda encabezado-informe alto=60\n  %2\n")
                                                          .arg(consulta, elemento));
    TrabajoInforme t;
    t.plantilla = QStringLiteral("ilegible.rpt");
    const QString pdf = entorno_->ruta(QStringLiteral("ilegible.pdf"));
    const ErrorInforme e = imprimirPDF(*bd_, t, pdf);
    QCOMPARE(e.numero, errinf::CodigoIlegible);
    QVERIFY2(e.texto.contains(dice), qPrintable(e.texto));
    QVERIFY2(e.texto.contains(QStringLiteral("plantilla «ilegible.rpt», línea 3, página 1")), qPrintable(e.texto));
    QVERIFY(!QFile::exists(pdf));

    // La vista previa muestra el mismo error y no se abre.
    GrabadorMensajes mensajes;
    PedidoInforme p;
    // PedidoInforme derives from TrabajoInforme, so this copies just the job fields into the
    // request.
    static_cast<TrabajoInforme&>(p) = t;
    p.destino = DestinoInforme::VistaPrevia;
    p.titulo = QStringLiteral("Vista previa");
    p.bd = bd_.get();
    // The preview path returns the same error number and shows exactly one message with the same
    // text as the direct print.
    QCOMPARE(imprimirInforme(p), errinf::CodigoIlegible);
    QCOMPARE(mensajes.mostrados.size(), 1);
    QCOMPARE(mensajes.mostrados[0].texto, textoErrorImpresion(e));
}

// ---------------------------------------------------------------------------------- ventanas

void TstInformes::impresoraSinImpresoraEscribePDF() {
    REQUIERE("pdftotext", "poppler-utils");
    const QString carpeta = entorno_->ruta(QStringLiteral("impresiones"));
    // With a PDF folder configured, the printer destination writes files instead of printing. The
    // setting is cleared right after the three prints, before any check.
    escribirPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF"), carpeta);
    GrabadorMensajes mensajes;
    PedidoInforme p;
    p.plantilla = QStringLiteral("prueba.rpt");
    p.formulas = formulas();
    p.destino = DestinoInforme::Impresora;
    p.titulo = QStringLiteral("Declaración Jurada");
    p.bd = bd_.get();
    p.formulario = QStringLiteral("SI2201");
    p.contribuyente = QStringLiteral("20-12345678-6");
    QCOMPARE(imprimirInforme(p), 0);
    p.formulas[0] = QStringLiteral("Destinatario='P/Contribuyente'");
    QCOMPARE(imprimirInforme(p), 0);
    QCOMPARE(imprimirInforme(p), 0);
    escribirPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF"), QString());

    // Names are form, CUIT and first formula value; the "/" of "P/Contribuyente" becomes "-". A
    // name already in use gets " (2)".
    const QString primera = carpeta + QStringLiteral("/SI2201 - 20-12345678-6 - Para RVX.pdf");
    const QString segunda = carpeta + QStringLiteral("/SI2201 - 20-12345678-6 - P-Contribuyente.pdf");
    const QString tercera = carpeta + QStringLiteral("/SI2201 - 20-12345678-6 - P-Contribuyente (2).pdf");
    QVERIFY(QFile::exists(primera));
    QVERIFY(QFile::exists(segunda));
    QVERIFY(QFile::exists(tercera));
    QVERIFY(textoPDF(segunda).contains(QStringLiteral("P/Contribuyente")));
    QCOMPARE(mensajes.mostrados.size(), 3);
    // Each print reports where its file went, using the platform's path separators, under the
    // request's title.
    QVERIFY2(mensajes.mostrados[0].texto.contains(QDir::toNativeSeparators(primera)), qPrintable(mensajes.mostrados[0].texto));
    QCOMPARE(mensajes.mostrados[0].icono, Icono::Informacion);
    QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Declaración Jurada"));
}

void TstInformes::errorDeImpresionSeMuestra() {
    GrabadorMensajes mensajes;
    PedidoInforme p;
    p.plantilla = QStringLiteral("prueba.rpt");
    p.consulta = QStringLiteral("QBoleta");
    p.destino = DestinoInforme::VistaPrevia;
    p.titulo = QStringLiteral("Volante de Pago");
    p.bd = bd_.get();
    QCOMPARE(imprimirInforme(p), errbd::TablaNoEncontrada);
    QCOMPARE(mensajes.mostrados.size(), 1);
    // The message is a fixed "Error de impresión." heading, the error number and the base's own
    // error text.
    QCOMPARE(mensajes.mostrados[0].texto,
             QStringLiteral("Error de impresión.\nError Número: 3078\n") + textoErrorBD(errbd::TablaNoEncontrada, QStringLiteral("QBoleta")));
    QCOMPARE(mensajes.mostrados[0].icono, Icono::Critico);
    QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Volante de Pago"));
}

void TstInformes::vistaPrevia() {
    GrabadorMensajes mensajes;
    PedidoInforme p;
    p.plantilla = QStringLiteral("prueba.rpt");
    p.formulas = formulas();
    p.destino = DestinoInforme::VistaPrevia;
    p.titulo = QStringLiteral("Declaración Jurada - Vista previa");
    p.bd = bd_.get();
    bool vista = false, maximizada = false;
    QString titulo;
    QPoint lugar(-1, -1);
    // The preview is modal and blocks imprimirInforme, so a 20 ms timer polls for it from inside
    // its event loop.
    QTimer reloj;
    reloj.setInterval(20);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // The dialog's state is read only once it is visible, so the maximized flag and position
        // are the shown ones.
        if (!d || !d->isVisible()) return;
        vista = true;
        titulo = d->windowTitle();
        maximizada = d->windowState() & Qt::WindowMaximized;
        lugar = d->pos();
        // Rejecting the preview is a normal end and must still return 0 with no message.
        d->reject();
    });
    reloj.start();
    QCOMPARE(imprimirInforme(p), 0);
    reloj.stop();
    QVERIFY(vista);
    QCOMPARE(titulo, p.titulo);
    QVERIFY(maximizada);
    QCOMPARE(lugar, QPoint(0, 0));
    QVERIFY(mensajes.mostrados.isEmpty());
}

// QApplication is required because the preview dialog is a real widget.
QTEST_MAIN(TstInformes)
#include "tst_informes.moc"
