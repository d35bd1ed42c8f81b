// Compactación y reparación del archivo de base, y las órdenes sin ventana que las usan. Sobre archivos
// cifrados reales, con el programa corriendo como otro proceso cuando eso es lo que se prueba.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mensajes.h"

using namespace rvx;

namespace {
QString conexion() { return QStringLiteral(";PWD=") + claveActual(); }

// Una tabla grande, para que haya páginas de hojas que dañar lejos del principio del archivo.
void llenar(const QString& archivo, int filas) {
    auto bd = prueba::Entorno::abrir(archivo);
    Transaccion t(*bd);
    for (int i = 1; i <= filas; ++i)
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle) VALUES (?, ?, 'I', ?)"),
                     {20000000000.0 + i, QStringLiteral("CONTRIBUYENTE NÚMERO %1").arg(i), QStringLiteral("CALLE %1").arg(i)});
    t.confirmar();
}

void danarPagina(const QString& archivo, qint64 pagina) {
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(pagina * 1024);
    f.write(QByteArray(1024, char(0x5a)));
}

int contar(const QString& archivo) {
    return prueba::Entorno::abrir(archivo)->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt();
}

using prueba::Corrida;

void iniciar(QProcess& p, const prueba::Entorno& e, const QStringList& args, const QString& temporal = QString()) {
    prueba::iniciarPrograma(p, e, args, {QString(), temporal, {}, {}});
}

Corrida correr(const prueba::Entorno& e, const QStringList& args, const QString& temporal = QString(),
               const std::function<void()>& enElHijo = {}) {
    return prueba::correrPrograma(e, args, {QString(), temporal, enElHijo, {}});
}

// Restos que un programa puede dejar: diarios del motor y temporales (los propios y los del motor).
QStringList restos(const QStringList& carpetas) {
    QStringList r;
    for (const QString& c : carpetas)
        for (const QString& f : QDir(c).entryList({QStringLiteral("*-journal"), QStringLiteral("RV*.tmp*"), QStringLiteral("etilqs_*"),
                                                   QStringLiteral("*.copiando"), QStringLiteral("*.reparando")},
                                                  QDir::Files | QDir::Hidden))
            r << QDir(c).filePath(f);
    return r;
}

QList<qint64> rowids(BaseDatos& bd) {
    QList<qint64> r;
    for (const auto& f : bd.filas(QStringLiteral("SELECT rowid FROM [8264Con] ORDER BY rowid"))) r << f[0].toLongLong();
    return r;
}

struct stat estadoDe(const QString& archivo) {
    struct stat s {};
    ::stat(QFile::encodeName(archivo).constData(), &s);
    return s;
}

// Quien corre las pruebas como administrador no siente los permisos: el programa corre entonces como
// el usuario "nobody", que solo puede lo que los permisos le dejan.
bool comoAdministrador() { return ::geteuid() == 0; }
constexpr uid_t kNadie = 65534;
}  // namespace

class TstMantenimiento : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        cerrarBaseDatos();
        qunsetenv("TMPDIR");
    }

    void compactarAchicaYConservaTodo() {
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        llenar(archivo, 3000);
        {
            auto bd = prueba::Entorno::abrir(archivo);
            bd->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE nCuit > 20000000010"));
            bd->setVersionUsuario(7);
        }
        const qint64 antes = QFileInfo(archivo).size();
        compactarArchivo(archivo, conexion());
        QVERIFY(QFileInfo(archivo).size() < antes / 2);
        auto bd = prueba::Entorno::abrir(archivo);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 10);
        QCOMPARE(bd->versionUsuario(), 7);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = 20000000003")).toString(),
                 QStringLiteral("CONTRIBUYENTE NÚMERO 3"));
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("RVX*.tmp")}).isEmpty());
    }

    void compactacionFallidaNoTocaElArchivoYReabre() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 50);
        // Una tabla dañada al final del archivo: la compactación la tiene que leer y falla; las demás se
        // siguen leyendo.
        {
            auto bd = prueba::Entorno::abrir(archivo);
            bd->ejecutar(QStringLiteral("CREATE TABLE Relleno (x TEXT)"));
            for (int i = 0; i < 400; ++i) bd->ejecutar(QStringLiteral("INSERT INTO Relleno VALUES (?)"), {QString(200, QLatin1Char('r'))});
        }
        danarPagina(archivo, QFileInfo(archivo).size() / 1024 - 3);
        const QByteArray huella = prueba::huella(archivo);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
        GrabadorMensajes mensajes;
        QVERIFY(!CompactarBase());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: ")));
        // El motor dice en inglés que la imagen está dañada; el programa lo dice con su número y su texto.
        QVERIFY2(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: 3049\n")),
                 qPrintable(mensajes.mostrados[0].texto));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Critico);
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 50);
        cerrarBaseDatos();
        QCOMPARE(prueba::huella(archivo), huella);
        QCOMPARE(restos({carpeta}), QStringList());
    }

    // Abrir otra vez después de compactar bien puede fallar (la carpeta ya no tiene la base): se avisa
    // con el mensaje de la compactación y nada se escapa.
    void compactadaPeroSinPoderAbrirlaAvisa() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
        QDir().mkpath(e.ruta(QStringLiteral("vacia")));
        estado().CarpetaBase = e.ruta(QStringLiteral("vacia"));
        GrabadorMensajes mensajes;
        bool bien = true;
        try {
            bien = CompactarBase();
        } catch (const std::exception& ex) {
            QFAIL(ex.what());
        }
        QVERIFY(!bien);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY2(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: 3024\n")),
                 qPrintable(mensajes.mostrados[0].texto));
        QVERIFY(!estado().BaseDatos);
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
    }

    // Otro proceso escribe sin parar mientras el programa compacta tres veces: todo lo que se le confirmó
    // sigue en el archivo, y lo único que puede recibir es "bloqueada" mientras espera.
    void compactarNoPierdeLoQueOtroProcesoConfirma() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 6000);
        prueba::Entorno::abrir(archivo)->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE rowid % 2 = 0"));
        const int inicial = contar(archivo);
        auto escritor = prueba::Entorno::abrir(archivo);
        qint64 confirmadas = 0, cuit = 30000000000;
        QMap<int, int> errores;
        auto escribir = [&] {
            try {
                escritor->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'OTRO PROCESO', 'I')"),
                                   {double(cuit++)});
                ++confirmadas;
            } catch (const ErrorBD& err) {
                ++errores[err.numero()];
            }
        };
        // Un escritor que no suelta nunca el archivo puede hacer esperar a la compactación más de lo que
        // ella espera: entonces dice "en uso" (3045) y no toca nada. Alguna de las vueltas tiene que
        // compactar de verdad mientras el otro escribe.
        int compactadas = 0;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            QProcess p;
            iniciar(p, e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta});
            const qint64 antes = confirmadas;
            while (p.state() != QProcess::NotRunning) {
                escribir();
                p.waitForFinished(15);
            }
            const QString error = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitCode() == 0 || error.contains(QStringLiteral("3045")), qPrintable(error));
            if (p.exitCode() == 0 && confirmadas > antes) ++compactadas;
        }
        QVERIFY(compactadas > 0);
        escribir();  // después de compactar, la misma conexión sigue escribiendo en el archivo de verdad
        QCOMPARE(errores.value(errbd::SinPermiso), 0);
        for (auto it = errores.cbegin(); it != errores.cend(); ++it)
            QVERIFY2(it.key() == errbd::TablaBloqueada, qPrintable(QString::number(it.key())));
        escritor.reset();
        auto bd = prueba::Entorno::abrir(archivo);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE cRazSoc = 'OTRO PROCESO'")).toLongLong(), confirmadas);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toLongLong(), inicial + confirmadas);
    }

    // Con una transacción abierta en otro proceso la compactación no espera para siempre ni pisa nada:
    // dice que el archivo está en uso.
    void compactarConLaBaseOcupadaDiceEnUso() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        auto otro = prueba::Entorno::abrir(archivo);
        otro->comenzar();
        otro->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'A', 'I')"));
        const Corrida c = correr(e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.error.contains(QStringLiteral("Número de error: 3045")), qPrintable(c.error));
        otro->confirmar();
        otro.reset();
        QCOMPARE(contar(archivo), 1);
    }

    void repararUnArchivoSanoNoCambiaNada() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        const QByteArray huella = prueba::huella(archivo);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
        GrabadorMensajes mensajes;
        QVERIFY(RepararBase());
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(estado().BaseDatos->abierta());
        cerrarBaseDatos();
        QCOMPARE(prueba::huella(archivo), huella);
    }

    void repararRecuperaLoLegibleDeUnaPaginaDanada_data() {
        QTest::addColumn<QList<double>>("partes");  // dónde se dañan páginas, como parte del largo del archivo
        QTest::addColumn<int>("seguidas");          // cuántas páginas seguidas en cada lugar
        QTest::newRow("tres páginas sueltas") << QList<double>{0.4, 0.5, 0.6} << 1;
        QTest::newRow("tramos de páginas seguidas") << QList<double>{0.45, 0.7} << 4;
        QTest::newRow("páginas cerca una de otra") << QList<double>{0.52, 0.54, 0.56, 0.58} << 1;
    }
    void repararRecuperaLoLegibleDeUnaPaginaDanada() {
        QFETCH(QList<double>, partes);
        QFETCH(int, seguidas);
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        llenar(archivo, 3000);
        const QList<qint64> todas = rowids(*prueba::Entorno::abrir(archivo));
        const qint64 paginas = QFileInfo(archivo).size() / 1024;
        for (const double parte : partes)
            for (int i = 0; i < seguidas; ++i) danarPagina(archivo, qint64(double(paginas) * parte) + i);
        // Qué filas se pueden leer, buscadas una por una por su rowid: la reparación tiene que traer esas.
        QSet<qint64> legibles;
        {
            auto bd = prueba::Entorno::abrir(archivo);
            for (const qint64 id : todas) {
                try {
                    if (bd->filas(QStringLiteral("SELECT * FROM [8264Con] WHERE rowid = ?"), {id}).size() == 1) legibles << id;
                } catch (const ErrorBD&) {
                }
            }
        }
        QVERIFY(legibles.size() < todas.size());
        const ResultadoReparacion r = repararArchivo(archivo, conexion());
        QVERIFY(!r.estabaSana);
        QVERIFY(r.lecturasFallidas > 0);
        QCOMPARE(r.tablasIncompletas, QStringList{QStringLiteral("8264Con")});
        const int quedan = contar(archivo);
        QVERIFY2(quedan > 2500 && quedan < 3000, qPrintable(QString::number(quedan)));
        auto bd = prueba::Entorno::abrir(archivo);
        const QList<qint64> recuperadas = rowids(*bd);
        QCOMPARE(QSet<qint64>(recuperadas.begin(), recuperadas.end()), legibles);
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE cRazSoc = 'CONTRIBUYENTE NÚMERO ' || rowid")).toInt(), quedan);
        // Con un índice entero la cuenta es exacta; si el daño tocó también los índices, es lo menos que se perdió.
        if (r.perdidasSinContar)
            QVERIFY(r.filasPerdidas > 0 && r.filasPerdidas <= qint64(todas.size() - legibles.size()));
        else
            QCOMPARE(r.filasPerdidas, qint64(todas.size() - legibles.size()));
        QCOMPARE(bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(bd->existeTabla(QStringLiteral("UltRet")));
        QVERIFY(QFile::exists(r.copiaDanada));
        QCOMPARE(restos({QFileInfo(archivo).absolutePath()}), QStringList());
    }

    void primeraPaginaDanadaNoTieneArreglo() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        danarPagina(archivo, 0);
        estado().CadenaConexion = conexion();
        estado().CarpetaBase = carpeta;
        estado().ArchivoBase = archivo;
        // Abrir intenta reparar una sola vez y devuelve el error.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, abrirBaseDatos(false));
        GrabadorMensajes mensajes;
        QVERIFY(!RepararBase());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No se pudo reparar la bases de datos\nNúmero de error: 3049\n")));
        QVERIFY(!estado().BaseDatos);
    }

    void ordenesSinVentana() {
        prueba::Entorno e;
        Corrida c = correr(e, {QStringLiteral("--version")});
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.salida.startsWith(QStringLiteral("RVX-Varno ")));
        const QString carpeta = e.ruta(QStringLiteral("nueva"));
        QCOMPARE(correr(e, {QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta}).codigo, 0);
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb"));
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
        llenar(archivo, 10);
        const QByteArray huella = prueba::huella(archivo);
        c = correr(e, {QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.error.contains(QStringLiteral("no se sobrescribe")));
        QCOMPARE(prueba::huella(archivo), huella);
        c = correr(e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 0);
        QCOMPARE(c.salida.trimmed(), QStringLiteral("Bases de Datos Compactada"));
        c = correr(e, {QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 0);
        QCOMPARE(c.salida.trimmed(), QStringLiteral("Base de datos reparada"));
        QCOMPARE(contar(archivo), 10);
        danarPagina(archivo, 0);
        c = correr(e, {QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.error.contains(QStringLiteral("No se pudo reparar la bases de datos")));
        QCOMPARE(correr(e, {QStringLiteral("compactar")}).codigo, 2);  // sin carpeta ni perfil
        QCOMPARE(correr(e, {QStringLiteral("no-existe")}).codigo, 2);
    }

    // Una reparación que no pudo traer todas las filas lo dice con la cantidad, deja el original dañado
    // y termina con 1.
    void repararConFilasPerdidasLoDiceYTerminaEnUno() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 3000);
        danarPagina(archivo, QFileInfo(archivo).size() / 1024 / 2);
        const QByteArray danado = prueba::huella(archivo);
        const Corrida c = correr(e, {QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta});
        QCOMPARE(c.codigo, 1);
        const int perdidas = 3000 - contar(archivo);
        QVERIFY(perdidas > 0);
        QVERIFY2(c.error.contains(QStringLiteral("no se pudieron recuperar %1 filas dañadas (8264Con)").arg(perdidas)), qPrintable(c.error));
        QVERIFY(c.salida.isEmpty());
        QCOMPARE(prueba::huella(archivo + QStringLiteral(".dañada")), danado);
    }

    // Reescribir la base no le cambia el modo ni el dueño (ni a la copia dañada que deja la reparación).
    void reescribirConservaModoYDueno_data() {
        QTest::addColumn<QString>("orden");
        QTest::newRow("compactar") << "compactar";
        QTest::newRow("reparar") << "reparar";
        QTest::newRow("copia entera sobre un archivo") << "copiar";
    }
    void reescribirConservaModoYDueno() {
        QFETCH(QString, orden);
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 2000);
        ::chmod(QFile::encodeName(archivo).constData(), 0640);
        if (comoAdministrador()) QCOMPARE(::chown(QFile::encodeName(archivo).constData(), kNadie, kNadie), 0);
        const struct stat antes = estadoDe(archivo);
        if (orden == QLatin1String("copiar")) {
            copiarArchivoEntero(prueba::baseEntregadaDelArmado(), archivo);
        } else {
            if (orden == QLatin1String("reparar")) danarPagina(archivo, QFileInfo(archivo).size() / 1024 / 2);
            const Corrida c = correr(e, {orden, QStringLiteral("--carpeta"), carpeta});
            QVERIFY2(c.codigo == 0 || orden == QLatin1String("reparar"), qPrintable(c.error));
        }
        QStringList archivos{archivo};
        if (orden == QLatin1String("reparar")) archivos << archivo + QStringLiteral(".dañada");
        for (const QString& a : archivos) {
            const struct stat despues = estadoDe(a);
            QCOMPARE(despues.st_mode & 07777, antes.st_mode & 07777);
            QCOMPARE(despues.st_uid, antes.st_uid);
            QCOMPARE(despues.st_gid, antes.st_gid);
        }
        if (orden == QLatin1String("reparar")) QVERIFY(estadoDe(archivo).st_ino != estadoDe(archivo + QStringLiteral(".dañada")).st_ino);
    }

    // Sin lugar en el disco: el motor falla a mitad de la compactación, el archivo queda como estaba y el
    // mensaje dice 3026 en castellano. El límite de tamaño de archivo del proceso hace de disco lleno.
    void compactarSinLugarDiceDiscoLleno() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 3000);
        prueba::Entorno::abrir(archivo)->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE rowid % 3 = 0"));
        const QByteArray huella = prueba::huella(archivo);
        QDir().mkpath(e.ruta(QStringLiteral("tmp")));
        const Corrida c = correr(e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta}, e.ruta(QStringLiteral("tmp")), [] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limite {64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.error.contains(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: 3026\nNo hay espacio suficiente en el disco.")),
                 qPrintable(c.error));
        QCOMPARE(prueba::huella(archivo), huella);
        QCOMPARE(restos({carpeta, e.ruta(QStringLiteral("tmp"))}), QStringList());
        QCOMPARE(contar(archivo), 2000);
    }

    // Una carpeta donde no se puede escribir es falta de permiso (3051), nunca "disco lleno".
    void carpetaDeSoloLecturaDiceSinPermiso_data() {
        QTest::addColumn<QString>("orden");
        QTest::newRow("compactar") << "compactar";
        QTest::newRow("reparar") << "reparar";
        QTest::newRow("nueva-base") << "nueva-base";
    }
    void carpetaDeSoloLecturaDiceSinPermiso() {
        QFETCH(QString, orden);
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        QString archivo;
        if (orden != QLatin1String("nueva-base")) {
            archivo = e.copiarEntregada(carpeta);
            llenar(archivo, 1000);
            if (orden == QLatin1String("reparar")) danarPagina(archivo, QFileInfo(archivo).size() / 1024 / 2);
            ::chmod(QFile::encodeName(archivo).constData(), 0666);
        }
        QDir().mkpath(carpeta);
        const QByteArray huella = archivo.isEmpty() ? QByteArray() : prueba::huella(archivo);
        ::chmod(QFile::encodeName(e.raiz()).constData(), 0755);
        ::chmod(QFile::encodeName(carpeta).constData(), 0555);
        std::function<void()> comoNadie;
        if (comoAdministrador())
            comoNadie = [] {
                if (::setgid(kNadie) != 0 || ::setuid(kNadie) != 0) ::_exit(99);
            };
        const Corrida c = correr(e, {orden, QStringLiteral("--carpeta"), carpeta}, QString(), comoNadie);
        ::chmod(QFile::encodeName(carpeta).constData(), 0755);
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.error.contains(QStringLiteral("no tiene permiso")), qPrintable(c.error));
        QVERIFY2(!c.error.contains(QStringLiteral("espacio")), qPrintable(c.error));
        if (orden != QLatin1String("nueva-base")) {
            QVERIFY2(c.error.contains(QStringLiteral("Número de error: 3051")), qPrintable(c.error));
            QCOMPARE(prueba::huella(archivo), huella);
        }
        QCOMPARE(restos({carpeta}), QStringList());
    }

    // Un proceso que compacta muerto a mitad (kill -9, varias veces) no pierde nada ni deja restos después
    // de la compactación siguiente.
    void compactacionMatadaNoDejaRestos() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString temporal = e.ruta(QStringLiteral("tmp"));
        QDir().mkpath(temporal);
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 20000);
        prueba::Entorno::abrir(archivo)->ejecutar(QStringLiteral("DELETE FROM [8264Con] WHERE rowid % 2 = 0"));
        const QString diario = archivo + QStringLiteral("-journal");
        int matadas = 0;
        for (int intento = 0; intento < 8 && matadas < 3; ++intento) {
            QProcess p;
            iniciar(p, e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta}, temporal);
            // A mitad: cuando ya escribe (su diario existe, o su temporal)
            while (p.state() != QProcess::NotRunning && !QFileInfo::exists(diario) && QDir(temporal).isEmpty()) p.waitForFinished(1);
            if (p.state() == QProcess::NotRunning) continue;
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            ++matadas;
        }
        QVERIFY(matadas > 0);
        QCOMPARE(contar(archivo), 10000);
        const Corrida c = correr(e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta}, temporal);
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        QCOMPARE(restos({carpeta, temporal}), QStringList());
        auto bd = prueba::Entorno::abrir(archivo);
        QCOMPARE(bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(bd->escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 10000);
    }

    // Una reparación muerta a mitad deja su temporal; la compactación siguiente lo borra.
    void reparacionMatadaSeLimpiaAlCompactar() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        const QString archivo = e.copiarEntregada(carpeta);
        llenar(archivo, 20000);
        danarPagina(archivo, QFileInfo(archivo).size() / 1024 / 2);
        QStringList dejados;
        for (int intento = 0; intento < 5 && dejados.isEmpty(); ++intento) {
            QProcess p;
            iniciar(p, e, {QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta});
            while (p.state() != QProcess::NotRunning && QDir(carpeta).entryList({QStringLiteral("RVX_*")}).isEmpty()) p.waitForFinished(1);
            if (p.state() == QProcess::NotRunning) continue;
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished();
            dejados = QDir(carpeta).entryList({QStringLiteral("RVX_*")});
        }
        QVERIFY(!dejados.isEmpty());
        QCOMPARE(prueba::huella(archivo).isEmpty(), false);
        // La limpieza no toca lo que pudo haber empezado hace un momento: se lo hace viejo.
        for (const QString& f : dejados) {
            QFile viejo(QDir(carpeta).filePath(f));
            QVERIFY(viejo.open(QIODevice::ReadWrite));
            QVERIFY(viejo.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
        }
        const Corrida c = correr(e, {QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta});
        QVERIFY2(c.codigo == 1 || c.codigo == 0, qPrintable(c.error));  // el archivo sigue dañado
        QCOMPARE(restos({carpeta}), QStringList());
    }

    // Solo se borran los temporales propios abandonados: ni los recientes, ni los que otro proceso tiene
    // bloqueados, ni otros archivos.
    void limpiezaBorraSoloTemporalesAbandonados() {
        QTemporaryDir dir;
        auto crear = [&](const QString& nombre, int segundos) {
            QFile f(dir.filePath(nombre));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.flush();
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
        };
        crear(QStringLiteral("RVX_abc123.tmp"), 3600);
        crear(QStringLiteral("RVX_abc123.tmp-journal"), 3600);
        crear(QStringLiteral("RVX_nuevo1.tmp"), 0);
        crear(QStringLiteral("RVX_tomado.tmp"), 3600);
        crear(QStringLiteral("RVX-VARNO.mdb"), 3600);
        crear(QStringLiteral("RVX_corto.tmp"), 3600);
        crear(QStringLiteral("otro.tmp"), 3600);
        // Otro proceso tiene bloqueado uno de los viejos; lo suelta al terminar.
        struct Bloqueador {
            int listo[2] = {-1, -1}, seguir[2] = {-1, -1};
            pid_t hijo = -1;
            ~Bloqueador() {
                if (hijo > 0) {
                    ::kill(hijo, SIGKILL);
                    ::waitpid(hijo, nullptr, 0);
                }
                for (int fd : {listo[0], listo[1], seguir[0], seguir[1]})
                    if (fd >= 0) ::close(fd);
            }
        } b;
        QCOMPARE(::pipe(b.listo), 0);
        QCOMPARE(::pipe(b.seguir), 0);
        const QByteArray tomado = QFile::encodeName(dir.filePath(QStringLiteral("RVX_tomado.tmp")));
        b.hijo = ::fork();
        if (b.hijo == 0) {
            ::close(b.seguir[1]);  // así termina también si este proceso muere
            const int fd = ::open(tomado.constData(), O_RDWR);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            char c = 1;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &f) != 0 || ::write(b.listo[1], &c, 1) != 1) ::_exit(1);
            [[maybe_unused]] const ssize_t fin = ::read(b.seguir[0], &c, 1);
            ::_exit(0);
        }
        ::close(b.seguir[0]);
        b.seguir[0] = -1;
        char c;
        QCOMPARE(::read(b.listo[0], &c, 1), ssize_t(1));
        QCOMPARE(limpiarTemporales({dir.path()}), 2);
        QStringList quedan = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(quedan, (QStringList{QStringLiteral("RVX-VARNO.mdb"), QStringLiteral("RVX_corto.tmp"), QStringLiteral("RVX_nuevo1.tmp"),
                                      QStringLiteral("RVX_tomado.tmp"), QStringLiteral("otro.tmp")}));
        ::close(b.seguir[1]);
        b.seguir[1] = -1;
        ::waitpid(b.hijo, nullptr, 0);
        b.hijo = -1;
        QCOMPARE(limpiarTemporales({dir.path()}), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("RVX_tomado.tmp"))));
    }
};

QTEST_GUILESS_MAIN(TstMantenimiento)
#include "tst_mantenimiento.moc"
