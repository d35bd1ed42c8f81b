#pragma once
// Comandos del menú de las declaraciones de los agentes ("Declaraciones Juradas › DDJJ Agente de
// Retención" e "Impresiones › DDJJ Agente Retención") y de sus listados ("Impresiones › Comprobante de
// Retenciones", "Detalle de Retenciones", "Detalle de Percepciones" y "Detalle de Pagos a Cuenta").
namespace rvx {

// Registra los comandos en la ventana principal; se llama antes de crearla.
void registrarMenusDeclaracionesAgente();

}  // namespace rvx
