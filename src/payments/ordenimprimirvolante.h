#pragma once
// Orden "imprimir volante --cuit CUIT --pdf SALIDA.pdf [--vista-previa]": el volante guardado del
// contribuyente, cargado como lo carga el diálogo de reimpresión, impreso en un PDF.
namespace rvx {
// Registra las órdenes de los volantes de pago.
void registrarComandosPagos();
}  // namespace rvx
