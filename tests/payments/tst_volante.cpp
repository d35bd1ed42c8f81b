// Las reglas del volante de pago (qué impuestos van juntos, el total, el vencimiento, los controles,
// la grabación) y su impresión: el PDF que sale se lee como lo lee el banco, y los dos códigos se
// comparan byte por byte con una cuenta hecha aquí aparte. La orden "imprimir volante" se corre dentro
// del proceso y una vez con el ejecutable sobre una base armada sin las reglas del volante.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/locale.h"
#include "common/codigos.h"
#include "common/impresion.h"
#include "core/comandos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "payments/impresionvolante.h"
#include "payments/ordenimprimirvolante.h"
#include "payments/volante.h"

using namespace rvx;
using prueba::Locale;
using namespace rvx::volante;

namespace {

const QString kCuitTexto = QStringLiteral("20123456786");
// kCuitTexto is the same number as plain digits. It goes verbatim into both expected codes. kCuit
// is bound in the SQL rows and wrapped in Cuit for the API. The printed page shows it dashed as
// 20-12345678-6.
constexpr qint64 kCuit = 20123456786;
// The name has Ñ and accented capitals, so comparing the PDF417 bytes also checks the TextoAnsi
// conversion. At 21 characters it fits the 30-column name field, and pdf417Esperado pads it with 9
// spaces.
const QString kNombre = QStringLiteral("PEÑALOZA Y CÍA S.R.L.");

// Starts from a value-initialised Importes and sets only the listed taxes. If a tax is listed
// twice, the later value wins.
Importes con(std::initializer_list<std::pair<Impuesto, double>> valores) {
    Importes im{};
    for (const auto& [i, v] : valores) im[i] = v;
    return im;
}

// El contribuyente (directo, en Mendoza) y su volante escritos con SQL, sin las reglas del volante.
void cargarContribuyente(BaseDatos& bd, qint64 cuit, const QString& nombre, const QString& tipo = QStringLiteral("D")) {
    // The street, number and locality code 5001 are fixed here. The contribuyente test relies on
    // 5001 resolving to Mendoza with postal code 5500. The C.U.I.T. is bound as a double to match
    // the numeric column, and the tipo defaults to "D".
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, nCodCalle, cNomCalle, nNroDom, nCodLoc) "
                               "VALUES (?, ?, ?, 12, 'SAN MARTIN', 1250, 5001)"),
                {double(cuit), nombre, tipo});
}
// Year, month and due date are QVariants, so a caller can pass QVariant() and store an empty due
// date. impresoSeLee does this in its "sin vencimiento" row.
void cargarVolante(BaseDatos& bd, qint64 cuit, const QVariant& anio, const QVariant& mes, const QVariant& vencimiento, double ib,
                   double sellos = 0) {
    // nAdicional is always written as 0. Yet impresoSeLee expects 112.23 in the PDF417 for 1122.33
    // of ingresos. So the printed adicional comes from the ingresos, not from this column.
    bd.ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, nSellos, nCheque, cBanco) "
                               "VALUES (?, ?, ?, ?, ?, 0, ?, 'A123', 'NACION')"),
                {double(cuit), anio, mes, vencimiento, ib, sellos});
}

// Las dos cuentas del organismo hechas a mano: cifras en centavos, con ceros adelante.
QString cents(double v, int ancho = 11) { return QStringLiteral("%1").arg(qint64(std::llround(v * 100)), ancho, 10, QLatin1Char('0')); }
// cents rounds v × 100 with llround and left-pads with zeros to 11 digits, so 1234.56 becomes
// 00000123456. The barcode is 3 + 11 + 4 + 2 + 11 + 8 = 39 digits: the prefix, C.U.I.T., year,
// two-digit month, total in centavos and the date as YYYYMMDD or eight zeros.
QString barrasEsperadas(const QString& anio, const QString& mes, double total, const QString& vto) {
    return QStringLiteral("301") + kCuitTexto + anio + mes + cents(total) + vto;
}
// The PDF417 text puts the due date before the name. It then appends twelve 11-digit amounts and
// the total. That gives 3 + 11 + 4 + 2 + 8 + 30 + 132 + 11 = 201 characters, the size cifras
// checks.
QString pdf417Esperado(const QString& anio, const QString& mes, const QString& vto, const QString& nombre, const QList<double>& doce,
                       double total) {
    QString t = QStringLiteral("301") + kCuitTexto + anio + mes + vto + nombre + QString(30 - nombre.size(), QLatin1Char(' '));
    // doce follows the printer's slot order. Ingresos brutos is first and the adicional second,
    // and in the ejecutable test the multa sits in the ninth slot.
    for (double v : doce) t += cents(v);
    return t + cents(total);
}

// Qué fecha queda en el campo de vencimiento: ninguna, la del volante guardado o la del calendario.
enum Fecha { Ninguna, Guardada, Calendario };

}  // namespace

// Without these declarations, addColumn and QFETCH could not carry the volante value types through
// the data tables.
Q_DECLARE_METATYPE(rvx::volante::Importes)
Q_DECLARE_METATYPE(rvx::volante::CamposImportes)
Q_DECLARE_METATYPE(rvx::volante::DatosVencimiento)

class TstVolante : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records every message the code under test shows, in mostrados. A test checks that the list
    // is empty on success, or that it holds exactly one expected text on refusal.
    std::unique_ptr<GrabadorMensajes> mensajes_;
    // The working base folder set up by init. The orden test passes it to the command with
    // --carpeta.
    QString carpeta_;

    // Only forwards to the global bd(), so both names reach the same open base.
    BaseDatos& base() { return bd(); }

    // Imprime el volante guardado como la orden y devuelve las páginas leídas: Code 128 y PDF417 de cada una.
    struct Leido {
        // A default Leido (impreso false, no pages) is returned both when ImprimirVolante refuses
        // and when finishing the PDF reports an error. Either case fails QVERIFY(r.impreso) in the
        // callers.
        bool impreso = false;
        int paginas = 0;
        // One Code 128 reading per page, in page order.
        QStringList barras;
        // Raw PDF417 bytes per page. They are compared with TextoAnsi output, not with a QString.
        QList<QByteArray> pdf417;
        // The text extracted from the whole PDF, which is used to find the copy marks, the amount
        // in words and the dashed C.U.I.T.
        QString texto;
    };
    // vistaPrevia goes only to SalidaPDF. The preview case in impresoSeLee shows it reduces the
    // output to the organism's copy.
    Leido imprimirYLeer(const DatosImpresion& d, bool vistaPrevia) {
        Leido r;
        const QString pdf = entorno_->ruta(QStringLiteral("volante.pdf"));
        // Removing the old file keeps a PDF from an earlier call from being read as this call's
        // output.
        QFile::remove(pdf);
        SalidaPDF salida(pdf, vistaPrevia);
        ErrorInforme e;
        // Passes the template and an ErrorInforme. The rechazos test calls the same function
        // without these two arguments.
        r.impreso = ImprimirVolante(base(), d, salida, false, kPlantilla, &e);
        if (!r.impreso) return r;
        // terminar() finishes the file. An error there discards everything read so far.
        if (salida.terminar().hay()) return {};
        // Each copy is one page, so the copy count is also the number of pages to rasterise.
        r.paginas = salida.copias();
        r.texto = prueba::textoPDF(pdf);
        // The PNGs live in a temporary folder that is deleted when dir goes out of scope at
        // return.
        QTemporaryDir dir;
        for (int p = 1; p <= r.paginas; ++p) {
            const QString png = prueba::rasterizar(pdf, dir.path(), p);
            // Pages are numbered from 1 for rasterizar. The Code 128 payload is only digits, so
            // Latin-1 decoding keeps it intact.
            r.barras << QString::fromLatin1(prueba::leerCodigo(png, QStringLiteral("Code128")));
            r.pdf417 << prueba::leerCodigo(png, QStringLiteral("PDF417"));
        }
        return r;
    }

private slots:
    // Registered once for the whole run, so ejecutarComando in the orden test knows "imprimir
    // volante".
    void initTestCase() { registrarComandosPagos(); }

    // Each test starts with a fresh environment, a fresh "datos" base and es_AR as the default
    // locale. Amounts such as 1.234,56 therefore hold unless a test switches locale.
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        // La plantilla tal como se entrega, en la carpeta de aplicación de la prueba.
        QDir().mkpath(entorno_->carpetaApp() + QStringLiteral("/reports"));
        // The report template has to be in the application folder for printing. A failed copy
        // stops init, so no test runs without it.
        QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_APLICACION "/reports/crppsi2301.rpt"),
                            entorno_->carpetaApp() + QStringLiteral("/reports/crppsi2301.rpt")));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // Today is pinned to 1 June 2025. The recargo test relies on this when no payment date is
        // given.
        fijarHoy(QDate(2025, 6, 1));
    }
    // An invalid date releases the pinned day. The base is closed before the environment that
    // holds its files is destroyed.
    void cleanup() {
        fijarHoy(QDate());
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // ------------------------------------------------------------------ reglas

    void combinacion_data() {
        // An empty rechazo means the combination is accepted. Otherwise the expected text is one
        // of the two rejection constants.
        QTest::addColumn<Importes>("importes");
        QTest::addColumn<int>("anio");
        QTest::addColumn<QString>("rechazo");
        // Ingresos brutos together with its adicional is the basic accepted pair. The last row
        // shows ingresos brutos without the adicional is rejected.
        const Importes ib = con({{IngresosBrutos, 1000}, {Adicional, 100}});
        QTest::newRow("ingresos brutos solo") << ib << 2025 << QString();
        QTest::newRow("con sellos") << con({{IngresosBrutos, 1000}, {Adicional, 100}, {Sellos, 10}}) << 2025 << kRechazoJuntos;
        const Importes aporte = con({{IngresosBrutos, 1000}, {Adicional, 100}, {AporteSolidario, 50}});
        // The same aporte solidario amounts pass for 1997 and are rejected for 1998, so the year
        // decides this case.
        QTest::newRow("aporte solidario 1997") << aporte << 1997 << QString();
        QTest::newRow("aporte solidario 1998") << aporte << 1998 << kRechazoAporteSolidario;
        // Lotería is accepted alone and next to ingresos brutos. Sellos next to ingresos brutos is
        // rejected.
        QTest::newRow("lotería sola") << con({{Loteria, 20}}) << 2025 << QString();
        QTest::newRow("lotería con ingresos brutos") << con({{IngresosBrutos, 1000}, {Adicional, 100}, {Loteria, 20}}) << 2025 << QString();
        QTest::newRow("sellos solo") << con({{Sellos, 10}}) << 2025 << QString();
        QTest::newRow("inspección sola") << con({{TasaInspeccion, 10}}) << 2025 << QString();
        // Multa is rejected next to tasa de inspección but accepted in the next row with ley de
        // juegos and recargos. The refusal depends on the pair, not on multa alone.
        QTest::newRow("inspección con multa") << con({{TasaInspeccion, 10}, {Multa, 5}}) << 2025 << kRechazoJuntos;
        QTest::newRow("tasas y recargos") << con({{LeyJuegos, 10}, {Multa, 5}, {Recargos, 1}}) << 2025 << QString();
        QTest::newRow("fondo de salud solo") << con({{FondoSalud, 7}}) << 2025 << QString();
        QTest::newRow("ingresos sin adicional") << con({{IngresosBrutos, 1000}}) << 2025 << kRechazoJuntos;
    }
    void combinacion() {
        QFETCH(Importes, importes);
        QFETCH(int, anio);
        // RechazoCombinacion returns a text, empty when accepted, and QTEST compares it with the
        // rechazo column.
        QTEST(RechazoCombinacion(importes, anio), "rechazo");
    }

    // El adicional se redondea para mostrarlo; el total se suma con el adicional sin redondear.
    void suma_data() {
        // The adicional column is a QVariant, so an invalid one stands for "no adicional".
        QTest::addColumn<CamposImportes>("campos");
        QTest::addColumn<QVariant>("adicional");
        QTest::addColumn<double>("total");
        CamposImportes c{};
        c[IngresosBrutos] = 1000;
        // 1000 gives an adicional of 100, so in these rows the adicional is 10 % of ingresos
        // brutos.
        QTest::newRow("1.000,00") << c << QVariant(100.0) << 1100.0;
        c[IngresosBrutos] = 1122.33;
        // 10 % of 1122.33 is 112.233, shown as 112.23. The total 1122.33 + 112.233 = 1234.563
        // rounds to 1234.56.
        QTest::newRow("adicional con medio centavo abajo") << c << QVariant(112.23) << 1234.56;
        c[IngresosBrutos] = 0.05;
        // 0.005 must come out as 0.01 and 0.055 as 0.06. Half a centavo is rounded away from zero.
        QTest::newRow("medio centavo, lejos del cero") << c << QVariant(0.01) << 0.06;
        c[IngresosBrutos] = -10.05;
        // The negative row mirrors the positive one. -1.005 becomes -1.01 and -11.055 becomes
        // -11.06, so halves also go away from zero below zero.
        QTest::newRow("negativo") << c << QVariant(-1.01) << -11.06;
        c[IngresosBrutos] = 0.1;
        c[Sellos] = 0.2;
        c[Loteria] = 0.7;
        c[Adicional] = 999;  // el campo calculado no suma por su cuenta
        // 0.1 + 0.2 + 0.7 + 0.01 must give exactly 1.01. The 999 typed in Adicional is not added,
        // because the adicional comes from ingresos brutos.
        QTest::newRow("sin arrastrar el error del double") << c << QVariant(0.01) << 1.01;
        CamposImportes sinIb{};
        sinIb[Sellos] = 10;
        // IngresosBrutos is left at its default, which the row treats as not a number. No
        // adicional is expected, and the total is only the 10 of sellos.
        QTest::newRow("ingresos brutos no numérico") << sinIb << QVariant() << 10.0;
    }
    void suma() {
        QFETCH(CamposImportes, campos);
        QFETCH(QVariant, adicional);
        const Suma s = SumaTodos(campos);
        // The presence of an adicional must match before any value is compared.
        QCOMPARE(s.adicional.has_value(), adicional.isValid());
        // QCOMPARE on doubles is a fuzzy comparison, so these rows check the rounded centavo, not
        // bit-equal values.
        if (s.adicional) QCOMPARE(*s.adicional, adicional.toDouble());
        QTEST(s.total, "total");
    }

    // The base case has a contribuyente, period 2025-03, ingresos of 1000 and a stored volante due
    // 20 April 2025. Each row changes one or two of these.
    void vencimiento_data() {
        QTest::addColumn<DatosVencimiento>("datos");
        QTest::addColumn<int>("accion");
        QTest::addColumn<int>("fecha");
        DatosVencimiento base;
        base.contribuyente = true;
        base.anio = 2025;
        base.mes = 3;
        base.ingresos = 1000;
        base.cuit = Cuit(kCuit);
        base.guardado = QDate(2025, 4, 20);
        // The lambda copies base before applying the change, so no row's edits leak into the next.
        auto caso = [&](const char* nombre, auto cambiar, int accion, Fecha fecha) {
            DatosVencimiento d = base;
            cambiar(d);
            QTest::newRow(nombre) << d << accion << int(fecha);
        };
        // With nothing changed, the stored volante's own date is kept.
        caso("del volante guardado", [](DatosVencimiento&) {}, Vencimiento::Poner, Guardada);
        // A different period, or changed ingresos in the next row, replaces the stored date with
        // the calendar's.
        caso("período distinto: calendario", [](DatosVencimiento& d) { d.periodoDistinto = true; }, Vencimiento::Poner, Calendario);
        caso("ingresos cambiados: calendario", [](DatosVencimiento& d) { d.ingresosCambiados = true; }, Vencimiento::Poner, Calendario);
        // With no stored volante and nothing changed, the field is left alone.
        caso("sin volante guardado", [](DatosVencimiento& d) { d.guardado.reset(); }, Vencimiento::Nada, Ninguna);
        // The comma operator runs both assignments. For 1999 the action is still Poner, but no
        // calendar date is found.
        caso("año sin calendario", [](DatosVencimiento& d) { d.periodoDistinto = true, d.anio = 1999; }, Vencimiento::Poner, Ninguna);
        // A due date already typed suppresses the calendar lookup, even when the period changed.
        caso("vencimiento ya escrito", [](DatosVencimiento& d) { d.vencimientoVacio = false, d.periodoDistinto = true; },
             Vencimiento::Nada, Ninguna);
        // Zero ingresos clears the dates, while empty ingresos in the next row leaves them
        // untouched.
        caso("ingresos cero", [](DatosVencimiento& d) { d.ingresos = 0.0; }, Vencimiento::VaciarFechas, Ninguna);
        caso("ingresos vacíos", [](DatosVencimiento& d) { d.ingresos.reset(); }, Vencimiento::Nada, Ninguna);
        caso("sin contribuyente", [](DatosVencimiento& d) { d.contribuyente = false; }, Vencimiento::Nada, Ninguna);
        // Month 13 and year 1900 give Nada even with a period change. Year 1999 still gives Poner.
        caso("mes 13", [](DatosVencimiento& d) { d.mes = 13, d.periodoDistinto = true; }, Vencimiento::Nada, Ninguna);
        caso("año 1900", [](DatosVencimiento& d) { d.anio = 1900, d.periodoDistinto = true; }, Vencimiento::Nada, Ninguna);
    }
    void vencimiento() {
        QFETCH(DatosVencimiento, datos);
        QFETCH(int, fecha);
        // El calendario entregado, leído aparte: período 2025-03, último dígito 6.
        const QDate calendario = QDate::fromString(bd().escalar(QStringLiteral("SELECT CalVtoPag FROM [8264CalFis] WHERE ImpCod = 1 AND "
                                                                              "CptoCod = 3 AND CalPerFisc = 202503 AND CalUltDig = 6"))
                                                       .toString(),
                                                   Qt::ISODate);
        // The calendar row is read with its own SQL, for period 202503 and last digit 6, the last
        // digit of 20123456786. This check keeps the Calendario rows from comparing against an
        // invalid date, which would also match Ninguna.
        QVERIFY(calendario.isValid());
        const Vencimiento v = AsignarVencimiento(bd(), datos);
        QTEST(int(v.accion), "accion");
        // The Fecha column picks the expected date: the stored 20 April 2025, the calendar's date,
        // or an invalid QDate.
        QCOMPARE(v.fecha, fecha == Guardada ? QDate(2025, 4, 20) : fecha == Calendario ? calendario : QDate());
    }

    // 3 % por cada 30 días, meses de 30 días; sin preferencias la barra no cambia.
    void recargo() {
        const QDate vto(2001, 2, 28);
        // From 28/02 to 31/03 with 30-day months is (3 − 2) × 30 + (31 − 28) = 33 days. At 3 % per
        // 30 days that is 3.3 %, so 1000 becomes 1033,00.
        QCOMPARE(*EstimacionRecargo(bd(), vto, QDate(2001, 3, 31), 1000),
                 QStringLiteral("Al (31/03/2001), el monto aproximado a abonar es de $1.033,00"));
        // Paying on or before the due date returns an empty string, not an empty optional.
        QCOMPARE(*EstimacionRecargo(bd(), vto, vto, 1000), QString());
        QCOMPARE(*EstimacionRecargo(bd(), vto, QDate(2001, 2, 1), 1000), QString());
        // Sin fecha de pago cuenta hoy (1/6/2025).
        QVERIFY(EstimacionRecargo(bd(), QDate(2025, 5, 1), QDate(), 100)->startsWith(QStringLiteral("Al (01/06/2025), ")));
        {
            // Under en_US only the amount's separators change. The date stays dd/MM/yyyy and the
            // sentence stays Spanish.
            Locale l(QLocale(QLocale::English, QLocale::UnitedStates));
            QCOMPARE(*EstimacionRecargo(bd(), vto, QDate(2001, 3, 31), 1000),
                     QStringLiteral("Al (31/03/2001), el monto aproximado a abonar es de $1,033.00"));
        }
        // With the percentage set to NULL, the amount is shown unchanged: 1234.5 comes out as
        // 1.234,50.
        bd().ejecutar(QStringLiteral("UPDATE [8264Pref] SET nPorcRec = NULL"));
        QCOMPARE(*EstimacionRecargo(bd(), vto, QDate(2001, 3, 31), 1234.5),
                 QStringLiteral("Al (31/03/2001), el monto aproximado a abonar es de $1.234,50"));
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Pref]"));
        // With no preference row at all, the result is an empty optional. The three outcomes are
        // therefore text, empty text and nothing.
        QVERIFY(!EstimacionRecargo(bd(), vto, QDate(2001, 3, 31), 1000).has_value());
    }

    // Los controles antes de grabar, en su orden: cada fila arregla la falla de la anterior.
    void controles() {
        // The screen starts with every fault at once. The year and month are invalid, the dates
        // are not valid, there is no cheque number, the cheque date is invalid and sellos sits
        // next to ingresos brutos. Each step fixes only the fault just reported.
        PantallaVolante p;
        p.anio = QStringLiteral("1900");
        p.mes = QStringLiteral("13");
        p.banco = QStringLiteral("NACION");
        // With the cheque date marked as not empty, its validity is checked, so the FechaCheque
        // step can fail.
        p.fechaChequeVacia = false;
        p.importes = con({{IngresosBrutos, 1000}, {Adicional, 100}, {Sellos, 10}});
        struct Paso {
            CampoFalla campo;
            QString texto;
            std::function<void()> arreglar;
        };
        // The combination check comes last. It reports campo Ninguno with kRechazoJuntos and is
        // fixed by zeroing sellos.
        const QList<Paso> pasos{
            {CampoFalla::Anio, QStringLiteral("Año inválido"), [&] { p.anio = QStringLiteral("2025"); }},
            {CampoFalla::Mes, QStringLiteral("Mes inválido"), [&] { p.mes = QStringLiteral("3"); }},
            {CampoFalla::Vencimiento, QStringLiteral("Ingrese una fecha"), [&] { p.vencimientoValido = true; }},
            {CampoFalla::Pago, QStringLiteral("Ingrese una fecha"), [&] { p.pagoValido = true; }},
            {CampoFalla::Cheque, QStringLiteral("Ingrese número de cheque"), [&] { p.cheque = QStringLiteral("A1"); }},
            {CampoFalla::FechaCheque, QStringLiteral("Fecha inválida"), [&] { p.fechaChequeValida = true; }},
            {CampoFalla::Ninguno, kRechazoJuntos, [&] { p.importes[Sellos] = 0; }},
        };
        for (const Paso& paso : pasos) {
            const auto f = ValidarVolante(p);
            QVERIFY2(f.has_value(), qPrintable(paso.texto));
            QCOMPARE(f->campo, paso.campo);
            QCOMPARE(f->texto, paso.texto);
            // pagoHoy is set only for the payment-date failure.
            QCOMPARE(f->pagoHoy, paso.campo == CampoFalla::Pago);
            // Only the two date failures carry a title.
            QCOMPARE(f->titulo.isEmpty(), paso.campo != CampoFalla::Vencimiento && paso.campo != CampoFalla::Pago);
            paso.arreglar();
        }
        // After the seventh fix no failure remains, which proves the list covers every check in
        // order.
        QVERIFY(!ValidarVolante(p).has_value());
        // Solo el banco, sin número de cheque.
        p.cheque.clear();
        // Clearing the cheque number while the bank is still set brings back the cheque failure. A
        // bank alone is not enough.
        QCOMPARE(ValidarVolante(p)->texto, QStringLiteral("Ingrese número de cheque"));
    }

    // Un volante por contribuyente: el segundo período reemplaza al primero. Valores enlazados (un
    // apóstrofo en el banco), fechas ISO, vacíos como nulos; un C.U.I.T. sin padrón no graba.
    void grabar() {
        // The contribuyente must be in [8264Con] first. The last part of this test shows that an
        // unknown C.U.I.T. does not save.
        cargarContribuyente(bd(), kCuit, kNombre);
        Volante v;
        v.cuit = Cuit(kCuit);
        v.anio = 2025;
        v.mes = 3;
        v.vencimiento = QDate(2025, 4, 14);
        // 1000.005 is stored as 1000.01, so amounts are rounded to centavos on saving.
        v.importes = con({{IngresosBrutos, 1000.005}, {Adicional, 100}});
        // The apostrophe in the bank name would break SQL built by splicing text. It comes back
        // intact, so the values are bound.
        v.banco = QStringLiteral("D'ANGELO");
        v.cheque = QStringLiteral("A123");
        v.fechaPago = QDate(2025, 4, 10);
        QVERIFY(GrabarVolante(bd(), v));
        // The second save for another month replaces the first row rather than adding one. The
        // bank locality set only now also appears, so all columns are rewritten.
        v.mes = 4;
        v.localidadBanco = QStringLiteral("GODOY CRUZ");
        QVERIFY(GrabarVolante(bd(), v));
        const auto filas = bd().filas(QStringLiteral("SELECT nAno, nMes, FecVto, nIngBrutos, cBanco, cLocaBco, FecChq, FecPago, nCheque "
                                                     "FROM [8264Pagos]"));
        QCOMPARE(filas.size(), 1);
        // The values follow the SELECT's column order. Dates come back as ISO text, numbers as
        // doubles, and the unset cheque date as a null QVariant.
        const QVariantList esperado{2025.0, 4.0, QStringLiteral("2025-04-14"), 1000.01, QStringLiteral("D'ANGELO"),
                                    QStringLiteral("GODOY CRUZ"), QVariant(), QStringLiteral("2025-04-10"), QStringLiteral("A123")};
        for (int i = 0; i < esperado.size(); ++i) QCOMPARE(filas[0][i], esperado[i]);
        // Reading back gives mes as std::optional 4 and the null cheque date as an invalid QDate.
        const auto leido = LeerVolante(bd(), Cuit(kCuit));
        QVERIFY(leido);
        QCOMPARE(leido->mes, std::optional<int>(4));
        QCOMPARE(leido->fechaCheque, QDate());
        // A C.U.I.T. with no row in [8264Con] is refused, and the table still has one row.
        v.cuit = Cuit(qint64(20000000001));
        QVERIFY(!GrabarVolante(bd(), v));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Pagos]")).toInt(), 1);
        // The separator between the code and the text depends on the code: a newline for 3075 and
        // a space for 3022.
        QCOMPARE(textoFallaGrabacion(3075, QStringLiteral("mal")), QStringLiteral("3075\nmal"));
        QCOMPARE(textoFallaGrabacion(3022, QStringLiteral("dup")), QStringLiteral("3022 dup"));
    }

    // El nombre solo de un contribuyente directo; una localidad inexistente es no encontrado.
    void contribuyente() {
        // For tipo "I" the razón social comes back empty while the address fields are still
        // filled. The number comes back as text.
        cargarContribuyente(bd(), kCuit, kNombre, QStringLiteral("I"));
        auto c = LeerContribuyente(bd(), Cuit(kCuit));
        QVERIFY(c);
        QCOMPARE(c->razonSocial, QString());
        QCOMPARE(c->localidad, QStringLiteral("Mendoza"));
        QCOMPARE(c->codigoPostal, QStringLiteral("5500"));
        QCOMPARE(c->numero, QStringLiteral("1250"));
        // An unknown locality code makes the whole read fail, not just the locality fields.
        bd().ejecutar(QStringLiteral("UPDATE [8264Con] SET nCodLoc = 99999"));
        QVERIFY(!LeerContribuyente(bd(), Cuit(kCuit)));
    }

    // ------------------------------------------------------------------ impresión

    // Los ejemplos de siempre: las cifras exactas del código de barras y del PDF417.
    void cifras() {
        // The month is given as "3" and comes out as "03" in both codes.
        DatosImpresion d;
        d.cuit = Cuit(kCuit);
        d.anio = QStringLiteral("2001");
        d.mes = QStringLiteral("3");
        d.total = 1234.56;
        d.vencimiento = QDate(2001, 4, 20);
        d.nombre = kNombre;
        d.importes = con({{IngresosBrutos, 1122.33}, {Adicional, 112.23}});
        // The six pieces together are the 39 digits described at barrasEsperadas.
        QCOMPARE(DigitosBarras(d), QStringLiteral("301") + QStringLiteral("20123456786") + QStringLiteral("2001") + QStringLiteral("03") +
                                       QStringLiteral("00000123456") + QStringLiteral("20010420"));
        const QString t = TextoPDF417(d);
        QCOMPARE(t.size(), 201);
        // The twelve amounts hold ingresos brutos and the adicional in the first two slots and
        // zeros elsewhere. The total 1234.56 follows them.
        QCOMPARE(t, pdf417Esperado(QStringLiteral("2001"), QStringLiteral("03"), QStringLiteral("20010420"), kNombre,
                                   {1122.33, 112.23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1234.56));
        d.vencimiento = QDate();
        d.total = 0;
        // With no due date and a zero total, the barcode ends in eleven zeros for the amount and
        // eight for the date.
        QVERIFY(DigitosBarras(d).endsWith(QStringLiteral("00000000000") + QStringLiteral("00000000")));
        // Lo que no cabe no se corre: se rechaza.
        d.importes[Multa] = 1e10;
        // 1e10 pesos is 1e12 centavos, 13 digits, which does not fit the 11-digit field.
        // TextoPDF417 throws ErrorNumerado instead of cutting the amount.
        QVERIFY_THROWS_EXCEPTION(ErrorNumerado, TextoPDF417(d));
        d.importes[Multa] = 0;
        // 31 characters is one more than the 30-column name field, and it throws the same way.
        d.nombre = QString(31, QLatin1Char('X'));
        QVERIFY_THROWS_EXCEPTION(ErrorNumerado, TextoPDF417(d));
    }

    // Impreso a PDF y leído como el banco, bajo coma y punto decimales: dos copias con sus marcas y
    // el total en letras; cada código igual, byte por byte, a la cuenta hecha aparte.
    void impresoSeLee_data() {
        // The en_US row swaps the decimal and thousands marks. The third row stores a null due
        // date with zero ingresos.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QVariant>("vencimiento");
        QTest::addColumn<double>("ingresos");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina) << QVariant(QStringLiteral("2001-04-20")) << 1122.33;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << QVariant(QStringLiteral("2001-04-20")) << 1122.33;
        QTest::newRow("sin vencimiento, total cero") << QLocale(QLocale::Spanish, QLocale::Argentina) << QVariant() << 0.0;
    }
    void impresoSeLee() {
        // Both tools are needed to turn pages into images and to decode the two codes from them.
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        QFETCH(QLocale, locale);
        QFETCH(QVariant, vencimiento);
        QFETCH(double, ingresos);
        // The chosen locale stays the default until l goes out of scope at the end of the
        // function.
        Locale l(locale);
        cargarContribuyente(bd(), kCuit, kNombre);
        cargarVolante(bd(), kCuit, 2001, 3, vencimiento, ingresos);
        const auto datos = DatosGuardados(bd(), Cuit(kCuit));
        QVERIFY(datos);
        // The expected adicional and total come from the suma rule. 1122.33 gives 112.23 and
        // 1234.56, and zero ingresos gives zeros.
        const double adicional = ingresos == 0 ? 0 : 112.23, total = ingresos == 0 ? 0 : 1234.56;
        const QString vto = vencimiento.isNull() ? QStringLiteral("00000000") : QStringLiteral("20010420");
        const Leido r = imprimirYLeer(*datos, false);
        QVERIFY(r.impreso);
        // A normal print yields two pages, one copy for the organism and one for the
        // contribuyente.
        QCOMPARE(r.paginas, 2);
        const QString barras = barrasEsperadas(QStringLiteral("2001"), QStringLiteral("03"), total, vto);
        const QByteArray pdf417 = TextoAnsi(pdf417Esperado(QStringLiteral("2001"), QStringLiteral("03"), vto, kNombre,
                                                           {ingresos, adicional, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, total));
        for (int p = 0; p < 2; ++p) {
            // The barcode has 39 digits, an odd count, so the reader returns one extra digit at
            // the end.
            QCOMPARE(r.barras[p], barras + QLatin1Char('0'));  // el "0" que completa el juego C
            // The PDF417 must match byte for byte after the TextoAnsi conversion, accented letters
            // of the name included.
            QCOMPARE(r.pdf417[p], pdf417);
        }
        // The organism's copy comes before the contribuyente's in the extracted text.
        QVERIFY(r.texto.indexOf(QStringLiteral("Para RVX")) < r.texto.indexOf(QStringLiteral("Para Contribuyente")));
        if (total != 0) {
            // The amount in words and the locale-formatted total are checked only when the total
            // is not zero.
            QVERIFY(r.texto.contains(QStringLiteral("Un mil doscientos treinta y cuatro con cincuenta y seis centavos.")));
            QVERIFY(r.texto.contains(locale.language() == QLocale::English ? QStringLiteral("1,234.56") : QStringLiteral("1.234,56")));
        }
        QVERIFY(r.texto.contains(QStringLiteral("20-12345678-6")));
        // A successful print shows no message at all.
        QVERIFY(mensajes_->mostrados.isEmpty());
        // La vista previa: solo la copia del Organismo.
        const Leido previa = imprimirYLeer(*datos, true);
        QCOMPARE(previa.paginas, 1);
        QVERIFY(previa.texto.contains(QStringLiteral("Para RVX")));
        QVERIFY(!previa.texto.contains(QStringLiteral("Para Contribuyente")));
        // Una copia sola, con la marca pedida.
        const QString una = entorno_->ruta(QStringLiteral("una.pdf"));
        // ImprimirBoleta prints one copy carrying the mark it is given.
        SalidaPDF salidaUna(una, false);
        QVERIFY(ImprimirBoleta(bd(), *datos, salidaUna, kParaContribuyente));
        QVERIFY(!salidaUna.terminar().hay());
        QCOMPARE(salidaUna.copias(), 1);
        QVERIFY(prueba::textoPDF(una).contains(kParaContribuyente));
        // La tabla PDF queda con una sola fila, la del último contribuyente impreso.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nCuit FROM PDF")), (QList<QVariantList>{{double(kCuit)}}));
    }

    // Lo que no se puede imprimir no imprime nada y lo dice.
    void rechazos_data() {
        // Each row changes one thing in otherwise printable data and names the start of the single
        // message expected.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("nombre largo") << "nombre" << QStringLiteral("Error Nº: 60460\n");
        QTest::newRow("importe que no cabe") << "importe" << QStringLiteral("Error Nº: 60461\n");
        QTest::newRow("año que no es número") << "anio" << QStringLiteral("Año inválido");
        QTest::newRow("mes que no es número") << "mes" << QStringLiteral("Mes inválido");
        QTest::newRow("sin volante") << "sinvolante" << QStringLiteral("Boleta no encontrada");
        QTest::newRow("base bloqueada") << "bloqueada" << QStringLiteral("Error 3260\n");
    }
    void rechazos() {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        cargarContribuyente(bd(), kCuit, kNombre);
        cargarVolante(bd(), kCuit, 2025, 3, QStringLiteral("2025-04-14"), 1000);
        DatosImpresion d = *DatosGuardados(bd(), Cuit(kCuit));
        std::shared_ptr<BaseDatos> otra;
        // 31 characters is one too many for the name field.
        if (caso == QLatin1String("nombre")) d.nombre = QString(31, QLatin1Char('N'));
        // 99999999999 pesos needs 13 digits in centavos, two more than the field holds.
        if (caso == QLatin1String("importe")) d.importes[Multa] = 99999999999;
        if (caso == QLatin1String("anio")) d.anio = QStringLiteral("20a5");
        if (caso == QLatin1String("mes")) d.mes = QString();
        if (caso == QLatin1String("sinvolante")) bd().ejecutar(QStringLiteral("DELETE FROM [8264Pagos]"));
        // otra lives until the function returns, so the base stays taken while ImprimirVolante
        // runs.
        if (caso == QLatin1String("bloqueada"))
            otra = BaseDatos::abrir(estado().ArchivoBase, true, estado().CadenaConexion);  // otro programa con la base tomada
        const QString pdf = entorno_->ruta(QStringLiteral("no.pdf"));
        SalidaPDF salida(pdf, false);
        // Called without a template or error report, unlike imprimirYLeer.
        QVERIFY(!ImprimirVolante(bd(), d, salida, false));
        QCOMPARE(salida.copias(), 0);
        // Exactly one message is shown, whatever the cause of the refusal.
        QCOMPARE(mensajes_->mostrados.size(), 1);
        QVERIFY2(mensajes_->mostrados[0].texto.startsWith(mensaje), qPrintable(mensajes_->mostrados[0].texto));
        // Numbered errors end with the procedure and form names in guillemets.
        if (mensaje.startsWith(QStringLiteral("Error Nº")))
            QVERIFY(mensajes_->mostrados[0].texto.endsWith(QStringLiteral("«Imprimir» «frmP110a»")));
        // The blocked case also ends with the step that failed, ImagenPDF.
        if (caso == QLatin1String("bloqueada")) QVERIFY(mensajes_->mostrados[0].texto.endsWith(QStringLiteral("\n=> ImagenPDF")));
        // A refused print leaves no PDF file behind.
        QVERIFY(!QFile::exists(pdf));
    }

    // ------------------------------------------------------------------ la orden

    void orden() {
        // The command runs inside the test process, with only the Code 128 reader needed.
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        cargarContribuyente(bd(), kCuit, kNombre);
        cargarVolante(bd(), kCuit, 2025, 3, QStringLiteral("2025-04-14"), 1000, 0);
        // The test's own connection is closed first, and the command opens the base itself from
        // carpeta_.
        cerrarBaseDatos();
        const QString pdf = entorno_->ruta(QStringLiteral("orden.pdf"));
        // correr adds the extra arguments to the common ones and returns the exit code with stdout
        // and stderr. Both streams are flushed first because QTextStream buffers its writes.
        auto correr = [&](QStringList extra) {
            QString out, err;
            QTextStream salida(&out), error(&err);
            QStringList args{QStringLiteral("imprimir"), QStringLiteral("volante"), QStringLiteral("--carpeta"), carpeta_,
                             QStringLiteral("--pdf"), pdf};
            const int r = ejecutarComando(args + extra, salida, error);
            salida.flush();
            error.flush();
            return std::make_tuple(r, out, err);
        };
        // The dashed form of the C.U.I.T. is accepted on the command line.
        auto [r, out, err] = correr({QStringLiteral("--cuit"), QStringLiteral("20-12345678-6")});
        QCOMPARE(r, 0);
        // On success, stdout holds a single line with the PDF path in native separators.
        QCOMPARE(out, QStringLiteral("PDF: ") + QDir::toNativeSeparators(pdf) + QLatin1Char('\n'));
        QCOMPARE(err, QString());
        QTemporaryDir dir;
        // Page 2 is read. The total of 1100 is 1000 plus its 10 % adicional, although the stored
        // adicional is 0, and the date is 20250414.
        QCOMPARE(QString::fromLatin1(prueba::leerCodigo(prueba::rasterizar(pdf, dir.path(), 2), QStringLiteral("Code128"))),
                 barrasEsperadas(QStringLiteral("2025"), QStringLiteral("03"), 1100, QStringLiteral("20250414")) + QLatin1Char('0'));
        // The file is removed so that the next call's check for no file has meaning.
        QFile::remove(pdf);
        // A C.U.I.T. with no volante exits with 1 and writes the warning to stderr only.
        std::tie(r, out, err) = correr({QStringLiteral("--cuit"), QStringLiteral("20000000001")});
        QCOMPARE(r, 1);
        QCOMPARE(err, QStringLiteral("Atención: El contribuyente no tiene volantes para imprimir\n"));
        QVERIFY(!QFile::exists(pdf));
    }

    // Desde afuera: el ejecutable sobre una base nueva cargada a mano, con el período guardado con
    // punto decimal en los importes y el vencimiento vacío.
    void ejecutable() {
        // Runs the built executable as a separate process, so its exit code and output files are
        // checked from outside.
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        // The test closes its own connection before the child processes open the base.
        cerrarBaseDatos();
        const QString carpeta = entorno_->ruta(QStringLiteral("afuera"));
        QDir().mkpath(carpeta);
        // El programa instalado: su propia carpeta, con la base entregada y las plantillas.
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // RVX_APLICACION is removed from the inherited environment before the child starts.
        entorno.remove(QStringLiteral("RVX_APLICACION"));
        p.setProcessEnvironment(entorno);
        // nueva-base creates the base in carpeta. The process gets up to 60 seconds.
        p.start(QStringLiteral(RVX_EJECUTABLE), {QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        {
            // The inner block ends otra's life before the executable opens the base again.
            auto otra = prueba::Entorno::abrir(QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb")));
            cargarContribuyente(*otra, kCuit, kNombre);
            // The literals use a decimal point, and FecVto is not written, so the due date is
            // empty. The multa is 3.1.
            otra->ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, nAno, nMes, nIngBrutos, nAdicional, nMulta) "
                                          "VALUES (20123456786, 2024, 12, 250.5, 25.05, 3.1)"));
        }
        const QString pdf = entorno_->ruta(QStringLiteral("afuera.pdf"));
        // This time the C.U.I.T. is passed as plain digits, without dashes.
        p.start(QStringLiteral(RVX_EJECUTABLE), {QStringLiteral("imprimir"), QStringLiteral("volante"), QStringLiteral("--carpeta"), carpeta,
                                                 QStringLiteral("--cuit"), kCuitTexto, QStringLiteral("--pdf"), pdf});
        QVERIFY(p.waitForFinished(60000));
        // On failure, the child's stderr becomes the test message.
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QTemporaryDir dir;
        for (int pagina = 1; pagina <= 2; ++pagina) {
            const QString png = prueba::rasterizar(pdf, dir.path(), pagina);
            // The total 278.65 is 250.5 + 25.05 + 3.1, and the empty due date becomes eight zeros.
            QCOMPARE(QString::fromLatin1(prueba::leerCodigo(png, QStringLiteral("Code128"))),
                     barrasEsperadas(QStringLiteral("2024"), QStringLiteral("12"), 278.65, QStringLiteral("00000000")) + QLatin1Char('0'));
            QCOMPARE(prueba::leerCodigo(png, QStringLiteral("PDF417")),
                     TextoAnsi(pdf417Esperado(QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("00000000"), kNombre,
                                              {250.5, 25.05, 0, 0, 0, 0, 0, 0, 3.1, 0, 0, 0}, 278.65)));
        }
        const QString texto = prueba::textoPDF(pdf);
        // Both copy marks are present in the executable's PDF.
        QVERIFY(texto.contains(QStringLiteral("Para RVX")) && texto.contains(QStringLiteral("Para Contribuyente")));
    }
};

// QTEST_MAIN creates a GUI application object before the slots run, unlike the guiless main of the
// padrón tests.
QTEST_MAIN(TstVolante)
#include "tst_volante.moc"
