// Declaración jurada del agente de percepción (S.I. 2221): totales del mes con notas de crédito, una
// línea por concepto y alícuota, los códigos leídos de las páginas del PDF iguales a los armados aquí
// a mano, el período registrado solo con el papel (la vista previa no), la declaración en cero, la
// ventana frmp330 y la orden con el programa de verdad.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "agentdecl/ddjjpercepcion.h"
#include "agentdecl/ventanas/frmp330.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/impresos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/programa.h"
#include "apoyo/teclado.h"
#include "common/impresion.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;
using namespace rvx::ddjjagente;
using namespace rvx::ddjjpercepcion;

namespace {

// The last digit, 6, selects the calendar row inserted in init (CalUltDig = 6). The digits also
// appear in the expected barcode payloads.
const Cuit kAgente(20123456786);

// Marzo de 2024: 901 al 3,30 % una factura de 1.000 (30 + 3) y una nota de crédito de 200 (−6 − 0,60);
// 902 al 2,20 % 500 (10 + 1). Una de abril no cuenta.
void cargarMarzo() {
    // For March: concept 901 gives 30 − 6 = 24 in tax and 3 − 0,60 = 2,40 in surcharge, and 902
    // adds 10 and 1. That makes 34 and 3,40 in total. The April row falls outside the period.
    bd().ejecutarGuion(QStringLiteral(
        "INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, cRazSoc, FecPer, nMontoImp, nImpuesto, nAdicional, nAlicuota) VALUES"
        " (20123456786, '1', '000100000001', 901, 'CLIENTE UNO', '2024-03-01', 1000, 30, 3, 3.3),"
        " (20123456786, '5', '000100000002', 901, 'CLIENTE UNO', '2024-03-31', -200, -6, -0.6, 3.3),"
        " (20123456786, '2', '000100000003', 902, 'CLIENTE DOS', '2024-03-12', 500, 10, 1, 2.2),"
        " (20123456786, '2', '000100000004', 902, 'CLIENTE DOS', '2024-04-01', 900, 18, 1.8, 2.2);"));
}

// The due date matches the 8264CalFis row inserted in init for March 2024 and digit 6.
DatosDDJJ datos(double pagoACuenta) {
    DatosDDJJ d;
    d.cuit = kAgente;
    d.razonSocial = QStringLiteral("BODEGAS DEL SOL SA");
    d.anio = 2024;
    d.mes = 3;
    d.vencimiento = QDate(2024, 4, 17);
    d.pagoACuenta = pagoACuenta;
    return d;
}

// value(0) gives an empty list if the table has no rows, so a missing row fails the comparison
// instead of crashing.
QVariantList parAgen() { return bd().filas(QStringLiteral("SELECT nPeriPer, nCodEstP FROM [8264ParAgen]")).value(0); }

// Lo que se espera del PDF417, armado campo por campo.
QByteArray carga(const QString& vencimiento, const QString& lineas, const QString& totales, const QString& pago) {
    // The payload layout is: "221", the 11-digit CUIT and the 6-digit period (offsets 0 to 19);
    // the 8-digit due date (20 to 27); the name padded to 30 (28 to 57); a flag at offset 58; the
    // lines padded with '0' to 180; 33 digits of totals; and 11 digits of payment. That adds up to
    // 283 bytes.
    return (QStringLiteral("221" "20123456786" "202403") + vencimiento + QStringLiteral("BODEGAS DEL SOL SA").leftJustified(30) +
            QStringLiteral("0") + lineas.leftJustified(180, QLatin1Char('0')) + totales + pago)
        .toLatin1();
}

}  // namespace

class TstDDJJPercepcion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Folder of the working base, passed to the external program with --carpeta.
    QString carpeta_;

    // Los dos códigos de cada página del PDF.
    QList<QPair<QByteArray, QByteArray>> codigos(const QString& pdf, int paginas) {
        // Pages are numbered from 1. Each page is rasterized once and both barcodes are read from
        // the same image.
        QList<QPair<QByteArray, QByteArray>> r;
        for (int i = 1; i <= paginas; ++i) {
            const QString png = prueba::rasterizar(pdf, entorno_->ruta(QString()), i);
            r.append({prueba::leerCodigo(png, QStringLiteral("Code128")), prueba::leerCodigo(png, QStringLiteral("PDF417"))});
        }
        return r;
    }

private slots:
    // The Argentine Spanish locale makes amounts use a decimal comma, as in "34,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        prueba::copiarPlantillas(entorno_->carpetaApp());
        // Sets the agent's ParAgen row to the state before printing (22024, 0). Deleting the
        // concepts and the calendar row before inserting them keeps the inserts from duplicating
        // rows already in the template.
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D',"
            " 'SAN MARTIN', 1250, (SELECT MIN(nCodLoc) FROM [8264Loca]));"
            "INSERT INTO [8264ParAgen] (nCuit, nPeriPer, nCodEstP) VALUES (20123456786, 22024, 0);"
            "DELETE FROM [8264Conceptos] WHERE cTipoConcepto = 'P' AND nCodCptoRP IN (901, 902);"
            "INSERT INTO [8264Conceptos] (cTipoConcepto, nCodCptoRP, cNomConcepto, nAlicuota) VALUES ('P', 901, 'VENTA MAYORISTA', 3.3),"
            " ('P', 902, 'VENTA MINORISTA', 2.2);"
            "DELETE FROM [8264CalFis] WHERE ImpCod = 1 AND CptoCod = 2 AND CalPerFisc = 202403 AND CalUltDig = 6;"
            "INSERT INTO [8264CalFis] VALUES (1, 2, 202403, 6, '2024-04-17');"));
    }

    void cleanup() {
        // The database is closed before the environment that holds its files is destroyed.
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Las notas de crédito restan: 34 + 3,40 − 5 = 32,40; con más pagado que lo debido, 0.
    void totales() {
        cargarMarzo();
        // With 5 paid on account: 34 + 3,40 − 5 = 32,40. With 40 paid, more than the 37,40 owed,
        // the total stops at 0.
        const Totales t = CalcularTotales(bd(), kAgente, 2024, 3, 5);
        QCOMPARE(t.impuesto, 34.0);
        QCOMPARE(t.adicional, 3.4);
        QCOMPARE(t.total, 32.4);
        QCOMPARE(CalcularTotales(bd(), kAgente, 2024, 3, 40).total, 0.0);
        QCOMPARE(VencimientoDDJJ(bd(), kDDJJPercepcion, kAgente, 2024, 3), QDate(2024, 4, 17));
        // Marzo de 2001 lleva 200103 en el PDF417, seis cifras.
        DatosDDJJ d = datos(0);
        d.anio = 2001;
        // Offset 14 follows "221" (3 characters) and the CUIT (11 characters).
        QCOMPARE(TextoPDF417(d, {}, Totales{}).mid(14, 6), QStringLiteral("200103"));
    }

    // En papel: dos copias (agente, RVX), los códigos de cada página iguales a los armados aquí y el
    // período registrado. La vista previa, una copia y sin registro.
    void impresa() {
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        cargarMarzo();
        GrabadorMensajes mensajes;
        const QString previa = entorno_->ruta(QStringLiteral("previa.pdf"));
        SalidaPDF vista(previa, true);
        QVERIFY(ImprimirDDJJPercepcion(bd(), datos(5), vista));
        QVERIFY(!vista.terminar().hay());
        QCOMPARE(vista.copias(), 1);
        // After the preview the ParAgen row is still in its initial state.
        QCOMPARE(parAgen(), (QVariantList{22024.0, 0.0}));

        const QString pdf = entorno_->ruta(QStringLiteral("2221.pdf"));
        SalidaPDF papel(pdf, false);
        QVERIFY(ImprimirDDJJPercepcion(bd(), datos(5), papel));
        QVERIFY(!papel.terminar().hay());
        QVERIFY(mensajes.mostrados.isEmpty());
        // Printing on paper changes the ParAgen row from (22024, 0) to (32024, 1).
        QCOMPARE(parAgen(), (QVariantList{32024.0, 1.0}));
        const auto lineas = bd().filas(QStringLiteral("SELECT nCodConcepto, nAlicuota, Impuesto, TotalImpuestos, Adicional, Total, "
                                                      "FechaVencimiento FROM Q330"));
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas[0], (QVariantList{901.0, 3.3, 24.0, QStringLiteral("34,00"), QStringLiteral("3,40"), QStringLiteral("32,40"),
                                          QStringLiteral("2024-04-17")}));
        QCOMPARE(lineas[1].mid(0, 3), (QVariantList{902.0, 2.2, 10.0}));

        const QStringList paginas = prueba::textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].contains(QStringLiteral("P/ Agente Percepción")));
        QVERIFY(paginas[1].contains(QStringLiteral("P/ RVX")));
        QVERIFY(paginas[0].contains(QStringLiteral("17/04/2024")));
        QVERIFY(paginas[0].contains(QStringLiteral("Treinta y dos con cuarenta centavos.")));
        // Each line is a 3-digit concept, an 11-digit amount with two implied decimals (24,00 →
        // 2400) and a 4-digit rate (3,30 → 0330). The totals are 34,00, 3,40 and 32,40; the
        // payment is 5,00.
        const QByteArray esperado = carga(QStringLiteral("20240417"), QStringLiteral("901" "00000002400" "0330" "902" "00000001000" "0220"),
                                          QStringLiteral("00000003400" "00000000340" "00000003240"), QStringLiteral("00000000500"));
        QCOMPARE(esperado.size(), 283);
        for (const auto& [barras, pdf417] : codigos(pdf, 2)) {
            // The Code128 carries the form, CUIT, year, month, the total 32,40 as 3240, the due
            // date and a final "0".
            QCOMPARE(barras, QByteArray("221" "20123456786" "2024" "03" "00000003240" "20240417" "0"));
            QCOMPARE(pdf417, esperado);
        }
    }

    // Sin percepciones en el mes: el aviso y una línea en cero; lo pagado a cuenta no cuenta.
    void enCero() {
        GrabadorMensajes mensajes;
        SalidaPDF papel(entorno_->ruta(QStringLiteral("cero.pdf")), false);
        QVERIFY(ImprimirDDJJPercepcion(bd(), datos(5), papel));
        // cargarMarzo is not called, so the month has no perceptions.
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("El contribuyente (BODEGAS DEL SOL SA)\nno emitió percepciones en el período: 03/2024")});
        const auto f = bd().filas(QStringLiteral("SELECT nCodConcepto, cNomConcepto, nAlicuota, Total, PagoACuenta, TotalLetras FROM Q330"));
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0], (QVariantList{0, QStringLiteral("---"), 0.0, QStringLiteral("0,00"), QStringLiteral("0,00"),
                                     QStringLiteral("Cero con cero centavos.")}));
    }

    // Con el programa de verdad: la vista previa no registra; el PDF en papel sí, rectificativa.
    void desdeAfuera() {
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        cargarMarzo();
        // Closes the base so the external program can open the same files.
        cerrarBaseDatos();
        const QStringList base{QStringLiteral("imprimir"), QStringLiteral("ddjj-percepcion"), QStringLiteral("--carpeta"), carpeta_,
                               QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--periodo"), QStringLiteral("03/2024"),
                               QStringLiteral("--pago-a-cuenta"), QStringLiteral("2.40"), QStringLiteral("--rectificativa"), QStringLiteral("--pdf")};
        const QString previa = entorno_->ruta(QStringLiteral("afuera-previa.pdf"));
        // The preview run must succeed and leave ParAgen untouched, which is checked after
        // reopening the base.
        QCOMPARE(prueba::correrPrograma(*entorno_, base + QStringList{previa, QStringLiteral("--vista-previa")}).codigo, 0);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(parAgen(), (QVariantList{22024.0, 0.0}));
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        const auto r = prueba::correrPrograma(*entorno_, base + QStringList{pdf});
        QVERIFY2(r.codigo == 0, qPrintable(r.error));
        const auto c = codigos(pdf, 1);
        // With 2,40 paid: 34 + 3,40 − 2,40 = 35,00, written as 3500.
        QCOMPARE(c[0].first, QByteArray("221" "20123456786" "2024" "03" "00000003500" "20240417" "0"));
        QByteArray esperado = carga(QStringLiteral("20240417"), QStringLiteral("901" "00000002400" "0330" "902" "00000001000" "0220"),
                                    QStringLiteral("00000003400" "00000000340" "00000003500"), QStringLiteral("00000000240"));
        // Offset 58 is the flag right after the 30-character name; --rectificativa sets it to '1'.
        esperado[58] = '1';
        QCOMPARE(c[0].second, esperado);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(parAgen(), (QVariantList{32024.0, 1.0}));
    }

    // La ventana: el vencimiento sale del calendario (concepto 2) y lo pagado a cuenta no se propone.
    void ventana() {
        frmp330 v;
        v.show();
        v.activateWindow();
        // Waits until the window is active so the typed text reaches the fields.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QCOMPARE(v.windowTitle(), QStringLiteral("DDJJ Agente de Percepción"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("msknCuit")), QStringLiteral("20123456786"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("mskAno")), QStringLiteral("2024"));
        prueba::reemplazar(prueba::campo(&v, QStringLiteral("mskMes")), QStringLiteral("3"));
        prueba::entrar(prueba::campo(&v, QStringLiteral("mskNo")));
        // The due date appears once the mskNo field has been entered; it comes from the calendar
        // row for digit 6.
        QCOMPARE(prueba::campo(&v, QStringLiteral("fudFechaVenc"))->text(), QStringLiteral("17/04/2024"));
        QCOMPARE(prueba::campo(&v, QStringLiteral("txtPagoACuenta"))->text(), QStringLiteral("0,00"));
        QVERIFY(v.ValidarTodo());
    }
};

// QTEST_MAIN supplies the QApplication that the widget tests need.
QTEST_MAIN(TstDDJJPercepcion)
#include "tst_ddjjpercepcion.moc"
