#include "exchange/ventanas/menus_intercambio.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "exchange/ventanas/Frmp120.h"

namespace rvx {

void registrarMenusIntercambio() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuActualizarDatosFijos"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando actualización de datos fijos..."));
        Frmp120 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
}

}  // namespace rvx
