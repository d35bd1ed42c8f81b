#include "agentdecl/ventanas/menus_declaraciones_agente.h"

#include "agentdecl/ventanas/frmP320.h"
#include "agentdecl/ventanas/frmp330.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

namespace {

// Cada declaración se abre desde dos menús; la ventana principal pone el texto de carga de cada uno.
template <class Declaracion>
void registrar(std::initializer_list<const char*> menus) {
    for (const char* menu : menus)
        MDIfrmPpal::registrarComando(QString::fromLatin1(menu), [](MDIfrmPpal& principal) {
            Declaracion dialogo(&principal);
            principal.Mensaje(QString());
            dialogo.exec();
        });
}

}  // namespace

void registrarMenusDeclaracionesAgente() {
    registrar<frmP320>({"mnuDDJJRetencion", "mnuImpDDJJAgenteRetencion"});
    registrar<frmp330>({"mnuDDJJPercepcion", "mnuImpDDJJAgentePercepcion"});
}

}  // namespace rvx
