/*
 * Registers the "mnuCopiasSeguridad" command, which opens frmCopias as a modal dialog owned by the
 * main window.
 */
#include "settings/ventanas/menus_copias.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "settings/ventanas/frmCopias.h"

namespace rvx {

void registrarMenusCopias() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuCopiasSeguridad"), [](MDIfrmPpal& principal) {
        frmCopias dialogo(&principal);
        dialogo.exec();
    });
}

}  // namespace rvx
