#pragma once
// Órdenes sin ventana de los listados del agente.
namespace rvx {

// "imprimir detalle-retenciones" e "imprimir detalle-percepciones": --cuit CUIT --periodo MM/AAAA
//  [--desde N --hasta M] --pdf SALIDA.pdf [--vista-previa];
// "imprimir detalle-pagos-a-cuenta": --cuit CUIT [--vencimiento DD/MM/AAAA] --pdf SALIDA.pdf [--vista-previa].
void registrarComandosListados();

}  // namespace rvx
