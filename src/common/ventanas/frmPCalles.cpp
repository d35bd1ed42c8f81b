/*
 * Street picker: a SelectorLista with code and name columns and help topic 50, filled from
 * ListaCalles on the current database.
 */
#include "common/ventanas/frmPCalles.h"

#include "common/listas.h"
#include "core/estado.h"

namespace rvx {

namespace {
SelectorLista::Definicion definicion() {
    SelectorLista::Definicion d;
    d.nombre = QStringLiteral("frmPCalles");
    d.titulo = QStringLiteral("Calles");
    d.rotulo = QStringLiteral("[8264Calles]");
    d.columnas = {{QStringLiteral("nCodCalle"), QStringLiteral("Código"), QStringLiteral("0"), 6},
                  {QStringLiteral("cNomCalle"), QStringLiteral("Nombre"), QString(), 30}};
    d.temaAyuda = 50;
    return d;
}
}  // namespace

frmPCalles::frmPCalles(QWidget* padre) : SelectorLista(definicion(), padre) {
    // The list is read only once, here in the constructor.
    cargar([] { return ListaCalles(bd()); });
}

}  // namespace rvx
