#pragma once
// Comandos del menú "Sistema" que abren los ajustes: "Parámetros" y "Calendario Fiscal".
namespace rvx {
// Se llama antes de crear la ventana principal, que arma sus menús con los comandos registrados.
void registrarMenusAjustes();
}  // namespace rvx
