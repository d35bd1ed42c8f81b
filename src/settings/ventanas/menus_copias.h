#pragma once
// "Copias de Seguridad..." del menú "Sistema".
namespace rvx {
// Se llama antes de crear la ventana principal, que arma sus menús con los comandos registrados.
void registrarMenusCopias();
}  // namespace rvx
