#pragma once
// Los cuadros de mensaje en pantalla, para el programa con ventanas.
#include "core/mensajes.h"

namespace rvx {

// Muestra cada mensaje en un cuadro modal sobre la ventana activa. Con temaAyuda agrega el botón
// "Ayuda", que abre el tema sin cerrar el cuadro (F1 hace lo mismo).
class MensajesVentana : public ServicioMensajes {
public:
    Respuesta mostrar(const Mensaje& m) override;
};

// Pone los cuadros en pantalla como servicio de mensajes del programa.
void instalarMensajesVentana();

}  // namespace rvx
