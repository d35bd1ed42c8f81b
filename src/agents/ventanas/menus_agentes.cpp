#include "agents/ventanas/menus_agentes.h"

#include "agents/ventanas/frmp410.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

void registrarMenusAgentes() {
    // La ventana principal pone el texto de carga; se borra antes de mostrar el diálogo, que ya cargó.
    MDIfrmPpal::registrarComando(QStringLiteral("mnuDatosRetenciones"), [](MDIfrmPpal& principal) {
        frmp410 dialogo(&principal);
        principal.Mensaje(QString());
        dialogo.exec();
    });
}

}  // namespace rvx
