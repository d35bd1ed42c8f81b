/*
 * Wires the registration forms into the application. The register's form-start hook and four
 * main-window menu commands each build their dialog on the stack and run it modally with exec(),
 * so each window lives only until its dialog closes.
 */
#include "registration/ventanas/menus_formularios.h"

#include "core/ventanas/MDIfrmPpal.h"
#include "register/ventanas/frmp110.h"
#include "registration/ventanas/frmP110C.h"
#include "registration/ventanas/frmP110b.h"
#include "registration/ventanas/frmP110d.h"
#include "registration/ventanas/frmp110a.h"

namespace rvx {

// El texto de carga lo pone la ventana principal; cada diálogo lo borra cuando terminó de armarse.
void registrarMenusFormularios() {
    // The hook receives a CUIT and shows that taxpayer before the dialog opens, while the menu
    // entry for the same form opens it empty.
    frmp110::setFormularioInicio([](QWidget* padre, qint64 cuit) {
        frmp110a ventana(padre);
        ventana.mostrarContribuyente(cuit);
        ventana.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuForm2263"), [](MDIfrmPpal& principal) {
        frmp110a ventana(&principal);
        ventana.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuForm2267"), [](MDIfrmPpal& principal) {
        frmP110b ventana(&principal);
        ventana.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuForm2268"), [](MDIfrmPpal& principal) {
        frmP110C ventana(&principal);
        ventana.exec();
    });
    MDIfrmPpal::registrarComando(QStringLiteral("mnuForm2275"), [](MDIfrmPpal& principal) {
        frmP110d ventana(&principal);
        ventana.exec();
    });
}

}  // namespace rvx
