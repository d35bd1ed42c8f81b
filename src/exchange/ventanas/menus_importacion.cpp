/*
 * Registers the utilities import command. It lets the user choose one or more files and makes a
 * copy of the database first. It then loads the files while posting progress text on the main
 * window's status line, and finally shows the resulting log.
 */
#include "exchange/ventanas/menus_importacion.h"

#include <QFile>

#include "common/ventanas/ventanaregistro.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "core/estado.h"
#include "core/cursor.h"
#include "core/mensajes.h"
#include "core/selector.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "declaration/importacionanexo.h"
#include "exchange/importacionagentes.h"

namespace rvx {

void registrarMenusImportacion() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuUtilidadesImportar"), [](MDIfrmPpal& principal) {
        using namespace intercambio;
        const QStringList archivos = elegirArchivosAbrir(kTituloImportacionAgentes, kFiltroImportacionAgentes,
                                                         rutaAplicacion(), kTemaImportacionAgentes);
        // Nothing is imported when no file is chosen or when CopiarAntesDeTrabajar returns false.
        if (archivos.isEmpty() || !CopiarAntesDeTrabajar(bd())) return;
        std::optional<ResultadoImportacionAgentes> r;
        {
            const CursorEspera espera;
            principal.Mensaje(QStringLiteral("Espere por favor..."));
            r = CargarArchivos(archivos, carpetaRegistros(), [&](const QString& texto) { principal.Mensaje(texto); });
            principal.Mensaje(QString());
        }
        // The log is shown only when loading returned a result with a log path that exists on
        // disk.
        if (r && !r->registro.isEmpty() && QFile::exists(r->registro)) {
            mostrarMensaje(declaracion::kResultadosGenerados, Icono::Informacion, Botones::Aceptar, declaracion::kTituloImportacion);
            mostrarRegistro(r->registro, &principal);
        }
    });
}

}  // namespace rvx
