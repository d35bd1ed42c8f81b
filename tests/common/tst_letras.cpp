// Importes en letras con la redacción de los formularios.
#include <QLocale>
#include <QtTest>

#include "common/importes.h"
#include "common/letras.h"

using namespace rvx;

// Data-driven Qt Test cases for ImporteEnLetras, which spells an amount in words, and
// ImporteEnCentavos, which rounds it to whole cents. Each *_data slot fills a table, and Qt Test
// runs the matching slot once per row.
class TstLetras : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an amount with the exact expected sentence, including the capital first
    // letter and the closing period, because the comparison is plain QString equality.
    void importeEnLetras_data() {
        QTest::addColumn<double>("importe");
        QTest::addColumn<QString>("texto");
        auto fila = [](const char* etiqueta, double importe, const char* texto) {
            QTest::newRow(etiqueta) << importe << QString::fromUtf8(texto);
        };
        // Unidades, decenas y la vuelta de "veinti" y de los "dieci".
        fila("0", 0.0, "Cero con cero centavos.");
        // Exactly one cent takes the singular "centavo", and one is written "Un" rather than
        // "Uno", as with every other 1 in the table.
        fila("1,01", 1.01, "Un con un centavo.");
        fila("10", 10, "Diez con cero centavos.");
        fila("11", 11, "Once con cero centavos.");
        fila("15", 15, "Quince con cero centavos.");
        fila("16", 16, "Dieciseis con cero centavos.");
        fila("19", 19, "Diecinueve con cero centavos.");
        fila("20", 20, "Veinte con cero centavos.");
        // Twenty-one fuses into one word with no accent, "Veintiun", while from 31 on tens and
        // units are joined with " y ".
        fila("21", 21, "Veintiun con cero centavos.");
        fila("22", 22, "Veintidos con cero centavos.");
        fila("26", 26, "Veintiseis con cero centavos.");
        fila("29", 29, "Veintinueve con cero centavos.");
        fila("30", 30, "Treinta con cero centavos.");
        fila("31", 31, "Treinta y un con cero centavos.");
        fila("99", 99, "Noventa y nueve con cero centavos.");
        // Centenas: "cien" solo, "ciento" con algo detrás.
        fila("100", 100, "Cien con cero centavos.");
        // With anything after the hundred it becomes "ciento", and a trailing 1 still reads "un".
        fila("101", 101, "Ciento un con cero centavos.");
        fila("110", 110, "Ciento diez con cero centavos.");
        fila("115", 115, "Ciento quince con cero centavos.");
        fila("116", 116, "Ciento dieciseis con cero centavos.");
        fila("120", 120, "Ciento veinte con cero centavos.");
        fila("121", 121, "Ciento veintiun con cero centavos.");
        fila("200", 200, "Doscientos con cero centavos.");
        fila("579", 579, "Quinientos setenta y nueve con cero centavos.");
        fila("999", 999, "Novecientos noventa y nueve con cero centavos.");
        // Miles: siempre "un mil".
        fila("1000", 1000, "Un mil con cero centavos.");
        fila("1001", 1001, "Un mil un con cero centavos.");
        // 1234.56 splits into the thousands group 1 ("Un mil"), the group 234 ("doscientos treinta
        // y cuatro") and 56 cents.
        fila("1234,56", 1234.56, "Un mil doscientos treinta y cuatro con cincuenta y seis centavos.");
        fila("21000", 21000, "Veintiun mil con cero centavos.");
        fila("100000", 100000, "Cien mil con cero centavos.");
        fila("999999", 999999, "Novecientos noventa y nueve mil novecientos noventa y nueve con cero centavos.");
        // Millones: "millon" sin tilde solo para uno justo, sin miles de millones delante.
        fila("1e6", 1e6, "Un millon con cero centavos.");
        // A single million followed by a nonzero remainder still reads "millon", singular. In
        // 1001000 the thousands group adds "un mil".
        fila("1e6+1", 1000001, "Un millon un con cero centavos.");
        fila("1001000", 1001000, "Un millon un mil con cero centavos.");
        fila("2e6", 2e6, "Dos millones con cero centavos.");
        fila("21e6", 21e6, "Veintiun millones con cero centavos.");
        fila("100e6", 100e6, "Cien millones con cero centavos.");
        // Miles de millones: el grupo de millones dice "millones" aunque esté en cero.
        fila("1e9", 1e9, "Un mil millones con cero centavos.");
        fila("1e9+1e6", 1001000000, "Un mil un millones con cero centavos.");
        // 1000000001: the thousand-million group 1 gives "Un mil millones", the empty millions and
        // thousands groups add nothing, and the final 1 adds "un".
        fila("1e9+1", 1000000001, "Un mil millones un con cero centavos.");
        fila("2,5e9", 2.5e9, "Dos mil quinientos millones con cero centavos.");
        // This is the largest amount in the table, with twelve integer digits plus cents. Near
        // this size neighbouring doubles are about 0.00012 apart, so the stored value still rounds
        // to 99 cents.
        fila("maximo", 999999999999.99,
             "Novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
             "novecientos noventa y nueve con noventa y nueve centavos.");
        // Centavos con las mismas reglas que las decenas.
        fila("0,10", 0.10, "Cero con diez centavos.");
        fila("0,11", 0.11, "Cero con once centavos.");
        fila("0,16", 0.16, "Cero con dieciseis centavos.");
        fila("0,21", 0.21, "Cero con veintiun centavos.");
        fila("0,50", 0.50, "Cero con cincuenta centavos.");
        fila("0,99", 0.99, "Cero con noventa y nueve centavos.");
        // Al centavo más cercano, la mitad hacia arriba, como en papel aunque el double no sea exacto.
        fila("0,125", 0.125, "Cero con trece centavos.");
        // 0.125 is exact in binary and rounds up to 13 cents, while 0.124 rounds down to 12.
        fila("0,124", 0.124, "Cero con doce centavos.");
        // 1.005, 2.675 and 8.345 are stored just below the half cent, yet the expected text rounds
        // them up as a hand calculation would.
        fila("1,005", 1.005, "Un con un centavo.");
        fila("2,675", 2.675, "Dos con sesenta y ocho centavos.");
        // Rounding 0.995 up carries into the integer part, giving one with zero cents; 1.99999
        // carries the same way into two.
        fila("0,995", 0.995, "Un con cero centavos.");
        fila("1,015", 1.015, "Un con dos centavos.");
        fila("8,345", 8.345, "Ocho con treinta y cinco centavos.");
        fila("0,285", 0.285, "Cero con veintinueve centavos.");
        fila("1,99999", 1.99999, "Dos con cero centavos.");
        // 0.1 + 0.2 is 0.30000000000000004 as a double; it must still read as thirty cents.
        fila("suma", 0.1 + 0.2, "Cero con treinta centavos.");
    }
    // Runs once per row of importeEnLetras_data.
    void importeEnLetras() {
        QFETCH(double, importe);
        QFETCH(QString, texto);
        QCOMPARE(ImporteEnLetras(importe), texto);
    }

    // El texto no depende del separador decimal del usuario.
    void noDependeDelIdioma() {
        // QLocale::setDefault is process-wide, so the previous default is kept here and put back
        // after the loop; otherwise later tests would run under the last locale tried.
        const QLocale antes;
        // Spanish (Argentina) uses a decimal comma and English (United States) a decimal point.
        // The same sentence must come out under both, with 1234.565 rounding half up to 57 cents.
        for (const QLocale& l : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            QLocale::setDefault(l);
            QCOMPARE(ImporteEnLetras(1234.565), QStringLiteral("Un mil doscientos treinta y cuatro con cincuenta y siete centavos."));
        }
        QLocale::setDefault(antes);
    }

    // ImporteEnCentavos returns a qint64 count of cents.
    void centavosRedondeados_data() {
        QTest::addColumn<double>("importe");
        QTest::addColumn<qint64>("centavos");
        // Negative halves round away from zero: -2.675 gives -268, not -267, mirroring the
        // positive 2.675 row of the spelled-out table.
        QTest::newRow("negativo en la mitad") << -2.675 << qint64(-268);
        QTest::newRow("negativo") << -0.124 << qint64(-12);
        // 12345678901235 cents is far beyond the 32-bit range, which is why the column is qint64;
        // the .345 rounds up to 35.
        QTest::newRow("grande") << 123456789012.345 << qint64(12345678901235);
        // A positive value far below half a cent rounds to zero.
        QTest::newRow("diminuto") << 1e-300 << qint64(0);
    }
    void centavosRedondeados() {
        QFETCH(double, importe);
        QFETCH(qint64, centavos);
        QCOMPARE(ImporteEnCentavos(importe), centavos);
    }
};

// No widgets are used, so the non-GUI application object is enough.
QTEST_GUILESS_MAIN(TstLetras)
#include "tst_letras.moc"
