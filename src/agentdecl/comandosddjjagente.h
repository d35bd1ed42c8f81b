#pragma once
// Órdenes sin ventana de las declaraciones de los agentes.
namespace rvx {

// "imprimir ddjj-retencion" e "imprimir ddjj-percepcion": --cuit CUIT --periodo MM/AAAA
//  [--pago-a-cuenta IMPORTE] [--rectificativa] --pdf SALIDA.pdf [--vista-previa].
void registrarComandosDeclaracionesAgente();

}  // namespace rvx
