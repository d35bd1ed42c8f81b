#include "payments/ventanas/menus_pagos.h"

#include <QPointer>

#include "core/ventanas/MDIfrmPpal.h"
#include "payments/ventanas/frmp460.h"

namespace rvx {

void registrarMenusPagos() {
    // El volante no bloquea la ventana principal: se puede consultar otra cosa mientras se prepara.
    // Uno solo a la vez: el menú vuelve a traer el que ya está abierto.
    MDIfrmPpal::registrarComando(QStringLiteral("mnuBoletaDePago"), [](MDIfrmPpal& principal) {
        static QPointer<frmp460> abierto;
        if (!abierto) {
            abierto = new frmp460(&principal);
            abierto->setAttribute(Qt::WA_DeleteOnClose);
        }
        principal.Mensaje(QString());
        abierto->show();
        abierto->raise();
        abierto->activateWindow();
    });
}

}  // namespace rvx
