// Archivos grandes importados por el programa mismo, como otro proceso: la memoria no crece con el
// largo del archivo, y un corte a la fuerza en cualquier momento deja la base sana, con todas las
// filas del archivo o ninguna, UltRet de acuerdo con ellas y nada del programa tirado en la carpeta.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>
#include <sys/resource.h>

#include "apoyo/entorno.h"
#include "apoyo/programa.h"
#include "core/basedatos.h"

namespace {

constexpr qint64 kAgente = 20123456786;

// Retenciones limpias del concepto 11 al 2,5 % en diez sucursales seguidas: el archivo se escribe
// por partes, así la prueba tampoco lo tiene entero en memoria.
void escribirRetenciones(const QString& ruta, int cantidad) {
    const int porSucursal = cantidad / 10;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) qFatal("no se pudo escribir el archivo");
    QByteArray bloque;
    for (int i = 0; i < cantidad; ++i) {
        const qint64 valor = 10000 + qint64(i % 100000) * 13;
        const qint64 impuesto = (valor * 250 + 5000) / 10000;
        const qint64 nRet = qint64(i / porSucursal + 1) * 1000000 + i % porSucursal + 1;
        bloque += QByteArray::number(kAgente) + QByteArray::number(nRet).rightJustified(8, '0') + "30500010912" +
                  QByteArray("PROVEEDOR GRANDE").leftJustified(30) + QByteArray("SAN MARTIN 100").leftJustified(50) +
                  "15032026" + QByteArray::number((impuesto * 11 + 5) / 10).rightJustified(11, '0') + "11" +
                  QByteArray::number(valor).rightJustified(11, '0') + "0250\r\n";
        if (bloque.size() > (1 << 20)) {
            f.write(bloque);
            bloque.clear();
        }
    }
    f.write(bloque);
}

// Lo más que ocupó en memoria residente un hijo ya terminado (el mayor de todos los esperados), en KiB.
long picoHijosKiB() {
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return uso.ru_maxrss;
}

}  // namespace

class TstImportacionGrande : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString datos_, aplicacion_, archivos_;

    QString base() const { return QDir(datos_).filePath(QStringLiteral("RVX-VARNO.mdb")); }
    QStringList orden(const QString& archivo) const {
        return {QStringLiteral("importar"), QStringLiteral("--carpeta"), datos_, archivo};
    }
    prueba::OpcionesPrograma opciones() const {
        prueba::OpcionesPrograma o;
        o.carpetaAplicacion = aplicacion_;
        return o;
    }
    // Lo que hay en las carpetas del programa además de lo suyo de siempre.
    QStringList sobrantes() const {
        QStringList r;
        for (const QString& f : QDir(datos_).entryList(QDir::Files | QDir::Hidden))
            if (f != QLatin1String("RVX-VARNO.mdb")) r << f;
        for (const QString& f : QDir(aplicacion_).entryList(QDir::Files | QDir::Hidden))
            if (f != QLatin1String("Resultados.log")) r << f;
        return r;
    }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        datos_ = entorno_->ruta(QStringLiteral("datos"));
        aplicacion_ = entorno_->ruta(QStringLiteral("aplicacion"));
        archivos_ = entorno_->ruta(QStringLiteral("archivos"));
        QDir().mkpath(datos_);
        QDir().mkpath(aplicacion_);
        QDir().mkpath(archivos_);
        entorno_->copiarEntregada(datos_);
        auto bd = prueba::Entorno::abrir(base());
        bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'AGENTE SA', 'D')"), {double(kAgente)});
    }
    void cleanup() { entorno_.reset(); }

    // Un archivo del doble de largo no ocupa más memoria: se lee por partes, nada se junta por línea
    // y la memoria de páginas del motor tiene un tope, que ya con 200.000 líneas se alcanza.
    // RVX_LINEAS_MEMORIA cambia el largo del grande (1000000 para la medida completa).
    void memoriaPlana() {
#ifdef RVX_CON_SANITIZADORES
        QSKIP("con AddressSanitizer la memoria residente es la de sus tablas de sombra, no la del programa");
#endif
        const int grande = qEnvironmentVariableIntValue("RVX_LINEAS_MEMORIA") > 0 ? qEnvironmentVariableIntValue("RVX_LINEAS_MEMORIA")
                                                                                 : 400000;
        const QString chico = QDir(archivos_).filePath(QStringLiteral("RetChico.txt"));
        escribirRetenciones(chico, grande / 2);
        prueba::Corrida c = prueba::correrPrograma(*entorno_, orden(chico), opciones());
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        const long picoChico = picoHijosKiB();

        // Otro agente, para que la numeración del grande no choque con la del chico.
        auto bd = prueba::Entorno::abrir(base());
        bd->ejecutar(QStringLiteral("DELETE FROM [8264Reten]"));
        bd->ejecutar(QStringLiteral("DELETE FROM UltRet"));
        bd.reset();
        const QString largo = QDir(archivos_).filePath(QStringLiteral("RetGrande.txt"));
        escribirRetenciones(largo, grande);
        c = prueba::correrPrograma(*entorno_, orden(largo), opciones());
        QVERIFY2(c.codigo == 0, qPrintable(c.error));
        QVERIFY(c.salida.contains(QStringLiteral("Retenciones: %1\n").arg(grande)));
        // Los hijos esperados son solo estos dos, y el chico vino primero: el pico ahora es el del grande.
        const long picoGrande = picoHijosKiB();
        qInfo("pico de memoria: %ld KiB con %d líneas, %ld KiB con %d", picoChico, grande / 2, picoGrande, grande);
        QVERIFY2(picoGrande < 100 * 1024, qPrintable(QString::number(picoGrande)));
        QVERIFY2(picoGrande - picoChico < 8 * 1024, qPrintable(QStringLiteral("%1 → %2").arg(picoChico).arg(picoGrande)));
    }

    // El programa muere a la fuerza en distintos momentos de la importación de 100.000 líneas. Cada vez
    // la base abre sana, con las 100.000 filas o ninguna y UltRet de acuerdo, y la apertura deja la
    // carpeta limpia. Al final el mismo archivo se importa entero: un corte no deja nada que lo impida.
    void corteEnLaMitad_data() {
        QTest::addColumn<int>("espera");      // ms desde el arranque; -1: cuando la base empieza a crecer
        QTest::newRow("50 ms") << 50;
        QTest::newRow("200 ms") << 200;
        QTest::newRow("500 ms") << 500;
        QTest::newRow("llenando la tabla") << -1;
    }
    void corteEnLaMitad() {
        QFETCH(int, espera);
        const QString archivo = QDir(archivos_).filePath(QStringLiteral("RetCorte.txt"));
        escribirRetenciones(archivo, 100000);
        const qint64 tamanoInicial = QFileInfo(base()).size();

        QProcess p;
        prueba::iniciarPrograma(p, *entorno_, orden(archivo), opciones());
        QElapsedTimer t;
        t.start();
        if (espera >= 0) {
            QThread::msleep(espera);
        } else {
            // La tabla de trabajo va al final del archivo de la base: cuando crece un mega, se está llenando.
            while (QFileInfo(base()).size() < tamanoInicial + (1 << 20) && p.state() == QProcess::Running && t.elapsed() < 60000)
                QThread::msleep(5);
        }
        const bool vivo = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished(10000);
        if (!vivo) qInfo("la importación terminó antes del corte");

        {
            auto bd = prueba::Entorno::abrir(base());
            QCOMPARE(bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const int filas = bd->escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Reten]")).toInt();
            QVERIFY2(filas == 0 || filas == 100000, qPrintable(QString::number(filas)));
            // Diez sucursales de 10.000 certificados: UltRet las tiene todas en 10.000 o no tiene ninguna.
            const QVariantList ultRet = bd->filas(QStringLiteral("SELECT COUNT(*), MIN(nCorrela), MAX(nCorrela) FROM UltRet")).value(0);
            if (filas == 0) {
                QCOMPARE(ultRet.value(0).toInt(), 0);
            } else {
                QCOMPARE(ultRet.value(0).toInt(), 10);
                QCOMPARE(ultRet.value(1).toInt(), 10000);
                QCOMPARE(ultRet.value(2).toInt(), 10000);
            }
        }

        // Arrancado otra vez, el programa importa el archivo entero (o, si ya había entrado, lo rechaza
        // entero) y no queda nada del corte en las carpetas: ni el diario de la transacción a medias ni
        // un registro sin terminar.
        auto bd = prueba::Entorno::abrir(base());
        const bool yaEstaba = bd->escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Reten]")).toInt() == 100000;
        bd.reset();
        const prueba::Corrida c = prueba::correrPrograma(*entorno_, orden(archivo), opciones());
        QCOMPARE(c.codigo, yaEstaba ? 1 : 0);
        bd = prueba::Entorno::abrir(base());
        QCOMPARE(bd->escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Reten]")).toInt(), 100000);
        QCOMPARE(bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        bd.reset();
        QVERIFY2(sobrantes().isEmpty(), qPrintable(sobrantes().join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TstImportacionGrande)
#include "tst_importaciongrande.moc"
