// Los listados del agente: las consultas Q350 y Q360 (certificados anulados, concepto por tonelada con
// y sin producto, la fila en cero), sus totales, las páginas pedidas y el intervalo inválido, los
// controles antes de imprimir, las dos copias, el detalle de pagos a cuenta, el estado que deja la
// lista de certificados, y las órdenes dentro de la prueba y con el programa de verdad.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include "agentdecl/comandoslistados.h"
#include "agentdecl/listados.h"
#include "agents/pagosacuenta.h"
#include "agents/retenciones.h"
#include "apoyo/entorno.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/ordenes.h"
#include "apoyo/programa.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;
using namespace rvx::listados;

namespace {

// The agent CUIT used by every insert and every request in this file. The SQL in init writes the
// same number as a literal, so changing it means changing those statements too.
const Cuit kAgente(20123456786);
// The same CUIT in hyphenated form, as the command-line orders receive it. The tests that run the
// program expect that form to be accepted.
const QString kCuitTexto = QStringLiteral("20-12345678-6");

// Un certificado escrito directamente en la base.
struct Ret {
    // Stored as 1000000 + numero in nRet. Certificate 2 becomes nRet 1000002, which
    // LeerCertificados returns as its number, and the detail shows it as "01-000002".
    int numero;
    QString fecha;
    int concepto;
    double impuesto;
    double adicional;
    // Written to cCodComp. The tests use " " for recorded, "A" for annulled (left out of totals
    // and shown as " Anulado  "), and "B" and "C" for printed states.
    QString estado = QStringLiteral(" ");
    // Written to nCodProd. detalleRetenciones uses 2 for a product that resolves to a name and 99
    // for one that does not.
    int producto = 0;
    // efectivo and cheque go to nImpEvo and nImpCheq. Any amount above zero makes a printed
    // certificate end up as "B" and adds a third copy.
    double efectivo = 0;
    double cheque = 0;
};
// Fixed columns are nCantUnit 2.5, a fixed withheld CUIT and address, and nValor = impuesto × 40.
// For example, {3, …, impuesto 50} inserts nRet 1000003, cRazSoc "FINCA 3" and nValor 2000.
void retencion(const Ret& r) {
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, "
                                 "nCantUnit, nImpuesto, nAdicional, cCodComp, nCodProd, nImpEvo, nImpCheq) "
                                 "VALUES (?, ?, 30500010912, ?, 'BELGRANO 77', ?, ?, ?, 2.5, ?, ?, ?, ?, ?, ?)"),
                  {kAgente.columna(), 1000000 + r.numero, QStringLiteral("FINCA %1").arg(r.numero), r.fecha, r.concepto, r.impuesto * 40,
                   r.impuesto, r.adicional, r.estado, r.producto, r.efectivo, r.cheque});
}

// A perception for the agent with a fixed customer and document type 80. nMontoImp = impuesto × 40
// at rate 2.5, so impuesto 100 gives a base of 4000.
void percepcion(const QString& tipo, const QString& comp, const QString& fecha, int concepto, double impuesto, double adicional) {
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto, nCuit3, cRazSoc, nTipDocum, nDocum, "
                                 "FecPer, nMontoImp, nAlicuota, nImpuesto, nAdicional) VALUES (?, ?, ?, ?, 30500010912, 'CLIENTE', 80, "
                                 "30500010912, ?, ?, 2.5, ?, ?)"),
                  {kAgente.columna(), tipo, comp, concepto, fecha, impuesto * 40, impuesto, adicional});
}

// The due date is always 15/04/2024 whatever mes is passed. Tests that only check validation or
// queries do not depend on it matching the month.
PedidoDetalle pedido(int mes = 3, Paginas paginas = {}) {
    PedidoDetalle p;
    p.cuit = kAgente;
    p.razonSocial = QStringLiteral("BODEGAS DEL SOL SA");
    p.anio = 2024;
    p.mes = mes;
    p.vencimiento = QDate(2024, 4, 15);
    p.paginas = paginas;
    return p;
}

// The column order is relied on. Indices 0–6 are compared with mid(0, 7), and index 7 (nCuit3) is
// checked separately for the annulled row.
QList<QVariantList> filasQ350() {
    return bd().filas(QStringLiteral("SELECT nRet, BcRazSoc, FecRet, nImpuesto, nAdicional, cNomConcepto, RI, nCuit3 FROM Q350"));
}

// Las páginas de un PDF (pdftotext separa las hojas con '\f').
QStringList paginasDe(const QString& pdf) { return prueba::textoPDF(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts); }

// Con RVX_PRUEBA_SALIDA, una copia del PDF para mirarlo.
void guardar(const QString& pdf) {
    // Copies only when the variable is set. The existing destination is removed first because
    // QFile::copy does not overwrite an existing file.
    if (const QString s = qEnvironmentVariable("RVX_PRUEBA_SALIDA"); !s.isEmpty()) {
        const QString destino = QDir(s).filePath(QFileInfo(pdf).fileName());
        QFile::remove(destino);
        QFile::copy(pdf, destino);
    }
}

// Una salida que solo cuenta las copias que recibe.
class SalidaContada : public SalidaCopias {
public:
    // Never fails. It keeps every TrabajoInforme so tests can read the page range and formulas of
    // each copy. The constructor flag decides whether it behaves as a preview.
    explicit SalidaContada(bool previa) : previa_(previa) {}
    bool vistaPrevia() const override { return previa_; }
    // Returns an empty ErrorInforme, the same value SalidaSegundaFalla returns for copies that
    // succeed, so the caller sees every copy as done.
    ErrorInforme copia(BaseDatos&, const TrabajoInforme& t, const DatosCopia&) override {
        trabajos.append(t);
        return {};
    }
    QList<TrabajoInforme> trabajos;

private:
    bool previa_;
};

}  // namespace

// Each test starts from an environment built in init and released in cleanup, so no data inserted
// by one test is seen by another.
class TstListados : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // The work-database folder passed as --carpeta to the program. Tests close the database before
    // running it and reopen the folder afterwards to read what it wrote.
    QString carpeta_;

private slots:
    // The Argentine locale makes amounts come out as "385,00" with a decimal comma, which is what
    // every text comparison below expects.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        registrarComandosNucleo();
        registrarComandosListados();
    }

    // A fresh environment per test. carpeta_ must be taken from it before anything is inserted,
    // because the external runs need that folder.
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        // Las plantillas del armado, con la subcarpeta rpt/.
        const QDir origen(QStringLiteral(RVX_DIR_APLICACION "/reports"));
        // The rpt subfolder must exist before the copy loop, since crpp370.rpt goes there and
        // QFile::copy creates no directories.
        QDir(entorno_->carpetaApp()).mkpath(QStringLiteral("reports/rpt"));
        // A missing template fails init through QVERIFY. Every test would then be reported as
        // failed rather than producing an empty report later.
        for (const QString& p : {QStringLiteral("crppSI2212.rpt"), QStringLiteral("crppsi2222.rpt"), QStringLiteral("rpt/crpp370.rpt"),
                                 QStringLiteral("crppsi2213.rpt"), QStringLiteral("crppsi2214.rpt")})
            QVERIFY(QFile::copy(origen.filePath(p), entorno_->carpetaApp() + QStringLiteral("/reports/") + p));
        // The locality is the lowest existing nCodLoc, so the row points at a real locality
        // without a hard-coded code. SAN MARTIN is later checked as Calle in the zero row.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D', 'SAN MARTIN', 1250, "
                                     "(SELECT MIN(nCodLoc) FROM [8264Loca]))"));
        // Marzo de 2024 declarado en las dos declaraciones.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR, nPeriPer, nCodEstP) "
                                     "VALUES (20123456786, 32024, 1, 32024, 1)"));
    }

    // The database is closed before the environment is released. init then builds both anew for
    // the next test.
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Un mes con de todo: el concepto 22 con su producto (concepto y producto unidos por " - "), otro
    // del 22 cuyo producto no existe (falta en el detalle pero cuenta en los totales, que son los de la
    // declaración), un anulado (sin fecha ni importes, fuera de los totales), uno con pago ("RI") y uno
    // de otro mes que no aparece.
    void detalleRetenciones() {
        // Certificate 1 has state "B" and 220 in cash. That 220 is the Retenciones total and also
        // makes its row show "RI".
        retencion({1, QStringLiteral("2024-03-05"), 11, 200, 20, QStringLiteral("B"), 0, 220});
        // Product 2 is joined to the concept name as "Producción primaria por tonelada - Uva fina
        // para vinificar".
        retencion({2, QStringLiteral("2024-03-10"), 22, 300, 30, QStringLiteral(" "), 2});
        // Product 99 has no name. The row is dropped from the detail while its 50 and 5 still
        // reach the totals.
        retencion({3, QStringLiteral("2024-03-12"), 22, 50, 5, QStringLiteral(" "), 99});
        // The annulled certificate stays in the list as a blank row but adds nothing to the
        // totals.
        retencion({4, QStringLiteral("2024-03-15"), 11, 999, 99.9, QStringLiteral("A")});
        // April is outside the requested month, so certificate 5 appears nowhere.
        retencion({5, QStringLiteral("2024-04-01"), 11, 500, 50});
        // Builds Q350 for March 2024. Every assertion below reads that query.
        QVERIFY(RecrearConsultaDetalle(bd(), kDetalleRetenciones, pedido()));
        const auto f = filasQ350();
        // Three rows are expected: certificates 1, 2 and 4. Number 3 is gone for its unknown
        // product and number 5 for its month.
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].mid(0, 7), (QVariantList{QStringLiteral("01-000001"), QStringLiteral("FINCA 1"), QStringLiteral("05/03/2024"), 200.0, 20.0,
                                               QStringLiteral("Régimen general de retención"), QStringLiteral("RI")}));
        QCOMPARE(f[1].mid(0, 7), (QVariantList{QStringLiteral("01-000002"), QStringLiteral("FINCA 2"), QStringLiteral("10/03/2024"), 300.0, 30.0,
                                               QStringLiteral("Producción primaria por tonelada - Uva fina para vinificar"), QString()}));
        // The annulled row keeps its number but has no date, amounts, concept or RI mark.
        QCOMPARE(f[2].mid(0, 7), (QVariantList{QStringLiteral("01-000004"), QStringLiteral(" Anulado  "), QString(), 0, 0, QString(), QString()}));
        // nCuit3 of the annulled row comes back null rather than the stored CUIT.
        QVERIFY(f[2][7].isNull());
        // 200 + 300 + 50 = 550; 20 + 30 + 5 = 55; 220 ya ingresados; 550 + 55 − 220 = 385.
        const auto t = bd().filas(QStringLiteral("SELECT DISTINCT TotalImpuestos, Adicional, Retenciones, Total, miFechaVenc, minPeriRet FROM Q350"));
        QCOMPARE(t, (QList<QVariantList>{{QStringLiteral("550,00"), QStringLiteral("55,00"), QStringLiteral("220,00"), QStringLiteral("385,00"),
                                          QStringLiteral("15/04/2024"), QStringLiteral("2024-03-01")}}));
    }

    // Todos anulados: cada uno con " Anulado  " y los cuatro totales en cero.
    void todasAnuladas() {
        // Both certificates are annulled. The second has a real product, which still must not
        // bring back its concept name.
        retencion({1, QStringLiteral("2024-03-05"), 11, 200, 20, QStringLiteral("A")});
        retencion({2, QStringLiteral("2024-03-06"), 22, 100, 10, QStringLiteral("A"), 2});
        QVERIFY(RecrearConsultaDetalle(bd(), kDetalleRetenciones, pedido()));
        const auto f = filasQ350();
        QCOMPARE(f.size(), 2);
        // Columns 1–6 skip the number, which keeps its value even when annulled.
        for (const QVariantList& fila : f) QCOMPARE(fila.mid(1, 6), (QVariantList{QStringLiteral(" Anulado  "), QString(), 0, 0, QString(), QString()}));
        // With nothing counted, all four totals must be "0,00" and identical on every row.
        QCOMPARE(bd().filas(QStringLiteral("SELECT DISTINCT TotalImpuestos, Adicional, Retenciones, Total FROM Q350")),
                 (QList<QVariantList>{{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}}));
    }

    // Sin registros en el mes: el aviso con el nombre y el período, y una sola fila en cero con "---"
    // y los datos del agente.
    void sinRegistros_data() {
        // One row per detail type. Both must produce the notice and the zero row.
        QTest::addColumn<bool>("retenciones");
        QTest::newRow("retenciones") << true;
        QTest::newRow("percepciones") << false;
    }
    // The same test checks retentions (Q350) and perceptions (Q360), choosing the type descriptor
    // from the data row.
    void sinRegistros() {
        QFETCH(bool, retenciones);
        const TipoDetalle& tipo = retenciones ? kDetalleRetenciones : kDetallePercepciones;
        // Un registro de otro mes no cuenta.
        retencion({1, QStringLiteral("2024-02-29"), 11, 200, 20});
        percepcion(QStringLiteral("A"), QStringLiteral("0001-00000001"), QStringLiteral("2024-04-01"), 1, 10, 1);
        GrabadorMensajes mensajes;
        // A paper output. The assertions below require the two copies even when the month is
        // empty.
        SalidaContada salida(false);
        QVERIFY(ImprimirDetalle(bd(), tipo, pedido(), salida));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El contribuyente (BODEGAS DEL SOL SA)\nno emitió %1 en el período: 03/2024")
                                                    .arg(retenciones ? QStringLiteral("retenciones") : QStringLiteral("percepciones"))});
        // The notice is titled with the detail type's own title.
        QCOMPARE(mensajes.mostrados[0].titulo, tipo.titulo);
        QCOMPARE(salida.trabajos.size(), 2);
        // The two queries name their columns differently, so the column list is chosen per type
        // and the query name comes from tipo.consulta.
        const auto f = bd().filas(QStringLiteral("SELECT nCuit, cRazSoc, Calle, %1 FROM %2")
                                      .arg(retenciones ? QStringLiteral("cNomConcepto, nRet, nImpuesto, TotalImpuestos, Total, nPeriRet")
                                                       : QStringLiteral("BcRazSoc, cComp, nImpuesto, TotalGeneral, Adicional, nPeriPer"),
                                           tipo.consulta));
        QCOMPARE(f.size(), 1);
        // The single zero row carries the agent's CUIT (read back as a double), name and street,
        // "---" as the text, 0 or an empty voucher, and the period 32024 written in init.
        QCOMPARE(f[0], (QVariantList{20123456786.0, QStringLiteral("BODEGAS DEL SOL SA"), QStringLiteral("SAN MARTIN"), QStringLiteral("---"),
                                     retenciones ? QVariant(0) : QVariant(QString()), 0.0, QStringLiteral("0,00"), QStringLiteral("0,00"), 32024.0}));
    }

    // Las percepciones del mes por fecha y tipo de comprobante; el total general suma impuesto y
    // adicional de todas.
    void detallePercepciones() {
        // These three March perceptions are inserted out of order. The query must sort them by
        // date first and then by voucher type.
        percepcion(QStringLiteral("F"), QStringLiteral("0001-00000010"), QStringLiteral("2024-03-20"), 1, 100, 10);
        percepcion(QStringLiteral("A"), QStringLiteral("0001-00000011"), QStringLiteral("2024-03-20"), 2, 50, 5);
        percepcion(QStringLiteral("A"), QStringLiteral("0001-00000009"), QStringLiteral("2024-03-02"), 1, 25.5, 2.55);
        // An April perception with large amounts. It must appear neither in the rows nor in the
        // total.
        percepcion(QStringLiteral("A"), QStringLiteral("0001-00000012"), QStringLiteral("2024-04-02"), 1, 999, 99);
        QVERIFY(RecrearConsultaDetalle(bd(), kDetallePercepciones, pedido()));
        const auto f = bd().filas(QStringLiteral("SELECT cTipoComp, cComp, cNomConcepto, TotalGeneral, Adicional FROM Q360"));
        // TotalGeneral adds impuesto 100 + 50 + 25,5 = 175,50 and adicional 10 + 5 + 2,55 = 17,55,
        // giving 193,05.
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].mid(0, 3), (QVariantList{QStringLiteral("A"), QStringLiteral("0001-00000009"), QStringLiteral("Régimen general de percepción")}));
        QCOMPARE(f[1].mid(0, 3), (QVariantList{QStringLiteral("A"), QStringLiteral("0001-00000011"), QStringLiteral("Venta de combustibles")}));
        // Type "F" on 20/03 comes after type "A" on the same day.
        QCOMPARE(f[2].mid(0, 2), (QVariantList{QStringLiteral("F"), QStringLiteral("0001-00000010")}));
        // 175,50 + 17,55
        QCOMPARE(f[0].mid(3), (QVariantList{QStringLiteral("193,05"), QStringLiteral("17,55")}));
        // La vista previa lleva la copia para RVX, con cada percepción y el total.
        REQUIERE("pdftotext", "poppler-utils");
        // A preview holds only the RVX copy. The text must hold every March voucher, the total and
        // a single page.
        const QString pdf = entorno_->ruta(QStringLiteral("percepciones.pdf"));
        SalidaPDF previa(pdf, true);
        QVERIFY(ImprimirDetalle(bd(), kDetallePercepciones, pedido(), previa));
        QVERIFY(!previa.terminar().hay());
        guardar(pdf);
        const QString texto = prueba::textoPDF(pdf);
        for (const QString& t : {QStringLiteral("0001-00000009"), QStringLiteral("0001-00000010"), QStringLiteral("0001-00000011"),
                                 QStringLiteral("193,05"), QStringLiteral("P/ RVX"), QStringLiteral("Página 1 de 1")})
            QVERIFY2(texto.contains(t), qPrintable(t));
        // The April voucher must not reach the printed report either.
        QVERIFY(!texto.contains(QStringLiteral("0001-00000012")));
    }

    // "Todas": 1 a 999; "Páginas" toma los números escritos, y lo que no es número vale 1 o 999.
    void paginas_data() {
        // todas overrides anything typed. Otherwise each field is parsed on its own, defaulting to
        // 1 for the first page and 999 for the last.
        QTest::addColumn<bool>("todas");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<int>("primera");
        QTest::addColumn<int>("ultima");
        QTest::newRow("todas, aunque haya números") << true << "3" << "4" << 1 << 999;
        QTest::newRow("páginas vacías") << false << "" << "" << 1 << 999;
        QTest::newRow("páginas 2 a 5") << false << "2" << "5" << 2 << 5;
        // Blanks left by the input mask are ignored: " 2 " gives 2.
        QTest::newRow("con blancos de la máscara") << false << " 2 " << "12 " << 2 << 12;
        // "b2" is not a number as a whole, so it falls back to 999 instead of 2.
        QTest::newRow("letras") << false << "a" << "b2" << 1 << 999;
        // An inverted range is returned as typed. It is rejected later, when printing (error
        // 25000).
        QTest::newRow("desde después de hasta") << false << "3" << "2" << 3 << 2;
    }
    void paginas() {
        QFETCH(bool, todas);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, primera);
        QFETCH(int, ultima);
        // Pure parsing with no database access. Only the two ends are compared.
        const Paginas p = PaginasPedidas(todas, desde, hasta);
        QCOMPARE(p.desde, primera);
        QCOMPARE(p.hasta, ultima);
    }

    // "Desde:" 3 y "Hasta:" 2: el error 25000 antes de tocar nada; las páginas pedidas llegan a cada
    // copia; la vista previa lleva solo la copia para RVX.
    void intervaloYCopias() {
        // One March retention, so a bad range cannot be confused with an empty month.
        retencion({1, QStringLiteral("2024-03-05"), 11, 200, 20});
        GrabadorMensajes mensajes;
        SalidaContada mala(false);
        // The range 3–2 must fail before any output is touched.
        QVERIFY(!ImprimirDetalle(bd(), kDetalleRetenciones, pedido(3, {3, 2}), mala));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Error de impresión 25000\nIntervalo de páginas inválido.")});
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Error"));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Critico);
        QVERIFY(mala.trabajos.isEmpty());
        // Q350 was never created, which shows the range check runs before the query is rebuilt.
        QVERIFY(!bd().existeConsulta(QStringLiteral("Q350")));

        SalidaContada papel(false);
        // A range of 2–7 on paper. Both copies must carry it unchanged.
        QVERIFY(ImprimirDetalle(bd(), kDetalleRetenciones, pedido(3, {2, 7}), papel));
        QCOMPARE(papel.trabajos.size(), 2);
        QStringList destinos;
        for (const TrabajoInforme& t : papel.trabajos) {
            QCOMPARE(t.primeraPagina, 2);
            QCOMPARE(t.ultimaPagina, 7);
            // Collecting the formulas of each job shows the recipient and the order of the copies.
            destinos << t.formulas;
        }
        // The RVX copy comes first and the agent's copy second.
        QCOMPARE(destinos, (QStringList{QStringLiteral("Destinatario='P/ RVX'"), QStringLiteral("Destinatario='P/ Agente Retención'")}));
        SalidaContada previa(true);
        // A preview of perceptions. There are none, so the notice appears as well as the single
        // RVX copy.
        QVERIFY(ImprimirDetalle(bd(), kDetallePercepciones, pedido(), previa));
        QCOMPARE(previa.trabajos.size(), 1);
        QCOMPARE(previa.trabajos[0].formulas, QStringList{QStringLiteral("Destinatario='P/ RVX'")});
        // The error from the bad range plus the no-perceptions notice.
        QCOMPARE(mensajes.mostrados.size(), 2);  // más el aviso sin percepciones
    }

    // Los controles en su orden; el último, la declaración del mes ya emitida (período y estado).
    void validacion_data() {
        QTest::addColumn<bool>("retenciones");
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("mes");
        QTest::addColumn<QDate>("vencimiento");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("campo");
        const QDate v(2024, 4, 15);
        // Only the last digit differs from the valid CUIT (6), so the check digit alone must
        // reject it.
        QTest::newRow("dígito verificador") << true << "20123456787" << "2024" << "03" << v << "C.U.I.T. Inválido." << int(CampoDetalle::Cuit);
        QTest::newRow("año vacío") << true << "20123456786" << "" << "03" << v << "Año Inválido." << int(CampoDetalle::Anio);
        QTest::newRow("mes vacío") << true << "20123456786" << "2024" << "" << v << "Mes Inválido." << int(CampoDetalle::Mes);
        QTest::newRow("sin vencimiento") << true << "20123456786" << "2024" << "03" << QDate() << "Fecha Inválida." << int(CampoDetalle::Vencimiento);
        // ParAgen records March 2024. Asking for February must be refused with the leading space
        // in the text.
        QTest::newRow("retenciones de otro mes") << true << "20123456786" << "2024" << "02" << v << " Primero debe emitir la DDJJ de Retenciones."
                                                 << int(CampoDetalle::Declaracion);
        // The same month in another year is refused for perceptions too.
        QTest::newRow("percepciones de otro año") << false << "20123456786" << "2023" << "03" << v
                                                  << " Primero debe emitir la DDJJ de Percepciones." << int(CampoDetalle::Declaracion);
        // A valid CUIT with no ParAgen row is treated as an undeclared period.
        QTest::newRow("agente sin parámetros") << true << "30500010912" << "2024" << "03" << v << " Primero debe emitir la DDJJ de Retenciones."
                                               << int(CampoDetalle::Declaracion);
        QTest::newRow("retenciones de marzo") << true << "20123456786" << "2024" << "03" << v << "" << -1;
        // A month written as "3", with no leading zero, is accepted.
        QTest::newRow("percepciones de marzo") << false << "20123456786" << "2024" << "3" << v << "" << -1;
    }
    void validacion() {
        QFETCH(bool, retenciones);
        QFETCH(QString, cuit);
        QFETCH(QString, anio);
        QFETCH(QString, mes);
        QFETCH(QDate, vencimiento);
        QFETCH(QString, texto);
        QFETCH(int, campo);
        // A result that converts to false means every check passed. Otherwise it names the message
        // and the field to focus.
        const auto f = ValidarDetalle(bd(), retenciones ? kDetalleRetenciones : kDetallePercepciones, {cuit, anio, mes, vencimiento});
        // -1 stands for "no failure" so that valid rows and rejected rows share one comparison.
        QCOMPARE(f ? f->texto : QString(), texto);
        QCOMPARE(f ? int(f->campo) : -1, campo);
    }

    // Emitida una vez y vuelta a 0 (otra declaración que no se imprimió): ya no se puede.
    void declaracionSinEstado() {
        // The period still matches March, but state 0 alone must block the detail.
        bd().ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nCodEstR = 0"));
        const auto f = ValidarDetalle(bd(), kDetalleRetenciones, {kAgente.digitos(), QStringLiteral("2024"), QStringLiteral("03"), QDate(2024, 4, 15)});
        QVERIFY(f);
        QCOMPARE(f->texto, QStringLiteral(" Primero debe emitir la DDJJ de Retenciones."));
        // The due dates come from the calendar and differ by type. For May 2024, retentions fall
        // due on 13/06 and perceptions on 17/06.
        QCOMPARE(VencimientoDetalle(bd(), kDetalleRetenciones, kAgente, 2024, 5), QDate(2024, 6, 13));
        QCOMPARE(VencimientoDetalle(bd(), kDetallePercepciones, kAgente, 2024, 5), QDate(2024, 6, 17));
    }

    // Lo impreso: dos copias, cada una desde su hoja con su destinatario, la fila en cero con "---".
    void impresoEnCero() {
        // No rows are inserted, so this exercises the zero row on real paper output.
        REQUIERE("pdftotext", "poppler-utils");
        GrabadorMensajes mensajes;
        const QString pdf = entorno_->ruta(QStringLiteral("cero.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(ImprimirDetalle(bd(), kDetalleRetenciones, pedido(), salida));
        QVERIFY(!salida.terminar().hay());
        guardar(pdf);
        // The first sheet must belong to the RVX copy and the second to the agent's copy, each one
        // a single page.
        const QStringList hojas = paginasDe(pdf);
        QCOMPARE(hojas.size(), 2);
        QVERIFY(hojas[0].contains(QStringLiteral("P/ RVX")));
        QVERIFY(hojas[1].contains(QStringLiteral("P/ Agente Retención")));
        for (const QString& h : hojas) {
            QVERIFY(h.contains(QStringLiteral("---")));
            QVERIFY(h.contains(QStringLiteral("Página 1 de 1")));
            QVERIFY(h.contains(QStringLiteral("BODEGAS DEL SOL SA")));
            // The period printed on each sheet uses the MM/YYYY form.
            QVERIFY(h.contains(QStringLiteral("03/2024")));
        }
    }

    // Con el programa de verdad y datos armados aparte: cada certificado, los totales calculados en la
    // prueba y la numeración de las páginas de las dos copias; un intervalo de páginas da esas solas.
    void desdeAfuera() {
        REQUIERE("pdftotext", "poppler-utils");
        double impuesto = 0, adicional = 0, ingresado = 0;
        // 130 certificates are more than one page holds, so each copy spans several pages.
        const int cantidad = 130;
        for (int i = 1; i <= cantidad; ++i) {
            // adic is a tenth of imp rounded to cents. For i = 1, imp is 11,37 and adic is
            // qRound64(113,7) / 100 = 1,14.
            const double imp = 10 + i * 1.37, adic = qRound64(imp * 10) / 100.0;
            // Every 7th certificate is paid and every 11th is annulled. For i = 77, the annulled
            // state wins in the ternary below and the continue keeps it out of the totals.
            const bool conPago = i % 7 == 0, anulado = i % 11 == 0;
            // Days cycle from 01 to 28 so every date stays valid in March. Numbers divisible by 3
            // use concept 1 and the rest concept 11.
            retencion({i, QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i % 3 ? 11 : 1, imp, adic,
                       anulado ? QStringLiteral("A") : conPago ? QStringLiteral("B") : QStringLiteral(" "), 0, conPago ? imp : 0});
            if (anulado) continue;
            impuesto += imp;
            adicional += adic;
            // For a paid certificate, the expected amount already paid includes its adicional as
            // well as its impuesto.
            if (conPago) ingresado += imp + adic;
        }
        // The database must be closed so the external program can open the same work folder.
        cerrarBaseDatos();
        // El programa escribe los importes con la configuración regional del usuario: la de Argentina.
        const QByteArray regional = qgetenv("LC_ALL");
        qputenv("LC_ALL", "es_AR.UTF-8");
        const auto restaurar = qScopeGuard([&] { qputenv("LC_ALL", regional); });
        const QString pdf = entorno_->ruta(QStringLiteral("detalle.pdf"));
        const QStringList base{QStringLiteral("imprimir"), QStringLiteral("detalle-retenciones"), QStringLiteral("--carpeta"), carpeta_,
                               QStringLiteral("--cuit"),   kCuitTexto,                          QStringLiteral("--periodo"), QStringLiteral("03/2024")};
        const auto c = prueba::correrPrograma(*entorno_, base + QStringList{QStringLiteral("--pdf"), pdf});
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        // On success the program prints only "PDF: " and the output path.
        QCOMPARE(c.salida.trimmed(), QStringLiteral("PDF: ") + pdf);
        guardar(pdf);
        const QStringList hojas = paginasDe(pdf);
        // At least two sheets per copy and an even count. Both copies must have the same length n.
        QVERIFY(hojas.size() >= 4 && hojas.size() % 2 == 0);
        const int n = int(hojas.size() / 2);
        for (int copia = 0; copia < 2; ++copia)
            for (int k = 1; k <= n; ++k) {
                // Copy c, page k is at index c × n + k − 1. With n = 3, the second copy's page 2
                // is hojas[4].
                const QString& h = hojas[copia * n + k - 1];
                QVERIFY2(h.contains(QStringLiteral("Página %1 de %2").arg(k).arg(n)), qPrintable(h.left(400)));
                // The recipient is required only on the first page of each copy. Later pages pass
                // through the k > 1 branch.
                QVERIFY(h.contains(copia == 0 ? QStringLiteral("P/ RVX") : QStringLiteral("P/ Agente Retención")) || k > 1);
                QVERIFY(h.contains(QStringLiteral("Apellido y nombre o razón social")));  // los títulos en cada hoja
            }
        const QString rvx = hojas.mid(0, n).join(QLatin1Char('\n'));
        // Every certificate, annulled ones included, appears in the RVX copy as 01- followed by
        // six digits.
        for (int i = 1; i <= cantidad; ++i) QVERIFY2(rvx.contains(QStringLiteral("01-%1").arg(i, 6, 10, QLatin1Char('0'))), qPrintable(QString::number(i)));
        // 130 / 11 = 11 annulled certificates, each printed once as "Anulado".
        QCOMPARE(rvx.count(QStringLiteral("Anulado")), cantidad / 11);
        const QString ultima = hojas[n - 1];
        // Amounts are rounded to cents before formatting, matching what the program prints in the
        // Argentine locale.
        auto importe = [](double v) { return QLocale(QLocale::Spanish, QLocale::Argentina).toString(qRound64(v * 100) / 100.0, 'f', 2); };
        // The four totals (impuesto, adicional, already paid and the balance) must be on the last
        // page of the RVX copy.
        for (double v : {impuesto, adicional, ingresado, impuesto + adicional - ingresado})
            QVERIFY2(ultima.contains(importe(v)), qPrintable(importe(v)));

        // Solo la página 2 de cada copia.
        const QString dos = entorno_->ruta(QStringLiteral("dos.pdf"));
        // Asking for pages 2 to 2 gives one sheet per copy. Numbering still counts the full
        // report, "Página 2 de n".
        const auto d = prueba::correrPrograma(*entorno_, base + QStringList{QStringLiteral("--desde"), QStringLiteral("2"), QStringLiteral("--hasta"),
                                                                            QStringLiteral("2"), QStringLiteral("--pdf"), dos});
        QVERIFY2(d.codigo == 0, qPrintable(d.error));
        const QStringList hojasDos = paginasDe(dos);
        QCOMPARE(hojasDos.size(), 2);
        for (const QString& h : hojasDos) QVERIFY(h.contains(QStringLiteral("Página 2 de %1").arg(n)));
    }

    // Las órdenes rechazan lo que la ventana rechaza, sin escribir el PDF.
    void ordenesRechazadas_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("error");
        const QStringList ret{QStringLiteral("imprimir"), QStringLiteral("detalle-retenciones"), QStringLiteral("--cuit"), kCuitTexto};
        // April is not recorded in ParAgen, so the order fails with the same text the window
        // shows.
        QTest::newRow("mes no declarado") << ret + QStringList{"--periodo", "04/2024"} << 1 << " Primero debe emitir la DDJJ de Retenciones.";
        QTest::newRow("percepciones no declaradas") << QStringList{"imprimir", "detalle-percepciones", "--cuit", kCuitTexto, "--periodo", "02/2024"}
                                                    << 1 << " Primero debe emitir la DDJJ de Percepciones.";
        // Argument errors such as letters or page 0 exit with code 2. Rejections after parsing
        // exit with 1.
        QTest::newRow("página con letras") << ret + QStringList{"--periodo", "03/2024", "--desde", "dos"} << 2 << "Página inválida";
        QTest::newRow("página cero") << ret + QStringList{"--periodo", "03/2024", "--hasta", "0"} << 2 << "Página inválida";
        QTest::newRow("desde después de hasta") << ret + QStringList{"--periodo", "03/2024", "--desde", "3", "--hasta", "2"} << 1
                                                << "Error de impresión 25000\nIntervalo de páginas inválido.";
        // A start page past the last page yields a different error text from an inverted range,
        // though the same number.
        QTest::newRow("desde después de la última") << ret + QStringList{"--periodo", "03/2024", "--desde", "9"} << 1 << "Error Número: 25000";
        // With no agent enabled for payments on account, the order refuses before looking for
        // data.
        QTest::newRow("pagos sin habilitar") << QStringList{"imprimir", "detalle-pagos-a-cuenta", "--cuit", kCuitTexto} << 1
                                             << "Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'";
        // 31/02 is not a date, so it is rejected as an argument error with code 2.
        QTest::newRow("vencimiento mal escrito") << QStringList{"imprimir", "detalle-pagos-a-cuenta", "--cuit", kCuitTexto, "--vencimiento", "31/02/2024"}
                                                 << 2 << "Fecha no válida.";
    }
    void ordenesRechazadas() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, codigo);
        QFETCH(QString, error);
        // A March retention exists, so each failure comes from the arguments and not from an empty
        // month.
        retencion({1, QStringLiteral("2024-03-05"), 11, 200, 20});
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("no.pdf"));
        // Folder and PDF path are added to every row. The PDF must never be created.
        const auto r = prueba::correrOrden(argumentos + QStringList{QStringLiteral("--carpeta"), carpeta_, QStringLiteral("--pdf"), pdf});
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        QVERIFY(!QFile::exists(pdf));
    }

    // Pagos a cuenta: los del mes habilitado, con el vencimiento escrito y el total; sin pagos en ese
    // mes, "No hay registros." y nada impreso.
    void pagosACuenta() {
        REQUIERE("pdftotext", "poppler-utils");
        // Enables May 2024 for the agent. Only payments dated in that month are listed.
        QVERIFY(pagosacuenta::HabilitarPagos(bd(), kAgente, 2024, 5));
        QCOMPARE(AgentesConPagosHabilitados(bd()).size(), 1);
        auto pago = [](const QString& fact, const QString& fecha, double impuesto) {
            bd().ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, cNombre, nTipDocum, nDocum, cMarca, cModelo, "
                                         "nImpuesto) VALUES (20123456786, 'A', ?, ?, 'PÉREZ JUAN', 96, 22333444, 'FORD', 'FIESTA', ?)"),
                          {fact, fecha, impuesto});
        };
        const QString pdf = entorno_->ruta(QStringLiteral("pagos.pdf"));
        const QStringList args{QStringLiteral("imprimir"), QStringLiteral("detalle-pagos-a-cuenta"), QStringLiteral("--carpeta"), carpeta_,
                               QStringLiteral("--cuit"), QStringLiteral("20123456786"), QStringLiteral("--pdf"), pdf};
        // A payment on 30 April is outside May. The first run therefore finds nothing and exits
        // with code 1.
        pago(QStringLiteral("000100000001"), QStringLiteral("2024-04-30"), 99);
        cerrarBaseDatos();
        auto r = prueba::correrOrden(args);
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.error.trimmed(), QStringLiteral("Detalle de Pagos a Cuenta: No hay registros."));
        QVERIFY(!QFile::exists(pdf));

        // The database is reopened to add May payments, then closed again before the second run.
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        pago(QStringLiteral("000100000002"), QStringLiteral("2024-05-02"), 1234.5);
        pago(QStringLiteral("000100000003"), QStringLiteral("2024-05-31"), 10.25);
        cerrarBaseDatos();
        // The due date written on the command line must appear in the printed sheet.
        r = prueba::correrOrden(args + QStringList{QStringLiteral("--vencimiento"), QStringLiteral("14/06/2024")});
        QVERIFY2(r.codigo == 0, qPrintable(r.error));
        guardar(pdf);
        const QStringList hojas = paginasDe(pdf);
        QCOMPARE(hojas.size(), 1);
        // 1.244,75 is 1234,5 + 10,25, the two May payments.
        for (const QString& t : {QStringLiteral("000100000002"), QStringLiteral("000100000003"), QStringLiteral("1.244,75"), QStringLiteral("14/06/2024"),
                                 QStringLiteral("05/2024"), QStringLiteral("PÉREZ JUAN"), QStringLiteral("Página 1 de 1")})
            QVERIFY2(hojas[0].contains(t), qPrintable(t));
        // The April invoice stays out of the printed list.
        QVERIFY(!hojas[0].contains(QStringLiteral("000100000001")));
    }

    // La lista de certificados: sin anulados y por número; imprimir deja "B" con algún pago o si ya
    // era "B", y "C" si no; la vista previa no cambia nada.
    void comprobantes_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<double>("efectivo");
        QTest::addColumn<double>("cheque");
        QTest::addColumn<QString>("despues");
        // A recorded certificate with no payment becomes "C" once printed on paper.
        QTest::newRow("grabado sin pagos") << " " << 0.0 << 0.0 << "C";
        QTest::newRow("grabado con efectivo") << " " << 50.0 << 0.0 << "B";
        QTest::newRow("grabado con cheque") << " " << 0.0 << 20.0 << "B";
        // "B" is kept even with no payment, and "C" stays "C".
        QTest::newRow("ya B sin pagos") << "B" << 0.0 << 0.0 << "B";
        QTest::newRow("C sin pagos") << "C" << 0.0 << 0.0 << "C";
    }
    void comprobantes() {
        QFETCH(QString, estado);
        QFETCH(double, efectivo);
        QFETCH(double, cheque);
        QFETCH(QString, despues);
        // Certificate 2 carries the state and payments under test. The other two only check
        // filtering and order.
        retencion({2, QStringLiteral("2024-03-05"), 11, 200, 20, estado, 0, efectivo, cheque});
        // Annulled certificate 1 is dropped from the list even though its number is the lowest.
        retencion({1, QStringLiteral("2024-03-06"), 11, 10, 1, QStringLiteral("A")});
        retencion({3, QStringLiteral("2024-03-07"), 11, 10, 1});
        const QList<Certificado> lista = LeerCertificados(bd(), kAgente);
        // Two certificates sorted by number: 1000002 and then 1000003.
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].numero, 1000002);
        QCOMPARE(lista[1].numero, 1000003);
        QCOMPARE(EstadoAlImprimir(lista[0]), despues);

        GrabadorMensajes mensajes;
        SalidaPDF previa(entorno_->ruta(QStringLiteral("previa.pdf")), true);
        // A preview must print without changing cCodComp.
        QVERIFY(ImprimirComprobante(bd(), kAgente, lista[0], previa));
        auto guardado = [] { return bd().escalar(QStringLiteral("SELECT cCodComp FROM [8264Reten] WHERE nRet = 1000002")).toString(); };
        QCOMPARE(guardado(), estado);
        SalidaPDF papel(entorno_->ruta(QStringLiteral("papel.pdf")), false);
        QVERIFY(ImprimirComprobante(bd(), kAgente, lista[0], papel));
        // Paper prints three copies when there is any cash or cheque and two otherwise, and then
        // stores the new state.
        QCOMPARE(papel.copias(), efectivo + cheque > 0 ? 3 : 2);
        QCOMPARE(guardado(), despues);
        // None of the cases may show a message. The joined texts are printed on failure for
        // diagnosis.
        QVERIFY2(mensajes.mostrados.isEmpty(), qPrintable(mensajes.textos().join(u'\n')));
    }
};

QTEST_MAIN(TstListados)
#include "tst_listados.moc"
