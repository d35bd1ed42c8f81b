#include "settings/ventanas/menus_ajustes.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "settings/ventanas/frmP140.h"
#include "settings/ventanas/frmp130.h"

namespace rvx {

void registrarMenusAjustes() {
    // La ventana principal pone el texto de carga; se borra antes de mostrar el diálogo, que ya cargó.
    MDIfrmPpal::registrarComando(QStringLiteral("mnuParametros"), [](MDIfrmPpal& principal) {
        frmp130 dialogo(&principal);
        principal.Mensaje(QString());
        if (dialogo.cargado()) dialogo.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuCalendarioFiscal"), [](MDIfrmPpal& principal) {
        frmP140 dialogo(&principal);
        principal.Mensaje(QString());
        dialogo.exec();
    });
}

}  // namespace rvx
