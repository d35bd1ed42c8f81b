#pragma once
// Comandos del menú de las declaraciones de los agentes ("Declaraciones Juradas › DDJJ Agente de
// Retención" e "Impresiones › DDJJ Agente Retención").
namespace rvx {

// Registra los comandos en la ventana principal; se llama antes de crearla.
void registrarMenusDeclaracionesAgente();

}  // namespace rvx
