// La orden "anexo" vista desde afuera: el programa como otro proceso sobre archivos y una base hechos
// por la prueba; el registro y las filas esperadas se calculan aquí, aparte de la importación.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "core/basedatos.h"

namespace {

// Agent C.U.I.T. that begins every generated line; correr passes the same number with dashes, and
// init registers it as a contributor. Changing only its last digit (20123456787) is rejected as a
// usage error.
constexpr qint64 kCuit = 20123456786;

// One input line before formatting: the counterpart agent's C.U.I.T. as text and the amount in
// cents.
struct Linea {
    QString agente;
    qint64 centavos;
};

// Each line is built as C.U.I.T. + agent + cents zero-padded to 11 digits + terminator;
// {"30500010912", 12345} gives "20123456786" "30500010912" "00000012345" "\r\n". The fin argument
// lets a test write LF-only files.
QByteArray contenido(const QList<Linea>& lineas, const QByteArray& fin = "\r\n") {
    QByteArray r;
    for (const Linea& l : lineas)
        r += QByteArray::number(kCuit) + l.agente.toLatin1() + QByteArray::number(l.centavos).rightJustified(11, '0') + fin;
    return r;
}

}  // namespace

// Drives the built program as a separate process and checks its exit code, output, the rows in
// 8264ReP and Resultados.log.
class TstOrdenAnexo : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> e_;
    // datos_ holds the copied base the command writes into; app_ is where Resultados.log must
    // appear.
    QString datos_, app_;

    // Writes under entrada/, creating the folder first, and returns the full path so it can be
    // passed as a program argument.
    QString escribir(const QString& nombre, const QByteArray& bytes) {
        const QString ruta = e_->ruta(QStringLiteral("entrada/") + nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return ruta;
    }
    // Ordering by cTipReg and then nOrden puts the P rows before the R rows, which is the order of
    // the expected lists.
    QList<QVariantList> filas() {
        return prueba::Entorno::abrir(QDir(datos_).filePath(QStringLiteral("RVX-VARNO.mdb")))
            ->filas(QStringLiteral("SELECT nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg FROM [8264ReP] ORDER BY cTipReg, nOrden"));
    }
    // El registro sin el renglón de la fecha y la hora (el quinto).
    QStringList registro() {
        QFile f(QDir(app_).filePath(QStringLiteral("Resultados.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The log is Latin-1 with CRLF endings, so the final CRLF leaves a trailing empty string;
        // that is why every expected log ends with QString().
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (l.size() > 4) l.removeAt(4);
        return l;
    }
    // Title, a 21-dash underline matching its length, a blank line and the two 70-character '='
    // rules, which become adjacent once registro drops the fifth line.
    static QStringList encabezado() {
        return {QStringLiteral("Importación de Anexos"), QString(21, u'-'), QString(), QString(70, u'='), QString(70, u'='), QString()};
    }
    // The C.U.I.T. is given with dashes and the period defaults to 03/2030, which is stored as
    // 203003. app_ is passed so the log lands where registro reads it.
    prueba::Corrida correr(const QStringList& archivos, const QString& periodo = QStringLiteral("03/2030")) {
        return prueba::correrPrograma(*e_, QStringList{QStringLiteral("anexo"), QStringLiteral("--carpeta"), datos_,
                                                       QStringLiteral("--cuit"), QStringLiteral("20-12345678-6"),
                                                       QStringLiteral("--periodo"), periodo} + archivos,
                                      {app_, {}, {}, {}});
    }

private slots:
    // Each test starts from a fresh copy of the delivered base.
    void init() {
        e_ = std::make_unique<prueba::Entorno>();
        app_ = e_->carpetaApp();
        datos_ = e_->ruta(QStringLiteral("datos"));
        e_->copiarEntregada(datos_);
        auto bd = prueba::Entorno::abrir(QDir(datos_).filePath(QStringLiteral("RVX-VARNO.mdb")));
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'DIRECTO', 'D')"));
        // A saved R row with nOrden 4 for period 203003; new R rows must continue from it.
        bd->ejecutar(QStringLiteral("INSERT INTO [8264ReP] VALUES (20123456786, 4, 30500010912, 203003, 1, 'R')"));
    }
    void cleanup() { e_.reset(); }

    // Dos archivos limpios: las filas van numeradas después de la guardada, cada tipo por su lado.
    void limpios() {
        const QList<Linea> ret{{QStringLiteral("30500010912"), 12345}, {QStringLiteral("30712345671"), 1}};
        // 99999999999 cents is the largest 11-digit amount and is stored as 999999999.99.
        const QList<Linea> per{{QStringLiteral("30712345671"), 99999999999}};
        const QString a = escribir(QStringLiteral("RetANEXO20-12345678-6032030.txt"), contenido(ret));
        const QString b = escribir(QStringLiteral("perPROVEEDOR20-12345678-6032030.txt"), contenido(per, "\n"));
        const prueba::Corrida c = correr({a, b});
        QCOMPARE(c.error, QString());
        QCOMPARE(c.codigo, 0);
        // 3 = two retention lines plus one perception line.
        QVERIFY(c.salida.contains(QStringLiteral("Registros importados: 3\n")));
        QVERIFY(c.salida.contains(QStringLiteral("Registro: ") + QDir::toNativeSeparators(QDir(app_).filePath(QStringLiteral("Resultados.log")))));
        // The P row gets nOrden 1 because no P row was saved; the R rows follow the saved 4 as 5
        // (123.45) and 6 (0.01).
        QList<QVariantList> esperadas{{1.0, 30712345671.0, 203003.0, 999999999.99, QStringLiteral("P")},
                                      {4.0, 30500010912.0, 203003.0, 1.0, QStringLiteral("R")},
                                      {5.0, 30500010912.0, 203003.0, 123.45, QStringLiteral("R")},
                                      {6.0, 30712345671.0, 203003.0, 0.01, QStringLiteral("R")}};
        QCOMPARE(filas(), esperadas);
        QStringList log = encabezado();
        // Each file name is followed by a dash underline of the same length, then the totals.
        log << QFileInfo(a).fileName() << QString(QFileInfo(a).fileName().size(), u'-') << QFileInfo(b).fileName()
            << QString(QFileInfo(b).fileName().size(), u'-') << QString() << QStringLiteral("0 Errores encontrados.")
            << QStringLiteral("3 Registros importados.") << QString();
        QCOMPARE(registro(), log);
    }

    // Un archivo con problemas frena también al limpio; salida 1 y el registro dice por qué.
    void conProblemas() {
        const QString a = escribir(QStringLiteral("RetANEXO20-12345678-6032030.txt"), contenido({{QStringLiteral("30500010912"), 5}}));
        QByteArray malo = contenido({{QStringLiteral("30500010912"), 5}});
        // Expected to produce Error(4) for the agent retaining from itself and Error(8) for the
        // non-digit amount.
        malo += QByteArray("2012345678620123456786") + QByteArray(11, '\0') + "\r\n";  // a sí mismo, con bytes nulos
        // A five-character line triggers Error(7), invalid length.
        malo += "corta\r\n";
        // The name carries 042030 while the run uses 03/2030; the log lists Error(6) for this file
        // without a line number.
        const QString b = escribir(QStringLiteral("RetANEXO20-12345678-6042030.txt"), malo);
        const prueba::Corrida c = correr({a, b});
        QCOMPARE(c.codigo, 1);
        // 4 = errors 6, 4, 8 and 7; there is no "Registros importados" line.
        QVERIFY(c.salida.contains(QStringLiteral("Errores encontrados: 4\n")));
        // Only the row inserted by init remains; file a's valid line is not imported either.
        QCOMPARE(filas().size(), 1);  // solo la guardada
        QStringList log = encabezado();
        const QString nb = QFileInfo(b).fileName();
        log << QFileInfo(a).fileName() << QString(QFileInfo(a).fileName().size(), u'-') << nb << QString(nb.size(), u'-')
            << QStringLiteral("Error(6) Período invalido.")
            << QStringLiteral("Línea [0002] Error(4). Contribuyente no se puede autopercibir o autoretener.")
            << QStringLiteral("Error(8) Monto inválido.") << QStringLiteral("Línea [0003] Error(7). Longitud de línea inválida.")
            << QString() << QStringLiteral("4 Errores encontrados.") << QString();
        QCOMPARE(registro(), log);
    }

    // Uso incorrecto: sin archivos, C.U.I.T. o período mal escritos; nada se toca.
    void usoIncorrecto_data() {
        QTest::addColumn<QStringList>("argumentos");
        // Placeholder, because datos_ is only known after init; usoIncorrecto replaces it.
        const QString carpeta = QStringLiteral("--carpeta=X");
        QTest::newRow("sin archivos") << QStringList{"anexo", carpeta, "--cuit", "20123456786", "--periodo", "03/2030"};
        QTest::newRow("C.U.I.T. con dígito malo") << QStringList{"anexo", carpeta, "--cuit", "20123456787", "--periodo", "03/2030", "a.txt"};
        // A one-digit month is rejected.
        QTest::newRow("período") << QStringList{"anexo", carpeta, "--cuit", "20123456786", "--periodo", "3/2030", "a.txt"};
    }
    void usoIncorrecto() {
        QFETCH(QStringList, argumentos);
        argumentos.replaceInStrings(QStringLiteral("--carpeta=X"), QStringLiteral("--carpeta=") + datos_);
        const prueba::Corrida c = prueba::correrPrograma(*e_, argumentos, {app_, {}, {}, {}});
        // Exit code 2 marks bad usage, distinct from 1 for data errors.
        QCOMPARE(c.codigo, 2);
        QVERIFY(c.error.contains(QStringLiteral("Uso: rvx-varno anexo")));
        // A usage error must not create the log.
        QVERIFY(!QFile::exists(QDir(app_).filePath(QStringLiteral("Resultados.log"))));
    }
};

QTEST_MAIN(TstOrdenAnexo)
#include "tst_ordenanexo.moc"
