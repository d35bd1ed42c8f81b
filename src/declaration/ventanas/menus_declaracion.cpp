/*
 * Registers the menu command that opens the direct-taxpayer declaration window modally, with a
 * status-bar message shown until the window closes.
 */
#include "declaration/ventanas/menus_declaracion.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "declaration/ventanas/frmp210.h"

namespace rvx {

void registrarMenusDeclaracion() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuDDJJContribuyenteDirecto"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando DDJJ de Contribuyente directo..."));
        frmp210 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
}

}  // namespace rvx
