#include "registration/ventanas/menus_formularios.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "registration/ventanas/frmp110a.h"

namespace rvx {

void registrarMenusFormularios() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuForm2263"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando Inicio de Actividades..."));
        frmp110a ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
}

}  // namespace rvx
