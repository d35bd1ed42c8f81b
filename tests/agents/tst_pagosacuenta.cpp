// Pagos a cuenta: el cálculo (50.000 al 1,50 → 750 / 75 / 825), los controles en su orden (base 0
// rechazada), alta con su fecha de pago, factura repetida, el código de barras del 15/03/2001, los
// códigos leídos de las páginas del comprobante S.I. 2231, la habilitación del período (que el padrón
// conserva al guardar) y las órdenes con el programa de verdad.
#include <QtTest>

#include "agents/pagosacuenta.h"
#include "apoyo/entorno.h"
#include "apoyo/impresos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/programa.h"
#include "common/impresion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/contribuyentes.h"

using namespace rvx;
using namespace rvx::pagosacuenta;

namespace {

// C.U.I.T. of the only contributor that init inserts into [8264Con] and [8264ParAgen]. Each call
// below that names an agent passes it.
const Cuit kAgente(20123456786);

// Builds a new Pago on every call, so a test can change a copy (as grabacion does with b) without
// touching the others. Base 50000 at 1.5 gives 750 tax plus 75 additional, 825 in all. The barcode
// carries that total in cents as 00000082500, and the PDF417 payload carries totalFactura 60500 as
// 00006050000.
Pago pago() {
    Pago p;
    p.cuit = kAgente;
    p.nombre = QStringLiteral("PEREZ JUAN CARLOS");
    p.tipoDocumento = 1;
    p.documento = 23456789;
    p.marca = QStringLiteral("RASTRO");
    p.modelo = QStringLiteral("SEDAN 1.6");
    p.motor = QStringLiteral("MT-99812");
    p.chasis = QStringLiteral("CH-556677");
    p.tipoFactura = QStringLiteral("1");
    p.factura = QStringLiteral("000300004567");
    p.fecha = QDate(2001, 3, 15);
    p.totalFactura = 60500;
    p.base = 50000;
    p.alicuota = 1.5;
    return p;
}

// Has no WHERE clause: init inserts a single [8264ParAgen] row, so value(0) is the agent's row.
// value(0) of an empty result gives an empty QVariantList.
QVariantList parAgen() { return bd().filas(QStringLiteral("SELECT nPeriPCta, nCodEstPC, nCorrePCta FROM [8264ParAgen]")).value(0); }

}  // namespace

class TstPagosACuenta : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Folder returned by baseDeTrabajo; desdeAfuera hands it to the external program with
    // --carpeta and reopens it afterwards.
    QString carpeta_;

private slots:
    // Sets the Spanish (Argentina) default QLocale once, before any test slot runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // Runs before each test with a new environment. Today is fixed at 2 April 2001, which
    // grabacion expects as FecPago. The agent's [8264ParAgen] row is given only nCuit. nAlicPCta =
    // 1.5 is the rate AlicuotaPagoACuenta must return. nCodLoc takes the smallest code already in
    // [8264Loca].
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        prueba::copiarPlantillas(entorno_->carpetaApp());
        fijarHoy(QDate(2001, 4, 2));
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) VALUES (20123456786, 'AUTOMOTORES DEL SUR SA', 'D',"
            " 'SAN MARTIN', 1250, (SELECT MIN(nCodLoc) FROM [8264Loca]));"
            "INSERT INTO [8264ParAgen] (nCuit) VALUES (20123456786);"
            "UPDATE [8264Pref] SET nAlicPCta = 1.5;"));
        RecrearFacturas(bd());
    }

    // Clears the fixed date with a null QDate, then closes the database before the environment
    // that holds it is destroyed.
    void cleanup() {
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
    }

    // In the centavos row, 12345.67 × 1.5% = 185.18505, which becomes 185.19. Ten percent of that
    // is 18.52, and the sum is 203.71. Base 0 is not rejected here; it only yields zeros.
    void importes_data() {
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("alicuota");
        QTest::addColumn<double>("impuesto");
        QTest::addColumn<double>("adicional");
        QTest::addColumn<double>("total");
        QTest::newRow("50.000 al 1,50") << 50000.0 << 1.5 << 750.0 << 75.0 << 825.0;
        QTest::newRow("base 0") << 0.0 << 1.5 << 0.0 << 0.0 << 0.0;
        QTest::newRow("centavos") << 12345.67 << 1.5 << 185.19 << 18.52 << 203.71;
    }
    void importes() {
        QFETCH(double, base);
        QFETCH(double, alicuota);
        // QTEST compares each field with the data column of the same name.
        const Importes i = CalcularImportes(base, alicuota);
        QTEST(i.impuesto, "impuesto");
        QTEST(i.adicional, "adicional");
        QTEST(i.total, "total");
        QCOMPARE(AlicuotaPagoACuenta(bd()), 1.5);
    }

    // campo is the number the switch in validacion matches. Numbers 4, 5 and 9 have no row, and -1
    // leaves every field filled, expecting no failure text.
    void validacion_data() {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nombre") << 0 << "Ingrese Apellido y Nombres.";
        QTest::newRow("dni sin número") << 1 << "Ingrese Número de documento.";
        QTest::newRow("cuit mal") << 2 << "Cuit no válido";
        QTest::newRow("marca") << 3 << "Ingrese Marca.";
        QTest::newRow("chasis") << 6 << "Ingrese Chasis.";
        QTest::newRow("factura") << 7 << "Número del comprobante inválido.";
        QTest::newRow("fecha") << 8 << "Ingrese Fecha de Factura.";
        QTest::newRow("base") << 10 << "Ingrese Base Imponible.";
        QTest::newRow("total 0") << 11 << "El Total a Depositar debe ser mayor que 0";
        QTest::newRow("completo") << -1 << "";
    }
    // Cada caso deja en falta un solo dato (o ninguno): la falla es la suya.
    void validacion() {
        QFETCH(int, campo);
        // Fields are given by position. Type 5 takes an 11-digit document, and changing its check
        // digit from 6 to 7 (case 2) gives "Cuit no válido". Case 1 switches to type 1 before
        // emptying the number. Case 3 shows that a marca of one space counts as missing.
        DatosAValidar d{QStringLiteral("PEREZ"), 5, QStringLiteral("20123456786"), QStringLiteral("M"), QStringLiteral("M"),
                        QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("000100000001"), QStringLiteral("15032001"),
                        QStringLiteral("100"), QStringLiteral("100"), 1.65};
        switch (campo) {
        case 0: d.nombre.clear(); break;
        case 1: d.tipoDocumento = 1, d.documento.clear(); break;
        case 2: d.documento = QStringLiteral("20123456787"); break;
        case 3: d.marca = QStringLiteral(" "); break;
        case 6: d.chasis.clear(); break;
        case 7: d.factura.clear(); break;
        case 8: d.fecha.clear(); break;
        case 10: d.base.clear(); break;
        case 11: d.totalADepositar = 0; break;
        }
        // ValidarTodo returns nothing when every check passes, otherwise a failure whose texto is
        // compared.
        const auto falla = ValidarTodo(d);
        QTEST(falla ? falla->texto : QString(), "texto");
        // "Otros" acepta el número vacío.
        d = DatosAValidar{QStringLiteral("P"), 4, QString(), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("C"),
                          QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), 1};
        // Type 4 with an empty document number, and one-character factura and fecha, still pass
        // every check.
        QVERIFY(!ValidarTodo(d));
    }

    // El alta guarda la fecha de pago de hoy y los importes calculados; la misma factura otra vez es
    // un duplicado; la baja la borra.
    void grabacion() {
        // Records the dialogs shown during this test. The repeated factura is answered with
        // Cancelar, and AgregarPago then reports Grabado::Duplicado.
        GrabadorMensajes mensajes;
        QCOMPARE(AgregarPago(bd(), pago()), Grabado::Bien);
        // Tax and additional come from base 50000 at 1.5. FecPago is the fixed today, not the
        // invoice date.
        QCOMPARE(bd().filas(QStringLiteral("SELECT cFact, FecFact, FecPago, nImpuesto, nAdicional, nAlicuota FROM [8264PagCta]")).value(0),
                 (QVariantList{QStringLiteral("000300004567"), QStringLiteral("2001-03-15"), QStringLiteral("2001-04-02"), 750.0, 75.0, 1.5}));
        mensajes.responder(Cancelar);
        QCOMPARE(AgregarPago(bd(), pago()), Grabado::Duplicado);
        // Same factura number with tipoFactura "2" is stored as a second payment. LeerPagos lists
        // it second, described as "Factura B".
        Pago b = pago();
        b.tipoFactura = QStringLiteral("2");
        QCOMPARE(AgregarPago(bd(), b), Grabado::Bien);
        const auto lista = LeerPagos(bd(), kAgente);
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[1].descripcionTipo, QStringLiteral("Factura B"));
        // The 12-digit number is shown as 4 + 8 digits: 000300004567 becomes 0003-00004567.
        QCOMPARE(TextoEliminar(b.factura), QStringLiteral("El comprobante (0003-00004567) será eliminado permanentemente."));
        QVERIFY(EliminarPago(bd(), kAgente, b.tipoFactura, b.factura));
        QCOMPARE(LeerPagos(bd(), kAgente).size(), 1);
    }

    // 15/03/2001 con 750 + 75: 231, la C.U.I.T., 2001, 03, 00000082500 y ocho ceros; el PDF417 y el
    // código de barras de cada copia impresa, leídos de sus páginas, son los armados aquí a mano.
    void impreso() {
        // Rasterizing the PDF and reading its barcodes call on pdftoppm and ZXingReader.
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        // Fields are 231, the C.U.I.T., the invoice year 2001 and month 03, the total in cents
        // padded to 11 digits, then eight zeros. The Code128 read from the page carries one more
        // trailing 0.
        QCOMPARE(CodigoBarras(pago()), QStringLiteral("231" "20123456786" "2001" "03" "00000082500" "00000000"));
        QCOMPARE(AgregarPago(bd(), pago()), Grabado::Bien);
        const QString pdf = entorno_->ruta(QStringLiteral("2231.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(ImprimirPagoACuenta(bd(), kAgente, QStringLiteral("1"), QStringLiteral("000300004567"),
                                    Cheque{QStringLiteral("12345678"), QStringLiteral("NACION"), QStringLiteral("20/03/2001"), QStringLiteral("CENTRO")},
                                    salida));
        QVERIFY(!salida.terminar().hay());
        // Fixed-width payload, in this order: 231, the C.U.I.T. and the invoice date as yyyymmdd.
        // Then document type 1 and the document in 11 digits, and the name padded to 30. Then
        // factura type, the 12-digit number and the invoice total in cents. Vehicle fields follow,
        // padded to 10/15/25/20. Last come base in cents, rate in hundredths (1.5 → 000150), and
        // tax, additional and total in cents.
        const QByteArray carga = QByteArray("231" "20123456786" "20010315" "1" "00023456789") + QByteArray("PEREZ JUAN CARLOS").leftJustified(30) +
                                 "1" "000300004567" "00006050000" + QByteArray("RASTRO").leftJustified(10) +
                                 QByteArray("SEDAN 1.6").leftJustified(15) + QByteArray("MT-99812").leftJustified(25) +
                                 QByteArray("CH-556677").leftJustified(20) + "00005000000" "000150" "00000075000" "00000007500" "00000082500";
        // pdftotext-style text ends each page with a form feed, so splitting gives one entry per
        // page: the RVX copy, then the contributor's copy. Only the first is checked for the bank
        // and the amount in words.
        const QStringList paginas = prueba::textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas[0].contains(QStringLiteral("Para RVX")));
        QVERIFY(paginas[1].contains(QStringLiteral("Para Contribuyente")));
        QVERIFY(paginas[0].contains(QStringLiteral("NACION")));
        QVERIFY(paginas[0].contains(QStringLiteral("Ochocientos veinticinco con cero centavos.")));
        // Pages are numbered from 1. Both copies must carry the same two codes.
        for (int i = 1; i <= 2; ++i) {
            const QString png = prueba::rasterizar(pdf, entorno_->ruta(QString()), i);
            QCOMPARE(prueba::leerCodigo(png, QStringLiteral("Code128")), QByteArray("231" "20123456786" "2001" "03" "00000082500" "00000000" "0"));
            QCOMPARE(prueba::leerCodigo(png, QStringLiteral("PDF417")), carga);
        }
    }

    // El padrón guarda el agente sin deshabilitarle los pagos a cuenta.
    void habilitacion() {
        // Month 3 of 2001 is stored as month × 10000 + year = 32001, with state 1. The 7 put in
        // nCorrePCta must survive re-saving the contributor from what leerContribuyente returned.
        QVERIFY(HabilitarPagos(bd(), kAgente, 2001, 3));
        QCOMPARE(parAgen(), (QVariantList{32001.0, 1.0, 0.0}));
        bd().ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nCorrePCta = 7"));
        const auto c = padron::leerContribuyente(bd(), kAgente);
        QVERIFY(c.datos);
        QVERIFY(padron::grabarContribuyente(bd(), *c.datos, c.actividades, c.periodos, false));
        QCOMPARE(parAgen(), (QVariantList{32001.0, 1.0, 7.0}));
        QVERIFY(DeshabilitarPagos(bd(), kAgente));
        QCOMPARE(parAgen().mid(0, 2), (QVariantList{0.0, 0.0}));
        // C.U.I.T. 30500010912 has no [8264ParAgen] row here, and HabilitarPagos returns false.
        QVERIFY(!HabilitarPagos(bd(), Cuit(30500010912), 2001, 3));
    }

    // Con el programa de verdad: habilitar y deshabilitar; imprimir un pago por su factura.
    void desdeAfuera() {
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        QCOMPARE(AgregarPago(bd(), pago()), Grabado::Bien);
        // The program works on the same folder. The test closes its own connection first and
        // reopens it with abrirBaseDeTrabajo at the end to read what the program wrote.
        cerrarBaseDatos();
        const QStringList base{QStringLiteral("--carpeta"), carpeta_, QStringLiteral("--cuit"), QStringLiteral("20-12345678-6")};
        // Without --periodo, pagos-a-cuenta exits with code 2. With 04/2001 it exits 0, and the
        // period is later read as 42001 with state 1.
        QCOMPARE(prueba::correrPrograma(*entorno_, QStringList{QStringLiteral("pagos-a-cuenta")} + base).codigo, 2);
        QCOMPARE(prueba::correrPrograma(*entorno_, QStringList{QStringLiteral("pagos-a-cuenta")} + base +
                                                       QStringList{QStringLiteral("--periodo"), QStringLiteral("04/2001")})
                     .codigo,
                 0);
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        // --factura takes type-prefix-number. With --vista-previa the PDF holds one page, counted
        // as one form feed. Type 3 has no stored payment, and the command exits with 2.
        const auto r = prueba::correrPrograma(*entorno_, QStringList{QStringLiteral("imprimir"), QStringLiteral("pago-a-cuenta")} + base +
                                                             QStringList{QStringLiteral("--factura"), QStringLiteral("1-0003-00004567"),
                                                                         QStringLiteral("--pdf"), pdf, QStringLiteral("--vista-previa")});
        QVERIFY2(r.codigo == 0, qPrintable(r.error));
        QCOMPARE(prueba::textoPDF(pdf).count(QLatin1Char('\f')), 1);
        const QString png = prueba::rasterizar(pdf, entorno_->ruta(QString()), 1);
        QCOMPARE(prueba::leerCodigo(png, QStringLiteral("Code128")), QByteArray("231" "20123456786" "2001" "03" "00000082500" "00000000" "0"));
        QCOMPARE(prueba::correrPrograma(*entorno_, QStringList{QStringLiteral("imprimir"), QStringLiteral("pago-a-cuenta")} + base +
                                                       QStringList{QStringLiteral("--factura"), QStringLiteral("3-0003-00004567"),
                                                                   QStringLiteral("--pdf"), pdf})
                     .codigo,
                 2);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(parAgen().mid(0, 2), (QVariantList{42001.0, 1.0}));
    }
};

QTEST_MAIN(TstPagosACuenta)
#include "tst_pagosacuenta.moc"
