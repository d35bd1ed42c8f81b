// Importación de anexos de retenciones y percepciones: un archivo limpio entra entero y numerado a
// continuación de lo guardado; cualquier problema de nombre, período o línea (también bytes nulos o
// basura binaria) queda en el registro y no entra nada de ningún archivo; un archivo que no se puede
// leer se informa aparte sin frenar a los demás.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/referencia.h"
#include "core/estado.h"
#include "declaration/importacionanexo.h"

using namespace rvx;
using namespace rvx::declaracion;

namespace {

// The contributor whose CUIT appears in the file names. init registers it and kAgente in
// [8264Con]. kOtroAgente is never registered, and archivoLimpio shows that lines naming it are
// still accepted.
constexpr qint64 kCuit = 20123456786;     // contribuyente directo
constexpr qint64 kAgente = 30500010912;
constexpr qint64 kOtroAgente = 30712345671;
// The name carries the contributor's CUIT and the period 03/2030, which match the period importar
// asks for. Changing only the check digit in the name, as in the "dígito verificador del nombre"
// row, gives Error(1) and then Error(2) on every line.
const QString kNombre = QStringLiteral("RetANEXO20-12345678-6032030.txt");  // marzo de 2030

// Builds one fixed-width line of 11 + 11 + 11 = 33 bytes: contributor CUIT, agent CUIT, amount.
// The amount has two implied decimals, so "00000012345" is stored as 123.45 and "99999999999" as
// 999999999.99. A line of any other length is reported as Error(7).
QByteArray linea(const char* contribuyente, const char* agente, const char* monto) {
    return QByteArray(contribuyente) + agente + monto;
}

const QByteArray kBuena = linea("20123456786", "30500010912", "00000012345");

// Counts every row of the table, whatever its type or period. The blocked cases use it to show
// that nothing was inserted or deleted.
int filasAnexo() { return bd().escalar(QStringLiteral("SELECT COUNT(*) FROM [8264ReP]")).toInt(); }

}  // namespace

class TstImportacionAnexo : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;

    // Writes the file under the environment's "anexos" folder and creates the folder if needed. A
    // failed open or short write aborts the whole run, so no assertion ever runs against a partial
    // file.
    QString escribir(const QString& nombre, const QByteArray& contenido) {
        const QString ruta = QDir(entorno_->ruta(QStringLiteral("anexos"))).filePath(nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size()) qFatal("no se pudo escribir el anexo");
        return ruta;
    }

    // The period is fixed at 03/2030, matching the file names. The fixed timestamp keeps the log
    // header stable, so the log can be compared byte for byte with its reference file.
    ResultadoImportacion importar(const QStringList& archivos) {
        PedidoImportacion p;
        p.anio = 2030;
        p.mes = 3;
        p.archivos = archivos;
        p.carpetaRegistro = entorno_->carpetaApp();
        p.momento = QDateTime(QDate(2030, 4, 1), QTime(9, 5, 7));
        return ImportarAnexo(bd(), p);
    }

    // Returns an empty list when the log cannot be opened. Splitting on CRLF leaves an empty last
    // element after the final line break, which is why the expected lists end with an empty
    // string.
    static QStringList renglonesRegistro(const ResultadoImportacion& r) {
        QFile f(r.registro);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Las letras acentuadas de los textos son iguales en la página 1252 y en Latin-1.
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        return l.mid(7);  // sin el encabezado con la fecha
    }

private slots:
    // Each test gets a fresh environment and database. The stored rows give archivoLimpio its
    // starting point: retentions 1 and 2 and perception 7 in 203003, plus one retention in 203002
    // that the import removes.
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'Directo', 'D'), (?, 'Agente', 'A')"),
                      {double(kCuit), double(kAgente)});
        // Lo guardado: dos retenciones del período, una percepción y una retención de otro período.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) VALUES "
                                     "(?, 1, ?, 203003, 10, 'R'), (?, 2, ?, 203003, 20, 'R'), (?, 7, ?, 203003, 30, 'P'), "
                                     "(?, 1, ?, 203002, 40, 'R')"),
                      {double(kCuit), double(kAgente), double(kCuit), double(kAgente), double(kCuit), double(kAgente),
                       double(kCuit), double(kAgente)});
    }
    // Closes the shared database before the environment is released. It also resets the default
    // locale, so es_AR does not carry over into later code.
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Tres líneas con los tres fines de línea y la última sin él: entran numeradas 3, 4, 5 detrás de
    // las retenciones del período; la retención de otro período se va, la percepción queda. Otra vez
    // el mismo archivo: se suman 6, 7, 8. El registro, byte a byte.
    void archivoLimpio() {
        // The file holds four lines separated by CRLF, LF and CR, with no terminator after the
        // last. All four are accepted, including the unregistered agent's line, the largest amount
        // and a zero amount.
        const QString ruta = escribir(kNombre, kBuena + "\r\n" + linea("20123456786", "30712345671", "00000000001") +
                                                   "\n" + linea("20123456786", "30500010912", "99999999999") + "\r" +
                                                   linea("20123456786", "30500010912", "00000000000"));
        // Una extensión en mayúsculas y un prefijo en minúsculas también valen.
        const QString percepciones = escribir(QStringLiteral("perANEXO20-12345678-6032030.TXT"), kBuena);
        // Four retentions plus one perception from the second file give the five rows imported.
        ResultadoImportacion r = importar({ruta, percepciones});
        QCOMPARE(r.problemas, 0);
        QCOMPARE(r.importadas, 5);
        QVERIFY(r.erroresLectura.isEmpty());
        QCOMPARE(r.registro, QDir(entorno_->carpetaApp()).absoluteFilePath(QStringLiteral("Resultados.log")));
        QFile log(r.registro);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(prueba::compararConArchivo(log.readAll(), QStringLiteral("declaration/referencias/anexo_limpio.log")));

        auto filas = [] {
            QStringList l;
            for (const QVariantList& f : bd().filas(QStringLiteral(
                     "SELECT cTipReg, nPeriodo, nOrden, nCuitAgte, nImporte FROM [8264ReP] ORDER BY cTipReg, nPeriodo, nOrden")))
                l << QStringLiteral("%1 %2 %3 %4 %5").arg(f[0].toString()).arg(f[1].toInt()).arg(f[2].toInt())
                         .arg(f[3].toLongLong()).arg(f[4].toDouble(), 0, 'f', 2);
            return l;
        };
        // Numbering continues per record type from the highest stored order. The new perception
        // becomes 8 after 7, and the retentions become 3 to 6 after 1 and 2. The 203002 row with
        // 40.00 is gone.
        const QStringList esperadas{"P 203003 7 30500010912 30.00",          "P 203003 8 30500010912 123.45",
                                    "R 203003 1 30500010912 10.00",          "R 203003 2 30500010912 20.00",
                                    "R 203003 3 30500010912 123.45",         "R 203003 4 30712345671 0.01",
                                    "R 203003 5 30500010912 999999999.99",   "R 203003 6 30500010912 0.00"};
        QCOMPARE(filas(), esperadas);

        // Importing the same file again adds its four lines as new rows 7 to 10. Nothing is
        // matched against rows already stored, so the count grows from 8 to 12.
        r = importar({ruta});
        QCOMPARE(r.importadas, 4);
        QCOMPARE(filasAnexo(), esperadas.size() + 4);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT MAX(nOrden) FROM [8264ReP] WHERE cTipReg = 'R'")).toInt(), 10);
        // The log section starts with the file name, underlined by as many dashes as the name has
        // characters.
        QCOMPARE(renglonesRegistro(r).mid(0, 2), (QStringList{kNombre, QString(kNombre.size(), u'-')}));
        QCOMPARE(renglonesRegistro(r).mid(2), (QStringList{"", "0 Errores encontrados.", "4 Registros importados.", ""}));
    }

    void problemas_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("problemas");  // los renglones del registro entre el nombre y el total

        QByteArray cien;
        for (int i = 1; i <= 100; ++i) cien += (i == 42 ? kBuena.left(32) : kBuena) + "\r\n";
        QTest::newRow("línea 42 corta entre cien") << kNombre << cien
                                                   << QStringList{"Línea [0042] Error(7). Longitud de línea inválida."};
        // One line can raise several errors. They are expected in ascending error-code order: 2,
        // 3, 5.
        QTest::newRow("tres problemas en una línea")
            << kNombre << kBuena + "\r\n" + linea("27234567891", "20123456780", "00000000100") + "\r\n"
            << QStringList{"Línea [0002] Error(2). CUIT del contribuyente diferente al del rótulo del archivo.",
                           "Línea [0002] Error(3). El Contribuyente no está dado de alta.",
                           "Línea [0002] Error(5). CUIT inválido."};
        QTest::newRow("autorretención") << kNombre << linea("20123456786", "20123456786", "00000000100")
                                        << QStringList{"Línea [0001] Error(4). Contribuyente no se puede autopercibir o autoretener."};
        // Unlike the other line errors, Error(8) is logged without a line number.
        QTest::newRow("monto no numérico, sin número de línea")
            << kNombre << kBuena + "\r\n" + linea("20123456786", "30500010912", "-0000000100")
            << QStringList{"Error(8) Monto inválido."};
        QTest::newRow("agente no registrado como tal: vale; blancos en el monto no")
            << kNombre << linea("20123456786", "30712345671", "        100") << QStringList{"Error(8) Monto inválido."};
        // A bad name prefix is reported, but the lines are still checked.
        QTest::newRow("sin prefijo: las líneas se examinan igual")
            << QStringLiteral("AnxANEXO20-12345678-6032030.txt") << kBuena + "\r\n" + QByteArray(32, '0')
            << QStringList{"Error(1) Nombre de archivo inválido.", "Línea [0002] Error(7). Longitud de línea inválida."};
        QTest::newRow("dígito verificador del nombre")
            << QStringLiteral("RetANEXO20-12345678-0032030.txt") << kBuena
            << QStringList{"Error(1) Nombre de archivo inválido.",
                           "Línea [0001] Error(2). CUIT del contribuyente diferente al del rótulo del archivo."};
        // With no CUIT in the name, every line is also reported as differing from the name's
        // contributor.
        QTest::newRow("nombre sin CUIT ni período")
            << QStringLiteral("Ret.txt") << kBuena
            << QStringList{"Error(1) Nombre de archivo inválido.", "Error(6) Período invalido.",
                           "Línea [0001] Error(2). CUIT del contribuyente diferente al del rótulo del archivo."};
        QTest::newRow("otro mes") << QStringLiteral("RetANEXO20-12345678-6042030.txt") << kBuena
                                  << QStringList{"Error(6) Período invalido."};
        QTest::newRow("otro año") << QStringLiteral("RetANEXO20-12345678-6032029.txt") << kBuena
                                  << QStringList{"Error(6) Período invalido."};
        // The 11 digits plus 22 null bytes still total 33 bytes, so the length check passes. Only
        // the agent and the amount fail.
        QTest::newRow("bytes nulos en agente y monto")
            << kNombre << QByteArray("20123456786") + QByteArray(22, '\0')
            << QStringList{"Línea [0001] Error(5). CUIT inválido.", "Error(8) Monto inválido."};
        QByteArray basura;
        // The LF at byte 10 and the CR at byte 13 split the 256 bytes into lines of 10 bytes (0 to
        // 9), 2 bytes (11 to 12) and 242 bytes (14 to 255). None of them is 33 bytes long.
        for (int b = 0; b < 256; ++b) basura += char(b);  // LF en 10 y CR en 13: tres líneas
        QTest::newRow("basura binaria") << kNombre << basura
                                        << QStringList{"Línea [0001] Error(7). Longitud de línea inválida.",
                                                       "Línea [0002] Error(7). Longitud de línea inválida.",
                                                       "Línea [0003] Error(7). Longitud de línea inválida."};
        QTest::newRow("línea vacía en el medio") << kNombre << kBuena + "\r\n\r\n" + kBuena
                                                 << QStringList{"Línea [0002] Error(7). Longitud de línea inválida."};
    }
    // Every case blocks the import: nothing enters and the row count stays the same. The blocked
    // log ends with the error total and no "Registros importados" line.
    void problemas() {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, problemas);
        const int antes = filasAnexo();
        const ResultadoImportacion r = importar({escribir(nombre, contenido)});
        QCOMPARE(r.problemas, problemas.size());
        QVERIFY(r.bloqueada());
        QCOMPARE(r.importadas, 0);
        QCOMPARE(filasAnexo(), antes);
        QCOMPARE(renglonesRegistro(r), QStringList{nombre} << QString(nombre.size(), u'-') << problemas << QString()
                                                   << QStringLiteral("%1 Errores encontrados.").arg(problemas.size())
                                                   << QString());
    }

    // Un archivo malo entre dos frena a los dos; uno que no se puede leer (no existe, es una carpeta)
    // se informa aparte y los demás entran; uno vacío no tiene nada que objetar.
    void variosArchivos() {
        const QString bueno = escribir(kNombre, kBuena);
        // This 34-byte line is the only problem; the "RetOTRO" prefix raises no name error. One
        // problem in any file blocks the good file as well.
        const QString malo = escribir(QStringLiteral("RetOTRO20-12345678-6032030.txt"), kBuena + "X");
        const int antes = filasAnexo();
        ResultadoImportacion r = importar({bueno, malo});
        QCOMPARE(r.problemas, 1);
        QCOMPARE(r.importadas, 0);
        QCOMPARE(filasAnexo(), antes);
        const QStringList log = renglonesRegistro(r);
        QVERIFY(log.contains(kNombre));
        QVERIFY(log.contains(QStringLiteral("Línea [0001] Error(7). Longitud de línea inválida.")));

        // These cover a missing path, a folder whose name looks like an annex file, and an empty
        // file. Only the first two are read errors.
        const QString inexistente = QDir(entorno_->ruta(QStringLiteral("anexos"))).filePath(QStringLiteral("RetNADA20-12345678-6032030.txt"));
        const QString carpeta = entorno_->ruta(QStringLiteral("anexos/RetDIR20-12345678-6032030.txt"));
        QVERIFY(QDir().mkpath(carpeta));
        const QString vacio = escribir(QStringLiteral("RetVACIO20-12345678-6032030.txt"), {});
        r = importar({inexistente, bueno, carpeta, vacio});
        QCOMPARE(r.problemas, 0);
        QCOMPARE(r.importadas, 1);
        QCOMPARE(filasAnexo(), antes);  // entra una y se va la de otro período
        QCOMPARE(r.erroresLectura.size(), 2);
        // The read errors keep the order in which the paths were passed.
        QCOMPARE(r.erroresLectura[0].archivo, inexistente);
        QCOMPARE(r.erroresLectura[1].archivo, carpeta);
        // Each read error has a nonzero number, and its text starts with "Error: " followed by
        // that number and a line break.
        for (const ErrorLectura& e : r.erroresLectura) {
            QVERIFY(e.numero != 0);
            QVERIFY(e.texto().startsWith(QStringLiteral("Error: %1\n").arg(e.numero)));
        }
        QVERIFY(renglonesRegistro(r).contains(QStringLiteral("1 Registros importados.")));
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TstImportacionAnexo)
#include "tst_importacionanexo.moc"
