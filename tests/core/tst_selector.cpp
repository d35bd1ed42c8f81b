// Servicio de elección de archivos y carpetas: el gancho de pruebas, los filtros y el selector en pantalla.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "apoyo/modal.h"
#include "core/selector.h"
#include "core/ventanas/ayuda.h"
#include "core/ventanas/selectorventana.h"

using namespace rvx;
using prueba::cuandoAparezca;

// Lets TipoSeleccion be used as a QTest data column.
Q_DECLARE_METATYPE(rvx::TipoSeleccion)

namespace {
// Filter written as label|patterns pairs all joined by |, with ; between the patterns of one pair;
// this one holds three pairs.
const QString kFiltroImportar = QStringLiteral(
    "Retenciones (Ret*.txt)|Ret*.txt|Percepciones (Per*.txt)|Per*.txt|Retenciones Y Percepciones|Per*.txt;Ret*.txt");
}  // namespace

class TstSelector : public QObject {
    Q_OBJECT

private slots:
    // Keeps the service in place before the test so the check at 352 can prove the recorders
    // restored it.
    void ganchoDePruebas() {
        QCOMPARE(elegirCarpeta(QStringLiteral("Destino")), QString());  // sin ventanas nadie elige
        ServicioSelector* original = servicioSelector();
        {
            // Three answers are queued in order; the four calls take them in turn, and the carpeta
            // call, with nothing left, must also get an empty string.
            GrabadorSelector g;
            g.elegirLuego(QStringLiteral("/tmp/Ret202405.txt"));
            g.elegirLuego(QStringList{QStringLiteral("/tmp/Ret1.txt"), QStringLiteral("/tmp/Per1.txt")});
            g.elegirLuego(QString());
            QCOMPARE(elegirArchivoAbrir(QStringLiteral("Importar"), QStringLiteral("Textos|*.txt"), QStringLiteral("/tmp"), 43),
                     QStringLiteral("/tmp/Ret202405.txt"));
            QCOMPARE(elegirArchivosAbrir(QStringLiteral("Importación de Retenciones y Percepciones"), kFiltroImportar),
                     (QStringList{QStringLiteral("/tmp/Ret1.txt"), QStringLiteral("/tmp/Per1.txt")}));
            QCOMPARE(elegirArchivoGuardar(QStringLiteral("Guardar"), QString()), QString());
            QCOMPARE(elegirCarpeta(QStringLiteral("Carpeta de destino"), QStringLiteral("/media")), QString());

            // Each call is recorded in order with its title, type, filter, starting folder and
            // help topic.
            QCOMPARE(g.titulos(), (QStringList{"Importar", "Importación de Retenciones y Percepciones", "Guardar",
                                               "Carpeta de destino"}));
            QCOMPARE(g.pedidos[0].tipo, TipoSeleccion::AbrirArchivo);
            QCOMPARE(g.pedidos[0].filtro, QStringLiteral("Textos|*.txt"));
            QCOMPARE(g.pedidos[0].inicio, QStringLiteral("/tmp"));
            // The help topic passed as the last argument at 328 is kept in the record.
            QCOMPARE(g.pedidos[0].temaAyuda, 43);
            QCOMPARE(g.pedidos[1].tipo, TipoSeleccion::AbrirArchivos);
            QCOMPARE(g.pedidos[1].filtro, kFiltroImportar);
            QCOMPARE(g.pedidos[2].tipo, TipoSeleccion::GuardarArchivo);
            QCOMPARE(g.pedidos[3].tipo, TipoSeleccion::Carpeta);
            QCOMPARE(g.pedidos[3].inicio, QStringLiteral("/media"));
            {
                GrabadorSelector interno;  // anidados: cada uno deja al anterior al terminar
                QCOMPARE(servicioSelector(), &interno);
            }
            QCOMPARE(servicioSelector(), &g);
        }
        // Leaving the scope removes the recorder and puts back the service that was there before.
        QCOMPARE(servicioSelector(), original);
    }

    void filtros_data() {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("filtros");
        QTest::addColumn<bool>("ocultar");
        // Pipe pairs become Qt filters as label plus patterns in parentheses, with ; turned into a
        // space, for example Per*.txt;Ret*.txt becomes (Per*.txt Ret*.txt), and the patterns are
        // marked to be hidden.
        QTest::newRow("pares") << kFiltroImportar
                               << QStringList{"Retenciones (Ret*.txt) (Ret*.txt)", "Percepciones (Per*.txt) (Per*.txt)",
                                              "Retenciones Y Percepciones (Per*.txt Ret*.txt)"}
                               << true;
        QTest::newRow("un par") << "Rvx-Varno.mdb|rvx-Varno.mdb" << QStringList{"Rvx-Varno.mdb (rvx-Varno.mdb)"} << true;
        // A filter already in Qt form, split by ;;, passes through unchanged and its patterns are
        // not hidden; no filter gives an empty list.
        QTest::newRow("forma de Qt") << "Textos (*.txt);;Todos (*)" << QStringList{"Textos (*.txt)", "Todos (*)"} << false;
        QTest::newRow("sin filtro") << QString() << QStringList() << false;
    }

    void filtros() {
        QFETCH(QString, filtro);
        QFETCH(QStringList, filtros);
        QFETCH(bool, ocultar);
        const FiltrosSelector f = filtrosSelector(filtro);
        QCOMPARE(f.filtros, filtros);
        QCOMPARE(f.ocultarPatrones, ocultar);
    }

    void enPantalla_data() {
        QTest::addColumn<TipoSeleccion>("tipo");
        QTest::addColumn<QString>("escribir");       // vacío: cancelar
        QTest::addColumn<QStringList>("elegidos");   // relativos a la carpeta de prueba
        QTest::newRow("abrir") << TipoSeleccion::AbrirArchivo << "Ret202405.txt" << QStringList{"Ret202405.txt"};
        QTest::newRow("abrir y cancelar") << TipoSeleccion::AbrirArchivo << QString() << QStringList();
        QTest::newRow("abrir varios") << TipoSeleccion::AbrirArchivos << "\"Ret202405.txt\" \"Ret202406.txt\""
                                      << QStringList{"Ret202405.txt", "Ret202406.txt"};
        QTest::newRow("guardar uno nuevo") << TipoSeleccion::GuardarArchivo << "PAGOS.TXT" << QStringList{"PAGOS.TXT"};
        QTest::newRow("carpeta") << TipoSeleccion::Carpeta << "diskette" << QStringList{"diskette"};
    }

    void enPantalla() {
        QFETCH(TipoSeleccion, tipo);
        QFETCH(QString, escribir);
        QFETCH(QStringList, elegidos);

        // The temporary folder and everything created in it are removed when dir goes out of
        // scope.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("diskette"));
        for (const char* n : {"Ret202405.txt", "Ret202406.txt", "Per202405.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        instalarSelectorVentana();
        QString titulo, filtroVisible;
        QList<QUrl> lugares;
        bool soloCarpetas = false, cargada = true;
        // The first filter, Ret*.txt, shows the two Ret files plus the diskette folder, 3 rows; in
        // folder mode only diskette shows, 1 row.
        const int filas = tipo == TipoSeleccion::Carpeta ? 1 : 3;  // lo que deja ver el filtro
        cuandoAparezca([&](QFileDialog* d) {
            titulo = d->windowTitle();
            lugares = d->sidebarUrls();
            soloCarpetas = d->fileMode() == QFileDialog::Directory;
            // The filter combo and the other widgets are looked up by name; if one is missing, the
            // value read from it stays at its initial value.
            if (auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) filtroVisible = combo->currentText();
            if (escribir.isEmpty()) {
                d->reject();
                return;
            }
            // Como el usuario: escribe cuando la carpeta ya se ve en la lista.
            if (auto* lista = d->findChild<QAbstractItemView*>(QStringLiteral("listView")))
                cargada = QTest::qWaitFor([lista, filas] { return lista->model()->rowCount(lista->rootIndex()) >= filas; }, 2000);
            if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre->setText(escribir);
            // accept is virtual, so this runs the file dialog's own accept, which takes the name
            // typed in the field.
            static_cast<QDialog*>(d)->accept();  // lo que hace el botón Abrir o Guardar
        });
        const QString t = QStringLiteral("Importación de Retenciones y Percepciones");
        QStringList r;
        // Single results are appended as one item, so every case ends with a list.
        switch (tipo) {
        case TipoSeleccion::AbrirArchivo: r << elegirArchivoAbrir(t, kFiltroImportar, dir.path()); break;
        case TipoSeleccion::AbrirArchivos: r = elegirArchivosAbrir(t, kFiltroImportar, dir.path()); break;
        case TipoSeleccion::GuardarArchivo: r << elegirArchivoGuardar(t, kFiltroImportar, dir.path()); break;
        case TipoSeleccion::Carpeta: r << elegirCarpeta(t, dir.path()); break;
        }
        setServicioSelector(nullptr);
        // Cancelling yields an empty string; removing it leaves r empty, which matches an empty
        // elegidos.
        r.removeAll(QString());

        QStringList esperados;
        // The expected results are absolute paths inside the temporary folder.
        for (const auto& e : elegidos) esperados << QDir(dir.path()).filePath(e);
        QVERIFY(cargada);
        QCOMPARE(r, esperados);
        QCOMPARE(titulo, t);
        QCOMPARE(soloCarpetas, tipo == TipoSeleccion::Carpeta);
        if (tipo != TipoSeleccion::Carpeta) QCOMPARE(filtroVisible, QStringLiteral("Retenciones (Ret*.txt)"));
        QVERIFY(lugares.contains(QUrl::fromLocalFile(QDir::homePath())));
        // Al elegir carpeta, los medios extraíbles van antes que todo lo demás.
        if (tipo == TipoSeleccion::Carpeta) {
            const QStringList medios = mediosExtraibles();
            // value(i) yields an empty QUrl when the sidebar has fewer entries, so a missing
            // medium fails the comparison instead of reading out of range.
            for (int i = 0; i < medios.size(); ++i) QCOMPARE(lugares.value(i), QUrl::fromLocalFile(medios[i]));
        }
    }

    // "Ayuda" abre el tema pedido y el selector sigue abierto.
    void ayudaDelSelector() {
        // Points the application folder at the delivered one so the help pages can be found; it is
        // unset after the call.
        qputenv("RVX_APLICACION", RVX_DIR_APLICACION);
        instalarSelectorVentana();
        QString pagina;
        bool abierto = false, conBoton = false;
        // conBoton records whether the dialog has the Ayuda button; the dialog is rejected either
        // way so the call returns.
        cuandoAparezca([&](QFileDialog* d) {
            if (auto* b = d->findChild<QPushButton*>(QStringLiteral("cmdAyuda"))) {
                conBoton = true;
                b->click();
                QApplication::processEvents();
                abierto = d->isVisible();
                if (QWidget* v = ventanaAyuda()) pagina = v->findChild<QTextBrowser*>()->source().fileName();
            }
            d->reject();
        });
        // Topic 16 is passed so Ayuda opens tema-16.html; cancelling makes the result an empty
        // string.
        QCOMPARE(elegirArchivoAbrir(QStringLiteral("Abrir"), kFiltroImportar, QDir::tempPath(), 16), QString());
        setServicioSelector(nullptr);
        qunsetenv("RVX_APLICACION");
        // The help window is closed so it does not stay open for later tests.
        if (QWidget* v = ventanaAyuda()) v->close();
        QVERIFY(conBoton);
        QVERIFY(abierto);
        QCOMPARE(pagina, QStringLiteral("tema-16.html"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this file.
QTEST_MAIN(TstSelector)
#include "tst_selector.moc"
