// Una base con una página dañada en el medio abre sin decir nada (al abrir solo se lee el esquema): el
// chequeo rápido que corre en otro hilo cuando la ventana principal ya está a la vista lo nota, lo dice
// una vez y ofrece "Reparar..."; el usuario puede seguir trabajando.
#include <QFile>
#include <QtTest>

#include "apoyo/entorno.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/verificacion.h"
#include "core/ventanas/MDIfrmPpal.h"

using namespace rvx;

namespace {

const QString kAviso = QStringLiteral("La verificación de la base de datos encontró páginas dañadas:");

// Una tabla grande, para que el medio del archivo sean hojas de datos y no el esquema.
QString baseDanada(const prueba::Entorno& e) {
    const QString carpeta = e.ruta(QStringLiteral("d"));
    const QString archivo = e.copiarEntregada(carpeta);
    {
        auto bd = prueba::Entorno::abrir(archivo);
        Transaccion t(*bd);
        for (int i = 1; i <= 3000; ++i)
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, ?, 'I')"),
                         {20000000000.0 + i, QStringLiteral("CONTRIBUYENTE NÚMERO %1").arg(i)});
        t.confirmar();
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadWrite)) return {};
    f.seek(f.size() / 1024 / 2 * 1024);
    f.write(QByteArray(1024, char(0x5a)));
    return archivo;
}

}  // namespace

class TstBaseDanada : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { cerrarBaseDatos(); }

    void elChequeoVeLoQueLaAperturaNo() {
        prueba::Entorno e;
        const QString conexion = QStringLiteral(";PWD=") + claveActual();
        const QString sana = e.copiarEntregada(e.ruta(QStringLiteral("s")));
        QCOMPARE(danosDeLaBase(sana, conexion), QString());
        const QString danada = baseDanada(e);
        QVERIFY(!danada.isEmpty());
        prueba::Entorno::abrir(danada)->escalar(QStringLiteral("SELECT count(*) FROM [8264Loca]"));  // abre y lee sin quejarse
        QVERIFY(!danosDeLaBase(danada, conexion).isEmpty());
        // Un archivo que no está no es un archivo dañado: no hay nada que decir.
        QCOMPARE(danosDeLaBase(e.ruta(QStringLiteral("no/RVX-VARNO.mdb")), conexion), QString());
    }

    // Lo dice una sola vez; con "No" la ventana sigue con la base abierta y nada se repara.
    void avisaUnaVezYSeSigue() {
        prueba::Entorno e;
        const QString archivo = baseDanada(e);
        prueba::Entorno::abrirBaseDeTrabajo(QFileInfo(archivo).absolutePath());
        GrabadorMensajes mensajes;
        mensajes.responder(No);
        MDIfrmPpal ventana;
        ventana.mostrar();
        QTRY_COMPARE_WITH_TIMEOUT(mensajes.mostrados.size(), 1, 30000);
        const Mensaje& aviso = mensajes.mostrados[0];
        QVERIFY2(aviso.texto.startsWith(kAviso), qPrintable(aviso.texto));
        QVERIFY(aviso.texto.endsWith(QStringLiteral("¿Desea ir a Reparar... ahora?")));
        QCOMPARE(aviso.botones, Botones::SiNo);
        QCOMPARE(aviso.temaAyuda, 16);
        QTest::qWait(1000);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        QVERIFY(bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Loca]")).toInt() > 0);
        QVERIFY(!QFile::exists(archivo + QStringLiteral(".dañada")));
    }

    // Con "Sí", la reparación de siempre (con su pregunta): el original queda aparte y la base reparada
    // pasa el chequeo.
    void conSiRepara() {
        prueba::Entorno e;
        const QString archivo = baseDanada(e);
        prueba::Entorno::abrirBaseDeTrabajo(QFileInfo(archivo).absolutePath());
        GrabadorMensajes mensajes;
        mensajes.responder(Si);
        mensajes.responder(Si);
        MDIfrmPpal ventana;
        ventana.mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(mensajes.mostrados.size() >= 3, 30000);
        QVERIFY(mensajes.mostrados[0].texto.startsWith(kAviso));
        QCOMPARE(mensajes.mostrados[1].texto, QStringLiteral("¿Desea reparar la base de datos?"));
        QVERIFY(QFile::exists(archivo + QStringLiteral(".dañada")));
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        QCOMPARE(bd().escalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }

    // Una base sana no da ningún aviso.
    void unaBaseSanaNoDiceNada() {
        prueba::Entorno e;
        prueba::Entorno::abrirBaseDeTrabajo(QFileInfo(e.copiarEntregada(e.ruta(QStringLiteral("d")))).absolutePath());
        GrabadorMensajes mensajes;
        MDIfrmPpal ventana;
        ventana.mostrar();
        QTest::qWait(3000);
        QCOMPARE(mensajes.textos(), QStringList());
    }
};

QTEST_MAIN(TstBaseDanada)
#include "tst_base_danada.moc"
