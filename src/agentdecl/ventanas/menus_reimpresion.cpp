#include "agentdecl/ventanas/menus_reimpresion.h"

#include "agentdecl/ventanas/frmP380.h"
#include "agentdecl/ventanas/frmp310.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

void registrarMenusReimpresion() {
    // La ventana principal pone el texto de carga de la declaración; el volante no tiene.
    MDIfrmPpal::registrarComando(QStringLiteral("mnuImpDDJJContribuyenteDirecto"), [](MDIfrmPpal& principal) {
        frmp310 dialogo(&principal);
        principal.Mensaje(QString());
        dialogo.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuVolanteDePago"), [](MDIfrmPpal& principal) {
        frmP380 dialogo(&principal);
        dialogo.exec();
    });
}

}  // namespace rvx
