// Arranque: primera vez, carpeta recordada, conversión, clave anterior, base dañada y módulos.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include "apoyo/entorno.h"
#include "core/arranque.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/selector.h"

using namespace rvx;

namespace {
// Checks how Arranque::prepararBase finds, creates, converts and opens the base on start. Each
// slot places the delivered or an older file in some folder and may record a folder with
// escribirPerfil. GrabadorMensajes scripts the answer to each question and records every message
// shown. After prepararBase the slot checks the return value, the messages and the files left in
// each folder. It also checks the Path saved in the profile and the connection reached through
// bd() and estado().
const QString kPregunta = QStringLiteral("¿La base de datos se encuentra ubicada en este equipo?");

// Reads the folder saved under RVX-VARNO/Path in the ini profile; an empty string means nothing
// was saved.
QString pathDelPerfil(const prueba::Entorno& e) {
    return QSettings(e.perfil(), QSettings::IniFormat).value(QStringLiteral("RVX-VARNO/Path")).toString();
}
// Plain file names sorted by name, so comparisons do not depend on directory order.
QStringList archivos(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name); }
}  // namespace

class TstArranque : public QObject {
    Q_OBJECT

private slots:
    // Runs after every slot; closing the shared connection keeps one slot from leaving it open for
    // the next.
    void cleanup() { cerrarBaseDatos(); }

    // With only the delivered file in the application folder, answering Si to the single question
    // renames it to RVX-VARNO.mdb in place. That folder is saved as Path and the base is left
    // open.
    void primeraVezSiRenombraLaEntregada() {
        prueba::Entorno e;
        e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        GrabadorMensajes m;
        m.responder(Si);
        Arranque a;
        QVERIFY(a.prepararBase());
        QCOMPARE(m.mostrados.size(), 1);
        QCOMPARE(m.mostrados[0].texto, kPregunta);
        QCOMPARE(m.mostrados[0].titulo, QStringLiteral("RVX-VARNO"));
        QCOMPARE(m.mostrados[0].botones, Botones::SiNoCancelar);
        QCOMPARE(archivos(e.carpetaApp()), QStringList{QStringLiteral("RVX-VARNO.mdb")});
        QCOMPARE(pathDelPerfil(e), e.carpetaApp());
        QVERIFY(bd().existeTabla(QStringLiteral("8264Con")));
    }

    void primeraVezInstaladoCopiaLaEntregadaALosDatosDelUsuario() {
        prueba::Entorno e;
        e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        // A file named instalado in the application folder makes prepararBase copy the delivered
        // base into a RVX-Varno folder under XDG_DATA_HOME instead of renaming it.
        QFile marca(QDir(e.carpetaApp()).filePath(QStringLiteral("instalado")));
        QVERIFY(marca.open(QIODevice::WriteOnly));
        marca.close();
        const QString datosUsuario = e.ruta(QStringLiteral("xdg"));
        // XDG_DATA_HOME points inside the environment and is unset right after prepararBase,
        // before any assertion can return early.
        qputenv("XDG_DATA_HOME", datosUsuario.toLocal8Bit());
        GrabadorMensajes m;
        m.responder(Si);
        Arranque a;
        const bool listo = a.prepararBase();
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(listo);
        QCOMPARE(m.textos(), QStringList{kPregunta});
        // La carpeta instalada queda como estaba; la base del usuario es una copia que él puede escribir.
        QCOMPARE(archivos(e.carpetaApp()), (QStringList{QStringLiteral("RVX-Provi.mdb"), QStringLiteral("instalado")}));
        const QString carpeta = QDir(datosUsuario).filePath(QStringLiteral("RVX-Varno"));
        QCOMPARE(pathDelPerfil(e), carpeta);
        QCOMPARE(archivos(carpeta), QStringList{QStringLiteral("RVX-VARNO.mdb")});
        QVERIFY(QFileInfo(QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb"))).permissions() & QFile::WriteOwner);
        QVERIFY(bd().existeTabla(QStringLiteral("8264Con")));
    }

    // Answering No makes prepararBase ask elegirArchivo for the file. A lower-case rvx-varno.mdb
    // is accepted, and its folder is saved.
    void primeraVezNoEligeOtraCarpeta() {
        prueba::Entorno e;
        const QString datos = e.ruta(QStringLiteral("DATOS"));
        e.copiarEntregada(datos, QStringLiteral("rvx-varno.mdb"));
        GrabadorMensajes m;
        m.responder(No);
        Arranque a;
        QString tituloPedido, filtroPedido;
        // The stub records the title and filter it was called with and returns the lower-case
        // file.
        a.elegirArchivo = [&](const QString& titulo, const QString& filtro) {
            tituloPedido = titulo;
            filtroPedido = filtro;
            return QDir(datos).filePath(QStringLiteral("rvx-varno.mdb"));
        };
        QVERIFY(a.prepararBase());
        QCOMPARE(tituloPedido, QStringLiteral("Seleccione la ubicación de la base de datos"));
        // El selector muestra el filtro como "Rvx-Varno.mdb", sin su patrón, y el patrón acepta el
        // nombre en cualquier caja.
        const FiltrosSelector filtros = filtrosSelector(filtroPedido);
        QVERIFY(filtros.ocultarPatrones);
        QCOMPARE(filtros.filtros.size(), 1);
        QVERIFY(filtros.filtros[0].startsWith(QStringLiteral("Rvx-Varno.mdb (")));
        // section keeps the text after the first '(' and chopped drops the closing ')', leaving
        // the bare wildcard pattern.
        const QString patron = filtros.filtros[0].section(QLatin1Char('('), 1).chopped(1);
        // Every casing of the name must match the pattern, while another name must not.
        for (const char* nombre : {"rvx-varno.mdb", "RVX-VARNO.MDB", "Rvx-Varno.mdb"})
            QVERIFY(QRegularExpression(QRegularExpression::wildcardToRegularExpression(patron)).match(QString::fromUtf8(nombre)).hasMatch());
        QVERIFY(!QRegularExpression(QRegularExpression::wildcardToRegularExpression(patron)).match(QStringLiteral("otra.mdb")).hasMatch());
        QCOMPARE(pathDelPerfil(e), datos);
        QCOMPARE(estado().ArchivoBase, QDir(datos).filePath(QStringLiteral("rvx-varno.mdb")));
    }

    // Three ways the first start ends without a base: Cancelar, No with an empty choice, and No
    // with a file of another name. Each row lists the messages expected, in order.
    void primeraVezSinElegirOCancelando_data() {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("elegido");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("cancelar") << int(Cancelar) << QString() << QStringList{kPregunta};
        QTest::newRow("no y no elige nada") << int(No) << QString()
                                            << QStringList{kPregunta, QStringLiteral("Debe seleccionar la ubicación de la base de datos para poder ejecutar la aplicación.")};
        QTest::newRow("no y elige otro nombre") << int(No) << QStringLiteral("/tmp/otra.mdb")
                                                << QStringList{kPregunta, QStringLiteral("Error 5\nEl archivo elegido debe llamarse RVX-VARNO.mdb.")};
    }
    void primeraVezSinElegirOCancelando() {
        QFETCH(int, respuesta);
        QFETCH(QString, elegido);
        QFETCH(QStringList, textos);
        prueba::Entorno e;
        e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        GrabadorMensajes m;
        m.responder(Respuesta(respuesta));
        Arranque a;
        a.elegirArchivo = [&](const QString&, const QString&) { return elegido; };
        // In every row nothing is saved to the profile and the delivered file keeps its name.
        QVERIFY(!a.prepararBase());
        QCOMPARE(m.textos(), textos);
        QCOMPARE(pathDelPerfil(e), QString());
        QCOMPARE(archivos(e.carpetaApp()), QStringList{QStringLiteral("RVX-Provi.mdb")});
    }

    // With no file anywhere, answering Si leads to a second message titled Error, with the
    // critical icon, whose text starts with Error 53.
    void siSinNingunArchivoTerminaConElError() {
        prueba::Entorno e;
        GrabadorMensajes m;
        m.responder(Si);
        Arranque a;
        QVERIFY(!a.prepararBase());
        QCOMPARE(m.mostrados.size(), 2);
        QVERIFY(m.mostrados[1].texto.startsWith(QStringLiteral("Error 53\n")));
        QCOMPARE(m.mostrados[1].titulo, QStringLiteral("Error"));
        QCOMPARE(m.mostrados[1].icono, Icono::Critico);
    }

    // A saved Path outside the application folder is used as it is, even with both files present.
    // No message appears, the delivered file keeps its fingerprint, and RVX-VARNO.mdb there is
    // opened.
    void otraCarpetaConAmbosArchivosNoConvierteNiRenombra() {
        prueba::Entorno e;
        const QString otra = e.ruta(QStringLiteral("otra"));
        e.copiarEntregada(otra, QStringLiteral("RVX-VARNO.mdb"));
        const QString entregada = e.copiarEntregada(otra, QStringLiteral("RVX-Provi.mdb"));
        const QByteArray huella = prueba::huella(entregada);
        escribirPerfil(kSeccionPerfil, kClavePath, otra);
        GrabadorMensajes m;
        Arranque a;
        QVERIFY(a.prepararBase());
        QVERIFY(m.mostrados.isEmpty());
        QCOMPARE(archivos(otra), (QStringList{"RVX-Provi.mdb", "RVX-VARNO.mdb"}));
        QCOMPARE(prueba::huella(entregada), huella);
        QCOMPARE(estado().ArchivoBase, QDir(otra).filePath(QStringLiteral("RVX-VARNO.mdb")));
    }

    void carpetaDeLaAplicacionConAmbosConvierte() {
        prueba::Entorno e;
        // The older file is copied under claveAnterior, and the contact is written through a
        // connection opened with that same key.
        const QString vieja = e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-VARNO.mdb"), claveAnterior());
        prueba::Entorno::abrir(vieja, claveAnterior())
            ->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'PEREZ', 'D')"));
        e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        escribirPerfil(kSeccionPerfil, kClavePath, e.carpetaApp());
        GrabadorMensajes m;
        QStringList cartel;
        Arranque a;
        // Receives the progress texts shown during the conversion.
        a.textoCartel = [&](const QString& t) { cartel << t; };
        QVERIFY(a.prepararBase());
        QCOMPARE(cartel, (QStringList{"Actualizando...", "Compactando..."}));
        QCOMPARE(archivos(e.carpetaApp()), (QStringList{"BD.OLD", "RVX-VARNO.mdb"}));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), QStringLiteral("PEREZ"));
    }

    // Un paso de la conversión que da 3381 (un padrón viejo sin tipo de contribuyente) se pasa por
    // alto: la conversión termina y no se repite en el próximo arranque.
    void conversionConUnCampoQueNoExiste() {
        prueba::Entorno e;
        const QString vieja = e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-VARNO.mdb"));
        {
            auto bd = prueba::Entorno::abrir(vieja);
            // A contacts table without cTipoCont. The step that needs that column is skipped, no
            // message appears, and the contact still ends up with 'D'.
            bd->ejecutar(QStringLiteral("DROP TABLE [8264Con]"));
            bd->ejecutar(QStringLiteral("CREATE TABLE [8264Con] (nCuit DOUBLE, cRazSoc TEXT(30))"));
            bd->ejecutar(QStringLiteral("INSERT INTO [8264Con] VALUES (20123456786, 'PEREZ')"));
        }
        e.copiarEntregada(e.carpetaApp(), QStringLiteral("RVX-Provi.mdb"));
        escribirPerfil(kSeccionPerfil, kClavePath, e.carpetaApp());
        GrabadorMensajes m;
        Arranque a;
        QVERIFY(a.prepararBase());
        QVERIFY(m.mostrados.isEmpty());
        QCOMPARE(archivos(e.carpetaApp()), (QStringList{"BD.OLD", "RVX-VARNO.mdb"}));
        QCOMPARE(bd().filas(QStringLiteral("SELECT cRazSoc, cTipoCont FROM [8264Con]")),
                 (QList<QVariantList>{{QStringLiteral("PEREZ"), QStringLiteral("D")}}));
    }

    // A base under the previous key is left under the current one. Afterwards it opens without
    // naming a key, and opening it with claveAnterior throws.
    void baseConLaClaveAnteriorQuedaConLaActual() {
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")), QStringLiteral("RVX-VARNO.mdb"), claveAnterior());
        escribirPerfil(kSeccionPerfil, kClavePath, e.ruta(QStringLiteral("d")));
        Arranque a;
        QVERIFY(a.prepararBase());
        // The shared connection is closed before the file is reopened on a connection of its own.
        cerrarBaseDatos();
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, prueba::Entorno::abrir(archivo, claveAnterior()));
    }

    // Con la apertura adelantada el arranque da lo mismo que sin ella: la base común queda abierta,
    // una con la clave anterior pasa a la actual y una conversión se hace igual.
    void aperturaAdelantada_data() {
        // One row per kind of file, named by caso: an ordinary base, one under the previous key,
        // and one that needs conversion.
        QTest::addColumn<QString>("caso");
        QTest::newRow("común") << "comun";
        QTest::newRow("clave anterior") << "clave";
        QTest::newRow("conversión") << "conversion";
    }
    void aperturaAdelantada() {
        QFETCH(QString, caso);
        prueba::Entorno e;
        // Only the conversion case uses the application folder, next to the delivered file copied
        // below.
        const QString carpeta = caso == QLatin1String("conversion") ? e.carpetaApp() : e.ruta(QStringLiteral("d"));
        const QString archivo =
            e.copiarEntregada(carpeta, QStringLiteral("RVX-VARNO.mdb"), caso == QLatin1String("clave") ? claveAnterior() : QString());
        prueba::Entorno::abrir(archivo, caso == QLatin1String("clave") ? claveAnterior() : QString())
            ->ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'PEREZ', 'D')"));
        if (caso == QLatin1String("conversion")) e.copiarEntregada(carpeta, QStringLiteral("RVX-Provi.mdb"));
        escribirPerfil(kSeccionPerfil, kClavePath, carpeta);
        GrabadorMensajes m;
        Arranque a;
        // adelantarApertura is called before prepararBase, and every check afterwards expects the
        // result given without it.
        a.adelantarApertura();
        QVERIFY(a.prepararBase());
        QVERIFY(m.mostrados.isEmpty());
        QCOMPARE(estado().ArchivoBase, QDir(carpeta).filePath(QStringLiteral("RVX-VARNO.mdb")));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), QStringLiteral("PEREZ"));
        const QStringList esperados = caso == QLatin1String("conversion") ? QStringList{"BD.OLD", "RVX-VARNO.mdb"}
                                                                          : QStringList{"RVX-VARNO.mdb"};
        QCOMPARE(archivos(carpeta), esperados);
        // After closing, the file opens without naming a key in all three cases.
        cerrarBaseDatos();
        QVERIFY(prueba::Entorno::abrir(archivo)->existeTabla(QStringLiteral("8264Con")));
    }

    // Los temporales que dejó un programa muerto a mitad de una compactación se borran al arrancar; los
    // recientes (de otra ejecución que puede seguir trabajando) y los ajenos quedan.
    void arranqueBorraTemporalesAbandonados() {
        prueba::Entorno e;
        const QString carpeta = e.ruta(QStringLiteral("d"));
        e.copiarEntregada(carpeta);
        escribirPerfil(kSeccionPerfil, kClavePath, carpeta);
        // An hour back marks a temporary as old; RVX_nuevo1.tmp keeps its fresh time.
        const QDateTime viejo = QDateTime::currentDateTime().addSecs(-3600);
        for (const QString& nombre : {QStringLiteral("RVX_ab12CD.tmp"), QStringLiteral("RVX_ab12CD.tmp-journal"), QStringLiteral("RVX_nuevo1.tmp"),
                                      QStringLiteral("RV_ajeno.tmp")}) {
            QFile f(QDir(carpeta).filePath(nombre));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("resto");
            f.flush();
            if (nombre != QLatin1String("RVX_nuevo1.tmp")) QVERIFY(f.setFileTime(viejo, QFileDevice::FileModificationTime));
        }
        GrabadorMensajes m;
        Arranque a;
        QVERIFY(a.prepararBase());
        QVERIFY(m.mostrados.isEmpty());
        // Only the old RVX_ temporary and its -journal are removed; RV_ajeno.tmp is old but lacks
        // the RVX_ prefix.
        QCOMPARE(archivos(carpeta), (QStringList{"RVX-VARNO.mdb", "RVX_nuevo1.tmp", "RV_ajeno.tmp"}));
    }

    // 1024 'Z' bytes written over the start of the file make it unreadable. prepararBase must fail
    // with a single Error 3049 message and leave no base in estado().
    void baseDanadaTerminaUnaSolaVez() {
        prueba::Entorno e;
        const QString archivo = e.copiarEntregada(e.ruta(QStringLiteral("d")));
        {
            // The QFile closes at the end of the block, so the damage is on disk before
            // prepararBase opens the file.
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(1024, 'Z'));
        }
        escribirPerfil(kSeccionPerfil, kClavePath, e.ruta(QStringLiteral("d")));
        GrabadorMensajes m;
        Arranque a;
        QVERIFY(!a.prepararBase());
        QCOMPARE(m.mostrados.size(), 1);
        QVERIFY(m.mostrados[0].texto.startsWith(QStringLiteral("Error 3049\n")));
        QCOMPARE(m.mostrados[0].titulo, QStringLiteral("Error"));
        QVERIFY(!estado().BaseDatos);
    }
};

QTEST_GUILESS_MAIN(TstArranque)
#include "tst_arranque.moc"
