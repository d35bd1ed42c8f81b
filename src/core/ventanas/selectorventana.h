#pragma once
// El selector de archivos y carpetas en pantalla, para el programa con ventanas.
#include "core/selector.h"

namespace rvx {

class SelectorVentana : public ServicioSelector {
public:
    QStringList elegir(const PedidoSeleccion& pedido) override;
};

// Pone el selector en pantalla como servicio del programa.
void instalarSelectorVentana();

}  // namespace rvx
