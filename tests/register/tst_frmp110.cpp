// El padrón de contribuyentes frmp110 manejado como lo maneja el usuario: teclas, foco, clics, el
// árbol de actividades y los selectores, con la base entregada copiada para cada prueba.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "apoyo/entorno.h"
#include "apoyo/hijos.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "common/ventanas/frmPCalles.h"
#include "common/ventanas/frmPContribuyentes.h"
#include "common/ventanas/frmPLocalidades.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/traspaso.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/ayuda.h"
#include "register/contribuyentes.h"
#include "register/ventanas/frmp110.h"
#include "register/ventanas/menus_padron.h"
#include "register/ventanas/selectoractividades.h"

using namespace rvx;

using prueba::cuandoAparezca;
using prueba::escribir;

namespace {

// The contributor's C.U.I.T. as a number. The tests type it as "20123456786", and the SQL checks
// bind it as double(kCuit). In the selector test, the dashed form "20-12345678-6" read from the
// channel must come back equal to this value.
constexpr qint64 kCuit = 20123456786;

using prueba::entrar;

// Los eventos de un doble clic del mouse, en el orden en que llegan a la ventana.
void dobleClicEn(QWidget* w, const QPoint& p) {
    // The global position is computed once. Every event in the sequence carries the same local and
    // global point, so the form sees all five at one spot.
    const QPointF global = w->mapToGlobal(QPointF(p));
    // Press, release, press, double-click, release is the order in which a real double click
    // arrives. sendEvent delivers each event synchronously, before the next one is built.
    for (const auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // On a release the left button is no longer down, so the buttons state is NoButton. The
        // other three events report LeftButton as held.
        const bool suelta = tipo == QEvent::MouseButtonRelease;
        QMouseEvent e(tipo, QPointF(p), global, Qt::LeftButton, suelta ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

// A Tab key press is how the tests leave a field, so whatever the form does on focus-out runs as
// it would for the user.
void tab(QWidget* w) { QTest::keyClick(w, Qt::Key_Tab); }

// Runs a scalar query and converts it to int. A NULL or non-numeric result becomes 0 through
// QVariant::toInt.
int cantidad(const QString& sql, const QVariantList& valores = {}) { return bd().escalar(sql, valores).toInt(); }

// Reads the saved activity rows of kCuit as (row number, code, rate), ordered by row number.
// Comparisons against literal lists therefore depend on that order and on the values coming back
// as doubles, e.g. {1.0, 110010.0, 2.5}.
QList<QVariantList> listaGuardada() {
    return bd().filas(QStringLiteral("SELECT nRubro, nCodRubro, nAlicuota FROM [8264Det] WHERE nCuit = ? ORDER BY nRubro"),
                      {double(kCuit)});
}

// The contributor written straight to the database by several tests. Street 20 and locality 5001
// are the same catalog entries that the typing tests resolve to "Belgrano" and "Mendoza".
padron::Contribuyente ejemplo() {
    padron::Contribuyente c;
    c.cuit = kCuit;
    c.razonSocial = QStringLiteral("PANADERÍA LA ESPIGA");
    c.codigoCalle = 20;
    c.nombreCalle = QStringLiteral("Belgrano");
    c.numero = 455;
    c.barrio = QStringLiteral("Centro");
    c.codigoLocalidad = 5001;
    return c;
}

// Eleven codes, indexed by actividades(). Since actividades(10) takes only the first ten, 110110
// is never among them, so the full-list double click cannot be refused as a duplicate.
const QList<qint64> kCodigos{110010, 110020, 110030, 110040, 110050, 110060, 110070, 110080, 110090, 110100, 110110};

// Builds n activities with empty names, where row i gets kCodigos[i] and rate i+1. For example,
// actividades(5) puts 110040 with 4.0 in row 3, which eliminarActividad later expects. n must not
// exceed the eleven entries of kCodigos.
QList<padron::Actividad> actividades(int n) {
    QList<padron::Actividad> l;
    for (int i = 0; i < n; ++i) l.append({kCodigos[i], QString(), double(1 + i)});
    return l;
}

}  // namespace

// init and cleanup run around each slot. Every test therefore starts with a fresh working copy of
// the database, a new message recorder and no form until it creates one.
class TstFrmp110 : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    // Records message boxes instead of showing them. Tests read the recorded ones through
    // mostrados and textos(), and set the answer to the next question with responder() before the
    // click that asks it.
    std::unique_ptr<GrabadorMensajes> mensajes_;
    // The form under test. It is created by abrir() or directly by the modal tests, and destroyed
    // first in cleanup.
    std::unique_ptr<frmp110> f_;

    // Looks up a child of the form by object name. It needs f_ to exist, so it can only be called
    // after abrir() or inside a cuandoAparezca callback.
    template <class T = QWidget>
    T* hijo(const QString& nombre) const {
        return prueba::hijo<T>(f_.get(), nombre);
    }
    QLineEdit* campo(const QString& nombre) const { return prueba::campo(f_.get(), nombre); }
    QLabel* etiqueta(const QString& nombre) const { return prueba::etiqueta(f_.get(), nombre); }
    QPushButton* boton(const QString& nombre) const { return prueba::boton(f_.get(), nombre); }
    // The activity rows are addressed by a 0-based index through the selector that the form
    // exposes.
    SelectorActividades* selector() const { return f_->selectorActividades(); }
    QLineEdit* codigo(int fila) const { return selector()->campoCodigo(fila); }
    QLineEdit* alicuota(int fila) const { return selector()->campoAlicuota(fila); }
    QString nombre(int fila) const { return selector()->etiquetaNombre(fila)->text(); }

    // Creates and shows the form, then waits until it is the active window, since the key clicks
    // and hasFocus checks below rely on it. A failing QVERIFY here returns from abrir only, not
    // from the calling test.
    void abrir() {
        f_ = std::make_unique<frmp110>();
        f_->show();
        f_->activateWindow();
        // The activity tree is not ready right after show, so this polls until arbolArmado()
        // reports true before any test touches it.
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        QTRY_VERIFY(selector()->arbolArmado());
    }

    // Escribe el C.U.I.T. y sale del campo con Enter, como el usuario.
    void mostrarCuit(const QString& cuit) {
        entrar(campo(QStringLiteral("MECuit")));
        escribir(campo(QStringLiteral("MECuit")), cuit);
        QTest::keyClick(campo(QStringLiteral("MECuit")), Qt::Key_Return);
    }

    // cmdSiguiente is enabled only on the first tab. The comparison confirms that the click
    // actually switched to the activities tab, index 1.
    void irAActividades() {
        QTest::mouseClick(boton(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        QCOMPARE(hijo<QTabWidget>(QStringLiteral("tbs110"))->currentIndex(), 1);
    }

    // The code is looked up when the field is left. After an accepted code, the Tab lands on that
    // row's rate field.
    void escribirCodigo(int fila, const QString& c) {
        entrar(codigo(fila));
        escribir(codigo(fila), c);
        tab(codigo(fila));
    }

private slots:
    // The default locale is set before anything is built, so rates show a decimal comma ("2,50").
    // The alicuota test overrides it per data row.
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        const QString carpeta = entorno_->baseDeTrabajo(QStringLiteral("datos"));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // Empties the transfer channel, so a block left by an earlier test cannot be read as a
        // selection or as an "Ir a..." request.
        limpiarTraspaso();
    }

    // Teardown runs in reverse order of creation: the form and recorder go before the database is
    // closed, and the environment that holds the working copy goes last.
    void cleanup() {
        f_.reset();
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Cómo se abre: título, sin botones de ventana, tamaño fijo, botones y domicilio deshabilitados, la
    // primera pestaña, los "..." fuera del teclado y cada rótulo entero a la vista en las dos pestañas.
    void aspecto() {
        // The form opens on the first tab with no valid C.U.I.T., which is why the add, delete and
        // modify buttons and the address fields are expected disabled.
        abrir();
        QCOMPARE(f_->windowTitle(), QStringLiteral("Contribuyentes"));
        QVERIFY(!(f_->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(f_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(f_->minimumSize(), f_->maximumSize());
        // The help topic wired to this form is expected to be 2.
        QCOMPARE(temaAyuda(f_.get()), 2);
        for (const char* b : {"CmdAgregar", "CmdEliminar", "CmdModificar"}) QVERIFY(!boton(QString::fromLatin1(b))->isEnabled());
        for (const char* c : {"MECodCalle", "MEPiso", "MEDpto", "MELoca"}) QVERIFY(!campo(QString::fromLatin1(c))->isEnabled());
        QVERIFY(!boton(QStringLiteral("cmdAnterior"))->isEnabled());
        QVERIFY(boton(QStringLiteral("cmdSiguiente"))->isEnabled());
        // The "..." buttons take no keyboard focus, so tabbing through the fields never stops on
        // them.
        for (const char* b : {"cmdSeleccionar", "cmdSeleccionarCalle", "cmdSeleccionarLocalidad"})
            QCOMPARE(boton(QString::fromLatin1(b))->focusPolicy(), Qt::NoFocus);
        QVERIFY(hijo(QStringLiteral("Prg"))->isHidden());

        auto* tbs = hijo<QTabWidget>(QStringLiteral("tbs110"));
        // For each tab, only the page being shown is enabled and the other one is not.
        for (int pestana = 0; pestana < 2; ++pestana) {
            tbs->setCurrentIndex(pestana);
            QCoreApplication::processEvents();
            QVERIFY(tbs->currentWidget()->isEnabled());
            QVERIFY(!tbs->widget(1 - pestana)->isEnabled());
            // Every visible label, button and line edit must lie inside its parent, and its text
            // must fit its contents width.
            for (QWidget* w : f_->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                auto* l = qobject_cast<QLabel*>(w);
                auto* b = qobject_cast<QPushButton*>(w);
                if (!l && !b && !qobject_cast<QLineEdit*>(w)) continue;
                const QString n = w->objectName();
                // Las filas de actividades se desplazan: basta con que entren a lo ancho.
                QRect dentro = w->parentWidget()->rect();
                // Activity rows sit in a scrolled panel and may lie below its visible part. Only
                // their horizontal extent is checked, by narrowing the box to the widget's own
                // row.
                if (w->parentWidget()->objectName() == QLatin1String("filasActividades"))
                    dentro = QRect(0, w->y(), dentro.width(), w->height());
                QVERIFY2(dentro.contains(w->geometry()), qPrintable(n));
                // '&' marks a mnemonic and is not drawn, so it is removed before measuring a
                // button's text.
                const QString texto = l ? l->text() : b ? b->text().remove(QLatin1Char('&')) : QString();
                // Empty texts and word-wrapped labels are skipped, since a wrapped label does not
                // need its whole text on one line.
                if (texto.isEmpty() || (l && l->wordWrap())) continue;
                QVERIFY2(w->fontMetrics().horizontalAdvance(texto) <= w->contentsRect().width(), qPrintable(n));
            }
        }
        // The loop ends on tab 1. From there "< Anterior" is enabled and "Siguiente >" is not,
        // which is the reverse of the state at opening.
        QCOMPARE(boton(QStringLiteral("cmdAnterior"))->isEnabled(), true);
        QCOMPARE(boton(QStringLiteral("cmdSiguiente"))->isEnabled(), false);
    }

    // "Siguiente >" y "< Anterior" dejan el foco en el primer campo de la pestaña que muestran, no en
    // un botón donde un Enter más empezaría a grabar.
    void navegacionDePestanas() {
        // A valid C.U.I.T. is shown first, so the first-tab fields are enabled when focus returns
        // there.
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        auto* tbs = hijo<QTabWidget>(QStringLiteral("tbs110"));
        // After the switch, focus must be inside the second page and must not be on a push button.
        QTest::mouseClick(boton(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        QCOMPARE(tbs->currentIndex(), 1);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco && tbs->widget(1)->isAncestorOf(foco));
        QVERIFY2(!qobject_cast<QPushButton*>(foco), qPrintable(foco->objectName()));
        QTest::mouseClick(boton(QStringLiteral("cmdAnterior")), Qt::LeftButton);
        QCOMPARE(tbs->currentIndex(), 0);
        // The first field given focus on the first tab is the street code, not the C.U.I.T. field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo(QStringLiteral("MECodCalle"))));
    }

    // Con un C.U.I.T. a medio escribir, "Salir", Esc y "Ayuda" hacen lo suyo sin controlarlo.
    void salirSinControlar_data() {
        // "como" names a button to click, or "Esc" for the Escape key.
        QTest::addColumn<QString>("como");
        QTest::newRow("Salir") << "CmdSalir";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("Ayuda") << "CmdAyuda";
    }
    // The form runs through exec() instead of abrir(). The actions happen in the cuandoAparezca
    // callback once the modal is up, and exec() must end Rejected.
    void salirSinControlar() {
        QFETCH(QString, como);
        f_ = std::make_unique<frmp110>();
        cuandoAparezca([&](QWidget*) {
            entrar(campo(QStringLiteral("MECuit")));
            // A single digit leaves an incomplete C.U.I.T. in the field. Any check of it on focus
            // loss would post "C.U.I.T. inválido.", which the last line rules out.
            escribir(campo(QStringLiteral("MECuit")), QStringLiteral("2"));
            if (como == QLatin1String("Esc")) {
                QTest::keyClick(campo(QStringLiteral("MECuit")), Qt::Key_Escape);
            } else {
                QTest::mouseClick(boton(como), Qt::LeftButton);
                // "Ayuda" can open a help window, which is closed here. If the form is still
                // visible after that click, it is rejected so that exec() returns.
                if (QWidget* v = ventanaAyuda()) v->close();
                if (f_->isVisible()) f_->reject();
            }
        });
        QCOMPARE(f_->exec(), int(QDialog::Rejected));
        QVERIFY2(!mensajes_->textos().contains(QStringLiteral("C.U.I.T. inválido.")), qPrintable(mensajes_->textos().join(u'|')));
    }

    // Volver al C.U.I.T. y dejarlo sin cambiarlo no borra lo escrito para un contribuyente nuevo.
    void cuitSinCambios() {
        // A valid, unsaved C.U.I.T. enables Agregar and the address fields.
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        // TxtRazon turns typed text to upper case, so "nuevo" reads back as "NUEVO".
        escribir(campo(QStringLiteral("TxtRazon")), QStringLiteral("nuevo"));
        entrar(campo(QStringLiteral("TxtBarrio")));
        escribir(campo(QStringLiteral("TxtBarrio")), QStringLiteral("Centro"));
        // Entering and leaving the C.U.I.T. field without changing it must keep the razón social
        // and barrio typed for the new contributor.
        entrar(campo(QStringLiteral("MECuit")));
        tab(campo(QStringLiteral("MECuit")));
        QCOMPARE(campo(QStringLiteral("TxtBarrio"))->text(), QStringLiteral("Centro"));
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("NUEVO"));
        QVERIFY(boton(QStringLiteral("CmdAgregar"))->isEnabled());
    }

    // Un contribuyente nuevo con tres actividades, vuelto a mostrar por su C.U.I.T., modificado y eliminado.
    void altaModificacionYBaja() {
        // The full cycle on one C.U.I.T.: add with three activities, reload the saved record,
        // modify the name, then delete after confirmation.
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        QVERIFY(campo(QStringLiteral("TxtRazon"))->hasFocus());  // Enter pasa al campo siguiente
        QVERIFY(boton(QStringLiteral("CmdAgregar"))->isEnabled());
        QVERIFY(!boton(QStringLiteral("CmdModificar"))->isEnabled());
        QVERIFY(campo(QStringLiteral("MECodCalle"))->isEnabled());

        // Upper-casing keeps the accents and the ñ: "ferretería ñandú" becomes "FERRETERÍA ÑANDÚ".
        escribir(campo(QStringLiteral("TxtRazon")), QStringLiteral("ferretería ñandú"));
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("FERRETERÍA ÑANDÚ"));
        entrar(campo(QStringLiteral("MECodCalle")));
        escribir(campo(QStringLiteral("MECodCalle")), QStringLiteral("20"));
        // Leaving the street code looks it up, and code 20 fills lblCalle (a line edit, reached
        // through campo) with "Belgrano".
        tab(campo(QStringLiteral("MECodCalle")));
        QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QStringLiteral("Belgrano"));
        entrar(campo(QStringLiteral("MENro")));
        escribir(campo(QStringLiteral("MENro")), QStringLiteral("1234"));
        entrar(campo(QStringLiteral("MELoca")));
        escribir(campo(QStringLiteral("MELoca")), QStringLiteral("5001"));
        // Return on the locality code looks up 5001 and fills the name "Mendoza", postal code
        // "5500" and province "Mendoza".
        QTest::keyClick(campo(QStringLiteral("MELoca")), Qt::Key_Return);
        QCOMPARE(etiqueta(QStringLiteral("LblLoca"))->text(), QStringLiteral("Mendoza"));
        QCOMPARE(etiqueta(QStringLiteral("lblPostal"))->text(), QStringLiteral("5500"));
        QCOMPARE(etiqueta(QStringLiteral("LblProvincia"))->text(), QStringLiteral("Mendoza"));

        irAActividades();
        escribirCodigo(0, QStringLiteral("110010"));
        QCOMPARE(nombre(0), QStringLiteral("Cultivo de vid para vinificar"));
        QVERIFY(alicuota(0)->hasFocus());
        QTest::qWait(5);
        escribir(alicuota(0), QStringLiteral("2.5"));  // el punto escribe la coma decimal
        tab(alicuota(0));
        // On leaving the rate field, the value is shown with two decimals in the locale's format:
        // typed "2.5" reads "2,50".
        QCOMPARE(alicuota(0)->text(), QStringLiteral("2,50"));
        // Code 120010 is accepted and saved with rate 1.0. 110030 likewise shows "1,00" in its
        // rate field.
        escribirCodigo(1, QStringLiteral("120010"));
        escribirCodigo(2, QStringLiteral("110030"));
        QCOMPARE(alicuota(2)->text(), QStringLiteral("1,00"));

        // Adding must raise no message. The name is then checked in [8264Con] under cTipoCont 'D'.
        QTest::mouseClick(boton(QStringLiteral("CmdAgregar")), Qt::LeftButton);
        QVERIFY2(mensajes_->mostrados.isEmpty(), qPrintable(mensajes_->textos().join('|')));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {double(kCuit)}),
                 QVariant(QStringLiteral("FERRETERÍA ÑANDÚ")));
        // The three activities are saved numbered 1 to 3 in screen order, keeping the edited 2.5
        // for the first.
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 110010.0, 2.5}, {2.0, 120010.0, 1.0}, {3.0, 110030.0, 1.0}}));
        // Adding also writes exactly one InicioActiv row for the C.U.I.T.
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE nCuit = ?"), {double(kCuit)}), 1);
        // After saving, focus goes to Salir and all three action buttons are disabled. The first
        // tab is shown again, the street and activity fields are emptied, and the name stays.
        QVERIFY(boton(QStringLiteral("CmdSalir"))->hasFocus());
        for (const char* b : {"CmdAgregar", "CmdEliminar", "CmdModificar"}) QVERIFY(!boton(QString::fromLatin1(b))->isEnabled());
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("FERRETERÍA ÑANDÚ"));
        QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QString());
        QCOMPARE(codigo(0)->text(), QString());
        QCOMPARE(hijo<QTabWidget>(QStringLiteral("tbs110"))->currentIndex(), 0);

        // Volver al C.U.I.T. y salir lo muestra guardado.
        entrar(campo(QStringLiteral("MECuit")));
        // Leaving the unchanged C.U.I.T. now finds the saved record. It enables Modificar and
        // Eliminar instead of Agregar and reloads the address and activities.
        tab(campo(QStringLiteral("MECuit")));
        QVERIFY(!boton(QStringLiteral("CmdAgregar"))->isEnabled());
        QVERIFY(boton(QStringLiteral("CmdModificar"))->isEnabled());
        QVERIFY(boton(QStringLiteral("CmdEliminar"))->isEnabled());
        QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QStringLiteral("Belgrano"));
        QCOMPARE(campo(QStringLiteral("MENro"))->text(), QStringLiteral("1234"));
        QCOMPARE(etiqueta(QStringLiteral("LblLoca"))->text(), QStringLiteral("Mendoza"));
        // The barrio was never typed for this contributor and comes back as a single space.
        QCOMPARE(campo(QStringLiteral("TxtBarrio"))->text(), QStringLiteral(" "));
        QCOMPARE(codigo(1)->text(), QStringLiteral("120010"));
        QCOMPARE(alicuota(0)->text(), QStringLiteral("2,50"));

        // The new name has no accents, and the saved value is its upper-case form, "FERRETERIA
        // NORTE".
        entrar(campo(QStringLiteral("TxtRazon")));
        escribir(campo(QStringLiteral("TxtRazon")), QStringLiteral("ferreteria norte"));
        QTest::mouseClick(boton(QStringLiteral("CmdModificar")), Qt::LeftButton);
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ?"), {double(kCuit)}),
                 QVariant(QStringLiteral("FERRETERIA NORTE")));
        QVERIFY(boton(QStringLiteral("CmdSalir"))->hasFocus());

        // The answer is set before the click, since the confirmation is asked during the click.
        mensajes_->responder(Si);
        QTest::mouseClick(boton(QStringLiteral("CmdEliminar")), Qt::LeftButton);
        QCOMPARE(mensajes_->mostrados.size(), 1);
        // The question names the contributor as currently saved and uses the title "Confirmación"
        // with the question icon.
        QCOMPARE(mensajes_->mostrados[0].texto,
                 QStringLiteral("El contribuyente (FERRETERIA NORTE) será eliminado.\n\n¿Está seguro que desea eliminarlo?"));
        QCOMPARE(mensajes_->mostrados[0].titulo, QStringLiteral("Confirmación"));
        QCOMPARE(mensajes_->mostrados[0].icono, Icono::Pregunta);
        // Deleting removes both the [8264Con] row and every [8264Det] activity of the C.U.I.T.
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ?"), {double(kCuit)}), 0);
        QCOMPARE(listaGuardada().size(), 0);
        // digitos() keeps only the digits of the field's text, so an empty result means the
        // C.U.I.T. was cleared whatever the field shows around the digits.
        QCOMPARE(padron::digitos(campo(QStringLiteral("MECuit"))->text()), QString());
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QString());
        for (const char* b : {"CmdAgregar", "CmdEliminar", "CmdModificar"}) QVERIFY(!boton(QString::fromLatin1(b))->isEnabled());
        QVERIFY(boton(QStringLiteral("CmdSalir"))->hasFocus());
    }

    // Responder "No" a la pregunta de la baja no borra nada.
    void bajaNoConfirmada() {
        // Saves the sample contributor with two activities straight through padron, bypassing the
        // form.
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(2), {}, true));
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        // With "No" as the answer, the confirmation is still shown once, but the row and the name
        // on screen stay.
        mensajes_->responder(No);
        QTest::mouseClick(boton(QStringLiteral("CmdEliminar")), Qt::LeftButton);
        QCOMPARE(mensajes_->mostrados.size(), 1);
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ?"), {double(kCuit)}), 1);
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
    }

    // Three invalid inputs: a number that differs from kCuit only in its last digit, eleven zeros,
    // and seven digits.
    void cuitInvalido_data() {
        QTest::addColumn<QString>("cuit");
        QTest::newRow("dígito verificador") << "20123456781";
        QTest::newRow("once ceros") << "00000000000";
        QTest::newRow("incompleto") << "2012345";
    }

    // Un C.U.I.T. inválido se avisa, el campo vuelve a tener el foco y no se muestra nada.
    void cuitInvalido() {
        // Each invalid C.U.I.T. raises exactly one message, "C.U.I.T. inválido.", with title
        // "Error" and the critical icon. Focus stays in the field and the form stays disabled.
        QFETCH(QString, cuit);
        abrir();
        mostrarCuit(cuit);
        QCOMPARE(mensajes_->textos(), QStringList{QStringLiteral("C.U.I.T. inválido.")});
        QCOMPARE(mensajes_->mostrados[0].titulo, QStringLiteral("Error"));
        QCOMPARE(mensajes_->mostrados[0].icono, Icono::Critico);
        QVERIFY(campo(QStringLiteral("MECuit"))->hasFocus());
        QVERIFY(!boton(QStringLiteral("CmdAgregar"))->isEnabled());
        QVERIFY(!campo(QStringLiteral("MECodCalle"))->isEnabled());
    }

    // Otro C.U.I.T. escrito sobre un contribuyente mostrado vacía todo menos el C.U.I.T. y el nombre.
    void cambiarCuitLimpia() {
        // Loads a saved contributor with three activities, then types over the C.U.I.T.
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(3), {}, true));
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QStringLiteral("Belgrano"));
        entrar(campo(QStringLiteral("MECuit")));
        // Merely entering the C.U.I.T. field already disables Modificar.
        QVERIFY(!boton(QStringLiteral("CmdModificar"))->isEnabled());
        // One keystroke is enough: street, locality and the activity rows empty out, while the
        // razón social stays.
        escribir(campo(QStringLiteral("MECuit")), QStringLiteral("2"));
        QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QString());
        QCOMPARE(etiqueta(QStringLiteral("LblLoca"))->text(), QString());
        QCOMPARE(codigo(0)->text(), QString());
        QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
    }

    // "haciaSalir" moves focus straight to Salir instead of tabbing. "muestra" lists what the
    // labels must show afterwards.
    void calleYLocalidad_data() {
        QTest::addColumn<QString>("nombreCampo");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("haciaSalir");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QStringList>("muestra");  // lblCalle, o LblLoca, lblPostal y LblProvincia
        QTest::newRow("calle del catálogo") << "MECodCalle" << "30" << false << "30" << QStringList{"Rivadavia"};
        // Codes not in the catalog, and a blank code, end as 0. lblCalle keeps the hand-typed
        // name, because a failed lookup does not overwrite it.
        QTest::newRow("calle desconocida") << "MECodCalle" << "99998" << false << "0" << QStringList{"Calle a mano"};
        QTest::newRow("calle en blanco") << "MECodCalle" << "" << false << "0" << QStringList{"Calle a mano"};
        // When focus goes to Salir, no lookup runs. The typed code stays, lblCalle keeps its text
        // and the locality labels stay empty.
        QTest::newRow("calle hacia Salir") << "MECodCalle" << "30" << true << "30" << QStringList{"Calle a mano"};
        QTest::newRow("localidad del catálogo") << "MELoca" << "5002" << false << "5002"
                                                << QStringList{"Godoy Cruz", "5501", "Mendoza"};
        QTest::newRow("localidad desconocida") << "MELoca" << "99998" << false << "0" << QStringList{"", "", ""};
        QTest::newRow("localidad hacia Salir") << "MELoca" << "5002" << true << "5002" << QStringList{"", "", ""};
    }

    // Al salir del código de calle o de localidad se busca en el catálogo; lo que no está queda en 0.
    void calleYLocalidad() {
        QFETCH(QString, nombreCampo);
        QFETCH(QString, escrito);
        QFETCH(bool, haciaSalir);
        QFETCH(QString, queda);
        QFETCH(QStringList, muestra);
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        // A hand-typed street name is set first, so each row can show whether the lookup replaced
        // it or left it.
        campo(QStringLiteral("lblCalle"))->setText(QStringLiteral("Calle a mano"));
        QLineEdit* c = campo(nombreCampo);
        entrar(c);
        escribir(c, escrito);
        // MouseFocusReason makes the focus change look like a click on Salir rather than a Tab.
        if (haciaSalir) boton(QStringLiteral("CmdSalir"))->setFocus(Qt::MouseFocusReason);
        else tab(c);
        QCOMPARE(padron::digitos(c->text()), queda);
        if (nombreCampo == QLatin1String("MECodCalle")) {
            QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), muestra[0]);
        } else {
            QCOMPARE(etiqueta(QStringLiteral("LblLoca"))->text(), muestra[0]);
            QCOMPARE(etiqueta(QStringLiteral("lblPostal"))->text(), muestra[1]);
            QCOMPARE(etiqueta(QStringLiteral("LblProvincia"))->text(), muestra[2]);
        }
        // Leaving a field toward Salir must not close the form.
        QVERIFY(f_->isVisible());
    }

    // "pestana" is the tab index expected after the message. "foco" is the object name that must
    // hold focus.
    void validarTodo_data() {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pestana");
        QTest::addColumn<QString>("foco");
        QTest::newRow("nombre") << "TxtRazon" << "Ingrese Nombre o Razón Social" << 1 << "TxtRazon";
        QTest::newRow("calle") << "lblCalle" << "Ingrese nombre de Calle" << 0 << "lblCalle";
        QTest::newRow("localidad") << "MELoca" << "Ingrese Código de Localidad" << 0 << "MELoca";
        QTest::newRow("actividades") << "msknCodRubro(0)" << "Ingrese Actividades." << 1 << "msknCodRubro(0)";
    }

    // Agregar con un dato faltante: el aviso de ese dato, su pestaña, su campo con el foco, nada grabado.
    void validarTodo() {
        QFETCH(QString, falta);
        QFETCH(QString, texto);
        QFETCH(int, pestana);
        QFETCH(QString, foco);
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        // Every required item except the one named by "falta" is filled in. The activity is placed
        // through colocarActividad, which must succeed.
        if (falta != QLatin1String("TxtRazon")) campo(QStringLiteral("TxtRazon"))->setText(QStringLiteral("PEREZ"));
        if (falta != QLatin1String("lblCalle")) campo(QStringLiteral("lblCalle"))->setText(QStringLiteral("Belgrano"));
        if (falta != QLatin1String("MELoca")) campo(QStringLiteral("MELoca"))->setText(QStringLiteral("5001"));
        if (falta != QLatin1String("msknCodRubro(0)")) QVERIFY(selector()->colocarActividad(0, 110010));
        // Se pide desde la otra pestaña que la del aviso, para ver que la muestra.
        hijo<QTabWidget>(QStringLiteral("tbs110"))->setCurrentIndex(falta == QLatin1String("msknCodRubro(0)") ? 0 : 1);
        // Each row expects exactly one message, and no [8264Con] row may be written.
        QTest::mouseClick(boton(QStringLiteral("CmdAgregar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos(), QStringList{texto});
        QCOMPARE(hijo<QTabWidget>(QStringLiteral("tbs110"))->currentIndex(), pestana);
        QVERIFY(hijo(foco)->hasFocus());
        QCOMPARE(cantidad(QStringLiteral("SELECT count(*) FROM [8264Con] WHERE nCuit = ?"), {double(kCuit)}), 0);
    }

    // Each row types over row 1, which already holds 110030, while row 0 holds 110010.
    void codigoDeActividad_data() {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<QString>("nombreQueda");
        QTest::addColumn<QString>("alicuotaQueda");
        // Tab deja el foco en la alícuota, que al entrar muestra 0 si estaba vacía.
        QTest::newRow("del catálogo") << "110020" << "110020" << "Cultivo de uva de mesa y para pasas" << "1,00";
        // Typing row 0's code into row 1 counts as a repeat. The row empties, and its rate then
        // shows "0,00" because focus enters the empty rate field.
        QTest::newRow("ya está en otra fila") << "110010" << "" << "" << "0,00";
        QTest::newRow("fuera del catálogo") << "999999" << "" << "" << "0,00";
    }

    // Un código escrito en una fila: el del catálogo trae su nombre y alícuota; uno repetido o
    // desconocido deja la fila vacía, también si antes tenía otra actividad.
    void codigoDeActividad() {
        // Row 1 first receives 110030, so an empty result proves the earlier activity was removed,
        // not just left unchanged.
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        QFETCH(QString, nombreQueda);
        QFETCH(QString, alicuotaQueda);
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        escribirCodigo(0, QStringLiteral("110010"));
        escribirCodigo(1, QStringLiteral("110030"));
        escribirCodigo(1, escrito);
        QCOMPARE(codigo(1)->text(), queda);
        QCOMPARE(nombre(1), nombreQueda);
        QCOMPARE(alicuota(1)->text(), alicuotaQueda);
        QCOMPARE(codigo(0)->text(), QStringLiteral("110010"));
        // A repeated or unknown code clears the row silently, with no message.
        QVERIFY(mensajes_->mostrados.isEmpty());
    }

    // Pasar por el código de una fila sin cambiarlo no le vuelve a poner la alícuota del catálogo.
    void pasarPorElCodigoConservaLaAlicuota() {
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        escribirCodigo(0, QStringLiteral("110010"));
        QTest::qWait(5);
        // The catalog rate for 110010 would be 1,00. The typed 7 must survive passing through the
        // code field again.
        escribir(alicuota(0), QStringLiteral("7"));
        tab(alicuota(0));
        entrar(codigo(0));
        tab(codigo(0));
        QCOMPARE(alicuota(0)->text(), QStringLiteral("7,00"));
    }

    // "formato" is the locale set as default before the form is built. "erronea" marks inputs that
    // must raise padron::kAlicuotaErronea.
    void alicuota_data() {
        QTest::addColumn<QLocale>("formato");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<bool>("erronea");
        const QLocale ar(QLocale::Spanish, QLocale::Argentina), us(QLocale::English, QLocale::UnitedStates);
        // 100 is out of range and rejected. 99.99 is the largest accepted value, shown with the
        // locale's separator.
        QTest::newRow("100") << ar << "100" << "100,00" << true;
        QTest::newRow("99.99") << ar << "99.99" << "99,99" << false;
        QTest::newRow("99.99 en inglés") << us << "99.99" << "99.99" << false;
        // 99.999 leaves the field with a value equal to 100, which is over 99,99, so it is
        // rejected.
        QTest::newRow("99.999") << ar << "99.999" << "100,00" << true;
        // The second point is dropped, leaving 1.5, which is shown as "1,50".
        QTest::newRow("dos puntos") << ar << "1..5" << "1,50" << false;
        // Con la coma como símbolo decimal, la tecla de la coma lo escribe como el punto.
        QTest::newRow("3,5 con coma") << ar << "3,5" << "3,50" << false;
        // Letters and the minus sign are refused while typing. What remains is ",3", read as 0.3
        // and shown as "0,30".
        QTest::newRow("letras rechazadas") << ar << "a,3-" << "0,30" << false;
        // In US format the comma is refused, so "3,5" enters as 35 and is shown as "35.00".
        QTest::newRow("coma en inglés rechazada") << us << "3,5" << "35.00" << false;
        QTest::newRow("vacía") << ar << "" << "0,00" << false;
    }

    // La alícuota: solo dígitos y un separador decimal; fuera de 0..99,99 se avisa y el campo retiene el foco.
    void alicuota() {
        QFETCH(QLocale, formato);
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        QFETCH(bool, erronea);
        // Set before abrir() so the form is created under the row's locale.
        QLocale::setDefault(formato);
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        escribirCodigo(0, QStringLiteral("110010"));
        QTest::qWait(5);
        // Backspace runs first, so the typed characters do not combine with what the field already
        // holds.
        QTest::keyClick(alicuota(0), Qt::Key_Backspace);
        escribir(alicuota(0), escrito);
        tab(alicuota(0));
        QCOMPARE(mensajes_->textos(), erronea ? QStringList{padron::kAlicuotaErronea} : QStringList());
        if (erronea) {
            QCOMPARE(mensajes_->mostrados[0].titulo, QStringLiteral("Error"));
            QCOMPARE(mensajes_->mostrados[0].icono, Icono::Critico);
            QVERIFY(alicuota(0)->hasFocus());
            // On an error the field's text is compared as a number, not as the formatted string.
            QCOMPARE(padron::leerNumero(alicuota(0)->text()), padron::leerNumero(queda));
        } else {
            QCOMPARE(alicuota(0)->text(), queda);
            // An accepted rate moves focus to the next row's code.
            QVERIFY(codigo(1)->hasFocus());
        }
    }

    // Borrar el código de una fila la vacía entera en pantalla, como un código que no se acepta: lo que
    // se ve es lo que se graba, y después de grabar la actividad ya no está.
    void codigoBorrado() {
        // Row 1 starts with the saved activity 110020.
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(2), {}, true));
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        entrar(codigo(1));
        // Delete empties the code. Entering row 0 then leaves row 1, which clears its name and
        // rate.
        QTest::keyClick(codigo(1), Qt::Key_Delete);
        entrar(codigo(0));
        QCOMPARE(nombre(1), QString());
        QCOMPARE(alicuota(1)->text(), QString());
        QTest::mouseClick(boton(QStringLiteral("CmdModificar")), Qt::LeftButton);
        // Modificar saves only what is on screen, so only row 1 with 110010 remains in [8264Det].
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 110010.0, 1.0}}));
        QCOMPARE(nombre(1), QString());
    }

    // Una alícuota errónea que llegara a Modificar sin su aviso no se graba.
    void alicuotaErroneaNoSeGraba() {
        // The text is set directly, bypassing the field's own check. Only the validation run by
        // Modificar can catch it.
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(2), {}, true));
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        alicuota(1)->setText(QStringLiteral("150,00"));
        QTest::mouseClick(boton(QStringLiteral("CmdModificar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos(), QStringList{padron::kAlicuotaErronea});
        // That validation switches to the activities tab, gives the bad rate focus, and leaves the
        // saved rows as they were.
        QCOMPARE(hijo<QTabWidget>(QStringLiteral("tbs110"))->currentIndex(), 1);
        QVERIFY(alicuota(1)->hasFocus());
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 110010.0, 1.0}, {2.0, 110020.0, 2.0}}));
    }

    // El árbol: la raíz "Categorías" cerrada se abre con el teclado, las carpetas y casillas cambian al
    // elegir, el texto del nodo va a la barra de estado y la actividad tocada pasa a la primera fila vacía.
    void arbol() {
        // The root must be collapsed at first, with the closed-folder icon.
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        QTreeWidget* t = selector()->arbol();
        QTreeWidgetItem* raiz = t->topLevelItem(0);
        QCOMPARE(t->topLevelItemCount(), 1);
        QCOMPARE(raiz->text(0), QStringLiteral("Categorías"));
        QVERIFY(!raiz->isExpanded());
        const QImage cerrada(QStringLiteral(":/actividades/carpeta-cerrada.png"));
        const QImage abierta(QStringLiteral(":/actividades/carpeta-abierta.png"));
        const QImage vacia(QStringLiteral(":/actividades/casilla-vacia.png"));
        const QImage marcada(QStringLiteral(":/actividades/casilla-marcada.png"));
        // Icons are compared as 16x16 images converted to one pixel format, so differing storage
        // formats do not make equal pictures differ.
        auto igual = [](QTreeWidgetItem* n, const QImage& i) {
            const auto formato = QImage::Format_ARGB32_Premultiplied;
            return n->icon(0).pixmap(16, 16).toImage().convertToFormat(formato) == i.convertToFormat(formato);
        };
        QVERIFY(igual(raiz, cerrada));
        // The root has one child per row of Categorias.
        QCOMPARE(raiz->childCount(), cantidad(QStringLiteral("SELECT count(*) FROM Categorias")));

        // The click gives the tree focus on the root, so the Right key that follows expands it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(raiz).center());
        QTest::keyClick(t, Qt::Key_Right);
        QVERIFY(raiz->isExpanded());
        QVERIFY(igual(raiz, abierta));
        QTreeWidgetItem* categoria = raiz->child(0);
        QCOMPARE(categoria->text(0), QStringLiteral("Agricultura, ganadería, caza, silvicultura y pesca"));
        QTest::keyClick(t, Qt::Key_Down);  // elegir con las flechas es como el clic
        QCOMPARE(t->currentItem(), categoria);
        QVERIFY(igual(categoria, abierta));
        // The status bar shows the text of the node just chosen.
        QCOMPARE(hijo<QStatusBar>(QStringLiteral("sbr110"))->currentMessage(), categoria->text(0));
        QTest::keyClick(t, Qt::Key_Right);
        QTest::keyClick(t, Qt::Key_Down);
        QTreeWidgetItem* division = categoria->child(0);
        QCOMPARE(division->text(0), QStringLiteral("Cultivos agrícolas"));
        QVERIFY(igual(categoria, cerrada));
        // Expanded directly, without keys, to reach the activity level.
        division->setExpanded(true);
        QTreeWidgetItem* actividad = division->child(2);
        QVERIFY(igual(actividad, vacia));
        // Clicking an activity checks its box, shows its name in the status bar and remembers its
        // code: child 2 of this division is 110030, "Cultivo de olivo".
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(actividad).center());
        QVERIFY(igual(actividad, marcada));
        QCOMPARE(hijo<QStatusBar>(QStringLiteral("sbr110"))->currentMessage(), QStringLiteral("Cultivo de olivo"));
        QCOMPARE(selector()->codigoRecordado(), qint64(110030));

        entrar(codigo(3));  // entrar a una fila vacía pone la actividad tocada en la primera vacía
        QCOMPARE(codigo(0)->text(), QStringLiteral("110030"));
        QCOMPARE(nombre(0), QStringLiteral("Cultivo de olivo"));
        // Placing the remembered activity uses it up. The code goes back to 0 and the status bar
        // is cleared.
        QCOMPARE(selector()->codigoRecordado(), qint64(0));
        QCOMPARE(hijo<QStatusBar>(QStringLiteral("sbr110"))->currentMessage(), QString());

        // Entrar a la alícuota de una fila con actividad selecciona su nodo en el árbol.
        t->setCurrentItem(raiz);
        entrar(alicuota(0));
        QCOMPARE(t->currentItem(), actividad);
    }

    // Three occupied rows leave space. Ten fills the list.
    void dobleClic_data() {
        QTest::addColumn<int>("ocupadas");
        QTest::newRow("con lugar") << 3;
        QTest::newRow("lista llena") << 10;
    }

    // Doble clic en una actividad: va a la primera fila vacía; con las diez ocupadas suena y no cambia nada.
    void dobleClic() {
        QFETCH(int, ocupadas);
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        // Fills the first "ocupadas" rows and keeps a snapshot, so the full case can prove nothing
        // changed.
        selector()->mostrarActividades(actividades(ocupadas));
        const auto antes = selector()->filas();
        QSignalSpy llena(selector(), &SelectorActividades::listaLlena);
        QTreeWidget* t = selector()->arbol();
        QTreeWidgetItem* cereales = t->topLevelItem(0);
        // Walks root, then first category, then first division, then child 10 to reach the cereals
        // activity.
        for (const int hijo : {0, 0, 10}) {
            QVERIFY(cereales);
            cereales = cereales->child(hijo);
        }
        QVERIFY(cereales);
        QCOMPARE(cereales->text(0), QStringLiteral("Cultivo de cereales excepto arroz (trigo, maíz, cebada, sorgo)"));
        // Collapsed parents would make visualItemRect empty, so every ancestor is expanded and the
        // item scrolled into view before clicking its center.
        for (QTreeWidgetItem* p = cereales->parent(); p; p = p->parent()) p->setExpanded(true);
        t->scrollToItem(cereales);
        dobleClicEn(t->viewport(), t->visualItemRect(cereales).center());
        // With ten rows, listaLlena is emitted once and the rows stay as they were.
        if (ocupadas == 10) {
            QCOMPARE(llena.count(), 1);
            QCOMPARE(selector()->filas(), antes);
        } else {
            QCOMPARE(llena.count(), 0);
            // With three rows, the activity lands in row 3 with rate "1,00", and row 4 stays
            // empty.
            QCOMPARE(codigo(3)->text(), QStringLiteral("110110"));
            QCOMPARE(alicuota(3)->text(), QStringLiteral("1,00"));
            QCOMPARE(codigo(4)->text(), QString());
        }
    }

    // Clic derecho en el botón de la fila 3 de 5: se resalta, "Eliminar Actividad" sube las de abajo y
    // al modificar la lista queda numerada de 1 a 4.
    void eliminarActividad() {
        // Five saved activities, with rates 1 to 5.
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(5), {}, true));
        abrir();
        mostrarCuit(QStringLiteral("20123456786"));
        irAActividades();
        const QColor resaltado = f_->palette().color(QPalette::Highlight);
        // A right press on the button of row 2 highlights that row's code and name with the form's
        // highlight color, and leaves the other rows alone.
        QTest::mousePress(selector()->botonFila(2), Qt::RightButton);
        QCOMPARE(codigo(2)->palette().color(QPalette::Base), resaltado);
        QCOMPARE(selector()->etiquetaNombre(2)->palette().color(QPalette::Window), resaltado);
        QVERIFY(codigo(1)->palette().color(QPalette::Base) != resaltado);
        QMenu* menu = selector()->menuFilas();
        // The menu is shown asynchronously after the press, so the test polls until it is visible.
        QTRY_VERIFY(menu->isVisible());
        QAction* eliminar = menu->findChild<QAction*>(QStringLiteral("mnuEliminarRubro"));
        QCOMPARE(eliminar->text(), QStringLiteral("&Eliminar Actividad"));
        // Triggering the action removes row 2. The menu is then closed by hand, and focus is
        // awaited on the same row.
        eliminar->trigger();
        menu->close();
        QTRY_VERIFY(codigo(2)->hasFocus());

        // Row 2 now holds the former row 3 (110040, rate 4,00), row 3 the former row 4, and row 4
        // is empty. The highlight is cleared: filaResaltada() reads -1.
        QCOMPARE(codigo(2)->text(), QStringLiteral("110040"));
        QCOMPARE(nombre(2), QStringLiteral("Cultivo de frutales de pepita (manzana, pera, membrillo)"));
        QCOMPARE(alicuota(2)->text(), QStringLiteral("4,00"));
        QCOMPARE(codigo(3)->text(), QStringLiteral("110050"));
        QCOMPARE(codigo(4)->text(), QString());
        QCOMPARE(nombre(4), QString());
        QCOMPARE(selector()->filaResaltada(), -1);
        QVERIFY(codigo(2)->palette().color(QPalette::Base) != resaltado);

        QTest::mouseClick(boton(QStringLiteral("CmdModificar")), Qt::LeftButton);
        // Modificar saves the four remaining activities renumbered 1 to 4, with their original
        // rates.
        QCOMPARE(listaGuardada(), (QList<QVariantList>{{1.0, 110010.0, 1.0}, {2.0, 110020.0, 2.0}, {3.0, 110040.0, 4.0},
                                                       {4.0, 110050.0, 5.0}}));
    }

    // La barra de desplazamiento va de 0 a la posición de la última fila y mueve las filas; la barra
    // divisoria cambia la altura del árbol.
    void desplazamientoYDivisoria() {
        // Trace with row height h: the bar runs 0..9h, the top position of the tenth row, with
        // page step 9h/2 and single step h+1. The tree takes half the selector's height.
        abrir();
        irAActividades();
        QScrollBar* vsb = selector()->barraDesplazamiento();
        const int alto = selector()->altoFila();
        QCOMPARE(vsb->minimum(), 0);
        QCOMPARE(vsb->maximum(), 9 * alto);
        QCOMPARE(vsb->pageStep(), 9 * alto / 2);
        QCOMPARE(vsb->singleStep(), alto + 1);
        QCOMPARE(selector()->alturaArbol(), selector()->height() / 2);
        // Setting the bar to 2h moves row 3 up by exactly 2h inside the selector.
        const int antes = codigo(3)->mapTo(selector(), QPoint(0, 0)).y();
        vsb->setValue(2 * alto);
        QCOMPARE(codigo(3)->mapTo(selector(), QPoint(0, 0)).y(), antes - 2 * alto);

        // The divider bar shows a vertical resize cursor.
        QWidget* barra = hijo(QStringLiteral("picResize"));
        QCOMPARE(barra->cursor().shape(), Qt::SizeVerCursor);
        const QPoint desde(barra->width() / 2, barra->height() / 2);
        const int original = barra->y();
        QTest::mousePress(barra, Qt::LeftButton, {}, desde);
        // A move event with the left button still held, 60 pixels above the press point, sent
        // straight to the bar.
        QMouseEvent mover(QEvent::MouseMove, QPointF(desde - QPoint(0, 60)), barra->mapToGlobal(QPointF(desde - QPoint(0, 60))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(barra, &mover);
        const int arrastrada = barra->y();
        // The bar follows the drag at once. The tree takes the new height only on release, and the
        // rows panel then starts below it.
        QCOMPARE(arrastrada, original - 60);
        QTest::mouseRelease(barra, Qt::LeftButton, {}, desde);
        QCOMPARE(selector()->alturaArbol(), arrastrada);
        QCOMPARE(selector()->arbol()->height(), arrastrada);
        QVERIFY(hijo(QStringLiteral("picActividades"))->y() > arrastrada);
    }

    // El panel de filas muestra filas enteras, con cualquier altura del árbol, y después de mover la
    // barra divisoria vuelve a la primera fila.
    void filasEnterasYVueltaArriba() {
        // The rows panel's height is a whole number of rows.
        abrir();
        irAActividades();
        QWidget* panel = hijo(QStringLiteral("picActividades"));
        const int alto = selector()->altoFila();
        QCOMPARE(panel->height() % alto, 0);
        QScrollBar* vsb = selector()->barraDesplazamiento();
        QCOMPARE(vsb->value(), 0);
        const int arriba = codigo(0)->mapTo(panel, QPoint(0, 0)).y();
        // Two heights that shrink by 37 and grow by 23, so the panel has to round to whole rows
        // each time.
        for (const int altura : {selector()->alturaArbol() - 37, selector()->alturaArbol() + 23}) {
            // The bar is scrolled to the end before each resize, so its reset to 0 and row 0's
            // return to its first position can be seen.
            vsb->setValue(vsb->maximum());
            selector()->setAlturaArbol(altura);
            QCOMPARE(panel->height() % alto, 0);
            QCOMPARE(vsb->value(), 0);
            QCOMPARE(codigo(0)->mapTo(panel, QPoint(0, 0)).y(), arriba);
        }
    }

    // Escape on the C.U.I.T. field, Escape on a rate field, and a click on Salir.
    void cerrar_data() {
        QTest::addColumn<QString>("donde");
        QTest::newRow("Esc en el C.U.I.T.") << "MECuit";
        QTest::newRow("Esc en una alícuota") << "txtAlicuota(0)";
        QTest::newRow("Salir") << "CmdSalir";
    }

    // Esc en cualquier campo y "Salir" cierran la ventana.
    void cerrar() {
        QFETCH(QString, donde);
        f_ = std::make_unique<frmp110>();
        bool probado = false;
        // The callback checks that the modal that appeared is the form itself, then closes it the
        // way the row asks.
        cuandoAparezca([&](QWidget* modal) {
            QCOMPARE(modal, f_.get());
            if (donde == QLatin1String("CmdSalir")) {
                QTest::mouseClick(boton(donde), Qt::LeftButton);
            } else {
                QWidget* w = hijo(donde);
                // The rate field is on the second tab and must be shown before it can take focus.
                if (donde.startsWith(QLatin1String("txt"))) irAActividades();
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Escape);
            }
            probado = true;
        });
        QCOMPARE(f_->exec(), int(QDialog::Rejected));
        // "probado" shows that the callback ran, so the Rejected result came from the keys or the
        // click and not from some other close.
        QVERIFY(probado);
    }

    // A block is a bracketed table name followed by fields separated by "\r". An empty block
    // stands for cancelling the selector.
    void selectores_data() {
        QTest::addColumn<QString>("como");  // tecla o botón
        QTest::addColumn<QString>("bloque");  // lo que el selector deja en el canal ("" = cancelar)
        QTest::newRow("Ctrl+A") << "A" << "[8264Calles]\r30\rRivadavia";
        QTest::newRow("botón de calle") << "cmdSeleccionarCalle" << "[8264Calles]\r30\rRivadavia";
        QTest::newRow("Ctrl+L") << "L" << "[8264Localidades]\r5002\rGodoy Cruz\r5501\rMendoza";
        QTest::newRow("Ctrl+C") << "C" << "[8264Con]\r20-12345678-6\rPANADERÍA LA ESPIGA";
        QTest::newRow("botón de contribuyente") << "cmdSeleccionar" << "[8264Con]\r20-12345678-6\rPANADERÍA LA ESPIGA";
        QTest::newRow("Ctrl+C cancelado") << "C" << "";
    }

    // Los selectores se abren con su atajo o con el botón "..." y lo elegido pasa a los campos; un
    // contribuyente elegido se muestra como al salir del C.U.I.T.
    void selectores() {
        QFETCH(QString, como);
        QFETCH(QString, bloque);
        QVERIFY(padron::grabarContribuyente(bd(), ejemplo(), actividades(2), {}, true));
        abrir();
        // For a street or locality, another C.U.I.T. is shown first so the address fields are
        // enabled. For a contributor, focus goes to TxtRazon.
        const bool contribuyente = como == QLatin1String("C") || como == QLatin1String("cmdSeleccionar");
        if (!contribuyente) mostrarCuit(QStringLiteral("27234567891"));
        else entrar(campo(QStringLiteral("TxtRazon")));
        QString abierto;
        // The callback records which selector opened, and counts the contributor selector only
        // when TipoContribuyente() is 0. It then leaves the block on the channel, as a choice
        // would, and closes the selector.
        cuandoAparezca([&](QWidget* modal) {
            if (qobject_cast<frmPCalles*>(modal)) abierto = QStringLiteral("calles");
            else if (qobject_cast<frmPLocalidades*>(modal)) abierto = QStringLiteral("localidades");
            else if (auto* c = qobject_cast<frmPContribuyentes*>(modal); c && c->TipoContribuyente() == 0)
                abierto = QStringLiteral("contribuyentes");
            if (!bloque.isEmpty()) ponerTraspaso(bloque);
            modal->close();
        });
        // One letter means Ctrl plus that letter on the focused widget. Any other value is a
        // button, pressed rather than clicked.
        if (como.size() == 1) QTest::keyClick(QApplication::focusWidget(), como[0].toLatin1(), Qt::ControlModifier);
        else QTest::mousePress(boton(como), Qt::LeftButton);

        if (bloque.startsWith(QLatin1String("[8264Calles]"))) {
            QCOMPARE(abierto, QStringLiteral("calles"));
            QCOMPARE(campo(QStringLiteral("MECodCalle"))->text(), QStringLiteral("30"));
            QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QStringLiteral("Rivadavia"));
        } else if (bloque.startsWith(QLatin1String("[8264Localidades]"))) {
            QCOMPARE(abierto, QStringLiteral("localidades"));
            QCOMPARE(campo(QStringLiteral("MELoca"))->text(), QStringLiteral("5002"));
            QCOMPARE(etiqueta(QStringLiteral("LblLoca"))->text(), QStringLiteral("Godoy Cruz"));
            QCOMPARE(etiqueta(QStringLiteral("lblPostal"))->text(), QStringLiteral("5501"));
            QCOMPARE(etiqueta(QStringLiteral("LblProvincia"))->text(), QStringLiteral("Mendoza"));
        } else if (!bloque.isEmpty()) {
            QCOMPARE(abierto, QStringLiteral("contribuyentes"));
            QCOMPARE(f_->cuitMostrado(), kCuit);
            QCOMPARE(campo(QStringLiteral("TxtRazon"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
            QCOMPARE(campo(QStringLiteral("lblCalle"))->text(), QStringLiteral("Belgrano"));
            QCOMPARE(codigo(1)->text(), QStringLiteral("110020"));
            QVERIFY(boton(QStringLiteral("CmdModificar"))->isEnabled());
        } else {
            QCOMPARE(abierto, QStringLiteral("contribuyentes"));
            QCOMPARE(padron::digitos(campo(QStringLiteral("MECuit"))->text()), QString());
            QVERIFY(!boton(QStringLiteral("CmdModificar"))->isEnabled());
            QVERIFY(!boton(QStringLiteral("CmdAgregar"))->isEnabled());
        }
        // In every case the form consumes the block, so nothing is left on the channel.
        QCOMPARE(leerTraspaso(), QString());
    }

    // An empty "pedido" opens the form from the menu. Otherwise the value is placed on the
    // transfer channel as an "Ir a..." request.
    void desdeLaPrincipal_data() {
        QTest::addColumn<QString>("pedido");  // vacío: el menú
        QTest::newRow("menú Actualización") << QString();
        QTest::newRow("Ir a... de otra tarea") << "frmP370";
    }

    // El menú "Actualización" y el pedido de "Ir a..." abren el padrón modal sobre la principal; el texto
    // de carga se borra apenas la ventana está armada y la barra queda vacía al cerrarla.
    void desdeLaPrincipal() {
        QFETCH(QString, pedido);
        // Registering the padrón menus before building the main window is what makes mnuContRes
        // exist.
        registrarMenusPadron();
        MDIfrmPpal principal;
        principal.show();
        QString abierta, mensaje = QStringLiteral("sin abrir");
        bool modal = false;
        // At the moment the dialog appears, the callback records its title, whether it is modal
        // with the main window as parent, and the main window's current message. It then rejects
        // the dialog.
        cuandoAparezca([&](QWidget* d) {
            if (auto* f = qobject_cast<frmp110*>(d)) abierta = f->windowTitle();
            modal = d->isModal() && d->parentWidget() == &principal;
            mensaje = principal.mensajeActual();
            static_cast<QDialog*>(d)->reject();
        });
        if (pedido.isEmpty()) {
            principal.findChild<QAction*>(QStringLiteral("mnuContRes"))->trigger();
        } else {
            // The request travels through the channel, and the form opens only after the main
            // window is activated. The test therefore polls until the title is seen.
            ponerTraspaso(pedido);
            principal.activateWindow();
            QTRY_COMPARE(abierta, QStringLiteral("Contribuyentes"));
        }
        QCOMPARE(abierta, QStringLiteral("Contribuyentes"));
        QVERIFY(modal);
        // The loading text is already gone when the form appears, and stays gone after it closes.
        // The request has been taken off the channel.
        QCOMPARE(mensaje, QString());
        QCOMPARE(principal.mensajeActual(), QString());
        QCOMPARE(leerTraspaso(), QString());
    }
};

// QTEST_MAIN creates the application object and runs each private slot, with init before it and
// cleanup after it.
QTEST_MAIN(TstFrmp110)
#include "tst_frmp110.moc"
