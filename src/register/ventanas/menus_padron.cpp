#include "register/ventanas/menus_padron.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "register/ventanas/frmp110.h"

namespace rvx {

void registrarMenusPadron() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuContRes"), [](MDIfrmPpal& principal) {
        // El texto de carga se pone aquí también porque el pedido de "Ir a..." llega sin él; la ventana
        // lo borra cuando termina de armarse, y se vuelve a borrar al cerrarla.
        principal.Mensaje(QStringLiteral("Cargando actualización de contribuyentes..."));
        frmp110 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
}

}  // namespace rvx
