/*
 * Runs the windowed startup in a fixed order: resources, Qt's Spanish texts, application name and
 * icon, the window-based message and selector hooks, then the splash while Arranque prepares the
 * database, then the main window, and finally the event loop. The splash gets progress text
 * through the arranque.textoCartel callback, and file choice is handed to elegirArchivoAbrir. Each
 * early exit closes the splash and returns 1. The database is closed both when the regional check
 * is refused and after the event loop ends.
 */
#include "core/ventanas/aplicacion.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/arranque.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/selector.h"
#include "core/ventanas/mensajesventana.h"
#include "core/ventanas/selectorventana.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/frmSplash.h"
#include "core/ventanas/medirarranque.h"

static void iniciarRecursos() { Q_INIT_RESOURCE(recursos); }

namespace rvx {

namespace {

void cargarTraducciones(QApplication& app) {
    // Los botones y diálogos propios de Qt, en castellano.
    auto* qt = new QTranslator(&app);
    // Looks for qtbase_es in Qt's own translations folder; when the file is missing the translator
    // is not installed and Qt's built-in texts stay as they are.
    if (qt->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
}

}  // namespace

int iniciarAplicacion(QApplication& app, const std::function<Modulos()>& leerModulos, bool medir) {
    iniciarRecursos();
    cargarTraducciones(app);
    app.setApplicationName(kTituloAplicacion);
    app.setWindowIcon(QIcon(QStringLiteral(":/imagenes/icono.png")));
    instalarMensajesVentana();
    instalarSelectorVentana();

    Arranque arranque;
    arranque.adelantarApertura();
    auto* cartel = new frmSplash;
    cartel->setAttribute(Qt::WA_DeleteOnClose);
    cartel->show();
    cartel->repaint();
    // Lets the splash paint before the blocking database preparation starts, without acting on
    // clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    arranque.textoCartel = [cartel](const QString& t) { cartel->setAccion(t); };
    arranque.elegirArchivo = [](const QString& titulo, const QString& filtro) { return elegirArchivoAbrir(titulo, filtro); };
    if (!arranque.prepararBase()) {
        cartel->close();
        return 1;
    }
    cartel->show();
    cartel->repaint();

    // mid(1) drops the program path, and the measuring switch is removed so the main window
    // receives only its own options, such as "/n" or "/x".
    QStringList opciones = QCoreApplication::arguments().mid(1);
    opciones.removeAll(QStringLiteral("--medir-arranque"));
    auto* principal = new MDIfrmPpal(opciones);
    principal->setAttribute(Qt::WA_DeleteOnClose);
    if (!principal->verificarAlCargar()) {
        // El usuario prefirió salir antes que corregir la configuración regional.
        delete principal;
        cartel->close();
        cerrarBaseDatos();
        return 1;
    }
    // The menus are set from the modules read after the database is ready and before the window is
    // shown.
    principal->AjustarMenues(leerModulos());
    if (medir) medirPrimerPintado(principal);
    principal->mostrar();
    cartel->close();
    // The event loop's exit code becomes the process exit code; the database is closed only after
    // the loop returns.
    const int r = app.exec();
    cerrarBaseDatos();
    return r;
}

}  // namespace rvx
