// Dos procesos de verdad sobre la misma base. Con la ventana del programa abierta, una orden sin ventana
// trabaja; con otro proceso a mitad de una escritura, la orden espera y trabaja, o se niega diciendo que
// la base está en uso. Nunca se pierde lo que uno u otro escribió.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "core/estado.h"

using namespace rvx;

namespace {

const QString kAgente = QStringLiteral("20-12345678-6");

void retencionesDeMarzo(BaseDatos& b) {
    b.ejecutarGuion(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, FecRet, cCodComp) VALUES "
                                   "(20123456786, 1, '2001-03-01', ' '), (20123456786, 2, '2001-03-15', ' '), (20123456786, 3, '2001-03-31', ' ')"));
}

int contar(BaseDatos& b, const QString& tabla) { return b.escalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabla)).toInt(); }

// El proceso tiene el archivo abierto.
bool tieneAbierto(qint64 pid, const QString& archivo) {
    const QString buscado = QFileInfo(archivo).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& f : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (f.symLinkTarget() == buscado) return true;
    return false;
}

}  // namespace

class TstConcurrencia : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString carpeta_, archivo_;

    QStringList cerrarMarzo() const {
        return {QStringLiteral("cerrar-periodo"), QStringLiteral("--carpeta"), carpeta_, QStringLiteral("--cuit"), kAgente,
                QStringLiteral("--periodo"), QStringLiteral("03/2001"), QStringLiteral("--retenciones")};
    }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
        archivo_ = estado().ArchivoBase;
        retencionesDeMarzo(bd());
        cerrarBaseDatos();
    }

    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // La ventana del programa (otro proceso, en pantalla "offscreen") abierta sobre la base: la orden
    // cierra el período, con su copia, y la ventana sigue viva.
    void conLaVentanaAbiertaLaOrdenTrabaja() {
        escribirPerfil(kSeccionPerfil, kClavePath, carpeta_);
        QProcess ventana;
        prueba::iniciarPrograma(ventana, *entorno_, {});
        QElapsedTimer reloj;
        reloj.start();
        while (!tieneAbierto(ventana.processId(), archivo_) && reloj.elapsed() < 30000 && ventana.state() == QProcess::Running)
            QTest::qWait(100);
        QVERIFY2(tieneAbierto(ventana.processId(), archivo_), qPrintable(QString::fromUtf8(ventana.readAllStandardError())));
        QTest::qWait(1000);  // que termine de arrancar (actualizaciones de esquema, chequeo de fondo)
        const prueba::Corrida c = prueba::correrPrograma(*entorno_, cerrarMarzo());
        QCOMPARE(ventana.state(), QProcess::Running);
        ventana.kill();
        ventana.waitForFinished();
        QCOMPARE(c.codigo, 0);
        QVERIFY2(c.salida.startsWith(QStringLiteral("Retenciones: 3\n")), qPrintable(c.salida + c.error));
        QCOMPARE(contar(*prueba::Entorno::abrir(archivo_), QStringLiteral("8264Reten")), 0);
        QCOMPARE(listarCopias(archivo_).size(), 1);
    }

    // Este proceso tiene una escritura a medias (sin confirmar) mientras corre la orden. Si la confirma
    // enseguida, la orden espera y trabaja; si no, la orden se niega. En los dos casos queda lo que este
    // proceso escribió, y lo de la orden queda entero o no queda.
    void unaEscrituraAMedias_data() {
        QTest::addColumn<int>("demora");
        QTest::newRow("se confirma enseguida") << 300;
        QTest::newRow("no se confirma mientras la orden corre") << -1;
    }
    void unaEscrituraAMedias() {
        QFETCH(int, demora);
        auto otro = prueba::Entorno::abrir(archivo_);
        otro->comenzar();
        otro->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30500010912, 'OTRO PROCESO', 'I')"));
        QProcess orden;
        prueba::iniciarPrograma(orden, *entorno_, cerrarMarzo());
        if (demora >= 0) {
            QTest::qWait(demora);
            otro->confirmar();
        }
        QVERIFY(orden.waitForFinished(60000));
        if (demora < 0) otro->confirmar();
        otro->cerrar();
        const QString salida = QString::fromUtf8(orden.readAllStandardOutput()), error = QString::fromUtf8(orden.readAllStandardError());
        auto bd = prueba::Entorno::abrir(archivo_);
        QCOMPARE(contar(*bd, QStringLiteral("8264Con")), 1);
        const int quedan = contar(*bd, QStringLiteral("8264Reten"));
        if (orden.exitCode() == 0) {
            QVERIFY2(salida.startsWith(QStringLiteral("Retenciones: 3\n")), qPrintable(salida + error));
            QCOMPARE(quedan, 0);
        } else {
            QCOMPARE(orden.exitCode(), 1);
            QCOMPARE(quedan, 3);
            QVERIFY2(error.contains(QStringLiteral("bloqueada por otro usuario")) || error.contains(QStringLiteral("en uso")), qPrintable(error));
        }
        // Confirmada enseguida, la orden tuvo tiempo de sobra para esperarla.
        if (demora >= 0) QCOMPARE(orden.exitCode(), 0);
    }

    // Otro proceso tiene la base en exclusiva (como la importación): la orden se niega diciendo que está
    // en uso, sin copia ni cambios; el otro sigue escribiendo y lo suyo queda.
    void conLaBaseEnExclusivaSeNiega() {
        auto otro = BaseDatos::abrir(archivo_, true, QStringLiteral(";PWD=") + claveActual());
        const prueba::Corrida c = prueba::correrPrograma(*entorno_, cerrarMarzo());
        otro->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30500010912, 'OTRO PROCESO', 'I')"));
        otro->cerrar();
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.error.contains(QStringLiteral("en uso")), qPrintable(c.error));
        auto bd = prueba::Entorno::abrir(archivo_);
        QCOMPARE(contar(*bd, QStringLiteral("8264Reten")), 3);
        QCOMPARE(contar(*bd, QStringLiteral("8264Con")), 1);
        QCOMPARE(listarCopias(archivo_).size(), 0);
    }
};

QTEST_MAIN(TstConcurrencia)
#include "tst_concurrencia.moc"
