// Fechas que pueden quedar vacías: la regla y el campo que la usan todos los diálogos con fechas.
#include <QtTest>

#include "apoyo/teclado.h"
#include "common/fechas.h"
#include "common/ventanas/campofecha.h"

using namespace rvx;

// Checks the rule for dates that may be empty and the date field that uses it.
class TstCampoFecha : public QObject {
    Q_OBJECT

private slots:
    void regla_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QDate>("fecha");
        QTest::newRow("vacío") << "" << true << QDate();
        // Mask separators with no digits still count as empty.
        QTest::newRow("máscara sin cifras") << "  /  /    " << true << QDate();
        QTest::newRow("fecha") << "29/02/2024" << true << QDate(2024, 2, 29);
        QTest::newRow("29 de febrero de un año común") << "29/02/2023" << false << QDate();
        QTest::newRow("mes 13") << "01/13/2024" << false << QDate();
        // A year with two digits missing is neither a date nor empty.
        QTest::newRow("a medio escribir") << "12/03/20  " << false << QDate();
        QTest::newRow("solo el día") << "12/  /    " << false << QDate();
    }
    void regla() {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(QDate, fecha);
        QCOMPARE(FechaValidaOVacia(texto), valida);
        // LeerFecha gives no value for invalid or empty text, so both cases map to a null QDate
        // here.
        QCOMPARE(LeerFecha(texto).value_or(QDate()), fecha);
    }

    // El campo acepta quedar vacío, muestra una fecha y la devuelve, y lo escrito a medias no es fecha.
    void campo() {
        // Created with no parent and shown so it can take focus and key events.
        CampoFecha c(nullptr, "mskFecha");
        c.show();
        QCOMPARE(c.objectName(), QStringLiteral("mskFecha"));
        QVERIFY(c.vacio());
        QVERIFY(c.valida());
        QVERIFY(c.fecha().isNull());
        c.setFecha(QDate(2026, 7, 9));
        // The date shows as day/month/year with a two-digit day and month.
        QCOMPARE(c.text(), QStringLiteral("09/07/2026"));
        QCOMPARE(c.fecha(), QDate(2026, 7, 9));
        c.setFecha(QDate());
        QVERIFY(c.vacio());
        c.setFocus();
        // Starting at position 0 types over the mask from the first digit of the day.
        c.setCursorPosition(0);
        // After 3112 the day and month are filled but the year is blank, so the field is neither
        // valid nor empty.
        prueba::escribir(&c, QStringLiteral("3112"));
        QVERIFY(!c.valida());
        QVERIFY(!c.vacio());
        // Typing goes on from where the cursor stopped and fills the year, giving 31/12/2025.
        prueba::escribir(&c, QStringLiteral("2025"));
        QVERIFY(c.valida());
        QCOMPARE(c.fecha(), QDate(2025, 12, 31));
    }
};

// QTEST_MAIN supplies main with an application object, which the field test needs for its widget.
QTEST_MAIN(TstCampoFecha)
#include "tst_campofecha.moc"
