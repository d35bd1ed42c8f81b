/*
 * Turns each copy request into a PedidoInforme for imprimirInforme, sending it to preview or
 * printer by the constructor's flag.
 */
#include "common/ventanas/salidaventana.h"

#include "common/ventanas/informeventana.h"

namespace rvx {

ErrorInforme SalidaVentana::copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia& datos) {
    PedidoInforme pedido;
    static_cast<TrabajoInforme&>(pedido) = trabajo;
    pedido.destino = vistaPrevia_ ? DestinoInforme::VistaPrevia : DestinoInforme::Impresora;
    pedido.titulo = datos.titulo;
    pedido.bd = &bd;
    pedido.formulario = datos.formulario;
    pedido.contribuyente = datos.contribuyente;
    pedido.copia = datos.copia;
    pedido.padre = padre_;
    const int numero = imprimirInforme(pedido);
    if (numero == 0) return {};
    // imprimirInforme already showed the error dialog, so only its number travels back.
    return {numero, QStringLiteral("Ya mostrado al usuario.")};
}

}  // namespace rvx
