// Lugar libre donde la tabla de montajes no muestra el volumen de la carpeta (un chroot recién armado solo
// ve los montajes de adentro): la prueba se corre a sí misma en un espacio de montajes propio, con una
// tabla que no nombra la raíz.
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtTest>

#include "common/validacion.h"

using namespace rvx;

class TstEspacioLibre : public QObject {
    Q_OBJECT

private slots:
    void sinTablaDeMontajesIgualDiceCuantoQueda() {
        QTemporaryDir dir;
        if (qEnvironmentVariableIsSet("RVX_SIN_MONTAJES")) {
            // Adentro: el volumen no se puede resolver, pero el lugar libre sí se sabe.
            QVERIFY2(!QStorageInfo(dir.path()).isValid() || !QStorageInfo(dir.path()).isReady(), "la tabla de montajes sigue a la vista");
            QVERIFY(EspacioLibre(dir.path()) > 0);
            QCOMPARE(EspacioLibre(dir.filePath(QStringLiteral("no-existe/"))), qint64(0));
            return;
        }
#ifdef RVX_CON_SANITIZADORES
        QSKIP("los sanitizadores necesitan /proc, que esta prueba tapa a propósito");
#endif
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) QSKIP("no está unshare para armar un espacio de montajes propio");
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("RVX_SIN_MONTAJES"), QStringLiteral("1"));
        p.setProcessEnvironment(entorno);
        p.start(unshare, {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                          QStringLiteral("-c"), QStringLiteral("mount -t tmpfs none /proc || exit 77; mkdir -p /proc/self; "
                                         "echo 'tmpfs /nohay tmpfs rw 0 0' > /proc/mounts; "
                                         "echo '30 1 0:5 / /nohay rw - tmpfs tmpfs rw' > /proc/self/mountinfo; "
                                         "exec \"$0\" sinTablaDeMontajesIgualDiceCuantoQueda"),
                          QCoreApplication::applicationFilePath()});
        QVERIFY(p.waitForFinished(30000));
        const QString salida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Sin privilegios para un espacio de montajes propio no hay cómo tapar la tabla.
        if (p.exitCode() == 77 || salida.contains(QStringLiteral("unshare failed")) || salida.contains(QStringLiteral("Operation not permitted")))
            QSKIP("sin permiso para montar en un espacio de montajes propio");
        QVERIFY2(p.exitCode() == 0, qPrintable(salida));
    }
};

QTEST_GUILESS_MAIN(TstEspacioLibre)
#include "tst_espaciolibre.moc"
