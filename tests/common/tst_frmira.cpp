// El aviso frmIrA: aspecto, "Ir a..." por el canal de traspaso, Cancelar y la ayuda del llamador.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "common/ventanas/frmIrA.h"
#include "core/traspaso.h"
#include "core/ventanas/ayuda.h"

using namespace rvx;

using prueba::cuandoAparezca;

namespace {
// Creates the parent folders first, so files can go under a fresh help folder. The QVERIFY only
// returns from this helper, not from the test.
void escribir(const QString& archivo, const QString& texto) {
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// Returns an empty string when the help window is absent or hidden. Otherwise it returns just the
// file name of the page in txtAyuda, which lets tests compare topics regardless of folder.
QString paginaMostrada() {
    QWidget* v = ventanaAyuda();
    if (!v || !v->isVisible()) return {};
    return v->findChild<QTextBrowser*>(QStringLiteral("txtAyuda"))->source().fileName();
}
}  // namespace

// Checks the frmIrA notice: its fixed layout, which buttons close it, and what each leaves in the
// traspaso channel. It also checks that Ayuda and F1 open the caller's help topic while the notice
// stays open. Modal runs are driven by cuandoAparezca, registered before the blocking irA call.
class TstFrmIrA : public QObject {
    Q_OBJECT

private slots:
    // Clears the traspaso before each test, so leerTraspaso sees only what that test's notice
    // wrote.
    void init() { limpiarTraspaso(); }
    void cleanup() {
        // Closes any help window left open, so paginaMostrada in a later test does not see it.
        if (QWidget* v = ventanaAyuda()) v->close();
    }

    // Messages from one line to several wrapped lines, to check that the label grows while staying
    // inside the window.
    void aspecto_data() {
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("una línea") << QStringLiteral("Falta habilitar la opción.");
        QTest::newRow("pagos a cuenta") << frmIrA::kMensajePagosACuenta;
        QTest::newRow("largo") << QStringLiteral("Para generar el detalle de pagos a cuenta primero debe habilitar la "
                                                 "opción en los parámetros del sistema, guardar los cambios, volver a "
                                                 "esta pantalla y elegir nuevamente el período que quiere presentar.");
    }

    void aspecto() {
        QFETCH(QString, mensaje);
        frmIrA f;
        f.setMensaje(mensaje);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        QCOMPARE(f.objectName(), QStringLiteral("frmIrA"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Atención"));
        // Without a close button or system menu, the notice can only be left with its buttons or
        // Esc.
        QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(f.windowFlags() & Qt::WindowSystemMenuHint));
        // Equal minimum and maximum sizes make the window fixed-size.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.size(), f.minimumSize());

        auto* img = f.findChild<QLabel*>(QStringLiteral("imgExc"));
        auto* lbl = f.findChild<QLabel*>(QStringLiteral("lblMsg"));
        auto* ayuda = f.findChild<QPushButton*>(QStringLiteral("cmdAyuda"));
        auto* ir = f.findChild<QPushButton*>(QStringLiteral("cmdIrA"));
        auto* cancelar = f.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        QVERIFY(img && lbl && ayuda && ir && cancelar);
        QVERIFY(!img->pixmap().isNull());
        QCOMPARE(lbl->text(), mensaje);
        QCOMPARE(ayuda->text(), QStringLiteral("&Ayuda"));
        QCOMPARE(ir->text(), QStringLiteral("Ir a..."));
        QCOMPARE(cancelar->text(), QStringLiteral("&Cancelar"));

        // Texto de 4335 twips de ancho, entero a la vista, centrado sobre los botones; la imagen a su altura.
        QVERIFY(lbl->wordWrap());
        // At 15 twips per pixel, 4335 twips give the 289 pixels expected.
        QCOMPARE(lbl->width(), 289);
        QVERIFY(lbl->height() >= lbl->heightForWidth(lbl->width()));
        const int espacio = ir->y();
        // espacio is the top of the button row. The label's top margin must equal the gap between
        // its bottom and the buttons, within 1 pixel of rounding, which centres it in that space.
        QVERIFY(qAbs(lbl->y() - (espacio - lbl->geometry().bottom() - 1)) <= 1);
        QCOMPARE(img->y(), lbl->y());
        QVERIFY(img->geometry().right() < lbl->x());
        QVERIFY(img->geometry().bottom() < espacio);
        for (QWidget* w : std::initializer_list<QWidget*>{img, lbl, ayuda, ir, cancelar})
            QVERIFY2(f.rect().contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(!ayuda->geometry().intersects(ir->geometry()));
        QVERIFY(!ir->geometry().intersects(cancelar->geometry()));
        for (QPushButton* b : {ayuda, ir, cancelar}) {
            QCOMPARE(b->y(), espacio);
            // Each button is at least as wide as its size hint, so its text is not clipped.
            QVERIFY(b->width() >= b->sizeHint().width());
        }
    }

    void botones_data() {
        QTest::addColumn<QString>("boton");  // vacío: Esc
        QTest::addColumn<bool>("elegido");
        QTest::addColumn<QString>("traspaso");
        QTest::newRow("Ir a...") << "cmdIrA" << true << "frmP530";
        QTest::newRow("Cancelar") << "cmdCancelar" << false << QString();
        QTest::newRow("Esc") << QString() << false << QString();
    }

    void botones() {
        QFETCH(QString, boton);
        QFETCH(bool, elegido);
        QFETCH(QString, traspaso);
        // The action is registered first because irA blocks until the notice closes. It runs once
        // the notice appears.
        cuandoAparezca([boton](QWidget* d) {
            if (boton.isEmpty())
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QPushButton*>(boton)->click();
        });
        // Only "Ir a..." returns true and writes the form name into the traspaso. Cancelar and Esc
        // return false and leave it empty.
        QCOMPARE(frmIrA::irA(nullptr, frmIrA::kMensajePagosACuenta, 31, QStringLiteral("frmP530")), elegido);
        QCOMPARE(leerTraspaso(), traspaso);
    }

    // "Ayuda" y F1 abren el tema que puso quien llamó, y el aviso sigue abierto esperando respuesta.
    void ayudaDelLlamador() {
        prueba::Entorno entorno;
        // The index page and tema-31.html are written into the environment's help folder; 31 is
        // the topic passed to irA below.
        escribir(entorno.carpetaApp() + QStringLiteral("/help/indice.html"), QStringLiteral("<html><body><!-- temas --></body></html>"));
        escribir(entorno.carpetaApp() + QStringLiteral("/help/tema-31.html"),
                 QStringLiteral("<html><head><title>Pagos a cuenta</title></head><body>Habilitación</body></html>"));

        QStringList vistas;
        bool seguiaAbierto = false, activo = false;
        cuandoAparezca([&](QWidget* d) {
            d->findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
            vistas << paginaMostrada();
            ventanaAyuda()->close();
            // The notice is reactivated after the help window closes, so the F1 key click reaches
            // it and not the closed help window.
            d->activateWindow();
            activo = QTest::qWaitForWindowActive(d);
            QTest::keyClick(d, Qt::Key_F1);
            vistas << paginaMostrada();
            seguiaAbierto = d->isVisible();
            d->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
        });
        // The notice was closed with Cancelar, so irA returns false and frmP370 is never written
        // to the traspaso.
        QVERIFY(!frmIrA::irA(nullptr, frmIrA::kMensajePagosACuenta, 31, QStringLiteral("frmP370")));
        QCOMPARE(vistas, (QStringList{QStringLiteral("tema-31.html"), QStringLiteral("tema-31.html")}));
        QVERIFY(activo);
        QVERIFY(seguiaAbierto);
        QVERIFY(leerTraspaso().isEmpty());
    }
};

// Uses the full GUI main, because the notice and the help window are real widgets.
QTEST_MAIN(TstFrmIrA)
#include "tst_frmira.moc"
