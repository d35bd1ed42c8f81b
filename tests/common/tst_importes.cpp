// Importes y C.U.I.T.: una sola tabla de lo que se escribe, cómo se lee, cómo se muestra y cómo se
// redondea, bajo coma decimal (es_AR) y punto decimal (en_US).
#include <QtTest>
#include <cmath>

#include "common/importes.h"

using namespace rvx;

// antes_ keeps the default locale as it was when the object was built; leerYMostrar changes the
// process-wide default on every row.
class TstImportes : public QObject {
    Q_OBJECT
    QLocale antes_;

private slots:
    // Restoring after each row keeps one row's es_AR or en_US from leaking into the next row or
    // test.
    void cleanup() { QLocale::setDefault(antes_); }

    void leerYMostrar_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("esNumero");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mostrado");  // "#,##0.00"
        const QString ar = QStringLiteral("es_AR"), us = QStringLiteral("en_US");
        // fila adds an accepted input with its value and display. rechazo fills value and display
        // with placeholders that the test never reads, because it returns as soon as parsing
        // fails.
        auto fila = [](const char* nombre, const QString& l, const char* escrito, double valor, const char* mostrado) {
            QTest::newRow(nombre) << l << QString::fromUtf8(escrito) << true << valor << QString::fromUtf8(mostrado);
        };
        auto rechazo = [](const char* nombre, const QString& l, const char* escrito) {
            QTest::newRow(nombre) << l << QString::fromUtf8(escrito) << false << 0.0 << QString();
        };
        fila("coma decimal", ar, "3,5", 3.5, "3,50");
        // Under es_AR a lone dot with no comma is read as a decimal point, not as grouping. That
        // is why "1.234" below is 1.234, shown as "1,23", and not 1234.
        fila("punto como decimal bajo coma", ar, "3.5", 3.5, "3,50");
        fila("miles y coma", ar, "1.234,50", 1234.5, "1.234,50");
        fila("punto solo es decimal", ar, "1.234", 1.234, "1,23");
        fila("varios grupos", ar, "1.234.567,891", 1234567.891, "1.234.567,89");
        // The double nearest 1.005 lies a little below it, yet "1,01" is expected: rounding
        // follows the decimal writing, not the binary value.
        fila("mitad exacta", ar, "1,005", 1.005, "1,01");
        fila("mitad negativa", ar, "-2,675", -2.675, "-2,68");
        // -0.004 rounds to zero and must show "0,00" without a minus sign.
        fila("negativo que redondea a cero", ar, "-0,004", -0.004, "0,00");
        fila("blancos alrededor", ar, "  7 ", 7, "7,00");
        fila("sin parte entera", ar, ",5", 0.5, "0,50");
        fila("punto decimal", us, "3.5", 3.5, "3.50");
        fila("miles y punto", us, "1,234.50", 1234.5, "1,234.50");
        fila("mitad exacta (en_US)", us, "1.005", 1.005, "1.01");
        // The carry from rounding adds a digit and a group: 999999.995 becomes "1,000,000.00".
        fila("acarreo", us, "999999.995", 999999.995, "1,000,000.00");
        fila("entero grande", us, "20123456786", 20123456786.0, "20,123,456,786.00");
        rechazo("grupos mal puestos", ar, "12.34,5");
        rechazo("dos comas", ar, "1,2,3");
        rechazo("dos puntos sin coma", ar, "1.2.3");
        // Once the decimal comma has appeared, a dot after it cannot be grouping, so the whole
        // text is rejected.
        rechazo("miles después de la coma", ar, "1,234.5");
        rechazo("coma bajo punto decimal", us, "3,5");
        // Under en_US a comma is taken as grouping only alongside a decimal point. Contrast
        // "1,234.50" above and the es_AR lone-dot rule.
        rechazo("coma de miles sin decimal", us, "1,234");
        rechazo("letras", ar, "abc");
        rechazo("exponente", us, "1e5");
        rechazo("signo al final", ar, "1,5-");
        rechazo("solo signo", ar, "-");
        rechazo("vacio", us, "");
    }
    void leerYMostrar() {
        QFETCH(QString, locale);
        QFETCH(QString, escrito);
        QFETCH(bool, esNumero);
        QFETCH(double, valor);
        QFETCH(QString, mostrado);
        // LeerImporte and FormatoImporte take no locale argument, so the row's locale is set as
        // the default.
        QLocale::setDefault(QLocale(locale));
        const std::optional<double> leido = LeerImporte(escrito);
        QCOMPARE(leido.has_value(), esNumero);
        if (!esNumero) return;
        // QCOMPARE on doubles in QtTest is a fuzzy comparison, not bit equality.
        QCOMPARE(*leido, valor);
        // Round trip: "1.234" reads as 1.234 and shows "1,23", which reads back as 1.23. So
        // Redondear with no decimals argument must match the two decimals of the display.
        QCOMPARE(FormatoImporte(*leido), mostrado);
        // Lo que se muestra se vuelve a leer como el mismo importe redondeado.
        QCOMPARE(LeerImporte(mostrado), std::optional<double>(Redondear(valor)));
    }

    // Un solo redondeo, el de la escritura decimal: mitades lejos del cero y nunca "-0".
    void redondear_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("redondeado");
        QTest::addColumn<qint64>("centavos");
        // The centavos column is always ImporteEnCentavos of the raw value and ignores the
        // decimales column. For example, 12.34565 rounds to 12.3457 at four decimals but is 1235
        // cents.
        QTest::newRow("1,005") << 1.005 << 2 << 1.01 << qint64(101);
        QTest::newRow("-1,005") << -1.005 << 2 << -1.01 << qint64(-101);
        QTest::newRow("0,285") << 0.285 << 2 << 0.29 << qint64(29);
        QTest::newRow("8,345") << 8.345 << 2 << 8.35 << qint64(835);
        // 0.1 + 0.2 is 0.30000000000000004 in binary and must still give 0.3 and 30 cents.
        QTest::newRow("suma binaria") << 0.1 + 0.2 << 2 << 0.3 << qint64(30);
        QTest::newRow("cuatro decimales") << 12.34565 << 4 << 12.3457 << qint64(1235);
        // With zero decimals 2.5 goes away from zero to 3.0, while its cents stay 250.
        QTest::newRow("a entero") << 2.5 << 0 << 3.0 << qint64(250);
        // -0.001 must become a plain zero, which the signbit check below catches.
        QTest::newRow("casi cero negativo") << -0.001 << 2 << 0.0 << qint64(0);
    }
    void redondear() {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(double, redondeado);
        QFETCH(qint64, centavos);
        const double r = Redondear(valor, decimales);
        QCOMPARE(r, redondeado);
        // -0.0 == 0.0 is true, so the QCOMPARE above cannot see a negative zero; only std::signbit
        // tells them apart.
        QVERIFY(!(r == 0 && std::signbit(r)));
        // ImporteEnCentavos always takes the raw value, not r.
        QCOMPARE(ImporteEnCentavos(valor), centavos);
    }

    // Los patrones de los campos de los informes y de los diálogos.
    void patrones_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("patron");
        QTest::addColumn<QString>("esperado");
        const QString ar = QStringLiteral("es_AR"), us = QStringLiteral("en_US");
        QTest::newRow("importe es_AR") << ar << 1234567.891 << QStringLiteral("#,##0.00") << QStringLiteral("1.234.567,89");
        QTest::newRow("importe en_US") << us << 1234567.891 << QStringLiteral("#,##0.00") << QStringLiteral("1,234,567.89");
        QTest::newRow("negativo") << ar << -1234.5 << QStringLiteral("#,##0.00") << QStringLiteral("-1.234,50");
        QTest::newRow("cero") << ar << 0.0 << QStringLiteral("#,##0.00") << QStringLiteral("0,00");
        QTest::newRow("menos cero redondeado") << ar << -0.001 << QStringLiteral("#,##0.00") << QStringLiteral("0,00");
        QTest::newRow("mitad lejos del cero") << ar << 1.005 << QStringLiteral("0.00") << QStringLiteral("1,01");
        QTest::newRow("mitad negativa") << us << -2.675 << QStringLiteral("0.00") << QStringLiteral("-2.68");
        // Zeros in the pattern force leading zeros: 123 with eight zeros is "00000123".
        QTest::newRow("ceros a la izquierda") << ar << 123.0 << QStringLiteral("00000000") << QStringLiteral("00000123");
        QTest::newRow("sin miles") << us << 98765.4 << QStringLiteral("####0.00") << QStringLiteral("98765.40");
        // A '#' after the fixed decimals is an optional digit. It appears only when nonzero, as in
        // 1.125, and 1.1251 at the end of the table rounds to "1.125".
        QTest::newRow("decimal optativo") << ar << 1.5 << QStringLiteral("#,##0.00#") << QStringLiteral("1,50");
        QTest::newRow("decimal optativo usado") << ar << 1.125 << QStringLiteral("#,##0.00#") << QStringLiteral("1,125");
        QTest::newRow("muchos decimales") << ar << 1234567890.123456 << QStringLiteral("0.000000")
                                          << QStringLiteral("1234567890,123456");
        QTest::newRow("acarreo") << ar << 999999.995 << QStringLiteral("#,##0.00") << QStringLiteral("1.000.000,00");
        QTest::newRow("mitad a entero") << us << 2.5 << QStringLiteral("0") << QStringLiteral("3");
        QTest::newRow("entero") << us << 1234.4 << QStringLiteral("#,##0") << QStringLiteral("1,234");
        QTest::newRow("para editar sin ceros") << ar << 12.5 << QStringLiteral("0.##") << QStringLiteral("12,5");
        QTest::newRow("para editar entero") << us << 12.0 << QStringLiteral("0.##") << QStringLiteral("12");
        // 0.125 is exact in binary, so this row is a true half and goes up to "0.13".
        QTest::newRow("para editar redondeado") << us << 0.125 << QStringLiteral("0.##") << QStringLiteral("0.13");
        QTest::newRow("alícuota para editar") << ar << 1234.5 << QStringLiteral("0.00") << QStringLiteral("1234,50");
        QTest::newRow("tercer decimal optativo") << us << 1.1251 << QStringLiteral("#,##0.00#") << QStringLiteral("1.125");
    }
    void patrones() {
        QFETCH(QString, locale);
        QFETCH(double, valor);
        QFETCH(QString, patron);
        QFETCH(QString, esperado);
        // The locale is passed explicitly, so these rows do not depend on the default that
        // leerYMostrar changes.
        QCOMPARE(formatearNumero(valor, patron, QLocale(locale)), esperado);
    }

    void cuit_data() {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QString>("conGuiones");
        QTest::addColumn<bool>("valido");
        // The numero column is the digits as an integer, and conGuiones is always rebuilt from
        // numero padded to eleven digits.
        QTest::newRow("con máscara") << "20-12345678-6" << true << qint64(20123456786) << "20-12345678-6" << true;
        QTest::newRow("once dígitos") << "27234567891" << true << qint64(27234567891) << "27-23456789-1" << true;
        QTest::newRow("verificador erróneo") << "20-12345678-5" << true << qint64(20123456785) << "20-12345678-5" << false;
        // Only the typed digits are kept: 201234 pads to 00000201234 and shows as "00-00020123-4".
        // It is readable but invalid.
        QTest::newRow("máscara incompleta") << "20-1234    -  " << true << qint64(201234) << "00-00020123-4" << false;
        // An empty mask still reads as the number 0, which is invalid.
        QTest::newRow("vacío") << "  -        - " << true << qint64(0) << "00-00000000-0" << false;
        // Any non-digit, or more than eleven digits, makes deTexto return no value at all.
        QTest::newRow("letra") << "20-1234567a-6" << false << qint64(0) << "" << false;
        QTest::newRow("doce dígitos") << "201234567861" << false << qint64(0) << "" << false;
    }
    void cuit() {
        QFETCH(QString, escrito);
        QFETCH(bool, leido);
        QFETCH(qint64, numero);
        QFETCH(QString, conGuiones);
        QFETCH(bool, valido);
        const std::optional<Cuit> c = Cuit::deTexto(escrito);
        QCOMPARE(c.has_value(), leido);
        if (!leido) return;
        QCOMPARE(c->numero(), numero);
        QCOMPARE(c->conGuiones(), conGuiones);
        QCOMPARE(c->valido(), valido);
        // valido() must agree with ValidarCuit applied to the eleven-digit text.
        QCOMPARE(c->valido(), ValidarCuit(c->digitos()));
        // Vuelve igual de la columna DOUBLE en que se guarda.
        QCOMPARE(Cuit::deColumna(QVariant(c->columna())), *c);
    }

    // A null variant, a non-numeric string or a negative number all give the empty Cuit. A
    // positive double gives back its eleven digits.
    void cuitDeColumna() {
        QCOMPARE(Cuit::deColumna(QVariant()), Cuit());
        QCOMPARE(Cuit::deColumna(QVariant(QStringLiteral("no"))), Cuit());
        QCOMPARE(Cuit::deColumna(QVariant(20123456786.0)).digitos(), QStringLiteral("20123456786"));
        QCOMPARE(Cuit::deColumna(QVariant(-5.0)), Cuit());
        QVERIFY(Cuit().vacio());
    }
};

// No widgets are used, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TstImportes)
#include "tst_importes.moc"
