// Ventana principal: menús según los módulos, barra de estado, tamaño, cartel y comandos de la base.
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

#include "apoyo/entorno.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/traspaso.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/frmSplash.h"

using namespace rvx;

// Navegador de prueba: guarda las direcciones que el programa le pide abrir.
class Navegador : public QObject {
    Q_OBJECT
public slots:
    // Qt calls this slot by name, as given to QDesktopServices::setUrlHandler, for every URL the
    // program hands to the desktop. It appends the URL instead of launching anything, so the test
    // sees exactly what would have been opened.
    void abrir(const QUrl& u) { abiertas << u; }

public:
    // URLs in the order received. The web test compares this list to a one-element list, so a
    // second open or a different address fails the check.
    QList<QUrl> abiertas;
};

// Each slot builds its own MDIfrmPpal windows. Commands are registered with the static
// registrarComando before constructing the windows meant to use them. The slot that needs a
// database creates a prueba::Entorno first.
class TstVentanaPrincipal : public QObject {
    Q_OBJECT

    static QStringList menusVisiblesDeLaBarra(MDIfrmPpal& v) {
        // Collects only top-level menu bar entries, in bar order. Callers compare the result as an
        // ordered list, so a reordered bar fails even when the same entries are visible.
        QStringList r;
        for (QAction* a : v.menuBar()->actions())
            if (a->isVisible()) r << a->objectName();
        return r;
    }

private slots:
    // Sixteen rows, one per combination of the four module flags passed to AjustarMenues. The tag
    // spells out the combination, so "B1R0P1S0" means the first and third flags are on. Each
    // "ocultos" lists every mnu-prefixed action that should be hidden after that combination.
    void visibilidadDeMenus_data() {
        QTest::addColumn<bool>("B");
        QTest::addColumn<bool>("R");
        QTest::addColumn<bool>("P");
        QTest::addColumn<bool>("S");
        QTest::addColumn<QStringList>("ocultos");
        QTest::newRow("B0R0P0S0") << false << false << false << false << QStringList{"mnuContRes", "mnuActualizarDatosFijos", "mnuCalendarioFiscal", "mnuUtilidades", "mnuDeclaracionesJuradas", "mnuDatos", "mnuImpresiones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B0R0P0S1") << false << false << false << true << QStringList{"mnuDDJJContribuyenteDirecto", "mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDatos", "mnuImpDDJJContribuyenteDirecto", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuVolanteDePago", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B0R0P1S0") << false << false << true << false << QStringList{"mnuDeclaracionesJuradas", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuImpDDJJSellos", "mnuVolanteDePago", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B0R0P1S1") << false << false << true << true << QStringList{"mnuDDJJContribuyenteDirecto", "mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuVolanteDePago", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B0R1P0S0") << false << true << false << false << QStringList{"mnuDDJJContribuyenteDirecto", "mnuDDJJSellos", "mnuDatosPagosACuenta", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuImpDDJJSellos", "mnuVolanteDePago", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B0R1P0S1") << false << true << false << true << QStringList{"mnuDDJJContribuyenteDirecto", "mnuDatosPagosACuenta", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuVolanteDePago", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B0R1P1S0") << false << true << true << false << QStringList{"mnuDDJJContribuyenteDirecto", "mnuDDJJSellos", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuImpDDJJSellos", "mnuVolanteDePago", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B0R1P1S1") << false << true << true << true << QStringList{"mnuDDJJContribuyenteDirecto", "mnuBoletaDePago", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJContribuyenteDirecto", "mnuVolanteDePago", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B1R0P0S0") << true << false << false << false << QStringList{"mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDDJJSellos", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuDatosPagosACuenta", "mnuDatosCierrePeriodos", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuImpDDJJSellos", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B1R0P0S1") << true << false << false << true << QStringList{"mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuDatosPagosACuenta", "mnuDatosCierrePeriodos", "mnuSeparatorDatos0", "mnuSeparatorDatos1", "mnuSeparadorDatos3", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B1R0P1S0") << true << false << true << false << QStringList{"mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDDJJSellos", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuImpDDJJSellos", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B1R0P1S1") << true << false << true << true << QStringList{"mnuDDJJRetencion", "mnuDDJJPercepcion", "mnuDatosCliProv", "mnuDatosRetenciones", "mnuDatosPercepciones", "mnuImpDDJJAgenteRetencion", "mnuImpDDJJAgentePercepcion", "mnuSeparator1", "mnuImpDetRetenciones", "mnuImpDetPercepciones", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGeneracionDeDatos", "mnuGenPagosACuenta"};
        QTest::newRow("B1R1P0S0") << true << true << false << false << QStringList{"mnuDDJJSellos", "mnuDatosPagosACuenta", "mnuImpDDJJSellos", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B1R1P0S1") << true << true << false << true << QStringList{"mnuDatosPagosACuenta", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        QTest::newRow("B1R1P1S0") << true << true << true << false << QStringList{"mnuDDJJSellos", "mnuImpDDJJSellos", "mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
        // mnuImpPagoIndividual, mnuImpDetPagosACuenta and mnuGenPagosACuenta appear in every row,
        // including this all-on one, so no combination of flags shows them.
        QTest::newRow("B1R1P1S1") << true << true << true << true << QStringList{"mnuImpPagoIndividual", "mnuImpDetPagosACuenta", "mnuGenPagosACuenta"};
    }
    // Applies the row's flags and compares the set of hidden mnu actions found anywhere in the
    // window against the row's list.
    void visibilidadDeMenus() {
        QFETCH(bool, B);
        QFETCH(bool, R);
        QFETCH(bool, P);
        QFETCH(bool, S);
        QFETCH(QStringList, ocultos);
        MDIfrmPpal v;
        // Partiendo de todo encendido: lo que queda bajo un encabezado oculto conserva su estado anterior.
        v.AjustarMenues(Modulos{true, true, true, true});
        // Any action this second call does not touch stays visible from the first call. The
        // expected lists therefore hold only for this order of calls.
        v.AjustarMenues(Modulos{B, R, P, S});
        QStringList obtenidos;
        // findChildren walks all descendants, so actions inside submenus are included.
        // QAction::isVisible reports the action's own flag, not whether its menu is shown.
        // mnuPopUp is left out of the comparison.
        for (QAction* a : v.findChildren<QAction*>())
            if (a->objectName().startsWith(QLatin1String("mnu")) && !a->isVisible() && a->objectName() != QLatin1String("mnuPopUp"))
                obtenidos << a->objectName();
        // Both lists are sorted because findChildren returns objects in creation order. After
        // sorting, the comparison is by content, though a duplicated name still counts twice.
        obtenidos.sort();
        ocultos.sort();
        QCOMPARE(obtenidos, ocultos);
    }

    // With every module off, the bar keeps exactly mnuSistema and mnuAyuda, in that order. The
    // listed form, parameter and exit actions must still be visible.
    void casosDeUnSoloModulo() {
        MDIfrmPpal v;
        v.AjustarMenues(Modulos{});
        QCOMPARE(menusVisiblesDeLaBarra(v), (QStringList{"mnuSistema", "mnuAyuda"}));
        // QVERIFY2 passes the action name as the failure message, so a failing case names its
        // action.
        for (const char* n : {"mnuForm2263", "mnuForm2267", "mnuForm2268", "mnuForm2275", "mnuParametros", "mnuSalir"})
            QVERIFY2(v.findChild<QAction*>(QString::fromLatin1(n))->isVisible(), n);

        MDIfrmPpal soloBoleta;
        soloBoleta.AjustarMenues(Modulos{true, false, false, false});
        QStringList datos;
        // This loop keeps separators. With only the first flag on, the Datos menu must show
        // mnuBoletaDePago and no visible separator at all.
        for (QAction* a : soloBoleta.findChild<QMenu*>(QStringLiteral("mnuDatos"))->actions())
            if (a->isVisible()) datos << a->objectName();
        QCOMPARE(datos, QStringList{QStringLiteral("mnuBoletaDePago")});

        MDIfrmPpal soloPagos;
        soloPagos.AjustarMenues(Modulos{false, false, true, false});
        datos.clear();
        for (QAction* a : soloPagos.findChild<QMenu*>(QStringLiteral("mnuDatos"))->actions())
            if (a->isVisible() && !a->isSeparator()) datos << a->objectName();
        QCOMPARE(datos, (QStringList{"mnuDatosPagosACuenta", "mnuDatosCierrePeriodos"}));
        // This agrees with the B0R0P1S0 row, where mnuGeneracionDeDatos is in the hidden list.
        QVERIFY(!soloPagos.findChild<QAction*>(QStringLiteral("mnuGeneracionDeDatos"))->isVisible());
    }

    // Entries without work to run are disabled rather than hidden. A registered command enables
    // its entry, and a status message is shown only while the command runs.
    void menusSinTareaQuedanDeshabilitados() {
        MDIfrmPpal v;
        // In a window built with no command registered for mnuDatosRetenciones, that entry is
        // disabled.
        QVERIFY(!v.findChild<QAction*>(QStringLiteral("mnuDatosRetenciones"))->isEnabled());
        // Los menús sin comando (las declaraciones de sellos) se ven deshabilitados, no mudos.
        for (const char* n : {"mnuDDJJSellos", "mnuImpDDJJSellos"}) QVERIFY2(!v.findChild<QAction*>(QString::fromLatin1(n))->isEnabled(), n);
        // These entries are enabled in a fresh window without any registration in this test.
        for (const char* n : {"mnuCompactarBD", "mnuRepararBD", "mnuSalir", "mnuContenido", "mnuWeb", "mnuAcercaDe", "mnuPopupSalir"})
            QVERIFY2(v.findChild<QAction*>(QString::fromLatin1(n))->isEnabled(), n);
        int llamadas = 0;
        // registrarComando is static and keyed by the action's object name. The lambda counts
        // calls by reference and checks the status text while the command is running.
        MDIfrmPpal::registrarComando(QStringLiteral("mnuParametros"), [&](MDIfrmPpal& p) {
            ++llamadas;
            QCOMPARE(p.mensajeActual(), QStringLiteral("Cargando parámetros..."));
        });
        // This window is built after the registration, so its mnuParametros action is expected to
        // be enabled and wired to the callback.
        MDIfrmPpal conComando;
        QAction* parametros = conComando.findChild<QAction*>(QStringLiteral("mnuParametros"));
        QVERIFY(parametros->isEnabled());
        // The count is checked right after trigger(), so the command must have run before
        // trigger() returns.
        parametros->trigger();
        QCOMPARE(llamadas, 1);
        // Once the command returns, the status message is back to an empty string.
        QCOMPARE(conComando.mensajeActual(), QString());
    }

    // The "/n" argument gives a fixed 640×480 window, while no argument gives a maximized one. The
    // Msg label in the status bar takes the width the date and time labels leave.
    void tamanoYBarraDeEstado() {
        MDIfrmPpal chica({QStringLiteral("/n")});
        chica.mostrar();
        // Waiting for exposure makes the window size and the status-bar label widths final before
        // they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&chica));
        QCOMPARE(chica.size(), QSize(640, 480));
        auto* msg = chica.findChild<QLabel*>(QStringLiteral("Msg"));
        QVERIFY(msg);
        // Example: with Fecha 80 and Hora 60 pixels wide, Msg must be 640 − 80 − 60 − 13 = 487
        // pixels.
        QCOMPARE(msg->width(), 640 - chica.findChild<QLabel*>(QStringLiteral("Fecha"))->width() -
                                   chica.findChild<QLabel*>(QStringLiteral("Hora"))->width() - 13);
        // Mensaje writes straight into the Msg label, with no delay.
        chica.Mensaje(QStringLiteral("Cargando..."));
        QCOMPARE(msg->text(), QStringLiteral("Cargando..."));
        chica.close();
        // Closing puts "Cerrando..." in the status bar. The label is read after close(), so it
        // must still exist at that point.
        QCOMPARE(msg->text(), QStringLiteral("Cerrando..."));
        MDIfrmPpal grande;
        grande.mostrar();
        // A window built without the "/n" argument shows maximized.
        QVERIFY(grande.isMaximized());
    }

    // On activation the window closes the splash it was handed and acts on the handoff text. The
    // form name frmP370 runs the mnuContRes command once and clears the text. Unrecognized text is
    // cleared without opening anything.
    void activacionCierraElCartelYLeeElTraspaso() {
        int aperturas = 0;
        // This command only counts how many times activation opens it.
        MDIfrmPpal::registrarComando(QStringLiteral("mnuContRes"), [&](MDIfrmPpal&) { ++aperturas; });
        MDIfrmPpal v({QStringLiteral("/n")});
        // Heap-allocated with WA_DeleteOnClose so that closing the splash deletes it. The QPointer
        // below becomes null on deletion, which is how the test sees the splash closed.
        auto* cartel = new frmSplash;
        cartel->setAttribute(Qt::WA_DeleteOnClose);
        cartel->show();
        v.setCartelAbierto(cartel);
        QPointer<frmSplash> vigia(cartel);
        // leerTraspaso must return an empty string once activation has consumed this text.
        ponerTraspaso(QStringLiteral("frmP370"));
        v.mostrar();
        v.activateWindow();
        QEvent activar(QEvent::WindowActivate);  // sendEvent no se queda con el evento
        // sendEvent delivers synchronously, but a WA_DeleteOnClose widget is deleted later through
        // deleteLater. The QTRY macros therefore keep processing events until both conditions hold
        // or time out.
        QApplication::sendEvent(&v, &activar);
        QTRY_COMPARE(aperturas, 1);
        QTRY_VERIFY(vigia.isNull());
        QCOMPARE(leerTraspaso(), QString());
        // With unrecognized text, a second activation must not open mnuContRes again, yet the
        // handoff is still emptied.
        ponerTraspaso(QStringLiteral("[8264Calles]\notra cosa"));
        QApplication::sendEvent(&v, &activar);
        // A short wait lets any queued work from the second activation run before the test asserts
        // that the count stayed at 1.
        QTest::qWait(20);
        QCOMPARE(aperturas, 1);
        QCOMPARE(leerTraspaso(), QString());
    }

    // The same dialog class is checked in two forms. Shown non-modal, it has the action label and
    // no OK button. Shown modal, it is the reverse.
    void cartelDeArranqueYAcercaDe() {
        frmSplash arranque;
        arranque.show();
        QVERIFY(arranque.findChild<QLabel*>(QStringLiteral("lblAccion"))->isVisible());
        QVERIFY(!arranque.findChild<QWidget*>(QStringLiteral("cmdAceptar"))->isVisible());
        QCOMPARE(arranque.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Versión 1.0.0."));
        // setAccion replaces the action label text immediately.
        arranque.setAccion(QStringLiteral("Actualizando..."));
        QCOMPARE(arranque.findChild<QLabel*>(QStringLiteral("lblAccion"))->text(), QStringLiteral("Actualizando..."));
        frmSplash acerca;
        acerca.setModal(true);
        acerca.show();
        QVERIFY(!acerca.findChild<QLabel*>(QStringLiteral("lblAccion"))->isVisible());
        QVERIFY(acerca.findChild<QWidget*>(QStringLiteral("cmdAceptar"))->isVisible());
        // Pressing Space on the modal dialog closes it, so it is no longer visible right after the
        // key click.
        QTest::keyClick(&acerca, Qt::Key_Space);
        QVERIFY(!acerca.isVisible());
    }

    // "RVX-Varno en la Web...": con navegador, la página se abre sin aviso; sin ninguno (ni en el
    // camino de búsqueda de programas), se dice que no se pudo y cuál es la dirección.
    void paginaWebSinNavegador() {
        MDIfrmPpal v;
        QAction* web = v.findChild<QAction*>(QStringLiteral("mnuWeb"));
        // The web entry is enabled in a fresh window with no registration.
        QVERIFY(web->isEnabled());
        {
            GrabadorMensajes mensajes;
            Navegador navegador;
            // The https handler diverts openUrl to navegador.abrir. It is removed right after the
            // trigger, so the second half goes through the real desktop service.
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "abrir");
            web->trigger();
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
            // Exactly one URL is expected, the organism's address, and no message box.
            QCOMPARE(navegador.abiertas, QList<QUrl>{QUrl(direccionWebOrganismo())});
            QVERIFY(mensajes.mostrados.isEmpty());
        }
        // PATH is saved and emptied, and BROWSER and DEFAULT_BROWSER are unset, so no browser can
        // be found. PATH is restored right after the trigger so later code runs with it.
        const QByteArray camino = qgetenv("PATH");
        qputenv("PATH", "");
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        GrabadorMensajes mensajes;
        web->trigger();
        qputenv("PATH", camino);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No se pudo abrir un navegador para mostrar %1.").arg(direccionWebOrganismo())});
        // The failure message uses the exclamation icon.
        QCOMPARE(mensajes.mostrados[0].icono, Icono::Exclamacion);
    }

    // Compacting and repairing run on the working database set up by prueba::Entorno.
    // GrabadorMensajes records each message box and answers each question with the value last
    // passed to responder.
    void compactarYRepararDesdeElMenu() {
        prueba::Entorno e;
        const QString carpeta = e.baseDeTrabajo(QStringLiteral("d"));
        MDIfrmPpal v;
        GrabadorMensajes m;
        // Answering No leaves only the question recorded and does nothing else.
        m.responder(No);
        v.findChild<QAction*>(QStringLiteral("mnuCompactarBD"))->trigger();
        QCOMPARE(m.textos(), QStringList{QStringLiteral("¿Desea Compactar la base de datos?")});
        // The compact question carries help topic 16.
        QCOMPARE(m.mostrados[0].temaAyuda, 16);
        m.responder(Si);
        v.findChild<QAction*>(QStringLiteral("mnuCompactarBD"))->trigger();
        // After the second trigger, three messages are recorded: the first question, the repeated
        // question and the result.
        QCOMPARE(m.textos().last(), QStringLiteral("Bases de Datos Compactada"));
        m.responder(Si);
        v.findChild<QAction*>(QStringLiteral("mnuRepararBD"))->trigger();
        // mid(3) skips those three messages, leaving the repair question and its result.
        QCOMPARE(m.textos().mid(3), (QStringList{"¿Desea reparar la base de datos?", "Base de datos reparada"}));
        // The global database must be open again after the repair.
        QVERIFY(estado().BaseDatos && estado().BaseDatos->abierta());
        // No status message is left over from either command.
        QCOMPARE(v.mensajeActual(), QString());
        // Closes the global database so the next test starts without one.
        cerrarBaseDatos();
    }
};

// QTEST_MAIN creates the application object the windows need and runs each private slot in
// declaration order.
QTEST_MAIN(TstVentanaPrincipal)
#include "tst_ventana_principal.moc"
