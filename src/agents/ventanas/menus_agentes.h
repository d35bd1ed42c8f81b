#pragma once
// Comandos del menú de los registros de los agentes ("Datos": retenciones, percepciones, pagos a cuenta
// y cierre; "Sistema": habilitación de los pagos a cuenta).
namespace rvx {

// Registra los comandos en la ventana principal; se llama antes de crearla.
void registrarMenusAgentes();

}  // namespace rvx
