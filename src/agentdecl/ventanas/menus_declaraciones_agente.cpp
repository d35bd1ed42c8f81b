#include "agentdecl/ventanas/menus_declaraciones_agente.h"

#include "agentdecl/ventanas/frmP320.h"
#include "agentdecl/ventanas/frmP340.h"
#include "agentdecl/ventanas/frmP350.h"
#include "agentdecl/ventanas/frmP360.h"
#include "agentdecl/ventanas/frmP370.h"
#include "agentdecl/ventanas/frmp330.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

namespace {

// Cada declaración se abre desde dos menús, cada listado desde uno; la ventana principal pone el texto
// de carga de cada uno.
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
    // Los listados del menú "&Impresiones".
    registrar<frmP340>({"mnuImpPagoIndividual"});
    registrar<frmP350>({"mnuImpDetRetenciones"});
    registrar<frmP360>({"mnuImpDetPercepciones"});
    registrar<frmP370>({"mnuImpDetPagosACuenta"});
}

}  // namespace rvx
