#include "register/ventanas/menus_clientes.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "register/ventanas/frmp301.h"

namespace rvx {

void registrarMenusClientes() {
    // La ventana principal pone "Cargando Datos..." mientras se arma el diálogo; se borra antes de
    // mostrarlo, porque el texto habla de la carga y no de la tarea.
    MDIfrmPpal::registrarComando(QStringLiteral("mnuDatosCliProv"), [](MDIfrmPpal& principal) {
        frmp301 ventana(frmp301::kModoClientes, &principal);
        principal.Mensaje(QString());
        ventana.exec();
    });
}

}  // namespace rvx
