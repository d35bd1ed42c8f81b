// Controles y conversiones de lo que escribe el usuario (sin widgets).
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "common/validacion.h"
#include "core/mensajes.h"
#include "core/reloj.h"

using namespace rvx;

namespace {
// Expected text for malformed input to both BETWEEN helpers; the "largo 6" and "vacío" rows share
// it, and each row expects it to be shown twice.
const QString kErrorBetween60000 = QStringLiteral("Error número:60000\nError calculando expresión BETWEEN de SQL.\n«cecBetween»");
}

// Each slot below checks one helper against a table of inputs and expected outputs, without
// widgets; GrabadorMensajes captures the messages a helper shows, so rows can check text, icon and
// title.
class TstValidacion : public QObject {
    Q_OBJECT

private slots:
    // Pins today at 15/06/2025 so ValidarMesAnio's upper bound is fixed: 06/2025 passes while
    // 01/2026 is a year error. cleanupTestCase passes a null QDate back to fijarHoy.
    void initTestCase() { fijarHoy(QDate(2025, 6, 15)); }
    void cleanupTestCase() { fijarHoy(QDate()); }
    // Some rows call QLocale::setDefault; resetting to C after each slot keeps one row's
    // separators from reaching the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Expected results fit the mod-11 check with weights 5,4,3,2,7,6,5,4,3,2 over the first ten
    // digits. For 2012345678: 10+0+3+4+21+24+25+24+21+16 = 148. Input must be exactly eleven ASCII
    // digits: any blank, dash, letter or wrong length is rejected.
    void cuit_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<bool>("valido");
        // 2012345678 → suma 148, resto 5, verificador 6.
        QTest::newRow("verificador correcto") << "20123456786" << true;
        QTest::newRow("verificador incorrecto") << "20123456781" << false;
        // 2012345600 → resto 1: ningún último dígito sirve (11 − 1 = 10).
        QTest::newRow("resto 1, termina en 0") << "20123456000" << false;
        QTest::newRow("resto 1, termina en 1") << "20123456001" << false;
        // 2012345605 → resto 0: solo vale el 0 (no el 1 de "11").
        QTest::newRow("resto 0, termina en 0") << "20123456050" << true;
        QTest::newRow("resto 0, termina en 1") << "20123456051" << false;
        // Eleven zeros give remainder 0 and verifier 0, so the arithmetic alone would pass; this
        // row expects rejection all the same.
        QTest::newRow("once ceros") << "00000000000" << false;
        QTest::newRow("10 dígitos") << "2012345678" << false;
        QTest::newRow("12 dígitos") << "201234567860" << false;
        QTest::newRow("con guiones") << "20-12345678-6" << false;
        QTest::newRow("con blanco") << " 2012345678" << false;
        QTest::newRow("letra") << "2012345678a" << false;
        QTest::newRow("vacío") << "" << false;
    }
    void cuit() {
        QFETCH(QString, cuit);
        QFETCH(bool, valido);
        QCOMPARE(ValidarCuit(cuit), valido);
    }

    // ValidarCuitDigito returns an empty string on success and warning text otherwise. A
    // 10-character input reaches the digit check, while 9 characters, "0" or mask blanks get the
    // request for a correct number.
    void cuitDigito_data() {
        QTest::addColumn<QString>("cuit");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("correcto") << "20123456786" << "";
        QTest::newRow("dígito equivocado") << "20123456781" << "dígito erróneo";
        QTest::newRow("resto 0") << "20123456050" << "";
        // Resto 1 da 10: se recalcula como 23-12345600, cuyo verificador es 9.
        QTest::newRow("recalculado con 23") << "20123456009" << "";
        QTest::newRow("recalculado con 23, otro dígito") << "20123456000" << "dígito erróneo";
        QTest::newRow("sin verificador") << "2012345678" << "dígito erróneo";
        QTest::newRow("9 caracteres") << "201234567" << "Ingrese Nro.Correcto";
        QTest::newRow("cero") << "0" << "Ingrese Nro.Correcto";
        QTest::newRow("blancos de la máscara") << "20 2345678 " << "Ingrese Nro.Correcto";
    }
    void cuitDigito() {
        QFETCH(QString, cuit);
        QFETCH(QString, aviso);
        QCOMPARE(ValidarCuitDigito(cuit), aviso);
    }

    // Input is six characters MMYYYY, as left by a mask. The return code is 0 when valid or blank,
    // 2 for a bad month and 3 for a bad year. Years run from 1950 up to the pinned current year.
    // Partial blanks count as errors for their field.
    void mesAnio_data() {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("vacío") << "" << 0 << "";
        QTest::newRow("solo blancos") << "      " << 0 << "";
        QTest::newRow("correcto") << "011950" << 0 << "";
        QTest::newRow("mes de hoy") << "062025" << 0 << "";
        QTest::newRow("mes 13") << "131999" << 2 << "Error en el mes.";
        QTest::newRow("mes 0") << "001999" << 2 << "Error en el mes.";
        QTest::newRow("mes incompleto") << "  2000" << 2 << "Error en el mes.";
        QTest::newRow("año 1949") << "011949" << 3 << "Error en el año.";
        QTest::newRow("año siguiente a hoy") << "012026" << 3 << "Error en el año.";
        QTest::newRow("año incompleto") << "0120  " << 3 << "Error en el año.";
    }
    void mesAnio() {
        QFETCH(QString, digitos);
        QFETCH(int, resultado);
        QFETCH(QString, mensaje);
        GrabadorMensajes grabador;
        QCOMPARE(ValidarMesAnio(digitos), resultado);
        // A valid or blank entry must show nothing; an error must show exactly one critical
        // message titled "Atención".
        if (mensaje.isEmpty()) {
            QVERIFY(grabador.mostrados.isEmpty());
        } else {
            QCOMPARE(grabador.mostrados.size(), 1);
            QCOMPARE(grabador.mostrados[0].texto, mensaje);
            QCOMPARE(grabador.mostrados[0].icono, Icono::Critico);
            QCOMPARE(grabador.mostrados[0].titulo, QStringLiteral("Atención"));
        }
    }

    // FormatoPeriodo splits MYYYY: 32024 / 10000 = 3 and 32024 % 10000 = 2024, giving "03/2024"; 0
    // gives a null string. PeriodoNumerico builds YYYYMM as 2024 × 100 + 3 = 202403. A month above
    // 12, an empty month or a non-numeric year gives 0.
    void periodos() {
        QCOMPARE(FormatoPeriodo(32024), QStringLiteral("03/2024"));
        QCOMPARE(FormatoPeriodo(122023), QStringLiteral("12/2023"));
        QCOMPARE(FormatoPeriodo(0), QString());
        QCOMPARE(PeriodoNumerico(QStringLiteral("2024"), QStringLiteral("3")), 202403);
        QCOMPARE(PeriodoNumerico(QStringLiteral("2024"), QStringLiteral("03")), 202403);
        QCOMPARE(PeriodoNumerico(QStringLiteral("2024"), QStringLiteral("12")), 202412);
        QCOMPARE(PeriodoNumerico(QStringLiteral("2024"), QStringLiteral("13")), 0);
        QCOMPARE(PeriodoNumerico(QStringLiteral("2024"), QString()), 0);
        QCOMPARE(PeriodoNumerico(QStringLiteral("20x4"), QStringLiteral("3")), 0);
    }

    // The month's end follows the Gregorian rule: 2000 is divisible by 400 so February has 29
    // days, while 1900 is divisible by 100 but not 400 and gets 28.
    void between_data() {
        QTest::addColumn<QString>("mesAnio");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("febrero bisiesto") << "02/2000" << "BETWEEN '2000-02-01' AND '2000-02-29'" << "";
        QTest::newRow("febrero de 1900") << "02/1900" << "BETWEEN '1900-02-01' AND '1900-02-28'" << "";
        QTest::newRow("diciembre") << "12/2024" << "BETWEEN '2024-12-01' AND '2024-12-31'" << "";
        // The only difference from a passing row is the one-digit month, so the month must be
        // written with two digits.
        QTest::newRow("largo 6") << "2/2000" << "" << kErrorBetween60000;
        QTest::newRow("vacío") << "" << "" << kErrorBetween60000;
        QTest::newRow("mes 13") << "13/2000" << "" << "Error número:13\nNo coinciden los tipos\n«cecBetween»";
    }
    void between() {
        QFETCH(QString, mesAnio);
        QFETCH(QString, condicion);
        QFETCH(QString, mensaje);
        GrabadorMensajes grabador;
        QCOMPARE(cecBetween(mesAnio), condicion);
        // RangoMes yields the same two ISO dates that cecBetween embeds, or nothing on error. Both
        // calls report the error, which is why the error rows expect the message twice.
        const auto rango = RangoMes(mesAnio);
        if (mensaje.isEmpty()) {
            QVERIFY(grabador.mostrados.isEmpty());
            QVERIFY(rango);
            QCOMPARE(QStringLiteral("BETWEEN '%1' AND '%2'").arg(rango->first, rango->second), condicion);
        } else {
            QVERIFY(!rango);
            QCOMPARE(grabador.textos(), QStringList({mensaje, mensaje}));
            QCOMPARE(grabador.mostrados[0].icono, Icono::Critico);
            QCOMPARE(grabador.mostrados[0].titulo, QStringLiteral("Atención"));
        }
    }

    // Every expectation fits a count of 360-day years and 30-day months plus the plain day
    // difference, with day 31 kept as 31. Jan 31 to Mar 1: 2 × 30 + (1 − 31) = 30. Dec 15 to Jan
    // 15: 360 − 11 × 30 + 0 = 30. Swapping the dates flips the sign.
    void diasEntreFechas_data() {
        QTest::addColumn<QDate>("fecha1");
        QTest::addColumn<QDate>("fecha2");
        QTest::addColumn<int>("dias");
        QTest::newRow("31/01 a 01/03") << QDate(2024, 3, 1) << QDate(2024, 1, 31) << 30;
        QTest::newRow("al revés") << QDate(2024, 1, 31) << QDate(2024, 3, 1) << -30;
        QTest::newRow("cambio de año") << QDate(2025, 1, 15) << QDate(2024, 12, 15) << 30;
        QTest::newRow("31 cuenta como un día más") << QDate(2024, 5, 31) << QDate(2024, 5, 1) << 30;
        // 300 years are 108000 days, beyond a 16-bit signed value, and the result is expected to
        // stop at its maximum of 32767.
        QTest::newRow("fuera de 16 bits") << QDate(2200, 1, 1) << QDate(1900, 1, 1) << 32767;
        QTest::newRow("fecha vacía") << QDate() << QDate(2024, 1, 1) << 0;
    }
    void diasEntreFechas() {
        QFETCH(QDate, fecha1);
        QFETCH(QDate, fecha2);
        QFETCH(int, dias);
        // The explicit int conversion lets the comparison work whatever integer type
        // DiasEntreFechas returns.
        QCOMPARE(int(DiasEntreFechas(fecha1, fecha2)), dias);
    }

    // Rows cover leap-year February, a 31st rolling into a shorter month and December rolling into
    // the next year.
    void ultimoDiaMesSiguiente_data() {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QDate>("ultimo");
        QTest::newRow("enero bisiesto") << QDate(2024, 1, 15) << QDate(2024, 2, 29);
        QTest::newRow("31 de enero") << QDate(2023, 1, 31) << QDate(2023, 2, 28);
        QTest::newRow("31 de diciembre") << QDate(2023, 12, 31) << QDate(2024, 1, 31);
        QTest::newRow("noviembre") << QDate(2024, 11, 30) << QDate(2024, 12, 31);
    }
    void ultimoDiaMesSiguiente() {
        QFETCH(QDate, fecha);
        QFETCH(QDate, ultimo);
        QCOMPARE(UltimoDiaMesSiguiente(fecha), ultimo);
    }

    // Output is in SQL form: grouping separators dropped and the decimal written as a dot. A
    // non-negative value carries a leading blank where the sign would go. Under es_AR "12.5" is
    // still read as 12.5. Eleven digits stay whole, with no exponent, and text that is not a
    // number gives an empty string.
    void numeroParaSql_data() {
        QTest::addColumn<QString>("regional");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("sql");
        QTest::newRow("coma decimal") << "es_AR" << "1.234,56" << " 1234.56";
        QTest::newRow("negativo") << "es_AR" << "-12,5" << "-12.5";
        QTest::newRow("punto decimal bajo coma") << "es_AR" << "12.5" << " 12.5";
        QTest::newRow("cero") << "es_AR" << "0" << " 0";
        QTest::newRow("punto decimal") << "en_US" << "1,234.56" << " 1234.56";
        QTest::newRow("entero grande") << "en_US" << "20123456786" << " 20123456786";
        QTest::newRow("texto") << "es_AR" << "abc" << "";
        QTest::newRow("vacío") << "en_US" << "" << "";
    }
    void numeroParaSql() {
        QFETCH(QString, regional);
        QFETCH(QString, texto);
        QFETCH(QString, sql);
        QLocale::setDefault(QLocale(regional));
        QCOMPARE(NumeroParaSql(texto), sql);
    }

    // With an explicit symbol no locale is read and no sign blank is added. If the symbol is a dot
    // and the text has no dot, only the first comma becomes a dot ("1,2,3" gives "1.2,3"); a text
    // with a dot, or a comma symbol, is returned unchanged.
    void numeroParaSqlConSimbolo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QChar>("simbolo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("coma pasa a punto") << "12,5" << QChar(u'.') << "12.5";
        QTest::newRow("solo la primera coma") << "1,2,3" << QChar(u'.') << "1.2,3";
        QTest::newRow("ya tiene punto") << "1.234,5" << QChar(u'.') << "1.234,5";
        QTest::newRow("símbolo coma") << "12,5" << QChar(u',') << "12,5";
    }
    void numeroParaSqlConSimbolo() {
        QFETCH(QString, texto);
        QFETCH(QChar, simbolo);
        QFETCH(QString, resultado);
        QCOMPARE(NumeroParaSql(texto, simbolo), resultado);
    }

    // CarpetaDeRuta keeps everything up to and including the last slash or backslash, whichever
    // comes later, so mixed separators work; with neither it returns a null string.
    void rutas() {
        QCOMPARE(CarpetaDeRuta(QStringLiteral("/datos/rvx/RVX-VARNO.mdb")), QStringLiteral("/datos/rvx/"));
        QCOMPARE(CarpetaDeRuta(QStringLiteral("C:\\RVX\\Ret01.txt")), QStringLiteral("C:\\RVX\\"));
        QCOMPARE(CarpetaDeRuta(QStringLiteral("a\\b/c")), QStringLiteral("a\\b/"));
        QCOMPARE(CarpetaDeRuta(QStringLiteral("RVX-VARNO.mdb")), QString());

        // The file is created as "Ret0125.txt" but found as "RET0125.TXT" and through the wildcard
        // "Ret*.txt", so the lookup must ignore case and expand patterns. A folder or an empty
        // path does not count.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("Ret0125.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(ExisteArchivo(dir.filePath(QStringLiteral("Ret0125.txt"))));
        QVERIFY(ExisteArchivo(dir.filePath(QStringLiteral("RET0125.TXT"))));
        QVERIFY(ExisteArchivo(dir.filePath(QStringLiteral("Ret*.txt"))));
        QVERIFY(!ExisteArchivo(dir.filePath(QStringLiteral("Per*.txt"))));
        QVERIFY(!ExisteArchivo(dir.path()));  // una carpeta no es un archivo
        QVERIFY(!ExisteArchivo(QString()));

        // Free space is positive for an existing folder, while a missing folder gives 0.
        QVERIFY(EspacioLibre(dir.path()) > 0);
        QCOMPARE(EspacioLibre(dir.filePath(QStringLiteral("no-existe/"))), qint64(0));
    }

    // Usable exactly when number and currency use the same separators and, within each, the
    // grouping mark differs from the decimal mark; each failing row breaks one of these.
    void condicionesRegionales_data() {
        QTest::addColumn<QStringList>("simbolos");  // miles y decimal de número, miles y decimal de moneda
        QTest::addColumn<bool>("usable");
        QTest::newRow("coma decimal") << QStringList{".", ",", ".", ","} << true;
        QTest::newRow("punto decimal") << QStringList{",", ".", ",", "."} << true;
        QTest::newRow("número igual") << QStringList{",", ",", ".", ","} << false;
        QTest::newRow("moneda igual") << QStringList{".", ",", ",", ","} << false;
        QTest::newRow("miles distintos") << QStringList{".", ",", " ", ","} << false;
        QTest::newRow("decimales distintos") << QStringList{" ", ",", " ", "."} << false;
    }
    void condicionesRegionales() {
        QFETCH(QStringList, simbolos);
        QFETCH(bool, usable);
        QCOMPARE(ConfiguracionRegionalUsable({simbolos[0], simbolos[1], simbolos[2], simbolos[3]}), usable);
    }

    // The four separators come from the default QLocale, so the result changes as soon as
    // setDefault changes.
    void separadoresDelFormatoRegional() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        SeparadoresRegionales s = LeerSeparadoresRegionales();
        QCOMPARE(QStringList({s.milesNumero, s.decimalNumero, s.milesMoneda, s.decimalMoneda}),
                 QStringList({".", ",", ".", ","}));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        s = LeerSeparadoresRegionales();
        QCOMPARE(QStringList({s.milesNumero, s.decimalNumero, s.milesMoneda, s.decimalMoneda}),
                 QStringList({",", ".", ",", "."}));
    }

    // FiltrarTeclaDecimal returns the character to insert or a null QChar to drop the key. The dot
    // key becomes the locale symbol unless the text already holds it. A typed comma is dropped
    // even when the symbol is a comma, and so are minus, letters and digits outside ASCII; ASCII
    // digits and backspace pass through.
    void filtrarTeclaDecimal_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QChar>("tecla");
        QTest::addColumn<QChar>("simbolo");
        QTest::addColumn<QChar>("aceptada");
        QTest::newRow("punto pasa a coma") << "12" << QChar(u'.') << QChar(u',') << QChar(u',');
        QTest::newRow("segunda coma") << "12,5" << QChar(u'.') << QChar(u',') << QChar();
        QTest::newRow("punto") << "12" << QChar(u'.') << QChar(u'.') << QChar(u'.');
        QTest::newRow("segundo punto") << "1.5" << QChar(u'.') << QChar(u'.') << QChar();
        QTest::newRow("coma escrita") << "12" << QChar(u',') << QChar(u',') << QChar();
        QTest::newRow("dígito") << "12,5" << QChar(u'7') << QChar(u',') << QChar(u'7');
        QTest::newRow("borrar") << "12,5" << QChar(u'\b') << QChar(u',') << QChar(u'\b');
        QTest::newRow("signo menos") << "12" << QChar(u'-') << QChar(u',') << QChar();
        QTest::newRow("letra") << "12" << QChar(u'a') << QChar(u'.') << QChar();
        QTest::newRow("dígito no latino") << "12" << QChar(u'٣') << QChar(u'.') << QChar();
    }
    void filtrarTeclaDecimal() {
        QFETCH(QString, texto);
        QFETCH(QChar, tecla);
        QFETCH(QChar, simbolo);
        QFETCH(QChar, aceptada);
        QCOMPARE(FiltrarTeclaDecimal(texto, tecla, simbolo), aceptada);
    }
};

// A GUI-less main suits these checks, which create no widgets.
QTEST_GUILESS_MAIN(TstValidacion)
#include "tst_validacion.moc"
