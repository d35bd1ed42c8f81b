// La ventana del formulario 2263 manejada con el teclado y el mouse, como el usuario; lo grabado se
// mira en la base.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "register/ventanas/selectoractividades.h"
#include "register/ventanas/frmp110.h"
#include "registration/ventanas/frmp110a.h"
#include "registration/ventanas/menus_formularios.h"

using namespace rvx;
using prueba::escribir;

namespace {

constexpr qint64 kCuit = 20123456786;

// Gives the widget focus the way a user would: a click only when it lacks focus, then 5 ms for the
// event loop, failing with the widget's name if focus did not arrive. As with any QVERIFY in a
// helper, a failure returns from entrar only; the test is marked failed but goes on.
void entrar(QWidget* w) {
    if (!w->hasFocus()) QTest::mouseClick(w, Qt::LeftButton);
    QTest::qWait(5);
    QVERIFY2(w->hasFocus(), qPrintable(w->objectName()));
}

}  // namespace

// Drives the 2263 window with keyboard and mouse. Each test opens its window through abrir, and
// cleanup destroys it before the messages and the database.
class TstFrmp110a : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;
    std::unique_ptr<frmp110a> f_;

    // Finds a child of the window by object name and type. A missing child is logged by name and
    // returned as null, so the log shows which name was wrong before the caller uses it.
    template <class T = QWidget>
    T* hijo(const QString& nombre) const {
        T* w = f_->findChild<T*>(nombre);
        if (!w) qWarning("no está %s", qPrintable(nombre));
        return w;
    }
    QLineEdit* campo(const QString& nombre) const { return hijo<QLineEdit>(nombre); }
    QTabWidget* pestanas() const { return hijo<QTabWidget>(QStringLiteral("TabStrip")); }

    // After the window is active, waits until the activity selector reports its tree built;
    // activity codes are typed only after that.
    void abrir() {
        f_ = std::make_unique<frmp110a>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        QTRY_VERIFY(f_->selectorActividades()->arbolArmado());
    }

    // Escribe en el campo y sale con Tab.
    void tipear(const QString& nombre, const QString& texto) {
        QLineEdit* c = campo(nombre);
        entrar(c);
        c->selectAll();
        if (texto.isEmpty()) QTest::keyClick(c, Qt::Key_Backspace);
        escribir(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }

    // Moves one click at a time with the Siguiente and Anterior buttons instead of setting the
    // index, so whatever the buttons do on each change runs as it would for a user. It ends by
    // checking that it landed on tab i.
    void aPestana(int i) {
        while (pestanas()->currentIndex() < i) QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        while (pestanas()->currentIndex() > i) QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdAnterior")), Qt::LeftButton);
        QCOMPARE(pestanas()->currentIndex(), i);
    }

    // For every item whose Qt::UserRole data equals codigo, makes it current, focuses the list and
    // presses Space, the keyboard way to mark it. A code with no item changes nothing.
    void marcarImpuesto(int codigo) {
        auto* lista = hijo<QListWidget>(QStringLiteral("lstImpuesto"));
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* item = lista->item(i);
            if (item->data(Qt::UserRole).toInt() != codigo) continue;
            lista->setCurrentItem(item);
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Space);
        }
    }

private slots:
    void init() {
        // The locale is fixed before the environment and any window exist.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));  // con las plantillas del armado
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // The taxpayer has only a street code, street name, number and locality, with no barrio or
        // floor.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc) "
                                     "VALUES (?, 'D', 'PANADERÍA LA ESPIGA', 20, 'Belgrano', 455, 5001)"),
                      {double(kCuit)});
    }
    void cleanup() {
        f_.reset();
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    // Cuenta corriente: se escribe sin barra, se muestra con la barra antes del último dígito; un
    // dígito solo se rechaza y el campo queda señalado.
    void numeroConBarra() {
        // The account number is typed as seven digits and shown as 123456/7 on leaving. Entering
        // the field again shows the bare digits for editing.
        abrir();
        tipear(QStringLiteral("txtnCtaCte"), QStringLiteral("1234567"));
        QCOMPARE(campo(QStringLiteral("txtnCtaCte"))->text(), QStringLiteral("123456/7"));
        entrar(campo(QStringLiteral("txtnCtaCte")));
        QCOMPARE(campo(QStringLiteral("txtnCtaCte"))->text(), QStringLiteral("1234567"));
        QTest::keyClick(campo(QStringLiteral("txtnCtaCte")), Qt::Key_End);
        escribir(campo(QStringLiteral("txtnCtaCte")), QStringLiteral("9/"));  // ni más de siete cifras ni barra
        QCOMPARE(campo(QStringLiteral("txtnCtaCte"))->text(), QStringLiteral("1234567"));
        // A single digit as inscription number is refused: the message is shown and focus goes
        // back to that field.
        tipear(QStringLiteral("txtnInscripcion"), QStringLiteral("5"));
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Número de inscripción incorrecto."));
        QTRY_VERIFY(campo(QStringLiteral("txtnInscripcion"))->hasFocus());
    }

    // Todo el formulario escrito en la pantalla, grabado, y leído de nuevo en otra apertura.
    void grabaLoEscritoYLoMuestraDeNuevo() {
        abrir();
        tipear(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblContribuyente"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
        // Dates are typed as bare digits; 01032024 is stored below as 2024-03-01.
        tipear(QStringLiteral("fudfInicioAct"), QStringLiteral("01032024"));
        tipear(QStringLiteral("msknDocum"), QStringLiteral("23456789"));
        tipear(QStringLiteral("txtnCtaCte"), QStringLiteral("1234567"));
        // The quotes in the street name must reach the database and come back unchanged.
        tipear(QStringLiteral("txtcNomCalleR"), QStringLiteral("San Martín 'bis'"));
        tipear(QStringLiteral("msknCodLocR"), QStringLiteral("5001"));
        QCOMPARE(hijo<QLabel>(QStringLiteral("lblcNomLocR"))->text(), QStringLiteral("Mendoza"));

        aPestana(1);
        auto* forma = hijo<QComboBox>(QStringLiteral("cbonForJuridica"));
        forma->setFocus();
        // Six Down presses from the first entry land on index 6, 7 - Responsabilidad Limitada. It
        // is stored as nForJuridica 7 and selected again as index 6 on reopening.
        for (int i = 0; i < 6; ++i) QTest::keyClick(forma, Qt::Key_Down);
        QCOMPARE(forma->currentText(), QStringLiteral("7 - Responsabilidad Limitada"));
        tipear(QStringLiteral("msknQLocales"), QStringLiteral("2"));
        // Day and month typed as 31/12 are shown as 31/dic and stored as 3112.
        tipear(QStringLiteral("fudcCierreEjer"), QStringLiteral("31/12"));
        QCOMPARE(campo(QStringLiteral("fudcCierreEjer"))->text(), QStringLiteral("31/dic"));
        // The employee count stays disabled until taxes are marked; after taxes 1 and 2 it is
        // enabled.
        QVERIFY(!campo(QStringLiteral("msknQEmpl"))->isEnabled());
        marcarImpuesto(1);
        marcarImpuesto(2);
        QVERIFY(campo(QStringLiteral("msknQEmpl"))->isEnabled());
        tipear(QStringLiteral("msknQEmpl"), QStringLiteral("12"));

        aPestana(2);
        tipear(QStringLiteral("msknCodRubro(0)"), QStringLiteral("110010"));
        QVERIFY(!campo(QStringLiteral("txtcLugConta"))->isEnabled());
        // The checkbox is clicked at (5, 5), near its left edge, rather than at its centre;
        // ticking it enables the accounting place field.
        QTest::mouseClick(hijo<QCheckBox>(QStringLiteral("chkLContab")), Qt::LeftButton, {}, QPoint(5, 5));
        tipear(QStringLiteral("txtcLugConta"), QStringLiteral("Estudio Pérez"));

        aPestana(3);
        // A partner row with only a name, which the save must refuse.
        tipear(QStringLiteral("txtcAyNSoc(1)"), QStringLiteral("GÓMEZ ANA"));
        // Un socio a medio escribir no se graba: se avisa en su renglón.
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Socio con datos incompletos."));
        QTRY_VERIFY(campo(QStringLiteral("txtcAyNSoc(1)"))->hasFocus());
        // With C.U.I.T., role and address filled in, row (1) is complete.
        tipear(QStringLiteral("msknCuitSoc(1)"), QStringLiteral("20111111112"));
        tipear(QStringLiteral("txtcFuncSoc(1)"), QStringLiteral("Gerente"));
        tipear(QStringLiteral("txtcDomiSoc(1)"), QStringLiteral("Las Heras 12"));
        // Imprimir is off until a save succeeds and on right after it.
        QVERIFY(!hijo<QPushButton>(QStringLiteral("cmdImprimir"))->isEnabled());
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QVERIFY(hijo<QPushButton>(QStringLiteral("cmdImprimir"))->isEnabled());

        // Numbers come back as doubles, LContab as 1 and the closing as 3112; the street still has
        // its quotes.
        const auto fila = bd().filas(QStringLiteral("SELECT fInicioAct, nDocum, nCtaCte, cNomCalleR, nCodLocR, nForJuridica, nQLocales, "
                                                    "cCierreEjer, nQEmpl, LContab, cLugConta FROM InicioActiv WHERE nCuit = ?"),
                                     {double(kCuit)});
        QCOMPARE(fila.size(), 1);
        QCOMPARE(fila[0], (QVariantList{QStringLiteral("2024-03-01"), 23456789.0, 1234567.0, QStringLiteral("San Martín 'bis'"), 5001.0,
                                        7.0, 2.0, 3112.0, 12.0, 1, QStringLiteral("Estudio Pérez")}));
        // The partner typed in row (1) is stored with nSocio 2, the row index plus one.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT nSocio FROM ContSocio WHERE nCuit = ?"), {double(kCuit)}).toInt(), 2);
        // Both marked taxes are stored, read back as 1,2.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT group_concat(CAST(nImpuesto AS INTEGER)) FROM ContribImpuesto")).toString(),
                 QStringLiteral("1,2"));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT CAST(nCodRubro AS INTEGER) FROM [8264Det] WHERE nCuit = ?"), {double(kCuit)}).toInt(),
                 110010);

        // Imprimir muestra la vista previa y queda deshabilitado hasta la próxima grabación.
        bool vista = false;
        prueba::cuandoAparezca([&](QPrintPreviewDialog* d) {
            vista = true;
            d->reject();
        });
        // Printing opens the preview; once the preview is closed, Imprimir is off again.
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdImprimir")), Qt::LeftButton);
        QTRY_VERIFY2(vista, qPrintable(mensajes_->textos().join(QLatin1Char('|'))));
        QVERIFY(!hijo<QPushButton>(QStringLiteral("cmdImprimir"))->isEnabled());

        // Destroying the window and opening a new one makes everything below come from the
        // database rather than from the old widgets.
        f_.reset();
        abrir();
        tipear(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(campo(QStringLiteral("txtnCtaCte"))->text(), QStringLiteral("123456/7"));
        QCOMPARE(campo(QStringLiteral("fudcCierreEjer"))->text(), QStringLiteral("31/dic"));
        QCOMPARE(campo(QStringLiteral("txtcNomCalleR"))->text(), QStringLiteral("San Martín 'bis'"));
        QCOMPARE(hijo<QComboBox>(QStringLiteral("cbonForJuridica"))->currentIndex(), 6);
        QCOMPARE(campo(QStringLiteral("txtcAyNSoc(1)"))->text(), QStringLiteral("GÓMEZ ANA"));
        // These fields sit on tabs that are not current, so they are checked with isEnabledTo
        // against their own tab page. That looks only at the field and its containers inside the
        // page.
        QVERIFY(campo(QStringLiteral("msknQEmpl"))->isEnabledTo(pestanas()->widget(1)));
        QVERIFY(campo(QStringLiteral("txtcLugConta"))->isEnabledTo(pestanas()->widget(2)));
    }

    // "1 - Unipersonal" vacía y deshabilita contrato y registro, oculta los socios y pide documento.
    void unipersonal() {
        // Index 4 is chosen first so that the contract and registry dates can be typed; 31022024
        // is no date and gets the message.
        abrir();
        tipear(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        aPestana(1);
        auto* forma = hijo<QComboBox>(QStringLiteral("cbonForJuridica"));
        forma->setCurrentIndex(4);
        tipear(QStringLiteral("fudfContSocial"), QStringLiteral("10012024"));
        tipear(QStringLiteral("fudfInscRegCom"), QStringLiteral("31022024"));
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Fecha no válida."));
        // Index 0 is 1 - Unipersonal: both frames are disabled, the partners are hidden and the
        // contract date is emptied. The date is compared without slashes and spaces, since the
        // field may keep them when empty.
        forma->setCurrentIndex(0);
        QVERIFY(!hijo<QGroupBox>(QStringLiteral("fraContrato"))->isEnabled());
        QVERIFY(!hijo<QGroupBox>(QStringLiteral("fraRegistro"))->isEnabled());
        QVERIFY(hijo<QWidget>(QStringLiteral("fraSocios"))->isHidden());
        QVERIFY(campo(QStringLiteral("fudfContSocial"))->text().remove(QLatin1Char('/')).trimmed().isEmpty());

        // Todo lo demás en orden, sin documento: ese es el aviso.
        aPestana(0);
        tipear(QStringLiteral("fudfInicioAct"), QStringLiteral("01032024"));
        tipear(QStringLiteral("txtcNomCalleR"), QStringLiteral("Sarmiento"));
        tipear(QStringLiteral("msknCodLocR"), QStringLiteral("5001"));
        aPestana(1);
        tipear(QStringLiteral("msknQLocales"), QStringLiteral("1"));
        marcarImpuesto(1);
        aPestana(2);
        tipear(QStringLiteral("msknCodRubro(0)"), QStringLiteral("110010"));
        // Every other check passes, so the missing document is what stops the save. The message is
        // shown, focus goes to msknDocum, and no InicioActiv row is written.
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Falta número de documento."));
        QTRY_VERIFY(campo(QStringLiteral("msknDocum"))->hasFocus());
        QCOMPARE(bd().escalar(QStringLiteral("SELECT count(*) FROM InicioActiv")).toInt(), 0);

        // Sin locales el aviso trae al frente su pestaña.
        tipear(QStringLiteral("msknDocum"), QStringLiteral("23456789"));
        aPestana(1);
        // Empties the local count, then shows tab 0 by hand so that the refusal can be seen
        // switching back to tab 1.
        tipear(QStringLiteral("msknQLocales"), QString());
        QCOMPARE(campo(QStringLiteral("msknQLocales"))->text(), QString());
        pestanas()->setCurrentIndex(0);
        QTest::mouseClick(hijo<QPushButton>(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Falta cantidad de locales."));
        QCOMPARE(pestanas()->currentIndex(), 1);
    }

    // Después de un alta en el padrón, "Sí" a la pregunta cierra el padrón y abre este formulario con el
    // contribuyente recién agregado.
    void desdeElAltaDelPadron() {
        // Builds the registry window frmp110, adds a new taxpayer with one activity and answers
        // Yes to the question that follows. It checks that the 2263 window opens with that
        // taxpayer and that the registry window is hidden.
        registrarMenusFormularios();
        frmp110 padron;
        padron.show();
        padron.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&padron));
        QTRY_VERIFY(padron.selectorActividades()->arbolArmado());
        auto* cuit = padron.findChild<QLineEdit*>(QStringLiteral("MECuit"));
        entrar(cuit);
        escribir(cuit, QStringLiteral("20222222223"));
        // Return after the new C.U.I.T. leaves that field; the name, street and locality are
        // filled in next.
        QTest::keyClick(cuit, Qt::Key_Return);
        escribir(padron.findChild<QLineEdit*>(QStringLiteral("TxtRazon")), QStringLiteral("NUEVO SRL"));
        for (const auto& [nombre, valor] : {std::pair{"lblCalle", "Mitre"}, std::pair{"MELoca", "5001"}}) {
            auto* c = padron.findChild<QLineEdit*>(QString::fromLatin1(nombre));
            entrar(c);
            escribir(c, QString::fromLatin1(valor));
            QTest::keyClick(c, Qt::Key_Tab);
        }
        QTest::mouseClick(padron.findChild<QPushButton*>(QStringLiteral("cmdSiguiente")), Qt::LeftButton);
        // On the next tab, the selector's first activity code gets 110010.
        auto* codigo = padron.selectorActividades()->campoCodigo(0);
        entrar(codigo);
        escribir(codigo, QStringLiteral("110010"));
        QTest::keyClick(codigo, Qt::Key_Tab);
        // The answer is set before the click that asks the question.
        mensajes_->responder(Si);
        QString mostrado;
        // Runs when the 2263 window shows: waits for its selector tree, reads the taxpayer label,
        // then rejects the window so the test can go on.
        prueba::cuandoAparezca([&](frmp110a* f) {
            QTRY_VERIFY(f->selectorActividades()->arbolArmado());
            mostrado = f->findChild<QLabel*>(QStringLiteral("lblContribuyente"))->text();
            f->reject();
        });
        QTest::mouseClick(padron.findChild<QPushButton*>(QStringLiteral("CmdAgregar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("¿Desea confeccionar el formulario de Inicio de Actividades?"));
        QTRY_COMPARE(mostrado, QStringLiteral("NUEVO SRL"));
        // The registry window is no longer visible once the 2263 window has been shown.
        QVERIFY(!padron.isVisible());
        // Leaves frmp110::setFormularioInicio with an empty value once the test is done.
        frmp110::setFormularioInicio({});
    }
};

QTEST_MAIN(TstFrmp110a)
#include "tst_frmp110a.moc"
