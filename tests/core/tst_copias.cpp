// Copias de seguridad sobre archivos reales: hechas y comprobadas, las diez últimas, cada trabajo de
// riesgo deja la suya, una copia que no se puede hacer detiene el trabajo sin tocar la base, la
// restauración con su pregunta, y las órdenes "copias" y "restaurar" con el programa de verdad.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "agents/cierre.h"
#include "apoyo/entorno.h"
#include "apoyo/ordenes.h"
#include "apoyo/programa.h"
#include "core/actualizacion.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "exchange/datosfijos.h"
#include "exchange/ordenimportar.h"
#include "settings/ventanas/frmCopias.h"
#include "settings/ventanas/menus_copias.h"

using namespace rvx;

namespace {

const Cuit kAgente(20123456786);
constexpr uid_t kNadie = 65534;

void agregar(BaseDatos& b, double cuit) {
    b.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'CONTRIBUYENTE', 'I')"), {cuit});
}

bool tiene(BaseDatos& b, double cuit) {
    return b.escalar(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ?"), {cuit}).toInt() == 1;
}

// Tres retenciones del agente en marzo de 2001, para el cierre.
void retencionesDeMarzo(BaseDatos& b) {
    b.ejecutarGuion(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, FecRet, cCodComp) VALUES "
                                   "(20123456786, 1, '2001-03-01', ' '), (20123456786, 2, '2001-03-15', ' '), (20123456786, 3, '2001-03-31', ' ')"));
}

int retenciones(BaseDatos& b) { return b.escalar(QStringLiteral("SELECT count(*) FROM [8264Reten]")).toInt(); }

mode_t modo(const QString& archivo) {
    struct stat s {};
    ::stat(QFile::encodeName(archivo).constData(), &s);
    return s.st_mode & 07777;
}

QStringList archivosEn(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

}  // namespace

class TstCopias : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString carpeta_;

    QString archivo() const { return QDir(carpeta_).filePath(QStringLiteral("RVX-VARNO.mdb")); }
    QString copias() const { return QDir(carpeta_).filePath(QStringLiteral("Copias")); }

private slots:
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        carpeta_ = entorno_->baseDeTrabajo();
    }

    void cleanup() {
        cerrarBaseDatos();
        entorno_.reset();
    }

    // La copia lleva la clave, el modo y el contenido de la base; el motor la lee entera; no queda nada
    // más en la carpeta.
    void copiaHechaYComprobada() {
        agregar(bd(), 20000000001.0);
        ::chmod(QFile::encodeName(archivo()).constData(), 0640);
        const QString copia = hacerCopia(bd());
        QCOMPARE(QFileInfo(copia).absolutePath(), copias());
        QVERIFY2(QRegularExpression(QStringLiteral("^RVX-VARNO \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.mdb$"))
                     .match(QFileInfo(copia).fileName())
                     .hasMatch(),
                 qPrintable(copia));
        QCOMPARE(modo(copia), mode_t(0640));
        QCOMPARE(QFileInfo(copia).ownerId(), QFileInfo(archivo()).ownerId());
        QCOMPARE(archivosEn(copias()), QStringList{QFileInfo(copia).fileName()});
        {
            auto leida = prueba::Entorno::abrir(copia);
            QCOMPARE(leida->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QVERIFY(tiene(*leida, 20000000001.0));
            QCOMPARE(leida->escalar(QStringLiteral("SELECT count(*) FROM [8264Rub]")), bd().escalar(QStringLiteral("SELECT count(*) FROM [8264Rub]")));
            QCOMPARE(leida->versionUsuario(), bd().versionUsuario());
        }
        try {
            BaseDatos::abrir(copia, false, QStringLiteral(";PWD=otra"));
            QFAIL("la copia se abrió sin su clave");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.numero(), errbd::BaseDanada);
        }
        const auto lista = listarCopias(archivo());
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].tamano, QFileInfo(copia).size());
    }

    // Una base abierta con su propia clave (otra que la de la base de trabajo, o ninguna) se copia con
    // esa: el estado compartido no decide la clave de la copia.
    void copiaConLaClaveDeSuBase_data() {
        QTest::addColumn<QString>("clave");
        QTest::newRow("otra clave") << QStringLiteral("OTRA-CLAVE");
        QTest::newRow("sin cifrar") << QString();
    }
    void copiaConLaClaveDeSuBase() {
        QFETCH(QString, clave);
        const QString otra = entorno_->ruta(QStringLiteral("otra"));
        QDir().mkpath(otra);
        const QString archivoOtro = QDir(otra).filePath(QStringLiteral("RVX-VARNO.mdb"));
        crearBaseDesdeDatos(QStringLiteral(RVX_DIR_DATOS), archivoOtro, clave);
        QString copia;
        {
            auto propia = BaseDatos::abrir(archivoOtro, false, QStringLiteral(";PWD=") + clave);
            agregar(*propia, 20000000001.0);
            copia = hacerCopia(*propia);
        }
        auto leida = BaseDatos::abrir(copia, false, QStringLiteral(";PWD=") + clave);
        QCOMPARE(leida->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QVERIFY(tiene(*leida, 20000000001.0));
    }

    // Once copias seguidas (varias en el mismo segundo): ningún nombre se repite, y quedan las diez
    // últimas, de la más nueva a la más vieja. Un archivo ajeno en la carpeta no se toca.
    void laUndecimaBorraLaMasVieja() {
        QDir().mkpath(copias());
        QFile ajeno(QDir(copias()).filePath(QStringLiteral("notas.txt")));
        QVERIFY(ajeno.open(QIODevice::WriteOnly));
        ajeno.close();
        QStringList hechas;
        for (int i = 0; i < 11; ++i) {
            agregar(bd(), 20000000100.0 + i);
            hechas << hacerCopia(bd());
        }
        QCOMPARE(QSet<QString>(hechas.begin(), hechas.end()).size(), 11);
        QVERIFY(!QFile::exists(hechas[0]));
        for (int i = 1; i < 11; ++i) QVERIFY2(QFile::exists(hechas[i]), qPrintable(hechas[i]));
        const auto lista = listarCopias(archivo());
        QCOMPARE(lista.size(), 10);
        QCOMPARE(lista.first().archivo, hechas.last());
        QCOMPARE(lista.last().archivo, hechas[1]);
        // La última tiene las once filas; la más vieja que queda, dos.
        QVERIFY(tiene(*prueba::Entorno::abrir(lista.first().archivo), 20000000110.0));
        auto vieja = prueba::Entorno::abrir(lista.last().archivo);
        QVERIFY(tiene(*vieja, 20000000101.0));
        QVERIFY(!tiene(*vieja, 20000000102.0));
        QVERIFY(QFile::exists(ajeno.fileName()));
    }

    // Cada trabajo de riesgo deja su copia antes de empezar, con lo que la base tenía antes.
    void cadaTrabajoDejaSuCopia_data() {
        QTest::addColumn<QString>("trabajo");
        QTest::newRow("cierre de período") << "cierre";
        QTest::newRow("compactación") << "compactacion";
        QTest::newRow("datos fijos") << "datos-fijos";
        QTest::newRow("importación") << "importar";
    }
    void cadaTrabajoDejaSuCopia() {
        QFETCH(QString, trabajo);
        retencionesDeMarzo(bd());
        GrabadorMensajes mensajes;
        if (trabajo == QLatin1String("cierre")) {
            QCOMPARE(cierre::CerrarPeriodo(bd(), kAgente, 2001, 3, {true, false, false}).retenciones, 3);
        } else if (trabajo == QLatin1String("compactacion")) {
            QVERIFY(CompactarBase());
        } else if (trabajo == QLatin1String("datos-fijos")) {
            const QString transferencia = entorno_->ruta(QStringLiteral("transf"));
            QDir().mkpath(transferencia);
            intercambio::ExportarDatosFijos(bd(), transferencia, false);
            QVERIFY(listarCopias(archivo()).isEmpty());
            intercambio::ActualizarDatosFijos(bd(), intercambio::BuscarTransferencia(transferencia),
                                              [](const intercambio::TablaFija&, const std::function<void()>& r) {
                                                  r();
                                                  return true;
                                              });
        } else {
            registrarOrdenImportar();
            QFile ret(entorno_->ruta(QStringLiteral("Ret1.txt")));
            QVERIFY(ret.open(QIODevice::WriteOnly));
            ret.write("renglon que no es de retenciones\r\n");
            ret.close();
            cerrarBaseDatos();
            prueba::correrOrden({QStringLiteral("importar"), QStringLiteral("--carpeta"), carpeta_, ret.fileName()});
        }
        const auto lista = listarCopias(archivo());
        QCOMPARE(lista.size(), 1);
        QCOMPARE(retenciones(*prueba::Entorno::abrir(lista[0].archivo)), 3);
    }

    // La conversión copia la base del usuario antes de tocar nada; sin copia no empieza, y los dos
    // archivos quedan como estaban.
    void conversionSinCopiaNoEmpieza() {
        cerrarBaseDatos();
        const QString app = entorno_->carpetaApp();
        const QString entregada = entorno_->copiarEntregada(app, QStringLiteral("RVX-Provi.mdb"));
        const QString vieja = entorno_->copiarEntregada(app, QStringLiteral("RVX-VARNO.mdb"));
        agregar(*prueba::Entorno::abrir(vieja), 20000000001.0);
        // Un archivo donde iría la carpeta de copias: no se puede copiar (tampoco siendo administrador).
        QFile estorbo(QDir(app).filePath(QStringLiteral("Copias")));
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();
        const QByteArray huellaVieja = prueba::huella(vieja), huellaEntregada = prueba::huella(entregada);
        const QStringList antes = archivosEn(app);
        try {
            ConvertirBaseAnterior(app, claveActual(), claveAnterior());
            QFAIL("la conversión empezó sin copia");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.descripcion().endsWith(kNoSeCopio), qPrintable(e.descripcion()));
        }
        QCOMPARE(prueba::huella(vieja), huellaVieja);
        QCOMPARE(prueba::huella(entregada), huellaEntregada);
        QCOMPARE(archivosEn(app), antes);

        QVERIFY(estorbo.remove());
        ConvertirBaseAnterior(app, claveActual(), claveAnterior());
        const auto lista = listarCopias(QDir(app).filePath(QStringLiteral("RVX-VARNO.mdb")));
        QCOMPARE(lista.size(), 1);
        QVERIFY(tiene(*prueba::Entorno::abrir(lista[0].archivo), 20000000001.0));
    }

    // Con la carpeta de copias de solo lectura, cada orden de riesgo se niega (1) con el aviso y la causa,
    // y la base queda idéntica. Quien corre las pruebas como administrador no siente los permisos: el
    // programa corre entonces como "nobody".
    void copiaFallidaDetieneElTrabajo_data() {
        QTest::addColumn<QStringList>("orden");
        QTest::newRow("cerrar-periodo") << QStringList{"cerrar-periodo", "--cuit", "20-12345678-6", "--periodo", "03/2001", "--retenciones"};
        QTest::newRow("compactar") << QStringList{"compactar"};
        QTest::newRow("datos-fijos") << QStringList{"datos-fijos", "TRANSF"};
        QTest::newRow("importar") << QStringList{"importar", "RET"};
    }
    void copiaFallidaDetieneElTrabajo() {
        QFETCH(QStringList, orden);
        retencionesDeMarzo(bd());
        const QString transferencia = entorno_->ruta(QStringLiteral("transf"));
        QDir().mkpath(transferencia);
        ::chmod(QFile::encodeName(intercambio::ExportarDatosFijos(bd(), transferencia, false)).constData(), 0644);
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Loca]"));  // la actualización las volvería a poner
        const QString ret = entorno_->ruta(QStringLiteral("Ret1.txt"));
        QFile f(ret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        orden.replaceInStrings(QRegularExpression(QStringLiteral("^TRANSF$")), transferencia);
        orden.replaceInStrings(QRegularExpression(QStringLiteral("^RET$")), ret);
        orden.insert(1, QStringLiteral("--carpeta"));
        orden.insert(2, carpeta_);
        cerrarBaseDatos();
        QDir().mkpath(copias());
        for (const QString& r : {entorno_->raiz(), transferencia}) ::chmod(QFile::encodeName(r).constData(), 0755);
        ::chmod(QFile::encodeName(carpeta_).constData(), 0777);
        for (const QString& a : {archivo(), ret}) ::chmod(QFile::encodeName(a).constData(), 0666);
        ::chmod(QFile::encodeName(copias()).constData(), 0555);
        const QByteArray huella = prueba::huella(archivo());
        prueba::OpcionesPrograma opciones;
        opciones.carpetaAplicacion = entorno_->carpetaApp();
        QDir().mkpath(opciones.carpetaAplicacion);
        ::chmod(QFile::encodeName(opciones.carpetaAplicacion).constData(), 0777);
        if (::geteuid() == 0)
            opciones.enElHijo = [] {
                if (::setgid(kNadie) != 0 || ::setuid(kNadie) != 0) ::_exit(99);
            };
        const prueba::Corrida c = prueba::correrPrograma(*entorno_, orden, opciones);
        ::chmod(QFile::encodeName(copias()).constData(), 0755);
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.error.contains(kNoSeCopio), qPrintable(c.error));
        QVERIFY2(c.error.contains(QStringLiteral("permiso")), qPrintable(c.error));
        QVERIFY2(c.salida.isEmpty() || !c.salida.contains(QStringLiteral("Retenciones: 3")), qPrintable(c.salida));
        QCOMPARE(prueba::huella(archivo()), huella);
        QCOMPARE(archivosEn(copias()), QStringList());
        QVERIFY(!QFile::exists(QDir(opciones.carpetaAplicacion).filePath(QStringLiteral("Resultados.log"))));
    }

    // La ventana: la pregunta nombra la fecha de la copia; "No" no cambia nada; "Sí" copia antes la
    // base actual, pone la elegida en su lugar y la deja abierta.
    void restaurarConSuPregunta() {
        agregar(bd(), 20000000001.0);
        hacerCopia(bd());
        agregar(bd(), 20000000002.0);
        const CopiaSeguridad elegida = listarCopias(archivo()).first();
        const QString fecha = elegida.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
                              elegida.fecha.toString(QStringLiteral("HH:mm:ss"));
        frmCopias ventana;
        auto* grilla = ventana.findChild<QTableWidget*>(QStringLiteral("dbgCopias"));
        QVERIFY(grilla);
        QCOMPARE(grilla->rowCount(), 1);
        QCOMPARE(grilla->item(0, 2)->text(), elegida.nombre());

        GrabadorMensajes mensajes;
        mensajes.responder(No);
        QVERIFY(!ventana.Restaurar());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY2(mensajes.mostrados[0].texto.contains(QStringLiteral("¿Desea restaurar la copia de seguridad del %1?").arg(fecha)),
                 qPrintable(mensajes.mostrados[0].texto));
        QCOMPARE(mensajes.mostrados[0].botones, Botones::SiNo);
        QVERIFY(tiene(bd(), 20000000002.0));
        QCOMPARE(listarCopias(archivo()).size(), 1);

        mensajes.responder(Si);
        QVERIFY(ventana.Restaurar());
        QCOMPARE(mensajes.textos().last(), QStringLiteral("Se restauró la copia de seguridad del %1.").arg(fecha));
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        QVERIFY(tiene(bd(), 20000000001.0));
        QVERIFY(!tiene(bd(), 20000000002.0));
        // La base de antes quedó como la copia más nueva, y la lista de la ventana la muestra.
        const auto lista = listarCopias(archivo());
        QCOMPARE(lista.size(), 2);
        QVERIFY(tiene(*prueba::Entorno::abrir(lista.first().archivo), 20000000002.0));
        QCOMPARE(grilla->rowCount(), 2);
    }

    void elMenuAbreLasCopias() {
        registrarMenusCopias();
        MDIfrmPpal principal;
        QAction* a = principal.findChild<QAction*>(QStringLiteral("mnuCopiasSeguridad"));
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        QVERIFY(principal.findChild<QMenu*>(QStringLiteral("mnuSistema"))->actions().contains(a));
    }

    // Una base actual que ni siquiera se abre (primera página dañada) no impide restaurar: se guarda tal
    // cual, fuera de la lista.
    void restaurarSobreUnaBaseIlegible() {
        agregar(bd(), 20000000001.0);
        const QString copia = hacerCopia(bd());
        cerrarBaseDatos();
        {
            QFile f(archivo());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(1024, char(0x5a)));
        }
        const QByteArray danada = prueba::huella(archivo());
        const QString respaldo = restaurarCopia(archivo(), copia, QStringLiteral(";PWD=") + claveActual());
        QVERIFY2(respaldo.endsWith(QStringLiteral(" dañada.mdb")), qPrintable(respaldo));
        QCOMPARE(prueba::huella(respaldo), danada);
        QCOMPARE(listarCopias(archivo()).size(), 1);
        QVERIFY(tiene(*prueba::Entorno::abrir(archivo()), 20000000001.0));
    }

    // Con el programa de verdad: "copias" lista nombre, fecha y tamaño; "restaurar" pone la copia y deja
    // la base anterior como copia; una copia que no existe se rechaza sin tocar nada.
    void ordenesDesdeAfuera() {
        agregar(bd(), 20000000001.0);
        const QString copia = hacerCopia(bd());
        agregar(bd(), 20000000002.0);
        cerrarBaseDatos();
        const QString nombre = QFileInfo(copia).fileName();

        const auto lista = prueba::correrPrograma(*entorno_, {QStringLiteral("copias"), QStringLiteral("--carpeta"), carpeta_});
        QCOMPARE(lista.codigo, 0);
        const QStringList campos = lista.salida.trimmed().split(QLatin1Char('\t'));
        QCOMPARE(campos.size(), 3);
        QCOMPARE(campos[0], nombre);
        QCOMPARE(campos[1], listarCopias(archivo()).first().fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        QCOMPARE(campos[2].toLongLong(), QFileInfo(copia).size());

        const QByteArray huella = prueba::huella(archivo());
        const auto falta = prueba::correrPrograma(*entorno_, {QStringLiteral("restaurar"), QStringLiteral("--carpeta"), carpeta_,
                                                              QStringLiteral("RVX-VARNO 1999-01-01 00.00.00.mdb")});
        QCOMPARE(falta.codigo, 1);
        QVERIFY2(falta.error.contains(QStringLiteral("No existe la copia")), qPrintable(falta.error));
        QCOMPARE(prueba::correrPrograma(*entorno_, {QStringLiteral("restaurar"), QStringLiteral("--carpeta"), carpeta_}).codigo, 2);
        QCOMPARE(prueba::huella(archivo()), huella);

        const auto r = prueba::correrPrograma(*entorno_, {QStringLiteral("restaurar"), QStringLiteral("--carpeta"), carpeta_, nombre});
        QCOMPARE(r.codigo, 0);
        QVERIFY2(r.salida.startsWith(QStringLiteral("Restaurada: ")), qPrintable(r.salida));
        {
            auto restaurada = prueba::Entorno::abrir(archivo());
            QVERIFY(tiene(*restaurada, 20000000001.0));
            QVERIFY(!tiene(*restaurada, 20000000002.0));
        }
        const auto despues = prueba::correrPrograma(*entorno_, {QStringLiteral("copias"), QStringLiteral("--carpeta"), carpeta_});
        const QStringList renglones = despues.salida.trimmed().split(QLatin1Char('\n'));
        QCOMPARE(renglones.size(), 2);
        QVERIFY(renglones[1].startsWith(nombre + QLatin1Char('\t')));
        const QString anterior = QDir(copias()).filePath(renglones[0].section(QLatin1Char('\t'), 0, 0));
        QVERIFY(tiene(*prueba::Entorno::abrir(anterior), 20000000002.0));
    }
};

QTEST_MAIN(TstCopias)
#include "tst_copias.moc"
