// "Importar Retenciones y Percepciones" desde el menú de la ventana principal, como lo usa el usuario:
// el selector de archivos (con la elección que encola la prueba) trae un archivo de retenciones limpio
// y uno de percepciones con una línea mala; la barra dice "Espere por favor..." y el archivo que se
// importa, la base queda exclusiva mientras tanto y compartida después, el aviso del registro y la
// ventana con "Resultados.log"; en la base, las retenciones y ninguna percepción.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>
#include <optional>

#include "apoyo/entorno.h"
#include "common/ventanas/ventanaregistro.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/errorbd.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "core/selector.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "exchange/importacionagentes.h"
#include "exchange/ventanas/menus_importacion.h"

using namespace rvx;

namespace {

// Una retención de 1.000,00 al 2,5 % del concepto 11 (27,50 con el adicional), certificado 01-000001.
const QByteArray kRetencion = QByteArray("20123456786" "01000001" "30500010912") + QByteArray("PROVEEDOR DEL ARCHIVO").leftJustified(30) +
                              QByteArray("SAN MARTIN 100").leftJustified(50) + "15032026" "00000002750" "11" "00000100000" "0250";

// Los textos de la barra de estado de la ventana principal, a medida que se pintan; y, mientras se
// importa un archivo, si otra conexión pudo leer la base.
class Barra : public QObject {
public:
    Barra(QLabel* panel, QString archivo) : panel_(panel), archivo_(std::move(archivo)) { panel->installEventFilter(this); }
    QStringList textos;
    std::optional<bool> otraLeyoDurante;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint || (!textos.isEmpty() && textos.last() == panel_->text())) return false;
        textos << panel_->text();
        if (panel_->text().startsWith(QLatin1String("Importando")) && !otraLeyoDurante) {
            try {
                auto otra = prueba::Entorno::abrir(archivo_);
                otra->escalar(QStringLiteral("SELECT count(*) FROM [8264Reten]"));
                otraLeyoDurante = true;
            } catch (...) {
                otraLeyoDurante = false;
            }
        }
        return false;
    }

private:
    QLabel* panel_;
    QString archivo_;
};

int cuenta(const char* tabla) { return bd().escalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(QLatin1String(tabla))).toInt(); }

}  // namespace

class TstDialogosIntercambio : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    QString base_;

    QString escribir(const QString& nombre, const QByteArray& contenido) {
        const QString ruta = entorno_->ruta(QStringLiteral("archivos/") + nombre);
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size()) qFatal("no se pudo escribir el archivo");
        return ruta;
    }

private slots:
    void initTestCase() { registrarMenusImportacion(); }
    void init() {
        entorno_ = std::make_unique<prueba::Entorno>();
        base_ = QDir(entorno_->baseDeTrabajo()).filePath(QStringLiteral("RVX-VARNO.mdb"));
        fijarHoy(QDate(2026, 4, 1));
        bd().ejecutarGuion(QStringLiteral(
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont) VALUES (30500010912, 'PROVEEDOR REGISTRADO', 'I');"));
    }
    void cleanup() {
        if (QWidget* r = ventanaRegistro()) delete r;
        fijarHoy(QDate());
        cerrarBaseDatos();
        entorno_.reset();
    }

    void importarDesdeElMenu() {
        const QString ret = escribir(QStringLiteral("Ret0326.txt"), kRetencion + "\r\n");
        const QString per = escribir(QStringLiteral("Per0326.txt"), "20123456786 LINEA CORTA\r\n");
        MDIfrmPpal principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        auto* panel = principal.findChild<QLabel*>(QStringLiteral("Msg"));
        QVERIFY(panel);
        Barra barra(panel, base_);
        GrabadorSelector selector;
        selector.elegirLuego(QStringList{ret, per});
        GrabadorMensajes mensajes;

        principal.findChild<QAction*>(QStringLiteral("mnuUtilidadesImportar"))->trigger();

        // Lo que se pidió al selector de archivos.
        QCOMPARE(selector.pedidos.size(), 1);
        const PedidoSeleccion& pedido = selector.pedidos[0];
        QCOMPARE(int(pedido.tipo), int(TipoSeleccion::AbrirArchivos));
        QCOMPARE(pedido.titulo, QStringLiteral("Importación de Retenciones y Percepciones"));
        QCOMPARE(pedido.filtro, QStringLiteral("Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|"
                                               "Retenciones Y Percepciones|Per*.txt;Ret*.txt"));
        QCOMPARE(QDir(pedido.inicio).absolutePath(), QDir(rutaAplicacion()).absolutePath());
        QCOMPARE(pedido.temaAyuda, 42);

        // La barra, en orden; la base, exclusiva mientras se importaba.
        QCOMPARE(barra.textos.mid(barra.textos.indexOf(QStringLiteral("Espere por favor..."))),
                 (QStringList{QStringLiteral("Espere por favor..."), QStringLiteral("Importando Ret0326.txt..."),
                              QStringLiteral("Importando Per0326.txt..."), QString()}));
        QCOMPARE(barra.otraLeyoDurante, std::optional<bool>(false));

        // El aviso y la ventana con el registro.
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("Se ha generado el archivo 'Resultados.log'"));
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Importación"));
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Informacion);
        QWidget* ventana = ventanaRegistro();
        QVERIFY(ventana);
        QVERIFY(ventana->isVisible());
        QVERIFY(ventana->windowTitle().startsWith(QStringLiteral("Resultados.log - ")));
        const QString log = ventana->findChild<QPlainTextEdit*>(QStringLiteral("txtRegistro"))->toPlainText().remove(QLatin1Char('\r'));
        const QStringList lineas = log.split(QLatin1Char('\n'));
        QVERIFY2(lineas.contains(QDir::toNativeSeparators(ret) + QStringLiteral(" importado sin errores.")), qPrintable(log));
        QVERIFY2(lineas.contains(QStringLiteral("[00001][20123456786]: Entrada de longitud inválida.")), qPrintable(log));
        QVERIFY2(lineas.contains(QStringLiteral("Se importaron (1) Retenciones desde '%1'.").arg(QDir::toNativeSeparators(ret))), qPrintable(log));
        QVERIFY2(lineas.contains(QStringLiteral("(0) Percepciones importadas desde '%1'.").arg(QDir::toNativeSeparators(per))), qPrintable(log));
        QFile archivoLog(QDir(rutaAplicacion()).filePath(QStringLiteral("Resultados.log")));
        QVERIFY(archivoLog.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(archivoLog.readAll()).remove(QLatin1Char('\r')), log);

        // Las filas; y la base compartida otra vez: otra conexión lee lo importado.
        QCOMPARE(bd().filas(QStringLiteral("SELECT nCuit, nRet, nCuit3, FecRet, nImpuesto, nAdicional FROM [8264Reten]")),
                 (QList<QVariantList>{{20123456786.0, 1000001.0, 30500010912.0, QStringLiteral("2026-03-15"), 25.0, 2.5}}));
        QCOMPARE(cuenta("8264Percep"), 0);
        QCOMPARE(prueba::Entorno::abrir(base_)->escalar(QStringLiteral("SELECT count(*) FROM [8264Reten]")).toInt(), 1);
    }

    // Sin elegir nada no pasa nada: ni aviso, ni registro, ni ventana.
    void sinElegirNada() {
        MDIfrmPpal principal;
        GrabadorSelector selector;
        GrabadorMensajes mensajes;
        principal.findChild<QAction*>(QStringLiteral("mnuUtilidadesImportar"))->trigger();
        QCOMPARE(selector.pedidos.size(), 1);
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(!ventanaRegistro());
        QVERIFY(!QFile::exists(QDir(rutaAplicacion()).filePath(QStringLiteral("Resultados.log"))));
        QCOMPARE(principal.mensajeActual(), QString());
    }
};

QTEST_MAIN(TstDialogosIntercambio)
#include "tst_dialogosintercambio.moc"
