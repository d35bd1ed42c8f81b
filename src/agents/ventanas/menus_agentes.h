#pragma once
// Comandos del menú de los registros de los agentes ("Datos › Retenciones").
namespace rvx {

// Registra los comandos en la ventana principal; se llama antes de crearla.
void registrarMenusAgentes();

}  // namespace rvx
