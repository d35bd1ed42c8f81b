/*
 * Registers the four menu commands of this area. Each command posts a loading message on the main
 * window, runs its dialog modally as a child of the main window, and clears the message once the
 * dialog closes.
 */
#include "exchange/ventanas/menus_intercambio.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "exchange/ventanas/Frmp120.h"
#include "exchange/ventanas/dialogodiskette.h"
#include "exchange/ventanas/frmP530.h"

namespace rvx {

void registrarMenusIntercambio() {
    MDIfrmPpal::registrarComando(QStringLiteral("mnuActualizarDatosFijos"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando actualización de datos fijos..."));
        // The dialog lives on the stack, so it is destroyed as soon as exec returns.
        Frmp120 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuGenRetenciones"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando Generación de retenciones..."));
        frmP510 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuGenPercepciones"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando generación de percepciones..."));
        frmP520 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuGenPagosACuenta"), [](MDIfrmPpal& principal) {
        principal.Mensaje(QStringLiteral("Cargando generación de pagos a cuenta..."));
        frmP530 ventana(&principal);
        ventana.exec();
        principal.Mensaje(QString());
    });
}

}  // namespace rvx
