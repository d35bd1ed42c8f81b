// Las ventanas de los listados manejadas con el teclado: frmP350 y frmP360 (vencimiento del calendario,
// páginas, controles y las dos copias), frmP340 (pestañas, lista sin anulados y el estado que deja
// imprimir) y frmP370 (el aviso sin habilitados, la elección del agente y su listado). Lo impreso sale
// sin impresora: una copia PDF por hoja en la carpeta "CarpetaPDF", en el orden en que se imprimió.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "agentdecl/listados.h"
#include "agentdecl/ventanas/frmP340.h"
#include "agentdecl/ventanas/frmP350.h"
#include "agentdecl/ventanas/frmP360.h"
#include "agentdecl/ventanas/frmP370.h"
#include "agentdecl/ventanas/menus_declaraciones_agente.h"
#include "agents/pagosacuenta.h"
#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/lecturapdf.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/ventanas/campofecha.h"
#include "common/ventanas/frmIrA.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/ventanas/MDIfrmPpal.h"

using namespace rvx;

namespace {

// Prefix of the message shown after each printed copy. copias() cuts it off to get the PDF path
// and otros() uses it to leave these messages out, so it must match the shown text exactly,
// newline included.
const QString kAvisoCopia = QStringLiteral("La copia se guardó como PDF en:\n");

// Inserts one retention for the fixed agent C.U.I.T. with nRet equal to 1000000 plus numero, so
// retencion(3, ...) writes nRet 1000003 and estado(3) reads that same row back. The estado
// argument goes to cCodComp and efectivo to nImpEvo; every other amount is the same for all rows.
void retencion(int numero, const QString& fecha, const QString& estado, double efectivo = 0) {
    // The bound values follow the placeholders in order: row number, name built from the number,
    // date, status and cash amount.
    bd().ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, "
                                 "nCantUnit, nImpuesto, nAdicional, cCodComp, nImpEvo, nImpCheq) VALUES (20123456786, ?, 30500010912, ?, "
                                 "'BELGRANO 77', ?, 11, 4000, 2.5, 100, 10, ?, ?, 0)"),
                  {1000000 + numero, QStringLiteral("FINCA %1").arg(numero), fecha, estado, efectivo});
}

}  // namespace

// init() and cleanup() run around every test function, so each test gets a new environment and
// database and sees no rows from another test. Messages the windows show are recorded in
// mensajes_, and the tests read them through copias() and otros().
class TstListadosVentanas : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records every message the windows show. Tests clear mostrados between steps so that each
    // comparison sees only the messages from the last action.
    std::unique_ptr<GrabadorMensajes> mensajes_;
    // Folder that receives one PDF per printed copy. init() sets it and writes it to the profile
    // under "CarpetaPDF".
    QString carpetaPDF_;

    // Creates the dialog, shows it and waits until it is the active window, so keystrokes and
    // focus checks reach it. If activation times out it only warns and the test goes on.
    template <class D>
    std::unique_ptr<D> abrir() {
        auto d = std::make_unique<D>();
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d.get())) qWarning("el diálogo no se activó");
        guardarImagen(d.get());
        return d;
    }
    // Con RVX_PRUEBA_SALIDA, la imagen del diálogo para mirarla.
    static void guardarImagen(QWidget* dialogo, const QString& sufijo = QString()) {
        // The image is saved only when RVX_PRUEBA_SALIDA is non-empty. The file name is the
        // dialog's objectName plus the suffix, so two grabs with the same suffix write to the same
        // file.
        if (const QString s = qEnvironmentVariable("RVX_PRUEBA_SALIDA"); !s.isEmpty())
            dialogo->grab().save(QDir(s).filePath(dialogo->objectName() + sufijo + QStringLiteral(".png")));
    }
    // Entra al campo, escribe y sale con Enter, como el usuario.
    static void escribirYSalir(QWidget* dialogo, const QString& nombre, const QString& texto) {
        // Enter fires the window's field-exit handling. The avisos rows and the due-date checks
        // depend on it; prueba::reemplazar alone does not fire it.
        QLineEdit* c = prueba::campo(dialogo, nombre);
        prueba::reemplazar(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }
    // Las copias impresas, en el orden en que salieron, y los demás mensajes.
    QStringList copias() const {
        // The paths keep the order of mostrados, so index 0 is the first copy printed.
        QStringList r;
        for (const Mensaje& m : mensajes_->mostrados)
            if (m.texto.startsWith(kAvisoCopia)) r << m.texto.mid(kAvisoCopia.size());
        return r;
    }
    QStringList otros() const {
        QStringList r;
        // Each entry is "title|text", so one string compare checks both the dialog title and the
        // message.
        for (const Mensaje& m : mensajes_->mostrados)
            if (!m.texto.startsWith(kAvisoCopia)) r << m.titulo + u'|' + m.texto;
        return r;
    }
    QString estado(int numero) const {
        return bd().escalar(QStringLiteral("SELECT cCodComp FROM [8264Reten] WHERE nRet = ?"), {1000000 + numero}).toString();
    }

private slots:
    // Spanish (Argentina) is set as the default locale before the windows are built, so numbers
    // are formatted with that locale; pagos() expects the amount 1234.5 to print as "1.234,50".
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo(QStringLiteral("datos"));
        // Report files are copied from the application's reports folder into the environment's app
        // folder. mkpath runs first because QFile::copy does not create folders and
        // rpt/crpp370.rpt needs the rpt subfolder.
        const QDir origen(QStringLiteral(RVX_DIR_APLICACION "/reports"));
        QDir(entorno_->carpetaApp()).mkpath(QStringLiteral("reports/rpt"));
        for (const QString& p : {QStringLiteral("crppSI2212.rpt"), QStringLiteral("crppsi2222.rpt"), QStringLiteral("rpt/crpp370.rpt"),
                                 QStringLiteral("crppsi2213.rpt"), QStringLiteral("crppsi2214.rpt")})
            QVERIFY(QFile::copy(origen.filePath(p), entorno_->carpetaApp() + QStringLiteral("/reports/") + p));
        // The PDF folder sits inside the environment, so cleanup() removes the copies along with
        // the rest.
        carpetaPDF_ = entorno_->ruta(QStringLiteral("impresiones"));
        escribirPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF"), carpetaPDF_);
        // The agent record the windows find by C.U.I.T. Its locality is the smallest code present
        // in [8264Loca], so no particular code has to exist.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (20123456786, 'BODEGAS DEL SOL SA', 'D', 'SAN MARTIN', 1250, (SELECT MIN(nCodLoc) FROM [8264Loca]))"));
        // Mayo de 2024 declarado en las dos declaraciones.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264ParAgen] (nCuit, nPeriRet, nCodEstR, nPeriPer, nCodEstP) VALUES (20123456786, 52024, 1, 52024, 1)"));
        // A new recorder for each test, so mostrados starts empty.
        mensajes_ = std::make_unique<GrabadorMensajes>();
    }
    // Tears down in the reverse order of init(): the recorder first, then the database is closed,
    // then the environment is reset.
    void cleanup() {
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // frmP350 con el teclado: el nombre al dejar la C.U.I.T., el mes con su cero, el vencimiento del
    // concepto 8; "Páginas" 3 a 2 da el error 25000 sin imprimir; con "Todas", las dos copias; un mes
    // sin declarar se rechaza.
    void detalleRetenciones() {
        // Retention 1 is status "B" with cash 110 and retention 2 is status "A". The second copy
        // is later expected to show "01-000001" and "Anulado".
        retencion(1, QStringLiteral("2024-05-03"), QStringLiteral("B"), 110);
        retencion(2, QStringLiteral("2024-05-04"), QStringLiteral("A"));
        auto d = abrir<frmP350>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Detalle de Retenciones"));
        escribirYSalir(d.get(), QStringLiteral("msknCuit"), QStringLiteral("20123456786"));
        QCOMPARE(prueba::etiqueta(d.get(), QStringLiteral("lblcRazSoc"))->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        escribirYSalir(d.get(), QStringLiteral("mskAno"), QStringLiteral("2024"));
        escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("5"));
        // Leaving the month field pads "5" to "05".
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("mskMes"))->text(), QStringLiteral("05"));
        auto* vencimiento = prueba::campo(d.get(), QStringLiteral("fudFechaVencimiento"));
        // The due date is computed by the window and the field stays disabled, so the user cannot
        // type it.
        QCOMPARE(vencimiento->text(), QStringLiteral("13/06/2024"));
        QVERIFY(!vencimiento->isEnabled());

        // Las páginas: "Desde:" y "Hasta:" solo con "Páginas".
        const auto opciones = d->findChildren<QRadioButton*>(QStringLiteral("optPaginas"));
        // Both radio buttons share the objectName "optPaginas". Index 0 starts checked and keeps
        // the range fields disabled; index 1 enables them.
        QCOMPARE(opciones.size(), 2);
        auto* desde = prueba::campo(d.get(), QStringLiteral("mskDesde"));
        auto* hasta = prueba::campo(d.get(), QStringLiteral("mskHasta"));
        QVERIFY(opciones[0]->isChecked() && !desde->isEnabled() && !hasta->isEnabled());
        // The click lands 5 pixels from the left edge at half height, so it hits the button itself
        // and not an empty area.
        QTest::mouseClick(opciones[1], Qt::LeftButton, {}, QPoint(5, opciones[1]->height() / 2));
        QVERIFY(desde->isEnabled() && hasta->isEnabled());
        // From 3 to 2: the range starts after it ends, so printing must stop with error 25000 and
        // produce no copy.
        prueba::reemplazar(desde, QStringLiteral("3"));
        prueba::reemplazar(hasta, QStringLiteral("2"));
        guardarImagen(d.get(), QStringLiteral("-paginas"));
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdImprimir")), Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Error|Error de impresión 25000\nIntervalo de páginas inválido.")});
        QVERIFY(copias().isEmpty());

        // Going back to the first option clears and disables the range fields, so the next print
        // covers all pages.
        QTest::mouseClick(opciones[0], Qt::LeftButton, {}, QPoint(5, opciones[0]->height() / 2));
        QVERIFY(desde->text().isEmpty() && !desde->isEnabled());
        // Cleared so that only the second print's messages are checked.
        mensajes_->mostrados.clear();
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdImprimir")), Qt::LeftButton);
        QVERIFY2(otros().isEmpty(), qPrintable(otros().join(u'\n')));
        const QStringList impresas = copias();
        // One print produces two copies, "P/ RVX" first and "P/ Agente Retención" second.
        QCOMPARE(impresas.size(), 2);
        // The PDF contents are checked only when pdftotext can be found; otherwise the test checks
        // only the number of copies.
        if (!prueba::programa("pdftotext").isEmpty()) {
            QVERIFY(prueba::textoPDF(impresas[0]).contains(QStringLiteral("P/ RVX")));
            const QString segunda = prueba::textoPDF(impresas[1]);
            QVERIFY(segunda.contains(QStringLiteral("P/ Agente Retención")));
            QVERIFY(segunda.contains(QStringLiteral("01-000001")) && segunda.contains(QStringLiteral("Anulado")));
            QVERIFY(segunda.contains(QStringLiteral("13/06/2024")));
        }

        // Junio no se declaró.
        mensajes_->mostrados.clear();
        // Only May 2024 was set in [8264ParAgen], so June makes preview refuse with the DDJJ
        // message and print nothing.
        escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("6"));
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdVistaPrevia")), Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Detalle de Retenciones| Primero debe emitir la DDJJ de Retenciones.")});
        QVERIFY(copias().isEmpty());
    }

    // Los avisos al dejar un campo y los controles antes de imprimir, con el campo que queda señalado.
    void avisos_data() {
        // Columns: objectName of the field, text typed before leaving it with Enter, and the exact
        // list of expected messages.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("mensajes");
        // The C.U.I.T. message uses the window title as its dialog title, while the year and month
        // messages use "Error".
        QTest::newRow("dígito verificador") << "msknCuit" << "20123456787" << QStringList{"Detalle de Percepciones|C.U.I.T. inválido."};
        QTest::newRow("año de tres cifras") << "mskAno" << "202" << QStringList{"Error|Año inválido."};
        QTest::newRow("mes 13") << "mskMes" << "13" << QStringList{"Error|Mes inválido."};
    }
    // Each row opens a new frmP360, so focus and messages start clean. After the rejected value
    // the focus must stay on the same field.
    void avisos() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, mensajes);
        auto d = abrir<frmP360>();
        escribirYSalir(d.get(), campo, texto);
        QCOMPARE(otros(), mensajes);
        QVERIFY(prueba::campo(d.get(), campo)->hasFocus());
    }

    // frmP360: el vencimiento es el del concepto 7; sin C.U.I.T. no se calcula y la impresión pide la
    // C.U.I.T.; sin percepciones en el mes, el aviso y la fila en cero en las dos copias.
    void detallePercepciones() {
        // No C.U.I.T. is typed first, so the due date is not computed and printing must ask for
        // it.
        auto d = abrir<frmP360>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Detalle de Percepciones"));
        escribirYSalir(d.get(), QStringLiteral("mskAno"), QStringLiteral("2024"));
        escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("05"));
        QVERIFY(!prueba::hijo<CampoFecha>(d.get(), QStringLiteral("fudFechaVencimiento"))->fecha().isValid());
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdImprimir")), Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Detalle de Percepciones|C.U.I.T. Inválido.")});
        // Focus goes back to the C.U.I.T. field so the user can correct it.
        QVERIFY(prueba::campo(d.get(), QStringLiteral("msknCuit"))->hasFocus());

        mensajes_->mostrados.clear();
        escribirYSalir(d.get(), QStringLiteral("msknCuit"), QStringLiteral("20123456786"));
        // The month is entered again after the C.U.I.T. so that its exit handler computes the due
        // date.
        escribirYSalir(d.get(), QStringLiteral("mskMes"), QStringLiteral("05"));
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("fudFechaVencimiento"))->text(), QStringLiteral("17/06/2024"));
        // This agent has no perceptions, yet after the notice the two copies are still printed.
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdImprimir")), Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Detalle de Percepciones|El contribuyente (BODEGAS DEL SOL SA)\n"
                                                     "no emitió percepciones en el período: 05/2024")});
        QCOMPARE(copias().size(), 2);
    }

    // frmP340: la segunda pestaña pide una C.U.I.T. válida; la lista no trae anulados; imprimir deja el
    // estado en la base y en la lista; "< Anterior" vuelve y habilita el agente otra vez.
    void comprobantes() {
        // Three retentions are inserted out of number order with statuses blank, "B" and "A". The
        // list is expected to show 1 and 3 sorted by number, without the row marked "A".
        retencion(3, QStringLiteral("2024-05-07"), QStringLiteral(" "));
        retencion(1, QStringLiteral("2024-05-03"), QStringLiteral("B"));
        retencion(2, QStringLiteral("2024-05-04"), QStringLiteral("A"));
        auto d = abrir<frmP340>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Comprobante Individual de Retención"));
        auto* tabs = prueba::hijo<QTabBar>(d.get(), QStringLiteral("TabStrip"));
        auto* siguiente = prueba::boton(d.get(), QStringLiteral("cmdSiguiente"));
        auto* anterior = prueba::boton(d.get(), QStringLiteral("cmdAnterior"));
        auto* imprimir = prueba::boton(d.get(), QStringLiteral("cmdImprimir"));
        // At the start only the first tab's actions are available; printing and going back need a
        // chosen agent.
        QVERIFY(!anterior->isEnabled() && !imprimir->isEnabled() && siguiente->isEnabled());
        QVERIFY(prueba::boton(d.get(), QStringLiteral("cmdSeleccionar"))->isEnabled());

        // "Siguiente" with no C.U.I.T. shows "Falta Cuit" and does not leave the first tab.
        QTest::mouseClick(siguiente, Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Atención|Falta Cuit")});
        QCOMPARE(tabs->currentIndex(), 0);
        prueba::reemplazar(prueba::campo(d.get(), QStringLiteral("msknCuit")), QStringLiteral("20123456787"));
        mensajes_->mostrados.clear();
        // Clicking the second tab directly goes through the same C.U.I.T. check. Only the first
        // message is compared; value(0) returns an empty string if none was shown.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(otros().value(0), QStringLiteral("Atención|Cuit no válido"));
        QCOMPARE(tabs->currentIndex(), 0);

        // A valid C.U.I.T. is entered and the field is left before "Siguiente" is pressed again.
        escribirYSalir(d.get(), QStringLiteral("msknCuit"), QStringLiteral("20123456786"));
        mensajes_->mostrados.clear();
        QTest::mouseClick(siguiente, Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(otros().isEmpty());
        auto* grilla = prueba::hijo<QTableView>(d.get(), QStringLiteral("dbgRetencion"));
        // Column 0 holds the formatted number and column 5 the status that printing updates.
        QCOMPARE(grilla->model()->rowCount(), 2);
        QCOMPARE(grilla->model()->index(0, 0).data().toString(), QStringLiteral("01-000001"));
        QCOMPARE(grilla->model()->index(1, 0).data().toString(), QStringLiteral("01-000003"));
        QVERIFY(imprimir->isEnabled() && anterior->isEnabled() && !siguiente->isEnabled());
        // While the list is on screen the agent frame is disabled, so the C.U.I.T. cannot change
        // under it.
        QVERIFY(!prueba::hijo<QWidget>(d.get(), QStringLiteral("fraAgente"))->isEnabled());
        guardarImagen(d.get(), QStringLiteral("-retenciones"));

        // El segundo de la lista, sin pagos: queda "C" con sus dos copias (S.I. 2214).
        grilla->setCurrentIndex(grilla->model()->index(1, 0));
        // Printing acts on the grid's current row, set just above.
        QTest::mouseClick(imprimir, Qt::LeftButton);
        QVERIFY2(otros().isEmpty(), qPrintable(otros().join(u'\n')));
        QCOMPARE(copias().size(), 2);
        QCOMPARE(estado(3), QStringLiteral("C"));
        // The status changes both in the database and in the grid's model without reopening the
        // list.
        QCOMPARE(grilla->model()->index(1, 5).data().toString(), QStringLiteral("C"));
        // El primero ya era "B" sin pagos: lo sigue siendo.
        grilla->setCurrentIndex(grilla->model()->index(0, 0));
        QTest::mouseClick(imprimir, Qt::LeftButton);
        // Printing row 1 keeps "B". Row 2 was never listed, so it keeps "A".
        QCOMPARE(estado(1), QStringLiteral("B"));
        QCOMPARE(estado(2), QStringLiteral("A"));

        // "< Anterior" returns to the first tab, enables the agent frame again and disables
        // printing.
        QTest::mouseClick(anterior, Qt::LeftButton);
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(prueba::hijo<QWidget>(d.get(), QStringLiteral("fraAgente"))->isEnabled());
        QVERIFY(!imprimir->isEnabled());
    }

    // Un agente sin certificados: "No hay registros." y sin impresión.
    void comprobantesSinRegistros() {
        // No retentions are inserted, so the list is empty.
        auto d = abrir<frmP340>();
        escribirYSalir(d.get(), QStringLiteral("msknCuit"), QStringLiteral("20123456786"));
        QTest::mouseClick(prueba::boton(d.get(), QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        QCOMPARE(otros(), QStringList{QStringLiteral("Comprobante Individual de Retención|No hay registros.")});
        QVERIFY(!prueba::boton(d.get(), QStringLiteral("cmdImprimir"))->isEnabled());
        QVERIFY(!prueba::boton(d.get(), QStringLiteral("cmdVistaPrevia"))->isEnabled());
    }

    // frmP370 sin habilitados: el aviso frmIrA con su texto y la ventana se cierra.
    void pagosSinHabilitados() {
        QString aviso;
        // Registered before exec() because exec() blocks; the callback runs when frmIrA appears,
        // records its text, checks the topic and label, and rejects it.
        prueba::cuandoAparezca([&](frmIrA* ira) {
            aviso = ira->mensaje();
            QCOMPARE(ira->temaAyuda(), 31);
            QCOMPARE(ira->etiqueta(), QStringLiteral("frmP370"));
            ira->reject();
        });
        frmP370 d;
        // No payments were enabled, so frmP370 shows the notice and closes itself; exec() returns
        // Rejected.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QCOMPARE(aviso, QStringLiteral("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'"));
    }

    // frmP370: la lista, la elección con Enter, un vencimiento imposible, el listado; al volver hay
    // que elegir de nuevo.
    void pagos() {
        // Enables payments for the agent and period before the window opens, so the window lists
        // the agent instead of showing the notice.
        QVERIFY(pagosacuenta::HabilitarPagos(bd(), Cuit(20123456786), 2024, 5));
        // One payment with amount 1234.5, which the listing should show as "1.234,50" under the
        // locale set in init().
        bd().ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (nCuit, cTipFact, cFact, FecFact, cNombre, nTipDocum, nDocum, cMarca, cModelo, "
                                     "nImpuesto) VALUES (20123456786, 'A', '000100000002', '2024-05-02', 'PÉREZ JUAN', 96, 22333444, 'FORD', "
                                     "'FIESTA', 1234.5)"));
        auto d = abrir<frmP370>();
        // QTRY_COMPARE polls because the list may fill after the window is shown; it waits until
        // it has exactly one row.
        QTRY_COMPARE(prueba::hijo<QTableView>(d.get(), QStringLiteral("dbgContribuyentes"))->model()->rowCount(), 1);
        auto* imprimir = prueba::boton(d.get(), QStringLiteral("cmdImprimir"));
        QVERIFY(!imprimir->isEnabled());
        auto* grilla = prueba::hijo<QTableView>(d.get(), QStringLiteral("dbgContribuyentes"));
        grilla->setFocus();
        // Enter on the grid chooses the agent, fills the C.U.I.T. with dashes, the name and the
        // period, and enables printing.
        QTest::keyClick(grilla, Qt::Key_Return);
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("msknCuit"))->text(), QStringLiteral("20-12345678-6"));
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("txtcRazSoc"))->text(), QStringLiteral("BODEGAS DEL SOL SA"));
        QCOMPARE(prueba::campo(d.get(), QStringLiteral("txtnPeriPCta"))->text(), QStringLiteral("52024"));
        QVERIFY(imprimir->isEnabled());
        guardarImagen(d.get(), QStringLiteral("-elegido"));

        // Day 31 of month 13 does not exist, so leaving the field shows the message and keeps the
        // focus there.
        escribirYSalir(d.get(), QStringLiteral("mskFechaVencimiento"), QStringLiteral("31132024"));
        QCOMPARE(otros(), QStringList{QStringLiteral("Detalle de Pagos a Cuenta|Fecha no válida.")});
        QVERIFY(prueba::campo(d.get(), QStringLiteral("mskFechaVencimiento"))->hasFocus());
        mensajes_->mostrados.clear();
        // A valid date is set without pressing Enter; printing still accepts it.
        prueba::reemplazar(prueba::campo(d.get(), QStringLiteral("mskFechaVencimiento")), QStringLiteral("14062024"));
        QTest::mouseClick(imprimir, Qt::LeftButton);
        QVERIFY2(otros().isEmpty(), qPrintable(otros().join(u'\n')));
        const QStringList impresas = copias();
        // This listing produces one copy, unlike the two of frmP350 and frmP360.
        QCOMPARE(impresas.size(), 1);
        if (!prueba::programa("pdftotext").isEmpty()) {
            const QString texto = prueba::textoPDF(impresas[0]);
            QVERIFY(texto.contains(QStringLiteral("000100000002")) && texto.contains(QStringLiteral("14/06/2024")));
            QVERIFY(texto.contains(QStringLiteral("1.234,50")));
        }
        // After printing, the button is disabled again, so another agent must be chosen first.
        QVERIFY(!imprimir->isEnabled());
    }

    // Los cuatro comandos del menú "&Impresiones" abren sus ventanas.
    void menus() {
        // Registered before the main window is built, so the actions can be found by objectName.
        // Payments are enabled so that frmP370 opens instead of closing itself with the notice.
        registrarMenusDeclaracionesAgente();
        QVERIFY(pagosacuenta::HabilitarPagos(bd(), Cuit(20123456786), 2024, 5));
        MDIfrmPpal principal;
        // Each pair holds the action's objectName and the title of the dialog it must open.
        for (const auto& [menu, titulo] : {std::pair{"mnuImpPagoIndividual", "Comprobante Individual de Retención"},
                                          std::pair{"mnuImpDetRetenciones", "Detalle de Retenciones"},
                                          std::pair{"mnuImpDetPercepciones", "Detalle de Percepciones"},
                                          std::pair{"mnuImpDetPagosACuenta", "Detalle de Pagos a Cuenta"}}) {
            QAction* accion = principal.findChild<QAction*>(QString::fromLatin1(menu));
            QVERIFY2(accion, menu);
            QString abierto;
            // Set again before every trigger. It records the dialog's title and rejects it, so
            // trigger() returns. If no dialog appears, abierto stays empty and the comparison
            // fails.
            prueba::cuandoAparezca([&](QDialog* dialogo) {
                abierto = dialogo->windowTitle();
                dialogo->reject();
            });
            accion->trigger();
            QCOMPARE(abierto, QString::fromUtf8(titulo));
        }
    }
};

// The class has Q_OBJECT and is defined in this .cpp, so the generated .moc file must be included
// after it.
QTEST_MAIN(TstListadosVentanas)
#include "tst_listados_ventanas.moc"
