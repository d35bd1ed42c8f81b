#include "common/ventanas/frmPLocalidades.h"

#include "common/listas.h"
#include "core/estado.h"

namespace rvx {

namespace {
enum { kCodigo, kNombre, kProvincia, kPostal };

SelectorLista::Definicion definicion() {
    SelectorLista::Definicion d;
    d.nombre = QStringLiteral("frmPLocalidades");
    d.titulo = QStringLiteral("Localidades");
    d.rotulo = QStringLiteral("[8264Localidades]");
    d.columnas = {{QStringLiteral("nCodLoc"), QStringLiteral("Codigo"), QStringLiteral("0"), 6},
                  {QStringLiteral("cNomLoc"), QStringLiteral("Localidad"), QString(), 30},
                  {QStringLiteral("cNomProv"), QStringLiteral("Provincia"), QString(), 20},
                  {QStringLiteral("nCodPost"), QStringLiteral("Cód. Postal"), QStringLiteral("0"), 6}};
    d.columnaNombre = kNombre;
    // Un texto que no está en ninguna localidad deja la lista al principio, no al final.
    d.sinCoincidenciaAlPrimero = true;
    d.temaAyuda = 51;
    return d;
}
}  // namespace

frmPLocalidades::frmPLocalidades(QWidget* padre) : SelectorLista(definicion(), padre) {
    cargar([] { return ListaLocalidades(bd()); });
}

// El bloque lleva el código postal antes que la provincia, al revés que la grilla.
QStringList frmPLocalidades::valoresBloque(int fila) const {
    return {textoCelda(fila, kCodigo), textoCelda(fila, kNombre), textoCelda(fila, kPostal), textoCelda(fila, kProvincia)};
}

}  // namespace rvx
