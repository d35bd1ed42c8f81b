// Calendario fiscal: el vencimiento por último dígito, el año como tabla cruzada y el diálogo
// que lo muestra, sobre la base entregada con su calendario de muestra.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "common/validacion.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "settings/calendario.h"
#include "settings/ventanas/frmP140.h"

using namespace rvx;

// Each test gets its own environment and working database through init() and cleanup(), so the
// rows inserted and the table dropped in one test never reach the next.
class TstCalendario : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

    // Reads the model behind the dialog's table, so tests check rows and cells without depending
    // on how the view draws them.
    static QAbstractItemModel* grilla(frmP140& d) { return d.findChild<QTableView*>(QStringLiteral("dbgCalendario"))->model(); }
    // Returns a cell's display text; column 0 holds the month and column c holds digit c-1, so
    // celda(d, 0, 6) is January under digit 5.
    static QString celda(frmP140& d, int fila, int columna) { return grilla(d)->index(fila, columna).data().toString(); }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        // The working database is prepared before the insert below runs through bd().
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        // Filas propias de un año fuera de la muestra: dos meses sueltos de Ingresos Brutos y
        // un vencimiento de otro impuesto en el mismo período, que la búsqueda no debe tomar.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES "
                                     "(1, 3, 203001, 5, '2030-02-18'), (1, 3, 203003, 0, '2030-04-15'), "
                                     "(1, 3, 203003, 9, '2030-04-22'), (2, 3, 203002, 5, '2030-03-20'), "
                                     "(1, 3, 203004, 4, NULL)"));
        // Locale and decimal symbol are set for each test and reset in cleanup(), so no test
        // inherits another's settings.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        FijarSimboloDecimal(u',');
    }
    // The database is closed before the environment is released, and the locale and decimal symbol
    // go back to C and empty for the next test.
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
        FijarSimboloDecimal(QChar());
    }

    // Periods are yyyymm integers. A period's due date can fall in the next year, as with 202412,
    // concept 1, digit 9, which gives 2025-01-14. The 2030 rows match only on the exact tax,
    // concept, period and digit. A stored NULL date gives an empty string, the same as no row at
    // all.
    void buscarVencimiento_data() {
        QTest::addColumn<int>("periodo");
        QTest::addColumn<int>("concepto");
        QTest::addColumn<int>("digito");
        QTest::addColumn<QString>("vencimiento");
        QTest::newRow("contribuyente directo, dígito 0") << 202402 << 3 << 0 << "2024-03-15";
        QTest::newRow("contribuyente directo, dígito 9") << 202402 << 3 << 9 << "2024-03-19";
        QTest::newRow("agente de retención, cambio de año") << 202412 << 1 << 9 << "2025-01-14";
        QTest::newRow("sábado pasado al lunes") << 202405 << 2 << 6 << "2024-06-17";
        QTest::newRow("fila agregada") << 203001 << 3 << 5 << "2030-02-18";
        QTest::newRow("período sin calendario") << 202301 << 3 << 0 << "";
        QTest::newRow("otro dígito del período agregado") << 203001 << 3 << 4 << "";
        QTest::newRow("otro concepto del período agregado") << 203001 << 1 << 5 << "";
        QTest::newRow("solo otro impuesto tiene la fila") << 203002 << 3 << 5 << "";
        QTest::newRow("fila sin fecha") << 203004 << 3 << 4 << "";
    }
    void buscarVencimiento() {
        QFETCH(int, periodo);
        QFETCH(int, concepto);
        QFETCH(int, digito);
        QFETCH(QString, vencimiento);
        // Both overloads, the one on the default connection and the one given bd(), must return
        // the same text for every row.
        QCOMPARE(BuscarVencimiento(periodo, concepto, digito), vencimiento);
        QCOMPARE(BuscarVencimiento(bd(), periodo, concepto, digito), vencimiento);
    }

    // Un año completo de la muestra: doce meses en orden con su nombre y, en cada dígito, lo mismo
    // que da la búsqueda de vencimientos para ese período.
    void anioCompleto_data() {
        QTest::addColumn<int>("concepto");
        QTest::newRow("retención") << 1;
        QTest::newRow("contribuyente directo") << 3;
        QTest::newRow("detalle de percepciones") << 7;
    }
    void anioCompleto() {
        QFETCH(int, concepto);
        // The 2026 sample covers every concept listed, so each call must return all twelve months.
        const QList<MesCalendario> meses = CalendarioDelAnio(bd(), kImpuestoIngresosBrutos, concepto, 2026);
        // El mes como "mmm": tres letras en minúscula.
        const QStringList nombres{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};
        QCOMPARE(meses.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(meses[i].periodo, 202601 + i);
            QCOMPARE(meses[i].mes, nombres[i]);
            for (int d = 0; d < 10; ++d) {
                const QString esperado = BuscarVencimiento(202601 + i, concepto, d);
                // Guards against both sides being empty, which would make the comparison pass
                // without any data behind it.
                QVERIFY(!esperado.isEmpty());
                QCOMPARE(meses[i].vencimientos[size_t(d)], esperado);
            }
        }
    }

    // Un año con pocas filas: solo sus meses, cada fecha bajo su dígito, lo demás vacío; el impuesto
    // y el concepto separan; un año ausente o los ceros del diálogo no dan filas.
    void anioIncompleto() {
        // Tax 1, concept 3 has 2030 rows for periods 203001, 203003 and 203004. That gives three
        // months. February is absent because only tax 2 has it, and April appears even though its
        // one row has a NULL date.
        const QList<MesCalendario> meses = CalendarioDelAnio(bd(), 1, 3, 2030);
        QCOMPARE(meses.size(), 3);
        QCOMPARE(meses[0].periodo, 203001);
        QCOMPARE(meses[0].mes, QStringLiteral("ene"));
        QCOMPARE(meses[1].mes, QStringLiteral("mar"));
        QCOMPARE(meses[2].mes, QStringLiteral("abr"));
        for (int d = 0; d < 10; ++d) {
            QCOMPARE(meses[0].vencimientos[size_t(d)], d == 5 ? QStringLiteral("2030-02-18") : QString());
            QCOMPARE(meses[1].vencimientos[size_t(d)],
                     d == 0 ? QStringLiteral("2030-04-15") : d == 9 ? QStringLiteral("2030-04-22") : QString());
            // April's only row is digit 4 with no date, so every cell in that month stays empty.
            QCOMPARE(meses[2].vencimientos[size_t(d)], QString());
        }
        const QList<MesCalendario> otroImpuesto = CalendarioDelAnio(bd(), 2, 3, 2030);
        QCOMPARE(otroImpuesto.size(), 1);
        QCOMPARE(otroImpuesto[0].mes, QStringLiteral("feb"));
        QCOMPARE(otroImpuesto[0].vencimientos[5], QStringLiteral("2030-03-20"));
        // Concept 1 has no 2030 rows, so nothing comes back.
        QVERIFY(CalendarioDelAnio(bd(), 1, 1, 2030).isEmpty());
        QVERIFY(CalendarioDelAnio(bd(), 1, 3, 2023).isEmpty());
        // All zeros is what the dialog passes before its inputs are filled in.
        QVERIFY(CalendarioDelAnio(bd(), 0, 0, 0).isEmpty());
        // Los años vecinos no se mezclan: diciembre de 2029 y enero de 2031 quedan afuera.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264CalFis] VALUES (1, 3, 202912, 1, '2030-01-15'), (1, 3, 203101, 1, '2031-02-17')"));
        QCOMPARE(CalendarioDelAnio(bd(), 1, 3, 2030).size(), 3);
    }

    // ISO dates become dd/mmm/yyyy with the short month name; an empty string stays empty, and
    // text that is not ISO passes through unchanged.
    void fechaCalendario_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("enero") << "2024-01-05" << "05/ene/2024";
        QTest::newRow("septiembre") << "2025-09-10" << "10/sep/2025";
        QTest::newRow("diciembre") << "2028-12-31" << "31/dic/2028";
        QTest::newRow("vacía") << "" << "";
        QTest::newRow("no es fecha") << "15/03/2024" << "15/03/2024";
    }
    void fechaCalendario() {
        QFETCH(QString, iso);
        QFETCH(QString, texto);
        QCOMPARE(FechaCalendario(iso), texto);
    }

    // The tax combo is fixed and disabled. The concept list keeps its order and carries each code
    // as item data, with the first entry selected.
    void dialogoListasYGrilla() {
        frmP140 d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Calendario Fiscal"));
        auto* impuesto = d.findChild<QComboBox*>(QStringLiteral("cboImpuesto"));
        auto* concepto = d.findChild<QComboBox*>(QStringLiteral("cboConcepto"));
        QVERIFY(impuesto && concepto);
        QVERIFY(!impuesto->isEnabled());
        QCOMPARE(impuesto->currentText(), QStringLiteral("Ingresos Brutos"));
        QCOMPARE(impuesto->currentData().toInt(), 1);
        const QList<QPair<QString, int>> esperados{{"DDJJ Agentes de Retención", 1},
                                                   {"DDJJ Agentes de Percepción", 2},
                                                   {"DDJJ Mensual Contribuyentes Directos", 3},
                                                   {"Detalles de Percepciones Agente de Percepción", 7},
                                                   {"Detalles de Retención Agente de Retención", 8}};
        QCOMPARE(concepto->count(), esperados.size());
        for (int i = 0; i < concepto->count(); ++i) {
            QCOMPARE(concepto->itemText(i), esperados[i].first);
            QCOMPARE(concepto->itemData(i).toInt(), esperados[i].second);
        }
        QCOMPARE(concepto->currentIndex(), 0);

        auto* vista = d.findChild<QTableView*>(QStringLiteral("dbgCalendario"));
        QCOMPARE(vista->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The group caption above the ten digit columns is read from a property on the horizontal
        // header.
        QCOMPARE(vista->horizontalHeader()->property("textoGrupo").toString(), QStringLiteral("Ultimo dígito"));
        QAbstractItemModel* m = vista->model();
        // Eleven columns: the month, then one for each last digit 0 to 9. Header c shows c-1.
        QCOMPARE(m->columnCount(), 11);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("MES"));
        for (int c = 1; c <= 10; ++c) QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), QString::number(c - 1));
        // The grid stays empty until a full year is entered.
        QCOMPARE(m->rowCount(), 0);
        // El año entero entra a la vista sin desplazarla.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(vista->horizontalHeader()->length() <= vista->viewport()->width());
    }

    // La grilla se lee al completar el año, se vacía al borrarle un dígito y sigue a la lista de conceptos.
    void dialogoRefresca() {
        // Records message boxes instead of showing them, so the end of the test can check that no
        // notice appeared.
        GrabadorMensajes mensajes;
        frmP140 d;
        auto* ano = d.findChild<QLineEdit*>(QStringLiteral("mskAno"));
        auto* concepto = d.findChild<QComboBox*>(QStringLiteral("cboConcepto"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        ano->setFocus();
        // The cursor starts at the beginning so the typed digits fill the year from the left.
        ano->setCursorPosition(0);
        for (QChar c : QStringLiteral("202")) {
            QTest::keyClick(ano, c.toLatin1());
            // No partial year triggers a query; the grid stays empty after each of the first three
            // digits.
            QCOMPARE(grilla(d)->rowCount(), 0);
        }
        QTest::keyClick(ano, '5');
        QCOMPARE(ano->text(), QStringLiteral("2025"));
        QCOMPARE(grilla(d)->rowCount(), 12);
        QCOMPARE(celda(d, 0, 0), QStringLiteral("ene"));
        QCOMPARE(celda(d, 11, 0), QStringLiteral("dic"));
        // The last row and column are December, digit 9. The first concept is selected by default,
        // and its code is 1.
        QCOMPARE(celda(d, 11, 10), FechaCalendario(BuscarVencimiento(202512, 1, 9)));
        QCOMPARE(celda(d, 1, 1), QStringLiteral("10/mar/2025"));

        // Changing the concept re-reads the grid for the year already entered, so February digit 0
        // now shows concept 3's date.
        concepto->setCurrentIndex(2);  // contribuyente directo
        QCOMPARE(grilla(d)->rowCount(), 12);
        QCOMPARE(celda(d, 1, 1), FechaCalendario(BuscarVencimiento(202502, 3, 0)));
        QVERIFY(celda(d, 1, 1) != QStringLiteral("10/mar/2025"));

        // Dropping to three digits clears the grid immediately.
        QTest::keyClick(ano, Qt::Key_Backspace);
        QCOMPARE(ano->text(), QStringLiteral("202"));
        QCOMPARE(grilla(d)->rowCount(), 0);
        QTest::keyClick(ano, '3');  // 2023: sin calendario, sin aviso
        QCOMPARE(grilla(d)->rowCount(), 0);
        QTest::keyClick(ano, Qt::Key_Backspace);
        // The year passes through 2020 on the way to 2030, and no notice appears for it either.
        QTest::keyClick(ano, '0');  // 2020
        QTest::keyClick(ano, Qt::Key_Backspace);
        QTest::keyClick(ano, Qt::Key_Backspace);
        QTest::keyClicks(ano, QStringLiteral("30"));
        QCOMPARE(ano->text(), QStringLiteral("2030"));
        QCOMPARE(grilla(d)->rowCount(), 3);
        // Column 6 is digit 5, which shows the inserted 2030-02-18 row in dd/mmm/yyyy form; digit
        // 4 is empty.
        QCOMPARE(celda(d, 0, 6), QStringLiteral("18/feb/2030"));
        QCOMPARE(celda(d, 0, 5), QString());
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    // Una consulta que falla avisa con el número y la descripción del motor y deja la grilla vacía.
    void dialogoAvisaElError() {
        GrabadorMensajes mensajes;
        frmP140 d;
        auto* ano = d.findChild<QLineEdit*>(QStringLiteral("mskAno"));
        // setText triggers the same refresh as typing, so the grid fills with twelve months.
        ano->setText(QStringLiteral("2025"));
        QCOMPARE(grilla(d)->rowCount(), 12);
        // Without the table, the next refresh's query fails.
        bd().ejecutar(QStringLiteral("DROP TABLE [8264CalFis]"));
        ano->setText(QStringLiteral("2026"));
        QCOMPARE(mensajes.mostrados.size(), 1);
        const Mensaje& m = mensajes.mostrados.first();
        // The text is the engine's error number on its own line, followed by a non-empty
        // description.
        QVERIFY2(m.texto.startsWith(QStringLiteral("Error: 3078\n")), qPrintable(m.texto));
        QVERIFY(m.texto.size() > QStringLiteral("Error: 3078\n").size());
        QCOMPARE(m.titulo, QStringLiteral("Calendario Fiscal"));
        QCOMPARE(m.icono, Icono::Critico);
        QCOMPARE(grilla(d)->rowCount(), 0);
        // The wait cursor is removed even when the query fails.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }
};

QTEST_MAIN(TstCalendario)
#include "tst_calendario.moc"
