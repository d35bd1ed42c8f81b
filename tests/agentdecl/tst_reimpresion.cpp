// Los dos diálogos de reimpresión (frmp310, la declaración jurada; frmP380, el volante de pago)
// manejados con el teclado sobre una base con una declaración y un volante guardados. Lo impreso sale
// por el camino de siempre sin impresora: una copia PDF por hoja en la carpeta "CarpetaPDF", en el
// orden en que se imprimió; de cada copia se leen el texto y los códigos, y los códigos se comparan con
// los que deben salir de lo guardado.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "agentdecl/ventanas/frmP380.h"
#include "agentdecl/ventanas/frmp310.h"
#include "agentdecl/ventanas/menus_reimpresion.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/codigos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "declaration/impresiondeclaracion.h"
#include "declaration/ventanas/frmp210.h"
#include "payments/impresionvolante.h"
#include "payments/ventanas/frmp460.h"

using namespace rvx;

namespace {

constexpr qint64 kCuit = 20123456786;
const QString kNombre = QStringLiteral("Peñaloza Ñandú");
const QString kAvisoCopia = QStringLiteral("La copia se guardó como PDF en:\n");

// Declaración de 2001/03 (vencimiento 20/04/2001) con un renglón de 10.000,00 al 10 %, retenciones
// de dos agentes y una percepción; y el volante de 2001/03 de 1.234,56 (1.000,00 de Ingresos Brutos,
// su adicional y 134,56 de multa).
void cargarDatos(BaseDatos& b) {
    b.ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                              "SELECT ?, ?, 'D', 'San Martín', 1234, MIN(nCodLoc) FROM [8264Loca]"),
               {double(kCuit), kNombre});
    b.ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota, nMontoImp, nImpuesto) "
                              "SELECT ?, 1, MIN(nCodRubro), 10, 10000, 1000 FROM [8264Rub] WHERE nAlicuota > 0"),
               {double(kCuit)});
    b.ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nCuit, nAnoDec, nMesDec, nTipoDDJJ, FecVenc) VALUES (?, 2001, 3, 1, '2001-04-20')"),
               {double(kCuit)});
    b.ejecutar(QStringLiteral("INSERT INTO [8264CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 200103, 6, '2001-04-20')"));
    const QString fila = QStringLiteral("INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) VALUES (?, ?, ?, 200103, ?, ?)");
    b.ejecutar(fila, {double(kCuit), 1, 30712345671.0, 25.5, QStringLiteral("R")});
    b.ejecutar(fila, {double(kCuit), 2, 30500010912.0, 50.0, QStringLiteral("R")});
    b.ejecutar(fila, {double(kCuit), 1, 27234567891.0, 10.0, QStringLiteral("P")});
    b.ejecutar(QStringLiteral("INSERT INTO [8264Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, nMulta) "
                              "VALUES (?, 2001, 3, '2001-04-20', 1000, 100, 134.56)"),
               {double(kCuit)});
}

QByteArray codigo(const QString& pdf, const QString& formato) {
    QTemporaryDir dir;
    return prueba::leerCodigo(prueba::rasterizar(pdf, dir.path(), 1), formato);
}

}  // namespace

class TstReimpresion : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;
    QString carpetaPDF_;

    template <class D>
    std::unique_ptr<D> abrir() {
        auto d = std::make_unique<D>();
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d.get())) qWarning("el diálogo no se activó");
        return d;
    }

    // Entra al campo, escribe y sale con Enter, como el usuario.
    static void escribirYSalir(QWidget* dialogo, const QString& nombre, const QString& texto) {
        QLineEdit* c = prueba::campo(dialogo, nombre);
        prueba::reemplazar(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }

    // Las copias impresas, en el orden en que salieron: cada una avisó dónde quedó su PDF.
    QStringList copias() const {
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados)
            if (m.texto.startsWith(kAvisoCopia)) r << m.texto.mid(kAvisoCopia.size());
        return r;
    }
    // Con RVX_PRUEBA_SALIDA, la imagen del diálogo para mirarla.
    static void guardarImagen(QWidget* dialogo) {
        if (const QString s = qEnvironmentVariable("RVX_PRUEBA_SALIDA"); !s.isEmpty())
            dialogo->grab().save(QDir(s).filePath(dialogo->objectName() + QStringLiteral(".png")));
    }
    QStringList otrosMensajes() const {
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados)
            if (!m.texto.startsWith(kAvisoCopia)) r << m.texto;
        return r;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        QDir().mkpath(entorno_->carpetaApp() + QStringLiteral("/reports"));
        for (const QString& p : {declaracion::kPlantillaDeclaracion, declaracion::kPlantillaAnexo, volante::kPlantilla})
            QVERIFY(QFile::copy(QStringLiteral(RVX_DIR_APLICACION "/reports/") + p, entorno_->carpetaApp() + QStringLiteral("/reports/") + p));
        carpetaPDF_ = entorno_->ruta(QStringLiteral("impresiones"));
        escribirPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF"), carpetaPDF_);
        cargarDatos(bd());
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }
    void cleanup() {
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // frmp310 en papel: la declaración dos veces, el anexo de retenciones dos veces y el de
    // percepciones dos veces, con sus marcas; los códigos, los que salen de lo guardado (con el nombre
    // del contribuyente en el PDF417, aunque la ventana de la declaración nunca se mostró).
    void declaracionEnPapel() {
        REQUIERE("pdftotext", "poppler-utils");
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        auto d = abrir<frmp310>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Impresión Formulario  201"));
        escribirYSalir(d.get(), QStringLiteral("MECuit"), QStringLiteral("20123456786"));
        QCOMPARE(prueba::etiqueta(d.get(), QStringLiteral("lblRazon"))->text(), kNombre);
        QVERIFY(prueba::campo(d.get(), QStringLiteral("mskAno"))->hasFocus());
        escribirYSalir(d.get(), QStringLiteral("mskAno"), QStringLiteral("2001"));
        escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("03"));
        QVERIFY(d->ventanaDeclaracion()->cargada());
        guardarImagen(d.get());
        QVERIFY(!d->ventanaDeclaracion()->isVisible());
        // Enter sobre "Imprimir", que tiene el foco después del mes.
        QPushButton* imprimir = prueba::boton(d.get(), QStringLiteral("CmdImprimir"));
        QVERIFY(imprimir->hasFocus());
        QTest::keyClick(imprimir, Qt::Key_Return);
        QVERIFY2(otrosMensajes().isEmpty(), qPrintable(otrosMensajes().join(u'\n')));

        const QStringList pdfs = copias();
        QCOMPARE(pdfs.size(), 6);
        const QStringList formas{"SI2201", "SI2201", "SI2202", "SI2202", "SI2203", "SI2203"};
        const QStringList marcas{"Para RVX", "P/Contribuyente", "Para RVX", "P/ Contribuyente", "Para RVX", "P/ Contribuyente"};
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(QFileInfo(pdfs[i]).fileName().startsWith(formas[i]), qPrintable(pdfs[i]));
            const QString texto = prueba::textoPDF(pdfs[i]);
            QVERIFY2(texto.contains(marcas[i]) && texto.contains(kNombre), qPrintable(texto));
        }
        QVERIFY(prueba::textoPDF(pdfs[0]).contains(QStringLiteral("10.000,00")));

        // Lo que debe salir de la declaración guardada, armado con las reglas del formulario.
        declaracion::Declaracion pedida = declaracion::LimpiarForma(Cuit(kCuit));
        pedida.encabezado.anio = 2001;
        pedida.encabezado.mes = 3;
        const declaracion::Carga carga = declaracion::CargarForma(bd(), pedida, QString());
        QCOMPARE(int(carga.resultado), int(declaracion::ResultadoCarga::Cargada));
        const declaracion::Declaracion& g = carga.declaracion;
        const QString pdf417 = declaracion::DatosPDF417Declaracion({g, kNombre});
        QCOMPARE(pdf417.mid(29, 30), kNombre.leftJustified(30, u' '));
        const QString digitos = declaracion::DigitosBarrasDeclaracion(g);
        QVERIFY(digitos.startsWith(QStringLiteral("20120123456786200103")) && digitos.endsWith(QStringLiteral("20010420")));
        QCOMPARE(QString::fromLatin1(codigo(pdfs[0], QStringLiteral("Code128"))), digitos + u'0');
        QCOMPARE(codigo(pdfs[0], QStringLiteral("PDF417")), TextoAnsi(pdf417));
        QCOMPARE(codigo(pdfs[1], QStringLiteral("PDF417")), TextoAnsi(pdf417));
        QCOMPARE(codigo(pdfs[2], QStringLiteral("PDF417")),
                 declaracion::DatosPDF417Anexo(g, declaracion::kRetencion, declaracion::LeerAgentesAnexo(bd(), g, declaracion::kRetencion)).toLatin1());
        QCOMPARE(codigo(pdfs[5], QStringLiteral("PDF417")),
                 (QStringLiteral("203") + QStringLiteral("20123456786") + QStringLiteral("200103") + QStringLiteral("001") +
                  QStringLiteral("27234567891") + QStringLiteral("00000001000"))
                     .toLatin1());
        QCOMPARE(prueba::hijo<QStatusBar>(d.get(), QStringLiteral("sbr310"))->currentMessage(), QString());
    }

    // frmP380: el C.U.I.T. trae el período del volante guardado; en papel salen las dos copias con los
    // códigos del volante guardado.
    void volanteEnPapel() {
        REQUIERE("pdftotext", "poppler-utils");
        REQUIERE("pdftoppm", "poppler-utils");
        REQUIERE("ZXingReader", "zxing-cpp-tools");
        auto d = abrir<frmP380>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Impresion Formulario si2301"));
        escribirYSalir(d.get(), QStringLiteral("MECuit"), QStringLiteral("20123456786"));
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("mskAno"))->text(), QStringLiteral("2001"));
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("mskMes"))->text(), QStringLiteral("3"));
        QCOMPARE(prueba::etiqueta(d.get(), QStringLiteral("lblRazon"))->text(), kNombre);
        guardarImagen(d.get());
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("CmdImprimir")), Qt::LeftButton);
        QVERIFY2(otrosMensajes().isEmpty(), qPrintable(otrosMensajes().join(u'\n')));
        const QStringList pdfs = copias();
        QCOMPARE(pdfs.size(), 2);
        QVERIFY(prueba::textoPDF(pdfs[0]).contains(QStringLiteral("Para RVX")));
        QVERIFY(prueba::textoPDF(pdfs[1]).contains(QStringLiteral("Para Contribuyente")));
        const auto guardado = volante::DatosGuardados(bd(), Cuit(kCuit));
        QVERIFY(guardado);
        QCOMPARE(QString::fromLatin1(codigo(pdfs[0], QStringLiteral("Code128"))),
                 QStringLiteral("301") + QStringLiteral("20123456786") + QStringLiteral("2001") + QStringLiteral("03") +
                     QStringLiteral("00000123456") + QStringLiteral("20010420") + u'0');
        for (const QString& pdf : pdfs) QCOMPARE(codigo(pdf, QStringLiteral("PDF417")), TextoAnsi(volante::TextoPDF417(*guardado)));
    }

    // La vista previa muestra solo la copia del Organismo y no deja nada impreso.
    void vistaPrevia_data() {
        QTest::addColumn<bool>("declaracion");
        QTest::newRow("frmp310") << true;
        QTest::newRow("frmP380") << false;
    }
    void vistaPrevia() {
        QFETCH(bool, declaracion);
        std::unique_ptr<QDialog> d;
        if (declaracion) d = abrir<frmp310>();
        else d = abrir<frmP380>();
        escribirYSalir(d.get(), QStringLiteral("MECuit"), QStringLiteral("20123456786"));
        if (declaracion) {
            escribirYSalir(d.get(), QStringLiteral("mskAno"), QStringLiteral("2001"));
            escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("3"));
        }
        int paginas = -1;
        prueba::cuandoAparezca([&](QPrintPreviewDialog* vista) {
            auto* w = vista->findChild<QPrintPreviewWidget*>();
            paginas = w ? w->pageCount() : -1;
            vista->close();
        });
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("CmdPreView")), Qt::LeftButton);
        QCOMPARE(paginas, 1);
        QVERIFY2(mensajes_->mostrados.isEmpty(), qPrintable(mensajes_->textos().join(u'\n')));
        QVERIFY(!QDir(carpetaPDF_).exists() || QDir(carpetaPDF_).isEmpty());
    }

    // Los avisos al dejar un campo, y el campo que queda con el foco.
    void avisos_data() {
        QTest::addColumn<bool>("declaracion");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("mensajes");
        QTest::newRow("frmp310, dígito verificador") << true << QStringLiteral("MECuit") << QStringLiteral("20123456787") << QStringList{"Error|C.U.I.T. Inválido."};
        QTest::newRow("frmp310, año de tres cifras") << true << QStringLiteral("mskAno") << QStringLiteral("201") << QStringList{"Error|Año inválido."};
        QTest::newRow("frmp310, mes vacío") << true << QStringLiteral("mskMes") << QStringLiteral("") << QStringList{"Error|Mes inválido."};
        QTest::newRow("frmp310, mes 13") << true << QStringLiteral("mskMes") << QStringLiteral("13") << QStringList{"Error|Mes inválido."};
        QTest::newRow("frmP380, dígito verificador") << false << QStringLiteral("MECuit") << QStringLiteral("20123456787") << QStringList{"Error|C.U.I.T. Inválido."};
        QTest::newRow("frmP380, año 1900, sin aviso") << false << QStringLiteral("mskAno") << QStringLiteral("1900") << QStringList{};
        QTest::newRow("frmP380, año 9001, sin aviso") << false << QStringLiteral("mskAno") << QStringLiteral("9001") << QStringList{};
        QTest::newRow("frmP380, mes 13, sin aviso") << false << QStringLiteral("mskMes") << QStringLiteral("13") << QStringList{};
    }
    void avisos() {
        QFETCH(bool, declaracion);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, mensajes);
        std::unique_ptr<QDialog> d;
        if (declaracion) d = abrir<frmp310>();
        else d = abrir<frmP380>();
        escribirYSalir(d.get(), campo, texto);
        QStringList vistos;
        for (const Mensaje& m : mensajes_->mostrados) vistos << m.titulo + u'|' + m.texto;
        QCOMPARE(vistos, mensajes);
        // El campo queda señalado, con el foco y con lo escrito.
        QVERIFY(prueba::campo(d.get(), campo)->hasFocus());
        QCOMPARE(Cuit::sinSeparadores(prueba::campo(d.get(), campo)->text()), texto);
    }

    // frmP380 con un contribuyente sin volante: el aviso y nada cargado.
    void volanteInexistente() {
        bd().ejecutar(QStringLiteral("DELETE FROM [8264Pagos]"));
        auto d = abrir<frmP380>();
        escribirYSalir(d.get(), QStringLiteral("MECuit"), QStringLiteral("20123456786"));
        QCOMPARE(mensajes_->textos(), QStringList{volante::kSinVolantes});
        QCOMPARE(mensajes_->mostrados[0].titulo, QStringLiteral("Atención"));
        QCOMPARE(mensajes_->mostrados[0].icono, Icono::Informacion);
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("mskAno"))->text(), QString());
        QCOMPARE(d->ventanaVolante()->nCuit, 0.0);
        // Sin período, "Imprimir" no hace nada.
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("CmdImprimir")), Qt::LeftButton);
        QCOMPARE(mensajes_->mostrados.size(), 1);
    }

    // Los dos comandos del menú "&Impresiones" abren sus diálogos.
    void menus() {
        registrarMenusReimpresion();
        MDIfrmPpal principal;
        for (const auto& [menu, titulo] : {std::pair{"mnuImpDDJJContribuyenteDirecto", "Impresión Formulario  201"},
                                          std::pair{"mnuVolanteDePago", "Impresion Formulario si2301"}}) {
            QAction* accion = principal.findChild<QAction*>(QString::fromLatin1(menu));
            QVERIFY2(accion && accion->isEnabled(), menu);
            QString abierto;
            prueba::cuandoAparezca([&](QDialog* dialogo) {
                abierto = dialogo->windowTitle();
                dialogo->reject();
            });
            accion->trigger();
            QCOMPARE(abierto, QString::fromUtf8(titulo));
        }
    }
};

QTEST_MAIN(TstReimpresion)
#include "tst_reimpresion.moc"
