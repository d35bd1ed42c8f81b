// Reglas de la declaración del contribuyente directo: el cálculo de totales con sus redondeos bajo
// coma y punto decimal, el monto aproximado con recargo, la carga con la alícuota del catálogo o la
// guardada, el vencimiento del calendario, el pago a cuenta de una declaración nueva con la base de
// producción primaria, la grabación en una sola transacción y su falla.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "common/importes.h"
#include "common/validacion.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "declaration/declaracion.h"

using namespace rvx;
using namespace rvx::declaracion;

namespace {

// kCuit owns the seeded data. kOtroCuit owns rows that every load and save here must leave
// untouched.
constexpr qint64 kCuit = 20123456786;
constexpr qint64 kOtroCuit = 27234567891;
constexpr int kAnio = 2030;
constexpr int kMes = 3;
// kPeriodo is year × 100 + month: 2030 × 100 + 3 = 203003, the key for March 2030 used by the
// annex rows and the calendar.
constexpr int kPeriodo = 203003;

// Los casos se escriben con coma decimal y punto de miles; bajo en_US se intercambian los dos.
QString enLocale(const QString& es, const QLocale& locale) {
    // Under es_AR the decimal point is already a comma, so the case text is returned unchanged.
    if (locale.decimalPoint() == QLatin1String(",")) return es;
    QString t = es;
    // Swaps each comma and point in a single pass, so "12.345,67" becomes "12,345.67". Two
    // successive replace calls would turn both signs into the same one.
    for (QChar& c : t) c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    return t;
}

// LeerImporte parses in the given locale. A case literal that does not parse stops the whole run
// with qFatal, so a malformed literal cannot produce a value.
double leer(const QString& es, const QLocale& locale) {
    const auto v = LeerImporte(enLocale(es, locale), locale);
    if (!v) qFatal("importe ilegible: %s", qPrintable(es));
    return *v;
}

// Splits on semicolons and skips empty pieces, so an empty string yields an empty list. Rows with
// no retentions or perceptions are written this way.
QList<double> lista(const QString& es, const QLocale& locale) {
    QList<double> r;
    for (const QString& t : es.split(u';', Qt::SkipEmptyParts)) r << leer(t, locale);
    return r;
}

// Returns the query's scalar result as an int. The tests use it for row counts.
int cantidad(const QString& sql, const QVariantList& valores = {}) { return bd().escalar(sql, valores).toInt(); }

// El volcado de las tablas que toca una grabación, para ver que una falla no dejó nada.
QString volcado() {
    // Each row is written as "table:col|col|…", ordered by the first three columns, so equal
    // contents always give the same text. NULL is spelled out so it differs from an empty string.
    QString r;
    for (const char* tabla : {"8264Bol", "8264Det", "8264ReP"})
        for (const QVariantList& f : bd().filas(QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2, 3").arg(QLatin1String(tabla)))) {
            QStringList c;
            for (const QVariant& v : f) c << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            r += QLatin1String(tabla) + u':' + c.join(u'|') + u'\n';
        }
    return r;
}

// Rows with tipo "R" load as retentions and rows with "P" as perceptions. Both CUITs are bound as
// doubles.
void filaAnexo(qint64 cuit, int orden, qint64 agente, int periodo, double importe, const char* tipo) {
    bd().ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {double(cuit), orden, double(agente), periodo, importe, QString::fromLatin1(tipo)});
}

// LimpiarForma leaves year and month at zero, so a load needs them set. The defaults are March
// 2030.
Declaracion pedida(int anio = kAnio, int mes = kMes) {
    Declaracion d = LimpiarForma(Cuit(kCuit));
    d.encabezado.anio = anio;
    d.encabezado.mes = mes;
    return d;
}

}  // namespace

// init gives each test a fresh prueba::Entorno with seeded activities and calendar. cleanup undoes
// the fixed date, the open database and the default locale, so nothing carries into the next test.
class TstDeclaracion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

    // La base de producción primaria de las pruebas: dos tablas con filas del mes, de otro mes
    // escrito con cero delante y de otro contribuyente.
    QString crearProduccion(const QString& clave = QStringLiteral("kudow")) {
        const QString carpeta = entorno_->ruta(QStringLiteral("produccion"));
        QDir().mkpath(carpeta);
        // The file name is fixed and the password goes in the connect string. cargarSinProduccion
        // passes another key to show that the profile's key is the one used.
        auto p = BaseDatos::crear(QDir(carpeta).filePath(kArchivoProduccion), QStringLiteral(";PWD=") + clave);
        // For March and kCuit, only CUERPOP rows with MESPF '3' and year '2030' count. The '03'
        // row and the other contributor's row are excluded, as the 23,27 in cargarSinProduccion
        // shows.
        p->ejecutarGuion(QStringLiteral(
            "CREATE TABLE CUERPOP (MESPF TEXT, [AÑOPF] TEXT, IDCONTREM TEXT, SBTINGBRUT DOUBLE);"
            "CREATE TABLE CUERPOT (MESPF TEXT, [AÑOPF] TEXT, IDCONT TEXT, IMPINGBRUTOS DOUBLE, ADICIONAL DOUBLE);"
            // 10,05 × 1,1 = 11,055 → 11,06 por fila: 22,12 (la suma redondeada una vez daría 22,11).
            "INSERT INTO CUERPOP VALUES ('3', '2030', '20123456786', 10.05), ('3', '2030', '20123456786', 10.05),"
            " ('3', '2030', '20123456786', NULL), ('03', '2030', '20123456786', 500), ('3', '2030', '27234567891', 500);"
            // 0,005 → 0,01 dos veces y 1,125 → 1,13: 1,15.
            "INSERT INTO CUERPOT VALUES ('3', '2030', '20123456786', 0.005, 1.125), ('3', '2030', '20123456786', 0.005, NULL),"
            " ('4', '2030', '20123456786', 700, 70), ('3', '2029', '20123456786', 700, 70);"));
        // Closed before returning so the code under test opens the file itself.
        p->cerrar();
        return carpeta;
    }

private slots:
    void init() {
        // Runs before every test. It creates a new environment, so rows written by one test are
        // not seen by the next.
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        // Dos actividades del contribuyente: una ya declarada con su alícuota, otra sin monto (toma la
        // del catálogo, 1 %), y una tercera de otro contribuyente. El calendario del período, propio.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp, nImpuesto) VALUES "
                                     "(?, 1, 110010, 3.5, 1000, 35), (?, 2, 120010, 2, 0, 0), (?, 1, 110010, 9, 50, 4.5)"),
                      {double(kCuit), double(kCuit), double(kOtroCuit)});
        // Only the row with ImpCod 1, CptoCod 3 and period 203003 gives March its due date,
        // 2030-04-22, as cargarNueva expects. The other rows differ in period, tax or concept.
        // Every row carries last digit 6, which is the last digit of kCuit.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES "
                                     "(1, 3, 203003, 6, '2030-04-22'), (1, 3, 203004, 6, '2030-05-20'), "
                                     "(2, 3, 203003, 6, '2030-04-01'), (1, 1, 203003, 6, '2030-04-02')"));
        // Today is fixed at 2030-04-01 unless a test sets it again.
        fijarHoy(QDate(2030, 4, 1));
    }
    void cleanup() {
        // A null date releases the fixed clock. The default locale goes back to C because several
        // tests change it.
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // ---- Cálculo ----

    void calcular_data() {
        // Amounts are written in Spanish notation. Several semicolon-separated amounts make
        // several lines or annex rows.
        QTest::addColumn<QString>("montos");
        QTest::addColumn<QString>("alicuotas");
        QTest::addColumn<QString>("pagoACuenta");
        QTest::addColumn<QString>("saldoAnterior");
        QTest::addColumn<QString>("retenciones");
        QTest::addColumn<QString>("percepciones");
        QTest::addColumn<QString>("baseFondo");
        QTest::addColumn<QString>("solidario");
        QTest::addColumn<QString>("impuestosLinea");
        QTest::addColumn<QString>("impuesto");
        QTest::addColumn<QString>("adicional");
        QTest::addColumn<QString>("saldo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("fondo");
        QTest::addColumn<QString>("total");

        // Each case runs under es_AR and en_US. The tag gets "/" plus the locale name, and the
        // test slot reads it back to rebuild the locale.
        for (const QLocale& l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            const QString sufijo = u'/' + l.name();
            auto fila = [&](const char* nombre) { return &QTest::newRow(qPrintable(QLatin1String(nombre) + sufijo)); };
            *fila("dos renglones") << "1000;333,33" << "3,5;1,5" << "0" << "0" << "" << "" << "0" << "0"
                                   << "35,00;5,00" << "40,00" << "4,00" << "44,00" << kRotuloSaldoOrganismo << "0,00" << "44,00";
            *fila("el total suma sin redondear") << "0,30;0,30" << "1,5;1,5" << "0" << "0" << "" << "" << "0" << "0"
                                                 << "0,00;0,00" << "0,01" << "0,00" << "0,01" << kRotuloSaldoOrganismo << "0,00" << "0,01";
            *fila("mitad lejos del cero") << "100,5" << "1" << "0" << "0" << "" << "" << "0" << "0"
                                          << "1,01" << "1,01" << "0,10" << "1,11" << kRotuloSaldoOrganismo << "0,00" << "1,11";
            *fila("fondo de salud") << "0" << "1" << "0" << "0" << "" << "" << "12.345,67" << "0"
                                    << "0,00" << "0,00" << "0,00" << "0,00" << kRotuloSaldoOrganismo << "123,46" << "123,46";
            *fila("saldo negativo") << "1000" << "3,5" << "20" << "10" << "3;2" << "6,50;-2" << "100" << "2,5"
                                    << "35,00" << "35,00" << "3,50" << "-1,00" << kRotuloSaldoContribuyente << "1,00" << "3,50";
            *fila("saldo negativo sin fondo") << "1000" << "3,5" << "40" << "0" << "" << "" << "0" << "0"
                                              << "35,00" << "35,00" << "3,50" << "-1,50" << kRotuloSaldoContribuyente << "0,00" << "0,00";
            *fila("saldo cero") << "1000" << "3,5" << "38,50" << "0" << "" << "" << "0" << "1.000,00"
                                << "35,00" << "35,00" << "3,50" << "0,00" << kRotuloSaldoOrganismo << "0,00" << "1.000,00";
        }
    }
    void calcular() {
        QFETCH(QString, montos);
        QFETCH(QString, alicuotas);
        QFETCH(QString, pagoACuenta);
        QFETCH(QString, saldoAnterior);
        QFETCH(QString, retenciones);
        QFETCH(QString, percepciones);
        QFETCH(QString, baseFondo);
        QFETCH(QString, solidario);
        QFETCH(QString, impuestosLinea);
        QFETCH(QString, impuesto);
        QFETCH(QString, adicional);
        QFETCH(QString, saldo);
        QFETCH(QString, rotulo);
        QFETCH(QString, fondo);
        QFETCH(QString, total);
        // The locale comes from the text after "/" in the tag, for example "dos renglones/es_AR"
        // gives es_AR.
        const QLocale locale(QString::fromLatin1(QTest::currentDataTag()).section(u'/', 1));
        // Set as the default because FormatoImporte's output is compared in that locale's
        // notation.
        QLocale::setDefault(locale);

        Declaracion d = pedida();
        const QList<double> m = lista(montos, locale), a = lista(alicuotas, locale);
        // Activity codes are 110010, 110011, and so on, one per amount.
        for (int i = 0; i < m.size(); ++i) d.lineas << LineaActividad{110010 + i, QStringLiteral("Actividad"), m[i], a[i]};
        // Un renglón sin nombre no cuenta aunque tenga números.
        d.lineas << LineaActividad{0, QString(), 1000, 10};
        int orden = 0;
        // One counter numbers retentions first and then perceptions, so with two of each the
        // orders are 1, 2, 3, 4.
        for (double r : lista(retenciones, locale)) d.retenciones << FilaAnexo{++orden, Cuit(kOtroCuit), r};
        for (double p : lista(percepciones, locale)) d.percepciones << FilaAnexo{++orden, Cuit(kOtroCuit), p};
        d.encabezado.pagoACuenta = leer(pagoACuenta, locale);
        d.encabezado.saldoAnterior = leer(saldoAnterior, locale);
        d.encabezado.baseFondo = leer(baseFondo, locale);
        d.encabezado.aporteSolidario = leer(solidario, locale);

        QStringList lineas;
        // Only the first m.size() lines are formatted, skipping the unnamed one. In "dos
        // renglones", 1000 × 3,5 % = 35,00 and 333,33 × 1,5 % = 4,99995 → 5,00. "mitad lejos del
        // cero" expects 100,5 × 1 % = 1,005 → 1,01.
        for (int i = 0; i < m.size(); ++i) lineas << FormatoImporte(ImpuestoLinea(d.lineas[i].monto, d.lineas[i].alicuota));
        QCOMPARE(lineas.join(u';'), enLocale(impuestosLinea, locale));

        // The tax is the sum of the unrounded line taxes, rounded once: 0,0045 + 0,0045 = 0,009 →
        // 0,01. The additional is 10 % of it. The balance subtracts payments, previous balance,
        // retentions and perceptions: "saldo negativo" gives 35 + 3,50 − 20 − 10 − 5 − 4,50 =
        // −1,00.
        const Totales t = Calcular(d);
        QCOMPARE(FormatoImporte(t.impuesto), enLocale(impuesto, locale));
        QCOMPARE(FormatoImporte(t.adicional), enLocale(adicional, locale));
        QCOMPARE(FormatoImporte(t.saldo), enLocale(saldo, locale));
        // A zero or positive balance gets the organism's label; a negative one gets the
        // contributor's.
        QCOMPARE(t.rotuloSaldo, rotulo);
        QCOMPARE(FormatoImporte(t.fondo), enLocale(fondo, locale));
        // The fund is 1 % of its base, so 12.345,67 → 123,46. The total adds fund and solidarity
        // contribution to the balance only when the balance is not negative: "saldo negativo"
        // gives 1,00 + 2,50 = 3,50 and "saldo cero" gives 1.000,00.
        QCOMPARE(FormatoImporte(t.total), enLocale(total, locale));
        // Lo que se guarda es exactamente lo que se ve, al centavo.
        QCOMPARE(ImporteEnCentavos(t.total) / 100.0, t.total);
    }

    // Valid rates run from 0 to 99,99 inclusive. 99,991 is rejected, so the check is not made on a
    // value rounded to two decimals.
    void alicuota_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        for (const QLocale& l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            const QByteArray s = '/' + l.name().toLatin1();
            QTest::newRow(QByteArray("cero" + s)) << "0" << true;
            QTest::newRow(QByteArray("tope" + s)) << "99,99" << true;
            QTest::newRow(QByteArray("sobre el tope" + s)) << "99,991" << false;
            QTest::newRow(QByteArray("negativa" + s)) << "-0,01" << false;
        }
    }
    void alicuota() {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        const QLocale locale(QString::fromUtf8(QTest::currentDataTag()).section(u'/', 1));
        QCOMPARE(AlicuotaValida(leer(texto, locale)), valida);
    }

    // The late-payment text grows the amount by days late × monthly rate / 30. Rows without a due
    // date or without a rate expect no text.
    void montoAproximado_data() {
        QTest::addColumn<QDate>("vencimiento");
        QTest::addColumn<QDate>("pago");
        QTest::addColumn<QVariant>("porcentaje");
        QTest::addColumn<QVariant>("texto");  // nulo: no hay nada que hacer
        const QDate vto(2030, 4, 10);
        const QString kAl = QStringLiteral("Al ("), kMonto = QStringLiteral("), el monto aproximado a abonar es de $");
        for (const QLocale& l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            const QByteArray s = '/' + l.name().toLatin1();
            // 35 días al 3 % mensual: 200 × (1 + 35 × 0,03 / 30) = 207,00.
            QTest::newRow(QByteArray("35 días" + s)) << vto << QDate(2030, 5, 15) << QVariant(3.0)
                << QVariant(kAl + QStringLiteral("15/05/2030") + kMonto + enLocale(QStringLiteral("207,00"), l));
            // Sin fecha de pago se cuenta hasta hoy (20/4/2030): 10 días al 1,5 %.
            QTest::newRow(QByteArray("hasta hoy" + s)) << vto << QDate() << QVariant(1.5)
                << QVariant(kAl + QStringLiteral("20/04/2030") + kMonto + enLocale(QStringLiteral("201,00"), l));
            // These two rows hold an empty string, while the last two hold an invalid QVariant.
            QTest::newRow(QByteArray("pago el día del vencimiento" + s)) << vto << vto << QVariant(3.0) << QVariant(QString());
            QTest::newRow(QByteArray("pago anticipado" + s)) << vto << QDate(2030, 3, 31) << QVariant(3.0) << QVariant(QString());
            QTest::newRow(QByteArray("sin vencimiento" + s)) << QDate() << QDate(2030, 5, 15) << QVariant(3.0) << QVariant();
            QTest::newRow(QByteArray("sin preferencias" + s)) << vto << QDate(2030, 5, 15) << QVariant() << QVariant();
        }
    }
    void montoAproximado() {
        QFETCH(QDate, vencimiento);
        QFETCH(QDate, pago);
        QFETCH(QVariant, porcentaje);
        QFETCH(QVariant, texto);
        QLocale::setDefault(QLocale(QString::fromUtf8(QTest::currentDataTag()).section(u'/', 1)));
        // This test moves today to 2030-04-20. A row without a payment date then counts 2030-04-10
        // to 2030-04-20: 200 × (1 + 10 × 0,015 / 30) = 201,00.
        fijarHoy(QDate(2030, 4, 20));
        const auto r = MontoAproximado(vencimiento, pago, 200,
                                       porcentaje.isNull() ? std::nullopt : std::optional<double>(porcentaje.toDouble()));
        // A null texto means no result is expected at all.
        QCOMPARE(r.has_value(), !texto.isNull());
        if (r) QCOMPARE(*r, texto.toString());

        // Con la base: el recargo sale de la fila de preferencias; sin fila no se hace nada.
        if (!porcentaje.isNull()) {
            // nPorcRec is set on every preferences row. The overload that reads the rate from the
            // database must match the direct call.
            bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET nPorcRec = ?"), {porcentaje});
            QCOMPARE(MontoAproximado(bd(), vencimiento, pago, 200), r);
        } else {
            // With no preferences row, the database overload returns nothing, whatever the dates.
            bd().ejecutar(QStringLiteral("DELETE FROM [8264Pref]"));
            QCOMPARE(MontoAproximado(bd(), vencimiento, pago, 200), std::optional<QString>());
        }
    }

    // ---- Carga ----

    void cargarNueva() {
        // Spanish locale so FormatoImporte output compares against comma-decimal literals.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Pagos a cuenta: dos del mes (uno el último día) y uno del mes siguiente, que no cuenta.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, nImpuesto, nAdicional) VALUES "
                                     "(?, 'A', '1', '2030-03-01', 15, 1.5), (?, 'A', '2', '2030-03-31', 10, 1),"
                                     " (?, 'A', '3', '2030-04-01', 900, 90), (?, 'A', '4', '2030-03-10', 900, 90)"),
                      {double(kCuit), double(kCuit), double(kCuit), double(kOtroCuit)});
        // Annex rows are inserted out of order. The loaded retentions come back by orden, so the
        // 2,50 row with orden 1 is first.
        filaAnexo(kCuit, 2, kOtroCuit, kPeriodo, 7.25, "R");
        filaAnexo(kCuit, 1, 30500010912, kPeriodo, 2.5, "R");
        filaAnexo(kCuit, 1, kOtroCuit, kPeriodo, -1, "P");
        filaAnexo(kCuit, 3, kOtroCuit, 203002, 100, "R");  // de otro período: no es de este anexo
        // The profile entry points at a fresh production database, which CarpetaProduccionPrimaria
        // then returns.
        escribirPerfil(kSeccionPerfil, kClaveProduccion, crearProduccion());

        GrabadorMensajes mensajes;
        Declaracion enPantalla = pedida();
        enPantalla.encabezado.banco = QStringLiteral("NACION");  // una cabecera nueva conserva lo de la ventana
        // A due date typed in the window is replaced by the calendar's date, 2030-04-22.
        enPantalla.encabezado.vencimiento = QDate(2030, 1, 1);
        const Carga c = CargarForma(bd(), enPantalla, CarpetaProduccionPrimaria());
        // A successful load shows no messages.
        QCOMPARE(mensajes.textos(), QStringList());
        QCOMPARE(c.resultado, ResultadoCarga::Cargada);
        const Declaracion& d = c.declaracion;
        // No header row exists yet for this period, so the declaration is new.
        QVERIFY(!d.guardada);
        // 27,50 de pagos a cuenta del mes + 22,12 + 1,15 de producción primaria.
        QCOMPARE(FormatoImporte(d.encabezado.pagoACuenta), QStringLiteral("50,77"));
        QCOMPARE(d.encabezado.banco, QStringLiteral("NACION"));
        QCOMPARE(d.encabezado.vencimiento, QDate(2030, 4, 22));

        // Both of kCuit's activities from init load, first-rubro activity first. The other
        // contributor's row is not loaded.
        QCOMPARE(d.lineas.size(), 2);
        QCOMPARE(d.lineas[0].codigo, 110010);
        // The activity name comes from the catalogue, not from the saved row.
        QCOMPARE(d.lineas[0].nombre, QStringLiteral("Vid para vinificar"));
        QCOMPARE(d.lineas[0].alicuota, 3.5);  // la declarada
        QCOMPARE(d.lineas[1].codigo, 120010);
        QCOMPARE(d.lineas[1].alicuota, 1.0);  // sin monto: la del catálogo, no el 2 guardado

        QCOMPARE(d.retenciones.size(), 2);
        QCOMPARE(d.retenciones[0].orden, 1);
        QCOMPARE(d.retenciones[0].agente, Cuit(30500010912));
        QCOMPARE(d.retenciones[1].importe, 7.25);
        QCOMPARE(d.percepciones.size(), 1);
        QVERIFY(d.totales.has_value());
        // 2,50 + 7,25 = 9,75. The February row inserted above is not added.
        QCOMPARE(FormatoImporte(d.totales->retenciones), QStringLiteral("9,75"));
        QCOMPARE(FormatoImporte(d.totales->percepciones), QStringLiteral("-1,00"));
        // 35 + 3,5 − 50,77 − 9,75 + 1 = −21,02.
        QCOMPARE(FormatoImporte(d.totales->saldo), QStringLiteral("-21,02"));
        QCOMPARE(d.totales->rotuloSaldo, kRotuloSaldoContribuyente);
    }

    void cargarSinProduccion() {
        // Sin carpeta configurada no hay producción primaria: solo los pagos a cuenta (ninguno).
        const Carga c = CargarForma(bd(), pedida(), CarpetaProduccionPrimaria());
        QCOMPARE(c.resultado, ResultadoCarga::Cargada);
        QCOMPARE(c.declaracion.encabezado.pagoACuenta, 0.0);
        // La base de producción con otra clave, que el perfil puede indicar.
        const QString carpeta = crearProduccion(QStringLiteral("otra"));
        escribirPerfil(kSeccionConfig, QStringLiteral("ClaveProduccionPrimaria"), QStringLiteral("otra"));
        // 22,12 + 1,15 = 23,27 for March.
        QCOMPARE(MontoProduccionPrimaria(carpeta, Cuit(kCuit), kAnio, kMes), 23.27);
        // April has only the CUERPOT row: 700 + 70 = 770. CUERPOP has no April row.
        QCOMPARE(MontoProduccionPrimaria(carpeta, Cuit(kCuit), kAnio, 4), 770.0);
        // The other contributor has one CUERPOP row: 500 × 1,1 = 550.
        QCOMPARE(MontoProduccionPrimaria(carpeta, Cuit(kOtroCuit), kAnio, kMes), 550.0);
    }

    // Each case makes the production database unreadable in a different way. The expected number
    // must open the error message.
    void cargarProduccionIlegible_data() {
        QTest::addColumn<QByteArray>("contenido");  // vacío: no hay archivo
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("numero");
        QTest::newRow("sin archivo") << QByteArray() << QString() << 3024;
        // A 4096-byte file made of a single repeated byte, not a database.
        QTest::newRow("basura") << QByteArray(4096, '\x5a') << QString() << 3049;
        // A real production database whose key in the profile is wrong.
        QTest::newRow("otra clave") << QByteArray("base") << QStringLiteral("equivocada") << 3049;
        // Opens with the right key but holds only table OTRA.
        QTest::newRow("sin tablas") << QByteArray("vacía") << QStringLiteral("kudow") << 3078;
    }
    void cargarProduccionIlegible() {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, clave);
        QFETCH(int, numero);
        const QString carpeta = entorno_->ruta(QStringLiteral("produccion"));
        QDir().mkpath(carpeta);
        const QString archivo = QDir(carpeta).filePath(kArchivoProduccion);
        // With a key, the case builds a database. The "base" case creates it with the correct key
        // and stores the wrong key in the profile. The other case creates it with the given key
        // and an unrelated table. Without a key, non-empty content is written as raw bytes, and
        // empty content leaves no file.
        if (!clave.isEmpty()) {
            if (contenido == "base") crearProduccion(QStringLiteral("kudow"));
            else BaseDatos::crear(archivo, QStringLiteral(";PWD=") + clave)->ejecutar(QStringLiteral("CREATE TABLE OTRA (x)"));
            if (contenido == "base") escribirPerfil(kSeccionConfig, QStringLiteral("ClaveProduccionPrimaria"), clave);
        } else if (!contenido.isEmpty()) {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        // The profile points at the folder in every case, so the load always tries to open it.
        escribirPerfil(kSeccionPerfil, kClaveProduccion, carpeta);

        GrabadorMensajes mensajes;
        Declaracion enPantalla = pedida();
        // On error, this cheque value shows that the window's declaration comes back untouched.
        enPantalla.encabezado.cheque = QStringLiteral("A1");
        const Carga c = CargarForma(bd(), enPantalla, CarpetaProduccionPrimaria());
        QCOMPARE(c.resultado, ResultadoCarga::Error);
        // Exactly one critical message, starting with "Error: <number>" and ending with the
        // routine name on its own line.
        QCOMPARE(mensajes.mostrados.size(), 1);
        const Mensaje& m = mensajes.mostrados.first();
        QVERIFY2(m.texto.startsWith(QStringLiteral("Error: %1\n").arg(numero)), qPrintable(m.texto));
        QVERIFY(m.texto.endsWith(QStringLiteral("\nCargarForma")));
        QCOMPARE(m.icono, Icono::Critico);
        QCOMPARE(m.titulo, kTituloDeclaracion);
        // La ventana queda como estaba.
        QCOMPARE(c.declaracion.encabezado.cheque, QStringLiteral("A1"));
        QVERIFY(c.declaracion.lineas.isEmpty());
        QVERIFY(!c.declaracion.totales);
    }

    // CUIT 30500010912 has no rows in 8264Det, and an empty folder skips production. The load
    // stops with SinActividades and an information message.
    void cargarSinActividades() {
        GrabadorMensajes mensajes;
        Declaracion d = pedida();
        d.encabezado.cuit = Cuit(30500010912);
        const Carga c = CargarForma(bd(), d, QString());
        QCOMPARE(c.resultado, ResultadoCarga::SinActividades);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe informar las actividades que tributa el contribuyente en\n"
                                                               "'Sistema | Contribuyentes y/o Responsables | Actualización.'")});
        QCOMPARE(mensajes.mostrados.first().icono, Icono::Informacion);
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Formulario SI2201"));
    }

    // ---- Grabación ----

    void grabarYVolverACargar() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // One March retention of 3 for kCuit.
        filaAnexo(kCuit, 1, kOtroCuit, kPeriodo, 3, "R");
        // An empty folder means no production base, so pagoACuenta comes only from payments on
        // account, of which there are none.
        Carga c = CargarForma(bd(), pedida(), QString());
        QCOMPARE(c.resultado, ResultadoCarga::Cargada);
        Declaracion d = c.declaracion;
        Encabezado& e = d.encabezado;
        e.original = false;
        e.cheque = QStringLiteral("AB12");
        e.fechaCheque = QDate(2030, 4, 5);
        e.banco = QStringLiteral("NACION");
        e.localidadBanco = QStringLiteral("GODOY CRUZ");
        e.vencimiento = QDate(2030, 4, 25);  // a mano: la carga la vuelve a tomar del calendario
        e.pago = QDate(2030, 4, 30);
        e.pagoACuenta = 5;
        e.saldoAnterior = 1.5;
        e.baseFondo = 12345.67;
        e.aporteSolidario = 10;
        // Both lines are 0,30 × 1,5 % = 0,0045. Each shows as 0,00 though the declared tax is
        // 0,01, as in the "el total suma sin redondear" case.
        d.lineas[0].monto = 0.3;
        d.lineas[0].alicuota = 1.5;
        d.lineas[1].monto = 0.3;
        d.lineas[1].alicuota = 1.5;

        GrabadorMensajes mensajes;
        QVERIFY(Grabar(bd(), d));
        // The header row checked below must hold nRetenc 8 = 5 + 0 + 3, nAdicio 0 as 10 % of 0,01
        // rounded, nFSP 123,46 as 1 % of 12.345,67, and nTipoDDJJ 0 for a declaration that is not
        // original.
        QCOMPARE(mensajes.textos(), QStringList());

        // Cada renglón guarda el impuesto que se ve (0,00) aunque el total declare 0,01.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nCodRubro, nMontoImp, nAlicuota, nImpuesto FROM [8264Det] "
                                           "WHERE nCuit = ? ORDER BY nRubro"), {double(kCuit)}),
                 (QList<QVariantList>{{110010.0, 0.3, 1.5, 0.0}, {120010.0, 0.3, 1.5, 0.0}}));
        // La otra persona no se toca.
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Det] WHERE nCuit = ? AND nMontoImp = 50"), {double(kOtroCuit)}), 1);
        // nRetenc = pagos a cuenta + percepciones + retenciones; nAdicio es el que se ve.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nAnoDec, nMesDec, nTipoDDJJ, nCheque, FecChq, cBanco, cLocaBco, FecVenc, "
                                           "FecPago, nAdicio, nFSP, nMontoFSP, nAporteSolidario, nRetenc, nPercep, nPagCta, "
                                           "nSaldoAntFavor FROM [8264Bol] WHERE nCuit = ?"), {double(kCuit)}),
                 (QList<QVariantList>{{2030.0, 3.0, 0, QStringLiteral("AB12"), QStringLiteral("2030-04-05"), QStringLiteral("NACION"),
                                       QStringLiteral("GODOY CRUZ"), QStringLiteral("2030-04-25"), QStringLiteral("2030-04-30"),
                                       0.0, 123.46, 12345.67, 10.0, 8.0, 0.0, 5.0, 1.5}}));

        c = CargarForma(bd(), LimpiarForma(Cuit(kCuit)), QString());
        // Los datos de la ventana limpia (año y mes) los pone quien llama: la cabecera no se encuentra.
        QCOMPARE(c.resultado, ResultadoCarga::Cargada);
        QVERIFY(!c.declaracion.guardada);
        // With year and month set, the saved header is found. The declaration comes back marked
        // saved, carrying the stored values.
        c = CargarForma(bd(), pedida(), QString());
        const Declaracion& r = c.declaracion;
        QVERIFY(r.guardada);
        QCOMPARE(r.encabezado.original, false);
        QCOMPARE(r.encabezado.cheque, QStringLiteral("AB12"));
        QCOMPARE(r.encabezado.fechaCheque, QDate(2030, 4, 5));
        QCOMPARE(r.encabezado.banco, QStringLiteral("NACION"));
        QCOMPARE(r.encabezado.localidadBanco, QStringLiteral("GODOY CRUZ"));
        // The due date comes from the calendar again, not the 2030-04-25 that was saved.
        QCOMPARE(r.encabezado.vencimiento, QDate(2030, 4, 22));
        QCOMPARE(r.encabezado.pago, QDate(2030, 4, 30));
        QCOMPARE(r.encabezado.pagoACuenta, 5.0);
        QCOMPARE(r.encabezado.saldoAnterior, 1.5);
        QCOMPARE(r.encabezado.baseFondo, 12345.67);
        QCOMPARE(r.encabezado.aporteSolidario, 10.0);
        QCOMPARE(r.lineas[1].alicuota, 1.5);  // ya tiene monto: la suya
        QVERIFY(r.totales);
        // 0,01 + 0,00 − 5 − 1,5 − 3 = −9,49: solo fondo y aporte.
        QCOMPARE(FormatoImporte(r.totales->impuesto), QStringLiteral("0,01"));
        QCOMPARE(FormatoImporte(r.totales->saldo), QStringLiteral("-9,49"));
        // 123,46 of fund + 10 of solidarity = 133,46. Nothing is added from the negative balance.
        QCOMPARE(FormatoImporte(r.totales->total), QStringLiteral("133,46"));

        // Sin cheque ni banco, los campos vuelven a nulo.
        Declaracion sinCheque = r;
        sinCheque.encabezado.cheque.clear();
        sinCheque.encabezado.banco.clear();
        sinCheque.encabezado.fechaCheque = QDate();
        sinCheque.encabezado.pago = QDate();
        QVERIFY(Grabar(bd(), sinCheque));
        // Empty cheque, bank and dates are stored as SQL NULL, compared here against invalid
        // QVariants.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nCheque, cBanco, FecChq, FecPago, nTipoDDJJ FROM [8264Bol] WHERE nCuit = ?"),
                            {double(kCuit)}),
                 (QList<QVariantList>{{QVariant(), QVariant(), QVariant(), QVariant(), 0}}));
    }

    // A save replaces all of the contributor's annex rows with the declaration's own. Only one
    // header per contributor is kept, so saving another month drops the earlier one.
    void grabarOtroMes() {
        filaAnexo(kCuit, 1, kOtroCuit, 203002, 100, "R");
        filaAnexo(kCuit, 1, kOtroCuit, kPeriodo, 3, "R");
        filaAnexo(kCuit, 1, kOtroCuit, kPeriodo, 4, "P");
        filaAnexo(kOtroCuit, 1, kCuit, 203002, 9, "R");  // de otro contribuyente: se queda
        Declaracion marzo = CargarForma(bd(), pedida(), QString()).declaracion;
        // After saving March, kCuit keeps only its two March rows. Its February row is gone, while
        // the other contributor's February row stays.
        QVERIFY(Grabar(bd(), marzo));
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264ReP] WHERE nCuit = ?"), {double(kCuit)}), 2);
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264ReP] WHERE nCuit = ? AND nPeriodo = 203002"), {double(kOtroCuit)}), 1);

        // April has no header. Its due date comes from the calendar row for 203004, and it has no
        // annex rows.
        Declaracion abril = CargarForma(bd(), pedida(kAnio, 4), QString()).declaracion;
        QVERIFY(!abril.guardada);
        QCOMPARE(abril.encabezado.vencimiento, QDate(2030, 5, 20));
        QVERIFY(abril.retenciones.isEmpty());
        abril.encabezado.aporteSolidario = 7;
        QVERIFY(Grabar(bd(), abril));
        // Una sola cabecera por contribuyente, ahora la de abril, y ningún anexo de marzo.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nAnoDec, nMesDec, nAporteSolidario, FecVenc FROM [8264Bol] WHERE nCuit = ?"),
                            {double(kCuit)}),
                 (QList<QVariantList>{{2030.0, 4.0, 7.0, QStringLiteral("2030-05-20")}}));
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264ReP] WHERE nCuit = ?"), {double(kCuit)}), 0);
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264ReP] WHERE nCuit = ?"), {double(kOtroCuit)}), 1);
        // Marzo ya no está guardado: vuelve a ser nuevo.
        QVERIFY(!CargarForma(bd(), pedida(), QString()).declaracion.guardada);
    }

    // Four invalid declarations. A missing CUIT, year or month gives the incomplete-data message
    // titled "Error". A missing due date gives its own message under the form's title.
    void grabarRechazado_data() {
        QTest::addColumn<qint64>("cuit");
        QTest::addColumn<int>("anio");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QDate>("vencimiento");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("sin CUIT") << qint64(0) << kAnio << kMes << QDate(2030, 4, 22)
                                  << QStringLiteral("Imposible grabar.  Datos incompletos") << QStringLiteral("Error");
        QTest::newRow("sin año") << kCuit << 0 << kMes << QDate(2030, 4, 22)
                                 << QStringLiteral("Imposible grabar.  Datos incompletos") << QStringLiteral("Error");
        QTest::newRow("sin mes") << kCuit << kAnio << 0 << QDate(2030, 4, 22)
                                 << QStringLiteral("Imposible grabar.  Datos incompletos") << QStringLiteral("Error");
        QTest::newRow("sin vencimiento") << kCuit << kAnio << kMes << QDate()
                                         << QStringLiteral("Fecha de Vencimiento inválida.") << QStringLiteral("Formulario SI2201");
    }
    void grabarRechazado() {
        QFETCH(qint64, cuit);
        QFETCH(int, anio);
        QFETCH(int, mes);
        QFETCH(QDate, vencimiento);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        // A February annex row that a save would delete, so an unchanged dump shows nothing was
        // removed.
        filaAnexo(kCuit, 1, kOtroCuit, 203002, 100, "R");
        Declaracion d = CargarForma(bd(), pedida(), QString()).declaracion;
        d.encabezado.cuit = Cuit(cuit);
        d.encabezado.anio = anio;
        d.encabezado.mes = mes;
        d.encabezado.vencimiento = vencimiento;
        // Snapshot of the three tables taken before the rejected save.
        const QString antes = volcado();
        GrabadorMensajes mensajes;
        QVERIFY(!Grabar(bd(), d));
        QCOMPARE(mensajes.textos(), QStringList{texto});
        QCOMPARE(mensajes.mostrados.first().titulo, titulo);
        QCOMPARE(mensajes.mostrados.first().icono, Icono::Critico);
        // Nothing was written or deleted by the rejected save.
        QCOMPARE(volcado(), antes);
    }

    void grabarFallaDejaTodoComoEstaba() {
        filaAnexo(kCuit, 1, kOtroCuit, 203002, 100, "R");
        Declaracion d = CargarForma(bd(), pedida(), QString()).declaracion;
        // The first save must succeed so that the header and line rows exist.
        QVERIFY(Grabar(bd(), d));  // una cabecera que la próxima grabación modificaría
        // A January perception row that a second save would remove.
        filaAnexo(kCuit, 1, kOtroCuit, 203001, 100, "P");
        // Los renglones, último paso, fallan: ni el borrado de anexos ni la cabecera pueden quedar.
        bd().ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON [8264Det] BEGIN "
                                     "SELECT RAISE(ABORT, 'renglón rechazado'); END"));
        // The header and line changes make each step of the second save write something.
        d.encabezado.aporteSolidario = 99;
        d.lineas[0].monto = 2000;
        const QString antes = volcado();
        GrabadorMensajes mensajes;
        QVERIFY(!Grabar(bd(), d));
        // The header keeps its old values and the January row is still there, so the earlier steps
        // were rolled back along with the failing one.
        QCOMPARE(volcado(), antes);
        QCOMPARE(mensajes.mostrados.size(), 1);
        // The message starts with "Error Nº: " and carries the routine's name in its title.
        QVERIFY2(mensajes.mostrados.first().texto.startsWith(QStringLiteral("Error Nº: ")), qPrintable(mensajes.mostrados.first().texto));
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Formulario SI2201 (FormaADetaklle)"));
        // No transaction is left open after the failure.
        QCOMPARE(bd().nivelTransaccion(), 0);
    }

    // LimpiarForma keeps only the CUIT. Year, month, amounts, dates, lines and annexes start
    // empty, original is on, and the period is 0.
    void limpiar() {
        const Declaracion d = LimpiarForma(Cuit(kCuit));
        QCOMPARE(d.encabezado.cuit, Cuit(kCuit));
        QCOMPARE(d.encabezado.anio, 0);
        QCOMPARE(d.encabezado.mes, 0);
        QVERIFY(d.encabezado.original);
        QVERIFY(d.encabezado.cheque.isEmpty());
        QVERIFY(!d.encabezado.vencimiento.isValid());
        QCOMPARE(d.encabezado.pagoACuenta, 0.0);
        QCOMPARE(d.encabezado.baseFondo, 0.0);
        QVERIFY(d.lineas.isEmpty());
        QVERIFY(d.retenciones.isEmpty() && d.percepciones.isEmpty());
        QVERIFY(!d.totales);
        QCOMPARE(d.periodo(), 0);
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, since these tests open no windows.
QTEST_GUILESS_MAIN(TstDeclaracion)
#include "tst_declaracion.moc"
