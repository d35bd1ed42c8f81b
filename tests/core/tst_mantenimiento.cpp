// Compactación y reparación del archivo de base, y las órdenes sin ventana que las usan.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "apoyo/entorno.h"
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
        const QByteArray huella = prueba::huella(archivo);
        prueba::Entorno::abrirBaseDeTrabajo(carpeta);
        // Una carpeta temporal donde no se puede escribir: TMPDIR señala a un archivo.
        QFile(e.ruta(QStringLiteral("no-es-carpeta"))).open(QIODevice::WriteOnly);
        qputenv("TMPDIR", e.ruta(QStringLiteral("no-es-carpeta")).toUtf8());
        GrabadorMensajes mensajes;
        QVERIFY(!CompactarBase());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: ")));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Critico);
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Con]")).toInt(), 50);
        cerrarBaseDatos();
        QCOMPARE(prueba::huella(archivo), huella);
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

    void repararRecuperaLoLegibleDeUnaPaginaDanada() {
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        llenar(archivo, 3000);
        const qint64 paginas = QFileInfo(archivo).size() / 1024;
        for (const double parte : {0.4, 0.5, 0.6}) danarPagina(archivo, qint64(double(paginas) * parte));
        const ResultadoReparacion r = repararArchivo(archivo, conexion());
        QVERIFY(!r.estabaSana);
        QVERIFY(r.lecturasFallidas > 0);
        QCOMPARE(r.tablasIncompletas, QStringList{QStringLiteral("8264Con")});
        const int quedan = contar(archivo);
        QVERIFY2(quedan > 2500 && quedan < 3000, qPrintable(QString::number(quedan)));
        auto bd = prueba::Entorno::abrir(archivo);
        QCOMPARE(bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(bd->existeTabla(QStringLiteral("UltRet")));
        QVERIFY(QFile::exists(r.copiaDanada));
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
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("RVX_APLICACION"), QStringLiteral(RVX_DIR_APLICACION));
        entorno.insert(QStringLiteral("RVX_PERFIL"), e.perfil());
        auto correr = [&](const QStringList& args, QString* salida = nullptr, QString* error = nullptr) {
            QProcess p;
            p.setProcessEnvironment(entorno);
            p.start(QStringLiteral(RVX_EJECUTABLE), args);
            p.waitForFinished(60000);
            if (salida) *salida = QString::fromUtf8(p.readAllStandardOutput());
            if (error) *error = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        QString salida, error;
        QCOMPARE(correr({QStringLiteral("--version")}, &salida), 0);
        QVERIFY(salida.startsWith(QStringLiteral("RVX-Varno ")));
        const QString carpeta = e.ruta(QStringLiteral("nueva"));
        QCOMPARE(correr({QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta}), 0);
        const QString archivo = QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb"));
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
        llenar(archivo, 10);
        const QByteArray huella = prueba::huella(archivo);
        QCOMPARE(correr({QStringLiteral("nueva-base"), QStringLiteral("--carpeta"), carpeta}, nullptr, &error), 1);
        QVERIFY(error.contains(QStringLiteral("no se sobrescribe")));
        QCOMPARE(prueba::huella(archivo), huella);
        QCOMPARE(correr({QStringLiteral("compactar"), QStringLiteral("--carpeta"), carpeta}, &salida), 0);
        QCOMPARE(salida.trimmed(), QStringLiteral("Bases de Datos Compactada"));
        QCOMPARE(correr({QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta}, &salida), 0);
        QCOMPARE(salida.trimmed(), QStringLiteral("Base de datos reparada"));
        QCOMPARE(contar(archivo), 10);
        danarPagina(archivo, 0);
        QCOMPARE(correr({QStringLiteral("reparar"), QStringLiteral("--carpeta"), carpeta}, nullptr, &error), 1);
        QVERIFY(error.contains(QStringLiteral("No se pudo reparar la bases de datos")));
        QCOMPARE(correr({QStringLiteral("compactar")}), 2);  // sin carpeta ni perfil
        QCOMPARE(correr({QStringLiteral("no-existe")}), 2);
    }
};

QTEST_GUILESS_MAIN(TstMantenimiento)
#include "tst_mantenimiento.moc"
