// La ventana del formulario 2268 manejada como el usuario: se carga el contribuyente, se escribe encima,
// se graba (los campos quedan trabados) y se imprime; lo grabado se mira en la base.
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QtTest>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "apoyo/teclado.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "registration/ventanas/frmP110C.h"

using namespace rvx;
using prueba::escribir;

// Drives the 2268 window as a user would. init builds a fresh database and opens a new window for
// each test, and cleanup destroys the window first.
class TstFrmP110C : public QObject {
    Q_OBJECT

    std::unique_ptr<prueba::Entorno> entorno_;
    std::unique_ptr<GrabadorMensajes> mensajes_;
    std::unique_ptr<frmP110C> f_;

    // Lookups by object name return null when the name is not found; only tipear checks for that.
    QLineEdit* campo(const QString& nombre) const { return f_->findChild<QLineEdit*>(nombre); }
    QPushButton* boton(const QString& nombre) const { return f_->findChild<QPushButton*>(nombre); }

    // Backspace after select-all clears the field first, so an empty texto empties it, as the
    // street check below needs. If the field is missing, its name is the failure text.
    void tipear(const QString& nombre, const QString& texto) {
        QLineEdit* c = campo(nombre);
        QVERIFY2(c, qPrintable(nombre));
        QTest::mouseClick(c, Qt::LeftButton);
        QTRY_VERIFY(c->hasFocus());
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        escribir(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        entorno_ = std::make_unique<prueba::Entorno>();
        entorno_->baseDeTrabajo();
        qputenv("RVX_APLICACION", QByteArrayLiteral(RVX_DIR_APLICACION));
        mensajes_ = std::make_unique<GrabadorMensajes>();
        // Legal address of the taxpayer: floor and department are single spaces, and postal code
        // and phone are empty.
        bd().ejecutar(QStringLiteral("INSERT INTO [8264Con] (nCuit, cTipoCont, cRazSoc, nCodCalle, cNomCalle, cBarrioDom, nNroDom, "
                                     "cPisoDom, cDeptoDom, cEstPostal, cTel, nCodLoc) VALUES (20123456786, 'D', 'PANADERÍA LA ESPIGA', 20, "
                                     "'Belgrano', 'Centro', 455, ' ', ' ', '', '', 5001)"));
        // An existing InicioActiv row, so loading the C.U.I.T. also fills the (1) fields with the
        // real address and phone 155123456.
        bd().ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
                                     "cEstPostalR, cTelR, nCodLocR) VALUES (20123456786, 0, 'San Martín', 'Sur', 1200, ' ', ' ', '', "
                                     "'155123456', 5001)"));
        // The window is created only after both rows exist.
        f_ = std::make_unique<frmP110C>();
        f_->show();
        f_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }
    void cleanup() {
        f_.reset();
        mensajes_.reset();
        cerrarBaseDatos();
        entorno_.reset();
    }

    void cambiaNombreYTelefono() {
        QCOMPARE(f_->windowTitle(), QStringLiteral("Cambio Razón Social y/o Domicilio"));
        tipear(QStringLiteral("mskCuit"), QStringLiteral("20123456786"));
        QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("lblContribuyente"))->text(), QStringLiteral("PANADERÍA LA ESPIGA"));
        // Fields marked (1) show the real address from InicioActiv; locality 5001 shows as
        // Mendoza.
        QCOMPARE(campo(QStringLiteral("txtCalle(1)"))->text(), QStringLiteral("San Martín"));
        QCOMPARE(f_->findChild<QLabel*>(QStringLiteral("lblProvincia(1)"))->text(), QStringLiteral("Mendoza"));

        tipear(QStringLiteral("txtNombre"), QStringLiteral("la espiga s.a."));
        // The name is typed in lower case and shown in upper case.
        QCOMPARE(campo(QStringLiteral("txtNombre"))->text(), QStringLiteral("LA ESPIGA S.A."));
        tipear(QStringLiteral("txtTelefono(1)"), QStringLiteral("155000000"));
        // Emptying the legal street makes Actualizar refuse with the street message and leaves the
        // fields unlocked.
        tipear(QStringLiteral("txtCalle(0)"), QString());
        QTest::mouseClick(boton(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Ingrese un nombre de calle"));
        QVERIFY(campo(QStringLiteral("txtNombre"))->isEnabled());
        tipear(QStringLiteral("txtCalle(0)"), QStringLiteral("Belgrano"));

        // Printing stays off until a save succeeds.
        QVERIFY(!boton(QStringLiteral("cmdImprimir"))->isEnabled());
        QTest::mouseClick(boton(QStringLiteral("cmdActualizar")), Qt::LeftButton);
        // A successful save writes a Cambio row with type 103, the new name into [8264Con] and the
        // new phone into InicioActiv. It then locks the data fields while the C.U.I.T. stays
        // editable, and turns Actualizar off and Imprimir on.
        QCOMPARE(bd().escalar(QStringLiteral("SELECT TipoCambio FROM Cambio")).toString(), QStringLiteral("103"));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con]")).toString(), QStringLiteral("LA ESPIGA S.A."));
        QCOMPARE(bd().escalar(QStringLiteral("SELECT cTelR FROM InicioActiv")).toString(), QStringLiteral("155000000"));
        QVERIFY(!campo(QStringLiteral("txtNombre"))->isEnabled());
        QVERIFY(!campo(QStringLiteral("mskCodLoc(1)"))->isEnabled());
        QVERIFY(campo(QStringLiteral("mskCuit"))->isEnabled());
        QVERIFY(!boton(QStringLiteral("cmdActualizar"))->isEnabled());
        QVERIFY(boton(QStringLiteral("cmdImprimir"))->isEnabled());

        // Se imprime cuantas veces se quiera mientras los campos siguen trabados.
        for (int vez = 0; vez < 2; ++vez) {
            // Each round sets its own flag and handler, so the second click is checked on its own.
            bool vista = false;
            prueba::cuandoAparezca([&](QPrintPreviewDialog* d) {
                vista = true;
                d->reject();
            });
            QTest::mouseClick(boton(QStringLiteral("cmdImprimir")), Qt::LeftButton);
            QTRY_VERIFY2(vista, qPrintable(mensajes_->textos().join(QLatin1Char('|'))));
        }

        // Otro C.U.I.T. destraba y vacía.
        tipear(QStringLiteral("mskCuit"), QStringLiteral("20222222223"));
        // An unknown C.U.I.T. brings the not-found message, then unlocks and clears the fields.
        QCOMPARE(mensajes_->textos().last(), QStringLiteral("Contribuyente no encontrado."));
        QVERIFY(campo(QStringLiteral("txtNombre"))->isEnabled());
        QVERIFY(campo(QStringLiteral("txtNombre"))->text().isEmpty());
    }
};

QTEST_MAIN(TstFrmP110C)
#include "tst_frmP110C.moc"
