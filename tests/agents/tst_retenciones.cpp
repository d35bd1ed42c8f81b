// Reglas de las retenciones y sus certificados: numeración por sucursal con UltRet, importes,
// controles, alta con la base bloqueada por otro proceso, estados después de imprimir y de modificar,
// y los certificados S.I. 2213 / 2214 impresos a PDF y leídos de vuelta (texto y códigos), también
// por la orden "imprimir retencion" corrida dentro de la prueba y con el programa de verdad.
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "agents/certificados.h"
#include "agents/comandosagentes.h"
#include "agents/grillaretenciones.h"
#include "agents/retenciones.h"
#include "apoyo/entorno.h"
#include "apoyo/ordenes.h"
#include "apoyo/impresos.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/comandos.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;
using namespace rvx::retenciones;

namespace {

// The agent seeded by cargarAgente and used as agente by retencion().
const Cuit kAgente(20123456786);
// The retained supplier. textosDeLosCodigos and certificadosImpresos replace it with an empty
// Cuit.
const Cuit kProveedor(30500010912);

// El agente (directo, con sus parámetros) y un proveedor, escritos como los deja el padrón.
void cargarAgente(BaseDatos& bd) {
    // The agent is type 'D' and gets its row in 8264ParAgen. The supplier is type 'I', with the
    // street, number and barrio that match the domicilio written in retencion().
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, cPisoDom, "
                               "cDeptoDom, cBarrioDom, nCodLoc) VALUES (?, 'BODEGAS DEL SOL SA', 'D', 0, 'SAN MARTIN', 1250, "
                               "'2', 'B', 'CENTRO', 0)"),
                {kAgente.columna()});
    bd.ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit) VALUES (?)"), {kAgente.columna()});
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, "
                               "cBarrioDom) VALUES (?, 'FINCA LOS ALAMOS SRL', 'I', 'BELGRANO', 77, '', '', 'NORTE')"),
                {kProveedor.columna()});
}

// A retention for the supplier on 15 March 2024: concept 11, valor 1000, cantUnit 2.5. Its
// impuesto 25 and adicional 2.5 agree with CalcularImportes, so the total is 27.5. efectivo is the
// payment: 27.5 gives the paid case and 0 the unpaid one.
Retencion retencion(double efectivo = 0) {
    Retencion r;
    r.agente = kAgente;
    r.sujeto = kProveedor;
    r.razonSocial = QStringLiteral("FINCA LOS ALAMOS SRL");
    // There are three spaces between the number and the barrio. The PDF417 expectations pad this
    // exact string to 50.
    r.domicilio = QStringLiteral("BELGRANO 77   NORTE");
    r.fecha = QDate(2024, 3, 15);
    r.concepto = 11;
    r.valor = 1000;
    r.cantUnit = 2.5;
    r.impuesto = 25;
    r.adicional = 2.5;
    r.efectivo = efectivo;
    return r;
}

QString estado(BaseDatos& bd, qint64 numero) {
    // Reads the cCodComp state code of one of the agent's retentions by its nRet.
    return bd.escalar(QStringLiteral("SELECT cCodComp FROM [8264Reten] WHERE nCuit = ? AND nRet = ?"),
                      {kAgente.columna(), double(numero)})
        .toString();
}

int cantidad(BaseDatos& bd, const QString& tabla) {
    // The table name goes through BaseDatos::nombre before it is placed in the SQL.
    return bd.escalar(QStringLiteral("SELECT count(*) FROM %1").arg(BaseDatos::nombre(tabla))).toInt();
}

using Resultado = prueba::ResultadoOrden;
// Runs a command line inside this process and returns its exit code and output. The commands must
// already be registered in initTestCase.
Resultado correr(const QStringList& argumentos) { return prueba::correrOrden(argumentos); }

}  // namespace

class TstRetenciones : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Folder of the work base, kept so that the command can be pointed at it with --carpeta.
    QString carpeta_;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Both command sets are registered once, before any test runs imprimir retencion through
        // correr.
        registrarComandosNucleo();
        registrarComandosAgentes();
    }

    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        // Templates are copied into the application folder for the printing tests.
        prueba::copiarPlantillas(entorno_->carpetaApp());
        cargarAgente(bd());
    }

    void cleanup() {
        // The base is closed before the environment that holds its files is destroyed.
        cerrarBaseDatos();
        entorno_.reset();
    }

    // El número que sigue según UltRet, el nRet que da y cómo se muestra; el alta deja UltRet al día.
    void numeracion_data() {
        QTest::addColumn<int>("sucursal");
        QTest::addColumn<int>("ultimo");  // -1: sin fila en UltRet
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QString>("mostrado");
        // The number is sucursal × 1 000 000 + correlative. With no UltRet row the correlative
        // starts at 1, so sucursal 3 gives 3000001, shown as 03-000001.
        QTest::newRow("primero de la sucursal") << 3 << -1 << qint64(3000001) << QStringLiteral("03-000001");
        // 22 + 1 = 23 in sucursal 0, so the number is just 23.
        QTest::newRow("sucursal 0") << 0 << 22 << qint64(23) << QStringLiteral("00-000023");
        QTest::newRow("sucursal 12") << 12 << 344 << qint64(12000345) << QStringLiteral("12-000345");
        // 999999 wraps to 1, giving 5 × 1 000 000 + 1.
        QTest::newRow("después de 999999") << 5 << 999999 << qint64(5000001) << QStringLiteral("05-000001");
    }
    void numeracion() {
        QFETCH(int, sucursal);
        QFETCH(int, ultimo);
        QFETCH(qint64, numero);
        QFETCH(QString, mostrado);
        if (ultimo >= 0)
            bd().ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) VALUES (?, ?, ?)"),
                          {kAgente.columna(), sucursal, ultimo});
        GrabadorMensajes mensajes;
        // AgregarRetencion returns the new nRet.
        QCOMPARE(AgregarRetencion(bd(), retencion(), sucursal), numero);
        QCOMPARE(FormatoNumeroRetencion(numero), mostrado);
        QVERIFY(mensajes.mostrados.isEmpty());
        const auto filas = bd().filas(QStringLiteral("SELECT nCorrela FROM UltRet WHERE nCuit = ? AND nSucursal = ?"),
                                      {kAgente.columna(), sucursal});
        QCOMPARE(filas.size(), 1);
        // UltRet keeps the correlative without the sucursal, for example 12000345 % 1000000 = 345,
        // and still has exactly one row per agent and sucursal.
        QCOMPARE(filas.first().value(0).toLongLong(), numero % 1000000);
        // A new retention starts in the recorded state.
        QCOMPARE(estado(bd(), numero), kEstadoGrabado);
    }

    // Después de 999999 vuelve el 1; si el 1 sigue guardado (aunque anulado) se rechaza nombrando su
    // mes, y no se escribe nada.
    void numeroOcupadoNombraSuMes() {
        // The next correlative wraps to 1, while 7000001 is still in 8264Reten with state 'A'.
        bd().ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) VALUES (?, 7, 999999)"), {kAgente.columna()});
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, FecRet, cCodComp) VALUES (?, 7000001, '2023-11-20', 'A')"),
                      {kAgente.columna()});
        // ProponerNumero reports the proposed correlative and, when that number is taken, the
        // month of the row holding it, here taken from FecRet 2023-11-20.
        const Propuesta p = ProponerNumero(bd(), kAgente, 7);
        QCOMPARE(p.correlativo, 1);
        QCOMPARE(p.mesOcupado, QStringLiteral("11/2023"));
        GrabadorMensajes mensajes;
        // 0 means nothing was added. The retention count stays at one and UltRet keeps 999999.
        QCOMPARE(AgregarRetencion(bd(), retencion(), 7), qint64(0));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Imposible agregar retención.\n\nCierre períodos anteriores (11/2023).")});
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Atención"));
        QCOMPARE(cantidad(bd(), QStringLiteral("8264Reten")), 1);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nCorrela FROM UltRet WHERE nSucursal = 7")).toInt(), 999999);
    }

    void importes_data() {
        QTest::addColumn<int>("concepto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("cantUnit");
        QTest::addColumn<double>("impuesto");
        QTest::addColumn<double>("adicional");
        QTest::addColumn<double>("total");
        // Per unit: 10 × 150 = 1500, adicional 150, total 1650.
        QTest::newRow("150 por tonelada × 10") << 22 << 10.0 << 150.0 << 1500.0 << 150.0 << 1650.0;
        // Percentage: 1000 × 2,5 % = 25, adicional 2,5, total 27,5.
        QTest::newRow("2,5 % de 1.000") << 11 << 1000.0 << 2.5 << 25.0 << 2.5 << 27.5;
        // El adicional sale del impuesto ya redondeado: 0,35 → 0,04 (0,0345 redondearía a 0,03).
        QTest::newRow("al centavo") << 11 << 13.8 << 2.5 << 0.35 << 0.04 << 0.39;
    }
    void importes() {
        QFETCH(int, concepto);
        QFETCH(double, valor);
        QFETCH(double, cantUnit);
        // The concept decides how cantUnit is read. With 22 it multiplies valor directly; with 11
        // it is a percentage of valor.
        const Importes i = CalcularImportes(concepto, valor, cantUnit);
        QTEST(i.impuesto, "impuesto");
        QTEST(i.adicional, "adicional");
        QTEST(i.total, "total");
    }

    void totales() {
        QVERIFY(TotalesCoinciden(27.5, 27.5));
        QVERIFY(!TotalesCoinciden(27.5, 27.0));
        // A zero payment counts as no payment data and matches any total.
        QVERIFY(TotalesCoinciden(27.5, 0));  // sin datos de pago
        QCOMPARE(kTotalesNoCoinciden, QStringLiteral("Totales no Coinciden."));
    }

    // Los controles en su orden: la primera falla manda; sin cheque no se mira nada del cheque.
    void validacion_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("completo") << QString() << QString();
        QTest::newRow("sin nombre ni domicilio") << QStringLiteral("nombre,domicilio") << QStringLiteral("Ingrese Nombre o Razón Social del Proveedor");
        QTest::newRow("sin domicilio") << QStringLiteral("domicilio") << QStringLiteral("Ingrese Domicilio del Proveedor");
        // This row also zeros the monto. The date message wins, showing that the date is checked
        // before the amount.
        QTest::newRow("sin fecha") << QStringLiteral("fecha,monto") << QStringLiteral("Ingrese Fecha de Retención");
        QTest::newRow("monto 0") << QStringLiteral("monto") << QStringLiteral("Ingrese Monto");
        QTest::newRow("cheque sin número") << QStringLiteral("cheque") << QStringLiteral("Ingrese Nro. de Cheque");
        // Only this row, which also has efectivo, reports the cheque date. With just cheque and
        // number, the next failure is the bank.
        QTest::newRow("cheque y efectivo sin fecha") << QStringLiteral("cheque,numero,efectivo") << QStringLiteral("Ingrese Fecha de Cheque");
        QTest::newRow("cheque sin banco") << QStringLiteral("cheque,numero") << QStringLiteral("Ingrese Nombre del Banco");
        QTest::newRow("cheque sin localidad") << QStringLiteral("cheque,numero,banco") << QStringLiteral("Ingrese Localidad");
    }
    void validacion() {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        // Each token in cambio alters one field of a complete set. An empty cambio yields a single
        // empty token and changes nothing.
        const QStringList c = cambio.split(QLatin1Char(','));
        DatosAValidar d;
        d.razonSocial = c.contains(QStringLiteral("nombre")) ? QString() : QStringLiteral("FINCA");
        // Two spaces count as no domicilio.
        d.domicilio = c.contains(QStringLiteral("domicilio")) ? QStringLiteral("  ") : QStringLiteral("BELGRANO 77");
        d.hayFecha = !c.contains(QStringLiteral("fecha"));
        d.monto = c.contains(QStringLiteral("monto")) ? 0 : 1000;
        // A non-zero cheque amount turns on the cheque checks. With 0, none of them fail, even
        // though numeroCheque is a blank and banco is empty by default.
        d.cheque = c.contains(QStringLiteral("cheque")) ? 100 : 0;
        d.efectivo = c.contains(QStringLiteral("efectivo")) ? 10 : 0;
        // A single space counts as no cheque number.
        d.numeroCheque = c.contains(QStringLiteral("numero")) ? QStringLiteral("123") : QStringLiteral(" ");
        d.banco = c.contains(QStringLiteral("banco")) ? QStringLiteral("NACION") : QString();
        const auto falla = ValidarTodo(d);
        QCOMPARE(falla ? falla->texto : QString(), mensaje);
    }

    // Imprimir en papel deja "B" (tres copias) o "C" (dos); modificar vuelve a " "; la vista previa
    // muestra una copia y no cambia nada; anulado sale de la grilla y de la búsqueda.
    void estados() {
        GrabadorMensajes mensajes;
        // Both retentions are in sucursal 0, one paid with 27.5 and one unpaid, and their numbers
        // are consecutive.
        const qint64 conPago = AgregarRetencion(bd(), retencion(27.5), 0);
        const qint64 sinPago = AgregarRetencion(bd(), retencion(), 0);
        QCOMPARE(sinPago, conPago + 1);

        // true marks preview output, which prints one copy and leaves the state as recorded.
        SalidaPDF previa(entorno_->ruta(QStringLiteral("previa.pdf")), true);
        QVERIFY2(ImprimirRetencion(bd(), kAgente, conPago, previa), qPrintable(mensajes.textos().join(u'|')));
        QCOMPARE(previa.copias(), 1);
        QCOMPARE(estado(bd(), conPago), kEstadoGrabado);

        SalidaPDF papel(entorno_->ruta(QStringLiteral("b.pdf")), false);
        QVERIFY(ImprimirRetencion(bd(), kAgente, conPago, papel));
        // Paper gives three copies for the paid retention and two for the unpaid one below, each
        // setting its own state.
        QCOMPARE(papel.copias(), 3);
        QCOMPARE(estado(bd(), conPago), kEstadoConPago);
        SalidaPDF papel2(entorno_->ruta(QStringLiteral("c.pdf")), false);
        QVERIFY(ImprimirRetencion(bd(), kAgente, sinPago, papel2));
        QCOMPARE(papel2.copias(), 2);
        QCOMPARE(estado(bd(), sinPago), kEstadoSinPago);

        // The printed, paid retention is read back and changed, which sets it back to the recorded
        // state.
        Retencion cambiada = *LeerRetencion(bd(), kAgente, conPago);
        cambiada.razonSocial = QStringLiteral("OTRO NOMBRE");
        QVERIFY(ModificarRetencion(bd(), cambiada));
        QCOMPARE(estado(bd(), conPago), kEstadoGrabado);
        QCOMPARE(LeerRetencion(bd(), kAgente, conPago)->razonSocial, QStringLiteral("OTRO NOMBRE"));

        // Si answers the confirmation asked by AnularRetencion.
        mensajes.responder(Si);
        QVERIFY(AnularRetencion(bd(), kAgente, sinPago));
        QCOMPARE(estado(bd(), sinPago), kEstadoAnulado);
        // A cancelled retention can no longer be read.
        QVERIFY(!LeerRetencion(bd(), kAgente, sinPago));
        ModeloRetenciones grilla;
        grilla.mostrar(bd(), kAgente);
        QCOMPARE(grilla.rowCount(), 1);
        // Only the paid one remains, 00-000001, with 25 + 2,5 = 27,50 in column 3.
        QCOMPARE(grilla.data(grilla.index(0, 0)).toString(), QStringLiteral("00-000001"));
        QCOMPARE(grilla.data(grilla.index(0, 3)).toString(), QStringLiteral("27,50"));
        // El número anulado no vuelve a darse.
        QCOMPARE(AgregarRetencion(bd(), retencion(), 0), sinPago + 1);
        // The cancel question was the only message in the whole test.
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("¿Desea Anular el comprobante?")});
    }

    // La grilla lee de a páginas por número, sin los anulados, y sigue leyendo al recorrerla.
    void grillaPorPaginas() {
        // Fifty more rows than one page.
        const int cantidad = ModeloRetenciones::kPagina + 50;
        // Inserted from the highest number down, alternating sucursal 0 and 1 by parity, with
        // number 3 cancelled.
        for (int i = cantidad; i >= 1; --i)
            bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, cRazSoc, FecRet, nImpuesto, nAdicional, cCodComp) "
                                         "VALUES (?, ?, 'P', '2024-03-15', 10, 1, ?)"),
                          {kAgente.columna(), double(NumeroRetencion(i % 2, i)), i == 3 ? QStringLiteral("A") : QStringLiteral(" ")});
        ModeloRetenciones grilla;
        grilla.mostrar(bd(), kAgente);
        // The first read stops at one page and reports that more rows remain.
        QCOMPARE(grilla.rowCount(), ModeloRetenciones::kPagina);
        QVERIFY(grilla.canFetchMore({}));
        grilla.fetchMore({});
        // The second read brings in the rest, minus the cancelled row, and nothing remains after
        // it.
        QCOMPARE(grilla.rowCount(), cantidad - 1);
        QVERIFY(!grilla.canFetchMore({}));
        QList<qint64> numeros;
        for (int i = 0; i < grilla.rowCount(); ++i) numeros << grilla.fila(i).numero;
        // The rows come out sorted by number even though they were inserted in reverse.
        QVERIFY(std::is_sorted(numeros.begin(), numeros.end()));
        QVERIFY(!numeros.contains(NumeroRetencion(1, 3)));
        // Dates are shown with a short month name.
        QCOMPARE(grilla.data(grilla.index(0, 1)).toString(), QStringLiteral("15/mar/2024"));
    }

    // Otro proceso tiene la base tomada al grabar: Reintentar/Cancelar; al reintentar se toma un
    // número nuevo (el otro proceso usó el propuesto), nunca uno repetido; Cancelar no deja nada.
    void baseBloqueadaAlGrabar() {
        // Opens the same base file on a second connection and begins a transaction there, so the
        // add through bd() meets a base held by someone else.
        auto otro = prueba::Entorno::abrir(estado().ArchivoBase);
        otro->comenzar();
        int preguntas = 0;
        // Every message is counted. Any message other than the Reintentar/Cancelar question is
        // answered with Aceptar.
        GrabadorMensajes mensajes([&](const Mensaje& m) {
            ++preguntas;
            if (m.botones != Botones::ReintentarCancelar) return Aceptar;
            // Mientras tanto el otro proceso graba el número que se iba a proponer y suelta la base.
            otro->ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, FecRet, cCodComp) VALUES (?, 1, '2024-03-01', ' ')"),
                           {kAgente.columna()});
            otro->ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) VALUES (?, 0, 1)"), {kAgente.columna()});
            otro->confirmar();
            // After the other side has used number 1, updated UltRet and committed, Reintentar
            // makes AgregarRetencion try again.
            return Reintentar;
        });
        // The retry proposes a fresh number and gets 2, not the 1 written by the other connection.
        // Only one question was asked.
        QCOMPARE(AgregarRetencion(bd(), retencion(), 0), qint64(2));
        QCOMPARE(preguntas, 1);
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Atención"));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Reten] WHERE nRet = 2")).toInt(), 1);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nCorrela FROM UltRet WHERE nSucursal = 0")).toInt(), 2);

        // Holds the base again, this time without releasing it while the question is open.
        otro->comenzar();
        GrabadorMensajes cancela([](const Mensaje& m) { return m.botones == Botones::ReintentarCancelar ? Cancelar : Aceptar; });
        // Cancelar on the retry question returns 0. The count and UltRet stay at 2.
        QCOMPARE(AgregarRetencion(bd(), retencion(), 0), qint64(0));
        // The other side rolls back its transaction, which wrote nothing.
        otro->deshacer();
        QCOMPARE(cantidad(bd(), QStringLiteral("8264Reten")), 2);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nCorrela FROM UltRet WHERE nSucursal = 0")).toInt(), 2);
    }

    // Los códigos: las posiciones fijas del texto, escrito aquí a mano; el sujeto sin C.U.I.T. va
    // como once ceros.
    void textosDeLosCodigos() {
        Retencion r = retencion(27.5);
        r.numero = 12000345;
        r.sujeto = Cuit();
        // The parts are: 213, the agent CUIT, the year and month of the date, and the total 27,50
        // as 11 digits in cents. They are followed by the due date ten days after 15/03 and the
        // correlative 000345 without the sucursal.
        QCOMPARE(CodigoBarrasRetencion(r), QStringLiteral("213" "20123456786" "2024" "03" "00000002750" "20240325" "000345"));
        const QString t = TextoPDF417Retencion(r, QStringLiteral("BODEGAS DEL SOL SA"));
        // 36 header characters + 30 + 11 + 30 + 50 + 53 amount characters = 210.
        QCOMPARE(t.size(), 210);
        // The header repeats 213, the agent and the period, then adds the date itself and the
        // correlative in 8 digits. The amounts are concept 011, cantUnit 2,5 as 000250, and valor,
        // impuesto, adicional and total in cents.
        QCOMPARE(t, QStringLiteral("213" "20123456786" "2024" "03" "20240315" "00000345") +
                        QStringLiteral("BODEGAS DEL SOL SA").leftJustified(30) + QStringLiteral("00000000000") +
                        QStringLiteral("FINCA LOS ALAMOS SRL").leftJustified(30) + QStringLiteral("BELGRANO 77   NORTE").leftJustified(50) +
                        QStringLiteral("011" "000250" "00000100000" "00000002500" "00000000250" "00000002750"));
    }

    // El S.I. 2213 impreso: tres copias en orden, y en cada página los dos códigos tal como se
    // armaron. El S.I. 2214: dos copias, solo el Code 128.
    void certificadosImpresos() {
        // Skips with the returned reason when it is not empty, since the checks need to read back
        // printed PDFs.
        if (const QString falta = prueba::faltaLectorImpresos(); !falta.isEmpty()) QSKIP(qPrintable(falta));
        GrabadorMensajes mensajes;
        Retencion r = retencion(27.5);
        r.sujeto = Cuit();
        // The accented name checks that the PDF417 bytes equal TextoAnsi of the built text, not
        // the raw QString.
        r.razonSocial = QStringLiteral("PEÑALOZA JOSÉ");
        const qint64 numero = AgregarRetencion(bd(), r, 0);
        // The number from the add is used so that the expected codes carry the stored correlative.
        r.numero = numero;
        const QString pdf = entorno_->ruta(QStringLiteral("2213.pdf"));
        SalidaPDF salida(pdf, false);
        QVERIFY(ImprimirRetencion(bd(), kAgente, numero, salida));
        // terminar reports whether an error remains; none is expected.
        QVERIFY(!salida.terminar().hay());
        // Pages are separated by form feeds in the extracted text.
        const QStringList paginas = prueba::textoImpreso(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 3);
        // Each page carries its own copy label, in this order.
        const QStringList copias{QStringLiteral("P/ Agente Retención"), QStringLiteral("P/ Contribuyente Retenido"), QStringLiteral("P/ RVX")};
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(paginas[i].contains(copias[i]), qPrintable(paginas[i]));
            QVERIFY(paginas[i].contains(QStringLiteral("00-000001")));
            // 27,50 written out in words.
            QVERIFY(paginas[i].contains(QStringLiteral("Veintisiete con cincuenta centavos.")));
            QVERIFY(paginas[i].contains(QStringLiteral("25/03/2024")));  // vencimiento: diez días después
        }
        const auto codigos = prueba::codigosImpresos(pdf);
        QCOMPARE(codigos.size(), 3);
        for (const auto& c : codigos) {
            // 45 dígitos: el juego C agrega un "0" al final.
            QCOMPARE(QString::fromLatin1(c.code128), CodigoBarrasRetencion(r) + QLatin1Char('0'));
            QCOMPARE(c.pdf417, TextoAnsi(TextoPDF417Retencion(r, QStringLiteral("BODEGAS DEL SOL SA"))));
        }

        // The unpaid retention gets 00-000002 and the S.I. 2214 form.
        const qint64 sinPago = AgregarRetencion(bd(), retencion(), 0);
        const QString pdf2 = entorno_->ruta(QStringLiteral("2214.pdf"));
        SalidaPDF salida2(pdf2, false);
        QVERIFY(ImprimirRetencion(bd(), kAgente, sinPago, salida2));
        QVERIFY(!salida2.terminar().hay());
        const QString texto2 = prueba::textoImpreso(pdf2);
        QVERIFY(texto2.contains(QStringLiteral("Formulario S.I. 2214")));
        QCOMPARE(int(texto2.count(QStringLiteral("00-000002"))), 2);
        Retencion r2 = retencion();
        r2.numero = sinPago;
        const auto codigos2 = prueba::codigosImpresos(pdf2);
        QCOMPARE(codigos2.size(), 2);
        // Only the second code found in this document is compared, and its PDF417 is empty.
        QCOMPARE(QString::fromLatin1(codigos2[1].code128), CodigoBarrasRetencion(r2) + QLatin1Char('0'));
        QVERIFY(codigos2[1].pdf417.isEmpty());
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // La orden dentro de la prueba: usos incorrectos, un anulado rechazado, la vista previa sin
    // cambios y el PDF que cuenta como papel.
    void ordenImprimirRetencion() {
        GrabadorMensajes mensajes;
        // Sucursal 12, first correlative.
        const qint64 numero = AgregarRetencion(bd(), retencion(), 12);
        QCOMPARE(numero, qint64(12000001));
        // Closed so that the command opens the base on its own.
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("orden.pdf"));
        const QStringList base{QStringLiteral("imprimir"), QStringLiteral("retencion"), QStringLiteral("--carpeta"), carpeta_,
                               QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"), QStringLiteral("--pdf"), pdf};
        // The plain number 12000001 ends with exit code 2. The dashed number 12-000009, which was
        // never added, ends with 1 and leaves no PDF.
        QCOMPARE(correr(base + QStringList{QStringLiteral("--numero"), QStringLiteral("12000001")}).codigo, 2);
        QCOMPARE(correr(base + QStringList{QStringLiteral("--numero"), QStringLiteral("12-000009")}).codigo, 1);
        QVERIFY(!QFile::exists(pdf));
        // The preview run succeeds. Reopening the base shows the state is unchanged.
        Resultado r = correr(base + QStringList{QStringLiteral("--numero"), QStringLiteral("12-000001"), QStringLiteral("--vista-previa")});
        QCOMPARE(r.codigo, 0);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(estado(bd(), numero), kEstadoGrabado);
        cerrarBaseDatos();
        // Without --vista-previa the PDF counts as paper. The run prints the path, and the unpaid
        // retention becomes kEstadoSinPago.
        r = correr(base + QStringList{QStringLiteral("--numero"), QStringLiteral("12-000001")});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida.trimmed(), QStringLiteral("PDF: ") + QDir::toNativeSeparators(pdf));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        QCOMPARE(estado(bd(), numero), kEstadoSinPago);
    }

    // Con el programa de verdad, sobre datos escritos directamente en la base (no por las reglas).
    void desdeAfuera() {
        if (const QString falta = prueba::faltaLectorImpresos(); !falta.isEmpty()) QSKIP(qPrintable(falta));
        // Concept 22 with valor 10 × 150 gives impuesto 1500 and adicional 150. The cheque of 1650
        // equals the total, and the product code is 4.
        bd().ejecutar(QStringLiteral(
                          "INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, nCantUnit, "
                          "nImpuesto, nAdicional, nImpEvo, nImpCheq, nCheque, FecChq, cBanco, cLocaBco, nCodProd, cCodComp) VALUES "
                          "(?, 2000015, ?, 'FINCA LOS ALAMOS SRL', 'BELGRANO 77', '2024-06-28', 22, 10, 150, 1500, 150, 0, 1650, "
                          "'A-00123', '2024-06-28', 'NACION', 'MENDOZA', 4, ' ')"),
                      {kAgente.columna(), kProveedor.columna()});
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        QProcess p;
        // RVX_EJECUTABLE is a string macro with the path of the program.
        p.start(QStringLiteral(RVX_EJECUTABLE), {QStringLiteral("imprimir"), QStringLiteral("retencion"), QStringLiteral("--carpeta"),
                                                 carpeta_, QStringLiteral("--cuit"), QStringLiteral("20123456786"),
                                                 QStringLiteral("--numero"), QStringLiteral("02-000015"), QStringLiteral("--pdf"), pdf});
        // Waits up to 60 s for the program to end.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString texto = prueba::textoImpreso(pdf);
        // The number appears three times, one per copy of the paid certificate.
        QCOMPARE(int(texto.count(QStringLiteral("02-000015"))), 3);
        QVERIFY(texto.contains(QStringLiteral("0004 - Ajo")));
        // El programa sigue el formato regional del usuario (el de la prueba no es el argentino).
        QVERIFY(texto.contains(QStringLiteral("1.650,00")) || texto.contains(QStringLiteral("1,650.00")));
        const auto codigos = prueba::codigosImpresos(pdf);
        QCOMPARE(codigos.size(), 3);
        // Total 1650,00 as 00000165000, due date 28/06 + 10 days = 20240708, correlative 000015,
        // and the trailing 0.
        QCOMPARE(codigos[0].code128, QByteArray("213" "20123456786" "2024" "06" "00000165000" "20240708" "000015" "0"));
        // Here the supplier CUIT fills the slot that held eleven zeros in textosDeLosCodigos.
        QCOMPARE(codigos[2].pdf417, QByteArray("213" "20123456786" "2024" "06" "20240628" "00000015") +
                                        QByteArray("BODEGAS DEL SOL SA").leftJustified(30) + QByteArray("30500010912") +
                                        QByteArray("FINCA LOS ALAMOS SRL").leftJustified(30) + QByteArray("BELGRANO 77").leftJustified(50) +
                                        QByteArray("022" "015000" "00000001000" "00000150000" "00000015000" "00000165000"));
        prueba::Entorno::abrirBaseDeTrabajo(carpeta_);
        // Printing from the program also moves the retention to the paid state.
        QCOMPARE(estado(bd(), 2000015), kEstadoConPago);
    }
};

QTEST_MAIN(TstRetenciones)
#include "tst_retenciones.moc"
