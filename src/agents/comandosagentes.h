#pragma once
// Órdenes sin ventana de los registros de los agentes.
namespace rvx {

// "imprimir retencion --cuit CUIT --numero SS-NNNNNN --pdf SALIDA.pdf [--vista-previa]",
// "cerrar-periodo --cuit CUIT --periodo MM/AAAA [--retenciones] [--percepciones] [--pagos-a-cuenta]",
// "imprimir pago-a-cuenta --cuit CUIT --factura T-NNNN-NNNNNNNN --pdf SALIDA.pdf [--vista-previa]",
// "pagos-a-cuenta --cuit CUIT --periodo MM/AAAA | --deshabilitar".
void registrarComandosAgentes();

}  // namespace rvx
