#include "agents/ventanas/menus_agentes.h"

#include "agents/ventanas/frmHabilitacionPagos.h"
#include "agents/ventanas/frmP430.h"
#include "agents/ventanas/frmP440.h"
#include "agents/ventanas/frmP450.h"
#include "agents/ventanas/frmp410.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

namespace {

// La ventana principal pone el texto de carga; se borra antes de mostrar el diálogo, que ya cargó.
template <class Dialogo>
void registrar(const char* menu) {
    MDIfrmPpal::registrarComando(QString::fromLatin1(menu), [](MDIfrmPpal& principal) {
        Dialogo dialogo(&principal);
        principal.Mensaje(QString());
        dialogo.exec();
    });
}

}  // namespace

void registrarMenusAgentes() {
    registrar<frmp410>("mnuDatosRetenciones");
    registrar<frmP430>("mnuDatosPercepciones");
    registrar<frmP440>("mnuDatosPagosACuenta");
    registrar<frmP450>("mnuDatosCierrePeriodos");
    registrar<frmHabilitacionPagos>("mnuHabilitacionPagosACuenta");
}

}  // namespace rvx
