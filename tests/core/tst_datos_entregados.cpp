// Coherencia de los datos fijos de la base entregada: lo que los diálogos dan por cierto al leerlos
// en una instalación nueva (árbol de actividades, calendario, conceptos, preferencias, impuestos).
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "core/basedatos.h"
#include "core/configuracion.h"

// Every test reads one shared connection to a private copy of the delivered database, opened once
// in initTestCase; the data-driven checks pair a _data table of SQL rows with a function that runs
// each row through contar.
class TstDatosEntregados : public QObject {
    Q_OBJECT

private:
    // Holds the copy that is opened; QTemporaryDir deletes the folder when the test object is
    // destroyed, after cleanupTestCase has closed the connection.
    QTemporaryDir dir_;
    // Stays null if initTestCase fails before opening, which is why cleanupTestCase checks it
    // before closing.
    std::shared_ptr<rvx::BaseDatos> bd_;

    // Every query passed here must return a single count; reglasSinExcepciones depends on that
    // value being exactly 0.
    qlonglong contar(const QString& sql) { return bd_->escalar(sql).toLongLong(); }

private slots:
    void initTestCase() {
        // A failed check in initTestCase makes QtTest skip every test in the class, so no test
        // runs without the copy.
        QVERIFY(dir_.isValid());
        // Se trabaja sobre una copia: la entregada no debe cambiar ni por abrirla.
        const QString copia = dir_.filePath(QStringLiteral("RVX-Provi.mdb"));
        // RVX_DIR_APLICACION is joined to the literal at compile time; the destination folder is
        // new, so QFile::copy cannot hit an existing file.
        QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_APLICACION "/RVX-Provi.mdb"), copia));
        bd_ = rvx::BaseDatos::abrir(copia, false, QStringLiteral(";PWD=") + rvx::claveActual());
        // Both checks are needed: abrir may return null, or an object whose connection did not
        // open.
        QVERIFY(bd_ && bd_->abierta());
    }

    void cleanupTestCase() {
        if (bd_) bd_->cerrar();
    }

    // These are lower bounds, not exact counts, so adding rows to the delivered data keeps them
    // passing.
    void cantidadesMinimas_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("minimo");
        QTest::newRow("localidades") << "SELECT count(*) FROM [8264Loca]" << 30;
        // Provinces are counted as distinct names inside the locality table.
        QTest::newRow("provincias") << "SELECT count(DISTINCT cNomProv) FROM [8264Loca]" << 3;
        QTest::newRow("calles") << "SELECT count(*) FROM [8264Call]" << 100;
        QTest::newRow("categorías") << "SELECT count(*) FROM Categorias" << 5;
        QTest::newRow("actividades") << "SELECT count(*) FROM [8264Rub]" << 200;
        QTest::newRow("retención 11 y 22")
            << "SELECT count(*) FROM [8264Conceptos] WHERE cTipoConcepto = 'R' AND nCodCptoRP IN (11, 22)" << 2;
        QTest::newRow("percepción") << "SELECT count(*) FROM [8264Conceptos] WHERE cTipoConcepto = 'P'" << 1;
        QTest::newRow("productos del 22") << "SELECT count(*) FROM PRODUCTO WHERE nImpUnit > 0" << 1;
        // Uses trim so a description made only of spaces still counts as empty.
        QTest::newRow("impuestos 1 a 8")
            << "SELECT count(*) FROM Impuesto WHERE nImpuesto BETWEEN 1 AND 8 AND trim(cDescImpu) <> ''" << 8;
    }
    void cantidadesMinimas() {
        QFETCH(QString, sql);
        QFETCH(int, minimo);
        const qlonglong n = contar(sql);
        // On failure the message shows both numbers, e.g. "12 filas, se esperaban al menos 30".
        QVERIFY2(n >= minimo, qPrintable(QStringLiteral("%1 filas, se esperaban al menos %2").arg(n).arg(minimo)));
    }

    // Cada consulta cuenta las filas que rompen una regla; ninguna debe encontrar alguna.
    void reglasSinExcepciones_data() {
        QTest::addColumn<QString>("sql");
        // The match uses both category and division number, so a number that exists only under
        // another category is still counted as a break.
        QTest::newRow("actividad con categoría o división inexistente")
            << "SELECT count(*) FROM [8264Rub] r WHERE NOT EXISTS (SELECT 1 FROM DivisionCategorias d "
               "WHERE d.cCategoria = r.cCategoria AND d.nDivCateg = r.nDivCateg)";
        QTest::newRow("división con categoría inexistente")
            << "SELECT count(*) FROM DivisionCategorias d WHERE d.cCategoria NOT IN (SELECT cCategoria FROM Categorias)";
        QTest::newRow("categoría sin divisiones")
            << "SELECT count(*) FROM Categorias c WHERE c.cCategoria NOT IN (SELECT cCategoria FROM DivisionCategorias)";
        QTest::newRow("división sin actividades")
            << "SELECT count(*) FROM DivisionCategorias d WHERE d.nDivCateg NOT IN (SELECT nDivCateg FROM [8264Rub])";
        // El árbol cuelga las actividades de una división sólo por el número y lo usa como clave de nodo.
        QTest::newRow("número de división repetido entre categorías")
            << "SELECT count(*) FROM (SELECT nDivCateg FROM DivisionCategorias GROUP BY nDivCateg HAVING count(*) > 1)";
        // If a division number equals an activity code, the two would compete for the same node
        // key in the tree.
        QTest::newRow("división con el número de una actividad")
            << "SELECT count(*) FROM DivisionCategorias d JOIN [8264Rub] r ON r.nCodRubro = d.nDivCateg";
        // The CAST comparison rejects fractional values such as 123456.5 that would otherwise pass
        // the range test.
        QTest::newRow("actividad sin código de seis cifras")
            << "SELECT count(*) FROM [8264Rub] WHERE nCodRubro NOT BETWEEN 100000 AND 999999 "
               "OR nCodRubro <> CAST(nCodRubro AS INTEGER)";
        QTest::newRow("alícuota de actividad vacía o fuera de rango")
            << "SELECT count(*) FROM [8264Rub] WHERE nAlicuota IS NULL OR nAlicuota <= 0 OR nAlicuota > 99.99";
        // Los archivos de los agentes llevan el concepto en dos cifras (retención) o una (percepción)
        // y la alícuota en centésimos de punto, en cuatro cifras.
        QTest::newRow("concepto que no cabe en los archivos de agentes")
            << "SELECT count(*) FROM [8264Conceptos] WHERE NOT ((cTipoConcepto = 'R' AND nCodCptoRP BETWEEN 1 AND 99) "
               "OR (cTipoConcepto = 'P' AND nCodCptoRP BETWEEN 1 AND 9))";
        // 2.5 gives 250 exactly and passes; 2.505 gives 250.5, which is 0.5 away from its rounding
        // and fails; the 1e-6 margin only absorbs floating-point error.
        QTest::newRow("alícuota de concepto que no cabe en cuatro cifras")
            << "SELECT count(*) FROM [8264Conceptos] WHERE nAlicuota IS NULL OR nAlicuota < 0 OR nAlicuota > 99.99 "
               "OR abs(nAlicuota * 100 - round(nAlicuota * 100)) > 1e-6";
        QTest::newRow("producto con código de más de tres cifras")
            << "SELECT count(*) FROM PRODUCTO WHERE nCodProd NOT BETWEEN 1 AND 999";
        // Algunas formas guardan estos códigos como enteros cortos.
        QTest::newRow("localidad o calle con código fuera de entero corto")
            << "SELECT (SELECT count(*) FROM [8264Loca] WHERE nCodLoc NOT BETWEEN 1 AND 32767) + "
               "(SELECT count(*) FROM [8264Call] WHERE nCodCalle NOT BETWEEN 1 AND 32767)";
        QTest::newRow("localidad sin código postal o provincia")
            << "SELECT count(*) FROM [8264Loca] WHERE nCodPost IS NULL OR nCodPost <= 0 OR trim(ifnull(cNomProv, '')) = ''";
        // These five codes are the same ones calendarioCompleto requires in full.
        QTest::newRow("concepto de calendario desconocido")
            << "SELECT count(*) FROM [8264CalFis] WHERE CptoCod NOT IN (1, 2, 3, 7, 8)";
        // date() returns a normalized YYYY-MM-DD or NULL, so '2024-1-5' (NULL) and '2024-01-05
        // 10:00' (differs) are both counted; IS NOT compares NULLs without yielding NULL.
        QTest::newRow("vencimiento que no es una fecha ISO")
            << "SELECT count(*) FROM [8264CalFis] WHERE CalVtoPag IS NULL OR date(CalVtoPag) IS NOT CalVtoPag";
        // Period 202403 becomes 2024-03-01, plus one month gives 2024-04-01, so the due date must
        // fall in April; 202412 rolls over to 2025-01-01.
        QTest::newRow("vencimiento fuera del mes siguiente al período")
            << "SELECT count(*) FROM [8264CalFis] WHERE date(CalVtoPag, 'start of month') IS NOT "
               "date(printf('%04d-%02d-01', CAST(CalPerFisc AS INTEGER) / 100, CAST(CalPerFisc AS INTEGER) % 100), "
               "'+1 month')";
        // %w gives 0 for Sunday and 6 for Saturday.
        QTest::newRow("vencimiento en fin de semana")
            << "SELECT count(*) FROM [8264CalFis] WHERE strftime('%w', CalVtoPag) IN ('0', '6')";
        // Las formas de inscripción toman el renglón n, en el orden guardado, como el impuesto n.
        QTest::newRow("impuesto fuera de su renglón")
            << "SELECT count(*) FROM Impuesto i WHERE i.nImpuesto <> "
               "(SELECT count(*) FROM Impuesto j WHERE j.rowid <= i.rowid)";
    }
    void reglasSinExcepciones() {
        QFETCH(QString, sql);
        QCOMPARE(contar(sql), 0);
    }

    // Cada concepto tiene un vencimiento por dígito verificador y por mes de 2024 a 2028: la clave
    // impide repetidos, así que 600 filas con mes y dígito válidos son el año completo cinco veces.
    void calendarioCompleto_data() {
        QTest::addColumn<int>("concepto");
        QTest::newRow("DDJJ agentes de retención") << 1;
        QTest::newRow("DDJJ agentes de percepción") << 2;
        QTest::newRow("DDJJ contribuyentes directos") << 3;
        QTest::newRow("detalle de percepciones") << 7;
        QTest::newRow("detalle de retenciones") << 8;
    }
    void calendarioCompleto() {
        QFETCH(int, concepto);
        // The placeholder is bound to concepto; ImpCod is fixed at 1 for every row.
        const qlonglong n = bd_->escalar(QStringLiteral(
            "SELECT count(*) FROM [8264CalFis] WHERE ImpCod = 1 AND CptoCod = ? "
            "AND CalPerFisc BETWEEN 202401 AND 202812 AND CAST(CalPerFisc AS INTEGER) % 100 BETWEEN 1 AND 12 "
            "AND CalUltDig IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 9)"), {concepto}).toLongLong();
        // The comparison is exact, so extra rows in the range fail just as gaps do.
        QCOMPARE(n, 5 * 12 * 10);
    }

    void preferenciasEnUnaFila() {
        // With exactly one row, value(0) below reads that row; on an empty result it would return
        // an empty list and the size check would fail.
        QCOMPARE(contar(QStringLiteral("SELECT count(*) FROM [8264Pref]")), 1);
        const QVariantList p = bd_->filas(QStringLiteral(
            "SELECT lBoleta2044, lRetYPer, lPagCta, lSellos, nPorcRec, nAlicPCta, "
            "date(FecVencRet) IS FecVencRet, date(FecVencPer) IS FecVencPer FROM [8264Pref]")).value(0);
        QCOMPARE(p.size(), 8);
        // The first four selected columns are flags that must all be 1.
        for (int i = 0; i < 4; ++i) QCOMPARE(p[i].toInt(), 1);
        QVERIFY(p[4].toDouble() > 0);
        QVERIFY(p[5].toDouble() > 0);
        QVERIFY2(p[6].toInt() == 1 && p[7].toInt() == 1, "vencimientos de agentes que no son fechas ISO");
    }

    // Los anchos TEXT(n) del esquema son los de las formas y los archivos de longitud fija.
    void textosCabenEnSusCampos() {
        // The anchors skip TEXT columns with no width and any other type; case-insensitive
        // matching also accepts text(10).
        static const QRegularExpression ancho(QStringLiteral("^TEXT\\s*\\((\\d+)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
        int revisados = 0;
        for (const QString& tabla : bd_->tablas()) {
            const auto columnas = bd_->filas(
                QStringLiteral("PRAGMA table_info(%1)").arg(rvx::BaseDatos::literal(tabla)));
            for (const QVariantList& c : columnas) {
                const auto m = ancho.match(c[2].toString().trimmed());
                if (!m.hasMatch()) continue;
                ++revisados;
                const QString campo = c[1].toString();
                // SQLite length() counts characters in text, so an accented letter counts once
                // toward the width.
                const qlonglong largos = contar(QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                                                    .arg(rvx::BaseDatos::nombre(tabla), rvx::BaseDatos::nombre(campo),
                                                         m.captured(1)));
                QVERIFY2(largos == 0, qPrintable(QStringLiteral("%1.%2: %3 textos de más de %4 caracteres")
                                                     .arg(tabla, campo).arg(largos).arg(m.captured(1))));
            }
        }
        // Without this check, a schema with no TEXT(n) columns would let the loop pass without
        // checking anything.
        QVERIFY(revisados > 0);
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstDatosEntregados)
#include "tst_datos_entregados.moc"
