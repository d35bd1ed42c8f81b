#pragma once
// Comando del menú "Datos" que abre el volante de pago.
namespace rvx {
// Se llama antes de crear la ventana principal, que arma sus menús con los comandos registrados.
void registrarMenusPagos();
}  // namespace rvx
