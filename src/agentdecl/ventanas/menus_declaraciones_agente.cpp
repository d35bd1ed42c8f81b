#include "agentdecl/ventanas/menus_declaraciones_agente.h"

#include "agentdecl/ventanas/frmP320.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

void registrarMenusDeclaracionesAgente() {
    // Los dos menús abren la misma declaración; la ventana principal pone el texto de carga de cada uno.
    for (const char* menu : {"mnuDDJJRetencion", "mnuImpDDJJAgenteRetencion"})
        MDIfrmPpal::registrarComando(QString::fromLatin1(menu), [](MDIfrmPpal& principal) {
            frmP320 dialogo(&principal);
            principal.Mensaje(QString());
            dialogo.exec();
        });
}

}  // namespace rvx
