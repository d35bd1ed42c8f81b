#pragma once
// Comandos del menú "&Impresiones" que vuelven a imprimir la declaración jurada del contribuyente
// directo y el volante de pago guardados.
namespace rvx {

// Registra los comandos en la ventana principal; se llama antes de crearla.
void registrarMenusReimpresion();

}  // namespace rvx
