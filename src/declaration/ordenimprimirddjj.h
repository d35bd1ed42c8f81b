#pragma once
// Orden sin ventana "imprimir ddjj": la declaración jurada guardada del contribuyente y el período,
// cargada y calculada como la carga el diálogo de reimpresión, impresa en un PDF con sus anexos.

namespace rvx {

// Registra "imprimir ddjj" (una vez).
void registrarOrdenImprimirDdjj();

}  // namespace rvx
