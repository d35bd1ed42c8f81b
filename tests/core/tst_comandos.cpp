// Órdenes sin ventana corridas dentro de la prueba, con su salida y su error capturados: opciones,
// base que reciben y mensajes que escriben.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/ordenes.h"
#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"

using namespace rvx;

namespace {

using Resultado = prueba::ResultadoOrden;
// Runs the command line through prueba::correrOrden and returns the exit code with the captured
// standard output and standard error, so each test checks all three.
Resultado correr(const QStringList& argumentos) { return prueba::correrOrden(argumentos); }

// Orden de prueba: dice cuántos contribuyentes tiene la base que recibe y si es la del estado compartido.
class Contar : public ComandoConBase {
public:
    // The single hyphenated name is registered in initTestCase; carpetaConIgualOSeparada reaches
    // the command only through this name.
    QString nombre() const override { return QStringLiteral("prueba-contar"); }
    QString descripcion() const override { return QStringLiteral("cuenta contribuyentes"); }

protected:
    // The base arrives already opened by ComandoConBase from --carpeta or the profile. The second
    // line compares addresses with estado().BaseDatos, and the tests expect "si", so the opened
    // base is also the shared one while the command runs.
    int trabajar(BaseDatos& bd, const Opciones&, QTextStream& salida, QTextStream&) override {
        salida << "Contribuyentes: " << bd.escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt() << "\n";
        salida << "Compartida: " << (&bd == estado().BaseDatos.get() ? "si" : "no") << "\n";
        return 0;
    }
};

// Orden de dos palabras con una bandera y archivos sueltos: devuelve lo que leyó.
class Eco : public Comando {
public:
    // A name with a space takes two arguments; the row "prueba ecos" shows that a wrong second
    // word is reported with only the first word, as "Orden desconocida: prueba".
    QString nombre() const override { return QStringLiteral("prueba eco"); }
    QString descripcion() const override { return QStringLiteral("repite lo leído"); }
    // The test rows show that --marca takes no value: "--marca" alone sets it, and "--marca=no" is
    // rejected with exit code 2.
    QList<Opcion> opciones() const override { return {Opcion{QStringLiteral("--marca"), QString(), false, true}}; }
    // The text appears both in the usage line and in "Falta ARCHIVO...", so at least one loose
    // argument is required.
    QString libres() const override { return QStringLiteral("ARCHIVO..."); }

protected:
    int correr(const Opciones& o, QTextStream& salida, QTextStream&) override {
        // Loose arguments keep their order even when the flag sits between them: "a.txt --marca
        // b.txt" prints "a.txt,b.txt".
        salida << "Marca: " << (o.bandera(QStringLiteral("--marca")) ? "si" : "no") << "\n" << "Archivos: " << o.libres.join(QLatin1Char(',')) << "\n";
        return 0;
    }
};

}  // namespace

class TstComandos : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Both paths are rebuilt in init for each test. perfilada_ is written to the profile, and
    // otra_ gets one extra contributor so the two bases can be told apart by count.
    QString perfilada_, otra_;  // la base del perfil y una segunda carpeta con su base

private slots:
    // Runs once before any test, so every row finds the core commands and the two test commands
    // already in the shared registry.
    void initTestCase() {
        registrarComandosNucleo();
        RegistroComandos::instancia().registrar(std::make_unique<Contar>());
        RegistroComandos::instancia().registrar(std::make_unique<Eco>());
    }

    // Nombre de dos palabras, bandera sin valor, archivos sueltos entre las opciones.
    void dosPalabrasBanderaYArchivos_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("error");
        // Every usage error ends with this suffix: a period, a newline and the usage line built
        // from the name, options and loose arguments.
        const QString uso = QStringLiteral(".\nUso: rvx-varno prueba eco [--marca] ARCHIVO...\n");
        QTest::newRow("completa") << QStringList{"prueba", "eco", "a.txt", "--marca", "b.txt"} << 0
                                  << "Marca: si\nArchivos: a.txt,b.txt\n" << "";
        QTest::newRow("sin bandera") << QStringList{"prueba", "eco", "a.txt"} << 0 << "Marca: no\nArchivos: a.txt\n" << "";
        // Exit code 2 marks incorrect usage, and nothing is written to standard output in that
        // case.
        QTest::newRow("sin archivos") << QStringList{"prueba", "eco", "--marca"} << 2 << "" << "Falta ARCHIVO..." + uso;
        QTest::newRow("bandera con valor") << QStringList{"prueba", "eco", "--marca=no", "a"} << 2 << ""
                                           << "La opción --marca no lleva valor" + uso;
        QTest::newRow("segunda palabra mal") << QStringList{"prueba", "ecos", "a"} << 2 << ""
                                             << "Orden desconocida: prueba. Use \"rvx-varno --help\".\n";
    }
    // QTEST compares each result with the column of the same name in the current data row.
    void dosPalabrasBanderaYArchivos() {
        QFETCH(QStringList, argumentos);
        const Resultado r = correr(argumentos);
        QTEST(r.codigo, "codigo");
        QTEST(r.salida, "salida");
        QTEST(r.error, "error");
    }

    // Runs before every test function and every data row, so each one starts from fresh copies of
    // the delivered base: one in the application folder under the name RVX-Provi.mdb, one in the
    // profile folder and one in otra_.
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->copiarEntregada(entorno_->carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        perfilada_ = entorno_->ruta(QStringLiteral("perfil"));
        otra_ = entorno_->ruta(QStringLiteral("otra"));
        entorno_->copiarEntregada(perfilada_);
        entorno_->copiarEntregada(otra_);
        // Only otra_ gets this row, so prueba-contar prints 1 for --carpeta OTRA and 0 for the
        // profile base.
        prueba::Entorno::abrir(QDir(otra_).filePath(kNombreBase))
            ->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'PEREZ', 'D')"));
        escribirPerfil(kSeccionPerfil, kClavePath, perfilada_);
    }
    // The shared base is closed before the temporary folders are deleted, so no open file is left
    // inside them.
    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Una opción mal escrita, repetida o sin valor, o un argumento de más, es uso incorrecto: nunca
    // se trabaja sobre la base del perfil en su lugar.
    void usoIncorrecto_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("uso");
        const QString compactar = QStringLiteral("compactar [--carpeta DIR]");
        QTest::newRow("opción mal escrita") << QStringList{"compactar", "--carpta", "OTRA"} << "Opción desconocida: --carpta" << compactar;
        QTest::newRow("mal escrita con =") << QStringList{"reparar", "--carpta=OTRA"} << "Opción desconocida: --carpta"
                                           << "reparar [--carpeta DIR]";
        QTest::newRow("argumento de más") << QStringList{"compactar", "--carpeta", "OTRA", "extra"} << "Argumento de más: extra" << compactar;
        QTest::newRow("argumento suelto") << QStringList{"compactar", "OTRA"} << "Argumento de más: OTRA" << compactar;
        QTest::newRow("sin valor") << QStringList{"compactar", "--carpeta"} << "Falta el valor de --carpeta" << compactar;
        QTest::newRow("valor vacío con =") << QStringList{"compactar", "--carpeta="} << "Falta el valor de --carpeta" << compactar;
        QTest::newRow("repetida") << QStringList{"compactar", "--carpeta", "OTRA", "--carpeta=OTRA"} << "Opción repetida: --carpeta"
                                  << compactar;
        QTest::newRow("falta la obligatoria") << QStringList{"nueva-base"} << "Falta --carpeta DIR" << "nueva-base --carpeta DIR";
    }
    void usoIncorrecto() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, motivo);
        QFETCH(QString, uso);
        // The rows use OTRA as a placeholder for the second folder; it is swapped for the real
        // path in the arguments and in the expected message.
        argumentos.replaceInStrings(QStringLiteral("OTRA"), otra_);
        motivo.replace(QStringLiteral("OTRA"), otra_);
        // Fingerprints taken before the run and compared afterwards show that a rejected command
        // left both bases exactly as they were.
        const QByteArray huellaPerfil = prueba::huella(QDir(perfilada_).filePath(kNombreBase));
        const QByteArray huellaOtra = prueba::huella(QDir(otra_).filePath(kNombreBase));
        const Resultado r = correr(argumentos);
        QCOMPARE(r.codigo, 2);
        QCOMPARE(r.salida, QString());
        QCOMPARE(r.error, motivo + QStringLiteral(".\nUso: rvx-varno ") + uso + QStringLiteral("\n"));
        QCOMPARE(prueba::huella(QDir(perfilada_).filePath(kNombreBase)), huellaPerfil);
        QCOMPARE(prueba::huella(QDir(otra_).filePath(kNombreBase)), huellaOtra);
        // A command that is refused must not leave a shared base open.
        QVERIFY(!estado().BaseDatos);
    }

    // "--carpeta=DIR" vale lo mismo que "--carpeta DIR"; sin la opción, la base del perfil.
    void carpetaConIgualOSeparada_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("contribuyentes");
        QTest::newRow("--carpeta DIR") << QStringList{"prueba-contar", "--carpeta", "OTRA"} << 1;
        QTest::newRow("--carpeta=DIR") << QStringList{"prueba-contar", "--carpeta=OTRA"} << 1;
        QTest::newRow("del perfil") << QStringList{"prueba-contar"} << 0;
    }
    void carpetaConIgualOSeparada() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, contribuyentes);
        argumentos.replaceInStrings(QStringLiteral("OTRA"), otra_);
        const Resultado r = correr(argumentos);
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, QStringLiteral("Contribuyentes: %1\nCompartida: si\n").arg(contribuyentes));
        QVERIFY(!estado().BaseDatos);  // la orden cierra lo que abrió
    }

    void compactarYRepararConIgual() {
        const QString archivo = QDir(otra_).filePath(kNombreBase);
        const QByteArray huellaPerfil = prueba::huella(QDir(perfilada_).filePath(kNombreBase));
        // The "=" form must point compaction and repair at otra_. Afterwards the PEREZ row must
        // survive in otra_, and the profile base must be unchanged.
        Resultado r = correr({QStringLiteral("compactar"), QStringLiteral("--carpeta=") + otra_});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, QStringLiteral("Bases de Datos Compactada\n"));
        r = correr({QStringLiteral("reparar"), QStringLiteral("--carpeta=") + otra_});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, QStringLiteral("Base de datos reparada\n"));
        QCOMPARE(prueba::Entorno::abrir(archivo)->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), QStringLiteral("PEREZ"));
        QCOMPARE(prueba::huella(QDir(perfilada_).filePath(kNombreBase)), huellaPerfil);
    }

    // Los cuadros de mensaje de una orden salen por su propio flujo de error, con su título; al
    // terminar vuelve el servicio de mensajes que había.
    void mensajesAlFlujoDeError() {
        const QString archivo = QDir(otra_).filePath(kNombreBase);
        {
            // Overwriting the first 1024 bytes makes the base unreadable, so reparar fails with
            // exit code 1.
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(1024, 'Z'));
        }
        // The recorder is installed as the message service before the command runs. While the
        // command runs, its message boxes go to r.error with the title, so the recorder stays
        // empty. Afterwards, the service must be the recorder again and must receive later
        // messages.
        GrabadorMensajes grabador;
        const Resultado r = correr({QStringLiteral("reparar"), QStringLiteral("--carpeta"), otra_});
        QCOMPARE(r.codigo, 1);
        QCOMPARE(r.salida, QString());
        QVERIFY2(r.error.startsWith(QStringLiteral("RVX-Varno: No se pudo reparar la bases de datos\nNúmero de error: 3049\n")),
                 qPrintable(r.error));
        QVERIFY(grabador.mostrados.isEmpty());
        QCOMPARE(servicioMensajes(), &grabador);
        mostrarMensaje(QStringLiteral("después"));
        QCOMPARE(grabador.textos(), QStringList{QStringLiteral("después")});
    }

    void ayudaDeUnaOrden() {
        // --help prints the usage line plus the description on standard output, exits with 0 and
        // opens no base.
        const Resultado r = correr({QStringLiteral("nueva-base"), QStringLiteral("--help")});
        QCOMPARE(r.codigo, 0);
        QCOMPARE(r.salida, QStringLiteral("Uso: rvx-varno nueva-base --carpeta DIR: crea DIR/RVX-VARNO.mdb a partir de la base "
                                          "entregada (no sobrescribe)\n"));
    }

    // The first run creates the base in a folder that does not exist yet. The second run on the
    // same folder must fail with code 1, because an existing file is never overwritten.
    void nuevaBase() {
        const QString carpeta = entorno_->ruta(QStringLiteral("nueva"));
        Resultado r = correr({QStringLiteral("nueva-base"), QStringLiteral("--carpeta=") + carpeta});
        QCOMPARE(r.codigo, 0);
        const QString archivo = QDir(carpeta).filePath(kNombreBase);
        QCOMPARE(r.salida, QStringLiteral("Base de datos creada: ") + archivo + QStringLiteral("\n"));
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
        r = correr({QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(r.codigo, 1);
        QVERIFY(r.error.contains(QStringLiteral("no se sobrescribe")));
    }
};

// The tests run without a GUI application object; the commands under test only write to streams.
QTEST_GUILESS_MAIN(TstComandos)
#include "tst_comandos.moc"
