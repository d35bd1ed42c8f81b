// Cuadros de mensaje en pantalla y la ventana de ayuda que abren.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "apoyo/entorno.h"
#include "apoyo/modal.h"
#include "core/mensajes.h"
#include "core/ventanas/ayuda.h"
#include "core/ventanas/mensajesventana.h"

using namespace rvx;
using prueba::cuandoAparezca;

// Registering Botones and Icono as metatypes lets them be used as QTest data columns and read back
// with QFETCH.
Q_DECLARE_METATYPE(rvx::Botones)
Q_DECLARE_METATYPE(rvx::Icono)

namespace {
// Scans the box's buttons and returns the first whose visible text matches exactly, or nullptr
// when none does, so callers that may not find the button must check the result.
QAbstractButton* botonConTexto(QMessageBox* caja, const QString& texto) {
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == texto) return b;
    return nullptr;
}

// Sorted so the comparison with the expected list does not depend on the order in which the box
// lays out its buttons.
QStringList textosDeBotones(QMessageBox* caja) {
    QStringList r;
    for (QAbstractButton* b : caja->buttons()) r << b->text();
    r.sort();
    return r;
}

// Looks up the QTextBrowser named txtAyuda inside the help window; it returns nullptr when no help
// window exists yet.
QTextBrowser* navegador() {
    QWidget* v = ventanaAyuda();
    return v ? v->findChild<QTextBrowser*>(QStringLiteral("txtAyuda")) : nullptr;
}

// Returns only the file name of the current source, for example tema-16.html, and an empty string
// when the help window is missing or hidden, so a closed help reads as no page.
QString paginaMostrada() {
    QWidget* v = ventanaAyuda();
    return v && v->isVisible() ? navegador()->source().fileName() : QString();
}

// Creates the parent folders first and writes the text as UTF-8; a QVERIFY failure here returns
// from this helper only, and the calling test goes on.
void escribir(const QString& archivo, const QString& texto) {
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    QFile f(archivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// Copies each plain file of the application's help folder into the environment's app folder, so
// the help window finds tema-16.html and indice.html there; QFile::copy fails when the target
// already exists.
void copiarAyudaEntregada(const QString& carpetaApp) {
    const QDir origen(QStringLiteral(RVX_DIR_APLICACION "/help"));
    QDir().mkpath(carpetaApp + QStringLiteral("/help"));
    for (const QString& a : origen.entryList(QDir::Files))
        QVERIFY(QFile::copy(origen.filePath(a), carpetaApp + QStringLiteral("/help/") + a));
}
}  // namespace

class TstMensajes : public QObject {
    Q_OBJECT

private slots:
    // The on-screen message service is installed once for the whole class; cleanupTestCase passes
    // nullptr to remove it again.
    void initTestCase() { instalarMensajesVentana(); }
    void cleanupTestCase() { setServicioMensajes(nullptr); }
    // Closing the help window after each test makes paginaMostrada start empty, so one test never
    // sees the page left by another.
    void cleanup() {
        if (QWidget* v = ventanaAyuda()) v->close();
    }

    void cajaEnPantalla_data() {
        QTest::addColumn<Botones>("botones");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("pulsar");  // vacío: Esc
        QTest::addColumn<int>("respuesta");

        // Each row gives the button set, the sorted labels the box must show, the label to click
        // and the expected answer as an int.
        QTest::newRow("Reintentar") << Botones::ReintentarCancelar << QStringList{"Cancelar", "Reintentar"} << "Reintentar"
                                    << int(Reintentar);
        // Escape on Reintentar/Cancelar must answer Cancelar, and on Sí/No it must answer No.
        QTest::newRow("Esc en Reintentar/Cancelar") << Botones::ReintentarCancelar << QStringList{"Cancelar", "Reintentar"}
                                                    << QString() << int(Cancelar);
        QTest::newRow("Sí") << Botones::SiNo << QStringList{"No", "Sí"} << "Sí" << int(Si);
        QTest::newRow("Esc en Sí/No") << Botones::SiNo << QStringList{"No", "Sí"} << QString() << int(No);
        // The labels differ from the answer names: clicking Omitir yields Ignorar and clicking
        // Anular yields Abortar.
        QTest::newRow("Omitir") << Botones::AbortarReintentarIgnorar << QStringList{"Anular", "Omitir", "Reintentar"}
                                << "Omitir" << int(Ignorar);
        QTest::newRow("Anular") << Botones::AbortarReintentarIgnorar << QStringList{"Anular", "Omitir", "Reintentar"}
                                << "Anular" << int(Abortar);
        QTest::newRow("No de tres") << Botones::SiNoCancelar << QStringList{"Cancelar", "No", "Sí"} << "No" << int(No);
        QTest::newRow("Aceptar") << Botones::AceptarCancelar << QStringList{"Aceptar", "Cancelar"} << "Aceptar" << int(Aceptar);
        // With Aceptar as the only button, Escape still answers Aceptar.
        QTest::newRow("Esc en Aceptar") << Botones::Aceptar << QStringList{"Aceptar"} << QString() << int(Aceptar);
    }

    void cajaEnPantalla() {
        QFETCH(Botones, botones);
        QFETCH(QStringList, textos);
        QFETCH(QString, pulsar);
        QFETCH(int, respuesta);

        QString titulo, texto;
        QStringList vistos;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        // Starts true and becomes false only when the row names a label the box lacks; the box is
        // then rejected so mostrarMensaje returns and the failure is reported by QVERIFY instead
        // of the test waiting.
        bool encontrado = true;
        cuandoAparezca([&](QMessageBox* caja) {
            titulo = caja->windowTitle();
            texto = caja->text();
            icono = caja->icon();
            vistos = textosDeBotones(caja);
            if (pulsar.isEmpty()) {
                QTest::keyClick(caja, Qt::Key_Escape);
            } else if (QAbstractButton* b = botonConTexto(caja, pulsar)) {
                b->click();
            } else {
                encontrado = false;
                caja->reject();
            }
        });
        // The text holds a lone \r; the check at 124 expects the box to show it as \n, and with no
        // title given the box must use RVX-Varno.
        const Respuesta r = mostrarMensaje(QStringLiteral("Imposible grabar\ren este momento."), Icono::Informacion, botones);
        // Checked before the answer, because when the label was missing the answer comes from the
        // reject and would be misleading.
        QVERIFY(encontrado);
        QCOMPARE(int(r), respuesta);
        QCOMPARE(titulo, QStringLiteral("RVX-Varno"));
        QCOMPARE(texto, QStringLiteral("Imposible grabar\nen este momento."));
        QCOMPARE(icono, QMessageBox::Information);
        QCOMPARE(vistos, textos);
    }

    // La ayuda de Parámetros dice qué pasa con el módulo que no tiene casilla y con sus menús.
    void ayudaDeParametrosYSellos() {
        // Reads the help page source from the help folder next to the tests folder and checks that
        // its wording describes the module without a checkbox and its disabled menus.
        QFile f(QStringLiteral(RVX_DIR_PRUEBAS "/../help/tema-18.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromUtf8(f.readAll());
        QVERIFY(pagina.contains(QStringLiteral("<b>RVX-Sellos</b> no tiene casilla")));
        QVERIFY(pagina.contains(QStringLiteral("DDJJ Sellos</span> aparecen, pero deshabilitados")));
    }

    // Las preguntas se contestan con la tecla S o N, sin el ratón.
    void teclasSiNo_data() {
        QTest::addColumn<Botones>("botones");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("respuesta");
        QTest::newRow("S") << Botones::SiNo << int(Qt::Key_S) << int(Si);
        QTest::newRow("N") << Botones::SiNo << int(Qt::Key_N) << int(No);
        QTest::newRow("S de tres") << Botones::SiNoCancelar << int(Qt::Key_S) << int(Si);
        QTest::newRow("N de tres") << Botones::SiNoCancelar << int(Qt::Key_N) << int(No);
    }
    void teclasSiNo() {
        QFETCH(Botones, botones);
        QFETCH(int, tecla);
        QFETCH(int, respuesta);
        // The key alone must close the box; QTRY_VERIFY keeps processing events until the box is
        // hidden or its timeout expires.
        cuandoAparezca([&](QMessageBox* caja) {
            QTest::keyClick(caja, Qt::Key(tecla));
            QTRY_VERIFY(!caja->isVisible());
        });
        // Key_S gives Si and Key_N gives No, both with two buttons and with three.
        QCOMPARE(int(mostrarMensaje(QStringLiteral("¿Continúa?"), Icono::Pregunta, botones)), respuesta);
    }

    void iconosYTitulo() {
        // Pairs each Icono with the QMessageBox icon it must produce; Informacion is covered by
        // cajaEnPantalla.
        const std::pair<Icono, QMessageBox::Icon> casos[] = {{Icono::Pregunta, QMessageBox::Question},
                                                             {Icono::Exclamacion, QMessageBox::Warning},
                                                             {Icono::Critico, QMessageBox::Critical},
                                                             {Icono::Ninguno, QMessageBox::NoIcon}};
        for (const auto& [nuestro, deQt] : casos) {
            QMessageBox::Icon visto = QMessageBox::NoIcon;
            QString titulo;
            cuandoAparezca([&](QMessageBox* caja) {
                visto = caja->icon();
                titulo = caja->windowTitle();
                caja->accept();
            });
            // The fourth argument replaces the default title, so every box must show Error de
            // Disco.
            mostrarMensaje(QStringLiteral("x"), nuestro, Botones::Aceptar, QStringLiteral("Error de Disco"));
            QCOMPARE(visto, deQt);
            QCOMPARE(titulo, QStringLiteral("Error de Disco"));
        }
    }

    // "Ayuda" abre el tema sin cerrar la caja, y la ayuda se puede usar mientras la caja espera.
    void ayudaDesdeLaCaja() {
        prueba::Entorno entorno;
        // The environment's app folder gets the delivered help pages, so tema-16.html and
        // indice.html exist there.
        copiarAyudaEntregada(entorno.carpetaApp());

        QStringList paginas;
        // ayudaSinBoton is cleared only when the Ayuda button exists; without it the box is
        // rejected so mostrarMensaje returns and the QVERIFY at 206 fails.
        bool cajaAbierta = false, ayudaSinBoton = true;
        cuandoAparezca([&](QMessageBox* caja) {
            QAbstractButton* ayuda = botonConTexto(caja, QStringLiteral("Ayuda"));
            if (!ayuda) {
                caja->reject();
                return;
            }
            ayudaSinBoton = false;
            ayuda->click();
            // Lets the help window show and load its page before the page and the box's visibility
            // are read.
            QApplication::processEvents();
            paginas << paginaMostrada();
            cajaAbierta = caja->isVisible();
            // Un clic que llega por el sistema de ventanas, como el del usuario: una ventana
            // bloqueada por la caja modal lo ignoraría.
            QWidget* temas = ventanaAyuda()->findChild<QWidget*>(QStringLiteral("cmdTemas"));
            // mapTo turns the centre of cmdTemas into help-window coordinates for the click; the
            // expected page after it is indice.html.
            QTest::mouseClick(ventanaAyuda()->windowHandle(), Qt::LeftButton, {},
                              temas->mapTo(ventanaAyuda(), temas->rect().center()));
            paginas << paginaMostrada();
            // Clicking Sí closes the box, so the answer checked at 207 must be Si.
            botonConTexto(caja, QStringLiteral("Sí"))->click();
        });
        // The last argument, 16, is the help topic: it makes the box offer Ayuda and sets the page
        // it opens.
        const Respuesta r = mostrarMensaje(QStringLiteral("¿Desea Compactar la base de datos?"), Icono::Pregunta,
                                           Botones::SiNo, QString(), 16);
        QVERIFY(!ayudaSinBoton);
        QCOMPARE(r, Si);
        QVERIFY(cajaAbierta);
        // The first page comes from the box's Ayuda button, the second from the cmdTemas click
        // inside the help window.
        QCOMPARE(paginas, (QStringList{QStringLiteral("tema-16.html"), QStringLiteral("indice.html")}));
        // The index shown last must list tema-16's title, which comes from the copied help pages.
        QVERIFY(navegador()->toPlainText().contains(QLatin1String("Compactar y reparar la base de datos")));
    }

    // Without a topic number the box gets no Ayuda button, and with the default buttons only
    // Aceptar remains.
    void sinTemaNoHayBotonAyuda() {
        QStringList vistos;
        cuandoAparezca([&](QMessageBox* caja) {
            vistos = textosDeBotones(caja);
            caja->accept();
        });
        mostrarMensaje(QStringLiteral("Bases de Datos Compactada"), Icono::Informacion);
        QCOMPARE(vistos, QStringList{QStringLiteral("Aceptar")});
    }

    // El índice lista las páginas de temas presentes, por número, con su título.
    void indiceListaLosTemas() {
        prueba::Entorno entorno;
        const QString ayuda = entorno.carpetaApp() + QStringLiteral("/help");
        // The new environment's help folder has no index yet, so opening the index must fail.
        QVERIFY(!mostrarIndiceAyuda());

        // The checks at 241 to 243 expect the topic links between the heading and the footer,
        // where the temas marker sits.
        escribir(ayuda + QStringLiteral("/indice.html"),
                 QStringLiteral("<html><body><h1>Ayuda</h1><!-- temas --><p>pie</p></body></html>"));
        escribir(ayuda + QStringLiteral("/tema-120.html"), QStringLiteral("<html><head><title>Importar archivos</title></head></html>"));
        // Upper-case tag, line breaks and extra spaces: the expected link text Compactar y reparar
        // shows the title is trimmed with inner whitespace collapsed.
        escribir(ayuda + QStringLiteral("/tema-16.html"),
                 QStringLiteral("<html><head><TITLE>\n  Compactar y\n reparar </TITLE></head></html>"));
        // The entity &amp; must reach the link text unchanged.
        escribir(ayuda + QStringLiteral("/tema-3.html"), QStringLiteral("<html><head><title>Parámetros &amp; más</title></head></html>"));
        // Only .html topic pages are listed, so tema-9.txt must not appear.
        escribir(ayuda + QStringLiteral("/tema-9.txt"), QStringLiteral("no es una página"));

        const QString html = htmlIndiceAyuda(ayuda);
        const qsizetype t3 = html.indexOf(QStringLiteral("<a href=\"tema-3.html\">Parámetros &amp; más</a>"));
        const qsizetype t16 = html.indexOf(QLatin1String("<a href=\"tema-16.html\">Compactar y reparar</a>"));
        const qsizetype t120 = html.indexOf(QLatin1String("<a href=\"tema-120.html\">Importar archivos</a>"));
        QVERIFY(t3 > html.indexOf(QLatin1String("<h1>")));
        // Order is numeric, 3 then 16 then 120, not the text order where 120 would sort before 16
        // and 16 before 3.
        QVERIFY(t3 < t16 && t16 < t120);
        QVERIFY(t120 < html.indexOf(QLatin1String("<p>pie</p>")));
        QVERIFY(!html.contains(QLatin1String("tema-9")));

        // Una página agregada con la ayuda ya abierta aparece al volver al índice.
        QVERIFY(mostrarIndiceAyuda());
        QCOMPARE(paginaMostrada(), QStringLiteral("indice.html"));
        QVERIFY(!navegador()->toPlainText().contains(QLatin1String("Retenciones")));
        // Written after the index is open; the next mostrarIndiceAyuda must rebuild the list from
        // disk to show it.
        escribir(ayuda + QStringLiteral("/tema-40.html"), QStringLiteral("<html><head><title>Retenciones</title></head></html>"));
        QVERIFY(mostrarIndiceAyuda());
        QVERIFY(navegador()->toPlainText().contains(QLatin1String("Retenciones")));

        // Un tema sin página lleva al índice.
        QVERIFY(mostrarAyuda(16));
        QCOMPARE(paginaMostrada(), QStringLiteral("tema-16.html"));
        // Topic 77 has no page, yet mostrarAyuda still returns true and shows the index.
        QVERIFY(mostrarAyuda(77));
        QCOMPARE(paginaMostrada(), QStringLiteral("indice.html"));
    }

    // Las páginas entregadas: el índice muestra los temas, y cada página tiene título y se ve con
    // la hoja de estilo común (el visor solo la carga si el enlace está bien escrito).
    void ayudaEntregada() {
        // Checks the real help folder delivered with the application, not a test environment.
        const QString ayuda = QStringLiteral(RVX_DIR_APLICACION "/help");
        const QList<TemaAyuda> temas = temasAyuda(ayuda);
        QVERIFY(!temas.isEmpty());
        QStringList paginas{QStringLiteral("indice.html")};
        for (const auto& t : temas) {
            // A title equal to Tema followed by its number fails the check; the file name is given
            // as the failure message.
            QVERIFY2(t.titulo != QStringLiteral("Tema %1").arg(t.numero), qPrintable(t.archivo));
            paginas << t.archivo;
        }
        for (const QString& p : paginas) {
            // A new browser for each page keeps nothing from the previous one; setSource loads the
            // local file together with the style sheet it links.
            QTextBrowser visor;
            visor.setSource(QUrl::fromLocalFile(ayuda + QLatin1Char('/') + p));
            QTextBlock titulo = visor.document()->begin();
            while (titulo.isValid() && titulo.blockFormat().headingLevel() != 1) titulo = titulo.next();
            QVERIFY2(titulo.isValid(), qPrintable(p));
            // The heading color is compared with the color the common style sheet gives it, so it
            // only matches when the browser loaded the sheet through a well-written link.
            QCOMPARE(titulo.charFormat().foreground().color(), QColor(QStringLiteral("#0b3d6b")));
        }
        // The delivered index must link topic 16 with its full title.
        QVERIFY(htmlIndiceAyuda(ayuda).contains(QLatin1String("<a href=\"tema-16.html\">Compactar y reparar la base de datos</a>")));
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this file.
QTEST_MAIN(TstMensajes)
#include "tst_mensajes.moc"
