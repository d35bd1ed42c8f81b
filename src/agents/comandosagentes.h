#pragma once
// Órdenes sin ventana de los registros de los agentes.
namespace rvx {

// "imprimir retencion --cuit CUIT --numero SS-NNNNNN --pdf SALIDA.pdf [--vista-previa]".
void registrarComandosAgentes();

}  // namespace rvx
