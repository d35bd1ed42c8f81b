// Impresión de la declaración jurada y sus anexos: los textos de los dos códigos escritos aquí a mano,
// posición por posición, y comparados byte a byte con lo que un lector saca de las páginas del PDF;
// las copias en papel y en la vista previa, los avisos que cortan la impresión, las consultas guardadas
// y la orden "imprimir ddjj" dentro del proceso y desde afuera, con el ejecutable.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/lecturapdf.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "declaration/declaracion.h"
#include "declaration/impresiondeclaracion.h"
#include "declaration/ordenimprimirddjj.h"

using namespace rvx;
using namespace rvx::declaracion;
using namespace prueba;

namespace {

constexpr qint64 kCuit = 20123456786;
const QString kNombre = QStringLiteral("Peñaloza Ñandú");
constexpr qint64 kAgenteA = 30500010912, kAgenteB = 30712345671, kAgenteC = 27234567891;

// El contribuyente de 2001/03 con vencimiento 20/04/2001: un renglón de 10.000,00 al 10 % (impuesto
// 1.000,00, adicional 100,00), otro sin monto con la alícuota del catálogo; retenciones de dos agentes
// (50,00 en dos filas y 25,50), una percepción negativa de 10,00, y aporte solidario 200,06: saldo
// 1.034,50 y total a depositar 1.234,56.
void cargarContribuyente(BaseDatos& b) {
    b.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, nCodLoc) "
                              "SELECT ?, ?, 'D', 'San Martín', 1234, '3', 'B', MIN(nCodLoc) FROM [8264Loca]"),
               {double(kCuit), kNombre});
    const auto rubros = b.filas(QStringLiteral("SELECT nCodRubro FROM [8264Rub] WHERE nAlicuota > 0 ORDER BY nCodRubro LIMIT 2"));
    b.ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp, nImpuesto) VALUES "
                              "(?, 1, ?, 10, 10000, 1000), (?, 2, ?, 0, 0, 0)"),
               {double(kCuit), rubros[0][0], double(kCuit), rubros[1][0]});
    b.ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, nTipoDDJJ, FecVenc, nAporteSolidario, nCheque, cBanco) "
                              "VALUES (?, 2001, 3, 1, '2001-04-20', 200.06, 'A123', 'Nación')"),
               {double(kCuit)});
    b.ejecutar(QStringLiteral("INSERT INTO [8264CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) "
                              "VALUES (1, 3, 200103, 6, '2001-04-20')"));
    const QString fila = QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) VALUES (?, ?, ?, ?, ?, ?)");
    b.ejecutar(fila, {double(kCuit), 1, double(kAgenteB), 200103, 25.5, QStringLiteral("R")});
    b.ejecutar(fila, {double(kCuit), 2, double(kAgenteA), 200103, 30.0, QStringLiteral("R")});
    b.ejecutar(fila, {double(kCuit), 3, double(kAgenteA), 200103, 20.0, QStringLiteral("R")});
    b.ejecutar(fila, {double(kCuit), 1, double(kAgenteC), 200103, -10.0, QStringLiteral("P")});
    b.ejecutar(fila, {double(kCuit), 1, double(kAgenteC), 200102, 99.0, QStringLiteral("P")});  // otro período
}

// Los textos esperados, armados campo por campo con los datos de arriba.
QString rubroDe(int i) {
    return bd().escalar(QStringLiteral("SELECT nCodRubro FROM [8264Det] WHERE nCuit = ? AND nRubro = ?"), {double(kCuit), i}).toString();
}
QString alicuotaCatalogo() {
    const double a = bd().escalar(QStringLiteral("SELECT nAlicuota FROM [8264Rub] WHERE nCodRubro = ?"), {rubroDe(2).toDouble()}).toDouble();
    return QString::number(std::llround(a * 100)).rightJustified(4, u'0');
}
QString esperadoDeclaracion(const QString& vencimiento = QStringLiteral("20010420")) {
    return QStringLiteral("201") + QStringLiteral("20123456786") + QStringLiteral("2001") + QStringLiteral("03") + QStringLiteral("0") +
           vencimiento + kNombre + QString(30 - kNombre.size(), u' ') +
           rubroDe(1).rightJustified(6, u' ') + QStringLiteral("00001000000") + QStringLiteral("1000") + QStringLiteral("00000100000") +
           rubroDe(2).rightJustified(6, u' ') + QStringLiteral("00000000000") + alicuotaCatalogo() + QStringLiteral("00000000000") +
           (QString(6, u' ') + QString(26, u'0')).repeated(8) +
           QStringLiteral("00000000000")     // base del fondo
           + QStringLiteral("00000100000")   // impuesto
           + QStringLiteral("00000010000")   // adicional
           + QStringLiteral("00000007550")   // retenciones
           + QStringLiteral("-00000001000")  // percepciones, negativas: un carácter más
           + QStringLiteral("00000000000")   // pagos a cuenta
           + QStringLiteral("00000000000")   // fondo
           + QStringLiteral("00000000000")   // saldo anterior
           + QStringLiteral("00000020006");  // aporte solidario
}
const QString kDigitos = QStringLiteral("201") + QStringLiteral("20123456786") + QStringLiteral("2001") + QStringLiteral("03") +
                         QStringLiteral("00000123456") + QStringLiteral("20010420");
const QString kAnexoR = QStringLiteral("202") + QStringLiteral("20123456786") + QStringLiteral("200103") + QStringLiteral("002") +
                        QStringLiteral("30500010912") + QStringLiteral("00000005000") + QStringLiteral("30712345671") +
                        QStringLiteral("00000002550");
const QString kAnexoP = QStringLiteral("203") + QStringLiteral("20123456786") + QStringLiteral("200103") + QStringLiteral("001") +
                        QStringLiteral("27234567891") + QStringLiteral("-00000001000");

struct Resultado {
    int codigo = -1;
    QString salida, error;
};
Resultado ordenEnProceso(const QStringList& argumentos) {
    Resultado r;
    QTextStream salida(&r.salida), error(&r.error);
    r.codigo = ejecutarComando(argumentos, salida, error);
    salida.flush();
    error.flush();
    return r;
}

}  // namespace

class TstImpresionDeclaracion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString carpeta_;

    Declaracion cargada() {
        Declaracion d = LimpiarForma(Cuit(kCuit));
        d.encabezado.anio = 2001;
        d.encabezado.mes = 3;
        const Carga c = CargarForma(bd(), d, QString());
        if (c.resultado != ResultadoCarga::Cargada) qFatal("la declaración de la prueba no se cargó");
        return c.declaracion;
    }

    // Los códigos de una página del PDF, leídos como los lee el Organismo.
    QByteArray codigo(const QString& pdf, int pagina, const QString& formato) {
        QTemporaryDir dir;
        return leerCodigo(rasterizar(pdf, dir.path(), pagina), formato);
    }

private slots:
    void initTestCase() {
        registrarOrdenImprimirDdjj();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        QDir().mkpath(entorno_->carpetaApp() + QStringLiteral("/reports"));
        for (const QString& p : {kPlantillaDeclaracion, kPlantillaAnexo})
            QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_PRUEBAS "/../reports/") + p, entorno_->carpetaApp() + QStringLiteral("/reports/") + p));
        carpeta_ = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        cargarContribuyente(bd());
    }
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Los textos de los códigos, sin imprimir: cada campo en su lugar, los negativos con su signo, y
    // lo que no cabe se rechaza en lugar de correr las posiciones.
    void textosDeLosCodigos() {
        const Declaracion d = cargada();
        QCOMPARE(d.totales->total, 1234.56);
        QCOMPARE(DigitosBarrasDeclaracion(d), kDigitos);
        QCOMPARE(kDigitos.size(), 39);
        const QString pdf417 = DatosPDF417Declaracion({d, kNombre});
        QCOMPARE(pdf417, esperadoDeclaracion());
        QCOMPARE(pdf417.size(), 478 + 1);
        QCOMPARE(DatosPDF417Anexo(d, kRetencion, LeerAgentesAnexo(bd(), d, kRetencion)), kAnexoR);
        QCOMPARE(DatosPDF417Anexo(d, kPercepcion, LeerAgentesAnexo(bd(), d, kPercepcion)), kAnexoP);

        // Total cero: once ceros. Sin vencimiento: no hay dígitos, y el PDF417 lleva ocho blancos.
        Declaracion cero = d;
        cero.totales->total = 0;
        QCOMPARE(DigitosBarrasDeclaracion(cero).mid(20, 11), QStringLiteral("00000000000"));
        Declaracion sinVencimiento = d;
        sinVencimiento.encabezado.vencimiento = QDate();
        QVERIFY_THROWS_EXCEPTION(ErrorNumerado, DigitosBarrasDeclaracion(sinVencimiento));
        QCOMPARE(DatosPDF417Declaracion({sinVencimiento, kNombre}).mid(21, 8), QString(8, u' '));
        // Un nombre de 31 letras o un importe de 12 cifras no caben.
        QVERIFY_THROWS_EXCEPTION(ErrorNumerado, DatosPDF417Declaracion({d, QString(31, u'X')}));
        QCOMPARE(DatosPDF417Declaracion({d, QString(30, u'X') + QStringLiteral("   ")}).size(), 479);
        Declaracion enorme = d;
        enorme.totales->total = 1e9;
        QVERIFY_THROWS_EXCEPTION(ErrorNumerado, DigitosBarrasDeclaracion(enorme));
    }

    // En papel: declaración, anexo de retenciones y anexo de percepciones, dos copias cada uno, con
    // sus marcas, el importe en letras y los dos códigos tal como se leen de las páginas.
    void impresionEnPapel() {
        REQUIERE("pdftotext", "poppler-utils");
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        GrabadorMensajes mensajes;
        const Declaracion d = cargada();
        const QString pdf = entorno_->ruta(QStringLiteral("ddjj.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(ImprimirConAnexos(bd(), {d, kNombre}, salida));
        QCOMPARE(salida.copias(), 6);
        QVERIFY2(!salida.terminar().hay(), qPrintable(mensajes.textos().join(u'\n')));
        QVERIFY2(mensajes.mostrados.isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
        if (const QString s = qEnvironmentVariable("RVX_PRUEBA_SALIDA"); !s.isEmpty()) QFile::copy(pdf, QDir(s).filePath(QStringLiteral("ddjj.pdf")));

        const QStringList paginas = textoPDF(pdf).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 6);
        const QStringList marcas{QStringLiteral("Para RVX"), QStringLiteral("P/Contribuyente"), QStringLiteral("Para RVX"),
                                 QStringLiteral("P/ Contribuyente"), QStringLiteral("Para RVX"), QStringLiteral("P/ Contribuyente")};
        const QStringList formas{QStringLiteral("SI2201"), QStringLiteral("SI2201"), QStringLiteral("Form SI2202"),
                                 QStringLiteral("Form SI2202"), QStringLiteral("Form SI2203"), QStringLiteral("Form SI2203")};
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(paginas[i].contains(marcas[i]) && paginas[i].contains(formas[i]), qPrintable(paginas[i]));
            QVERIFY(paginas[i].contains(kNombre));
            QVERIFY(paginas[i].contains(QStringLiteral("20-12345678-6")));
        }
        QVERIFY(!paginas[0].contains(QStringLiteral("P/Contribuyente")));
        // La declaración: totales de la ventana, el rótulo del saldo, el importe en letras.
        QVERIFY(paginas[0].contains(QStringLiteral("1.234,56")));
        QVERIFY(paginas[0].contains(QStringLiteral("1.034,50")));
        QVERIFY(paginas[0].contains(QStringLiteral("Saldo a favor de la R.V.X.")));
        QVERIFY(paginas[0].contains(QStringLiteral("20/04/2001")));
        QVERIFY2(paginas[0].simplified().contains(ImporteEnLetras(1234.56).simplified()), qPrintable(ImporteEnLetras(1234.56)));
        // Los anexos: un renglón por agente, con la suma de sus filas, y el total en letras.
        QVERIFY(paginas[2].contains(QStringLiteral("ANEXO RETENCIONES")) && paginas[2].contains(QStringLiteral("30-50001091-2")));
        QVERIFY(paginas[2].contains(QStringLiteral("50,00")) && paginas[2].contains(QStringLiteral("25,50")));
        QVERIFY(paginas[2].simplified().contains(ImporteEnLetras(75.5).simplified()));
        QVERIFY(paginas[4].contains(QStringLiteral("ANEXO PERCEPCIONES")) && paginas[4].contains(QStringLiteral("-10,00")));
        QVERIFY(!paginas[4].contains(QStringLiteral("99,00")));

        // Los códigos, byte a byte: el Code 128 con el "0" que completa el juego C.
        QCOMPARE(QString::fromLatin1(codigo(pdf, 1, QStringLiteral("Code128"))), kDigitos + u'0');
        QCOMPARE(codigo(pdf, 1, QStringLiteral("PDF417")), TextoAnsi(esperadoDeclaracion()));
        QCOMPARE(codigo(pdf, 2, QStringLiteral("PDF417")), TextoAnsi(esperadoDeclaracion()));
        QCOMPARE(codigo(pdf, 3, QStringLiteral("PDF417")), kAnexoR.toLatin1());
        QCOMPARE(codigo(pdf, 6, QStringLiteral("PDF417")), kAnexoP.toLatin1());

        // Las consultas guardadas con sus columnas nombradas.
        auto columnas = [](const QString& consulta) {
            auto s = bd().preparar(QStringLiteral("SELECT * FROM ") + BaseDatos::nombre(consulta));
            QStringList r;
            for (int i = 0; i < s->columnas(); ++i) r << s->nombreColumna(i);
            return r.join(u',');
        };
        QCOMPARE(columnas(kConsultaDeclaracion),
                 QStringLiteral("nCuit,cRazSoc,nAnoDec,nMesDec,FecVenc,nTipoDDJJ,cNomCalle,nNroDom,cPisoDom,cDeptoDom,nCodPost,cNomLoc,"
                                "cNomProv,nCheque,cBanco,cLocaBco,FecChq,nCodRubro,cNomRubro,nMontoImp,nAlicuota,nImpuesto,PDFCode,BarCode"));
        QCOMPARE(columnas(kConsultaAnexo),
                 QStringLiteral("cRazSoc,nCuit,nAnoDec,nMesDec,FecVenc,nCuitAgte,SumaDenImporte,PrimeroDePDFCode"));
    }

    // La vista previa lleva solo la declaración, la copia del Organismo. Los importes salen en el
    // formato del usuario; los códigos no dependen de él.
    void vistaPrevia_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("total");
        QTest::newRow("coma decimal (es_AR)") << QStringLiteral("es_AR") << QStringLiteral("1.234,56");
        QTest::newRow("punto decimal (en_US)") << QStringLiteral("en_US") << QStringLiteral("1,234.56");
    }
    void vistaPrevia() {
        REQUIERE("pdftotext", "poppler-utils");
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        QFETCH(QString, locale);
        QFETCH(QString, total);
        QLocale::setDefault(QLocale(locale));
        GrabadorMensajes mensajes;
        const QString pdf = entorno_->ruta(QStringLiteral("vista.pdf"));
        SalidaPDF salida(pdf, true);
        const bool impresa = ImprimirConAnexos(bd(), {cargada(), kNombre}, salida);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QVERIFY(impresa);
        QCOMPARE(salida.copias(), 1);
        QVERIFY(!salida.terminar().hay());
        const QString texto = textoPDF(pdf);
        QCOMPARE(texto.split(u'\f', Qt::SkipEmptyParts).size(), 1);
        QVERIFY(texto.contains(QStringLiteral("Para RVX")) && texto.contains(QStringLiteral("SI2201")));
        QVERIFY(!texto.contains(QStringLiteral("P/Contribuyente")));
        QVERIFY2(texto.contains(total), qPrintable(texto));
        QCOMPARE(QString::fromLatin1(codigo(pdf, 1, QStringLiteral("Code128"))), kDigitos + u'0');
        QCOMPARE(codigo(pdf, 1, QStringLiteral("PDF417")), TextoAnsi(esperadoDeclaracion()));
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // Lo que corta la impresión o la deja sin código de barras, con sus mensajes.
    void avisos() {
        const Declaracion d = cargada();
        {
            // Sin cabecera guardada no hay renglones que imprimir.
            bd().ejecutar(QStringLiteral("DELETE FROM [8264Bol]"));
            GrabadorMensajes mensajes;
            SalidaPDF salida(entorno_->ruta(QStringLiteral("nada.pdf")), false);
            QVERIFY(!Imprimir(bd(), {d, kNombre}, salida));
            QCOMPARE(salida.copias(), 0);
            QCOMPARE(mensajes.mostrados.size(), 1);
            QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("Contribuyente sin rubros.  Impresion cancelada."));
            QCOMPARE(mensajes.mostrados[0].icono, Icono::Informacion);
            QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Atención"));
            // Y los anexos, sin cabecera, no imprimen ni avisan.
            ImprimirAnexoReP(bd(), {d, kNombre}, kRetencion, salida);
            QCOMPARE(salida.copias(), 0);
            QCOMPARE(mensajes.mostrados.size(), 1);
        }
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, nTipoDDJJ, FecVenc) VALUES (?, 2001, 3, 1, '2001-04-20')"),
                      {double(kCuit)});
        {
            // Un nombre que no cabe en el PDF417: no se imprime.
            GrabadorMensajes mensajes;
            SalidaPDF salida(entorno_->ruta(QStringLiteral("nada.pdf")), false);
            QVERIFY(!Imprimir(bd(), {d, QStringLiteral("Compañía Industrial y Comercial del Norte S.A.")}, salida));
            QCOMPARE(salida.copias(), 0);
            QCOMPARE(mensajes.mostrados.size(), 2);
            QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("Error 6\n")));
            QVERIFY(mensajes.mostrados[0].texto.endsWith(QStringLiteral("\n=> GenerarCodigoPDFBoleta")));
            QCOMPARE(mensajes.mostrados[1].texto, QStringLiteral("No se pudo generar Código PDF."));
            QCOMPARE(mensajes.mostrados[1].titulo, QStringLiteral("Atención"));
        }
        {
            // Sin vencimiento: el aviso "=> BarCode" y el formulario sale igual, sin código de barras.
            Declaracion sin = d;
            sin.encabezado.vencimiento = QDate();
            GrabadorMensajes mensajes;
            SalidaPDF salida(entorno_->ruta(QStringLiteral("sinbarras.pdf")), true);
            QVERIFY(Imprimir(bd(), {sin, kNombre}, salida));
            QCOMPARE(salida.copias(), 1);
            QCOMPARE(mensajes.mostrados.size(), 1);
            QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("Error 13\n")));
            QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Error.\n=> BarCode"));
            QCOMPARE(bd().escalar(QStringLiteral("SELECT DISTINCT BarCode FROM Q210a")).toString(), QString());
        }
    }

    // La orden dentro del proceso: carga la declaración guardada como el diálogo de reimpresión y
    // escribe las seis copias; los datos mal escritos son uso incorrecto; sin actividades, falla.
    void ordenImprimirDdjj() {
        REQUIERE("pdftotext", "poppler-utils");
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("orden.pdf"));
        const QStringList base{QStringLiteral("imprimir"), QStringLiteral("ddjj"), QStringLiteral("--carpeta"), carpeta_};
        Resultado r = ordenEnProceso(base + QStringList{QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"), QStringLiteral("--periodo"),
                                                        QStringLiteral("03/2001"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(r.codigo == 0, qPrintable(r.error));
        QCOMPARE(r.salida.trimmed(), QStringLiteral("PDF: ") + QDir::toNativeSeparators(pdf));
        QCOMPARE(textoPDF(pdf).split(u'\f', Qt::SkipEmptyParts).size(), 6);

        const QString vista = entorno_->ruta(QStringLiteral("orden-vista.pdf"));
        r = ordenEnProceso(base + QStringList{QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--periodo"),
                                              QStringLiteral("03/2001"), QStringLiteral("--pdf"), vista, QStringLiteral("--vista-previa")});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(textoPDF(vista).split(u'\f', Qt::SkipEmptyParts).size(), 1);

        r = ordenEnProceso(base + QStringList{QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--periodo"),
                                              QStringLiteral("13/2001"), QStringLiteral("--pdf"), vista});
        QCOMPARE(r.codigo, 2);
        r = ordenEnProceso(base + QStringList{QStringLiteral("--cuit"), QStringLiteral("20123456780"), QStringLiteral("--periodo"),
                                              QStringLiteral("03/2001"), QStringLiteral("--pdf"), vista});
        QCOMPARE(r.codigo, 2);
        // Un contribuyente válido sin actividades: el aviso de la carga, y nada escrito.
        const QString otro = entorno_->ruta(QStringLiteral("otro.pdf"));
        r = ordenEnProceso(base + QStringList{QStringLiteral("--cuit"), QStringLiteral("27234567891"), QStringLiteral("--periodo"),
                                              QStringLiteral("03/2001"), QStringLiteral("--pdf"), otro});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.error.contains(QStringLiteral("Debe informar las actividades")), qPrintable(r.error));
        QVERIFY(!QFile::exists(otro));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
    }

    // Desde afuera: el ejecutable sobre una base armada por la prueba, y los códigos leídos del PDF
    // comparados con los textos escritos a mano.
    void ordenDesdeAfuera() {
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        const QString esperado = esperadoDeclaracion();
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        QProcess p;
        p.start(QStringLiteral(RVX_EJECUTABLE), {QStringLiteral("imprimir"), QStringLiteral("ddjj"), QStringLiteral("--carpeta"), carpeta_,
                                                 QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"), QStringLiteral("--periodo"),
                                                 QStringLiteral("03/2001"), QStringLiteral("--pdf=") + pdf});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QStringLiteral("PDF: ")));
        QCOMPARE(QString::fromLatin1(codigo(pdf, 1, QStringLiteral("Code128"))), kDigitos + u'0');
        QCOMPARE(codigo(pdf, 1, QStringLiteral("PDF417")), TextoAnsi(esperado));
        QCOMPARE(codigo(pdf, 4, QStringLiteral("PDF417")), kAnexoR.toLatin1());
        QCOMPARE(codigo(pdf, 5, QStringLiteral("PDF417")), kAnexoP.toLatin1());
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
    }
};

QTEST_MAIN(TstImpresionDeclaracion)
#include "tst_impresiondeclaracion.moc"
