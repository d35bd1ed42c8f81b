/*
 * Contributor picker with an Aceptar button and an empty-list warning; leer fills it, first in the
 * constructor and again on each setTipoContribuyente.
 */
#include "common/ventanas/frmPContribuyentes.h"

#include "common/listas.h"
#include "core/estado.h"

namespace rvx {

namespace {
SelectorLista::Definicion definicion() {
    SelectorLista::Definicion d;
    d.nombre = QStringLiteral("frmPContribuyentes");
    d.titulo = QStringLiteral("Contribuyentes");
    d.rotulo = QStringLiteral("[8264Con]");
    d.columnas = {{QStringLiteral("nCuit"), QStringLiteral("C.U.I.T."), QStringLiteral("00-00000000-0"), 13},
                  {QStringLiteral("cRazSoc"), QStringLiteral("Razón Social"), QString(), 30}};
    d.conAceptar = true;
    d.avisoListaVacia = QStringLiteral("No hay contribuyentes cargados.");
    d.temaAyuda = 52;
    return d;
}
}  // namespace

frmPContribuyentes::frmPContribuyentes(QWidget* padre) : SelectorLista(definicion(), padre) { leer(); }

void frmPContribuyentes::setTipoContribuyente(int tipo) {
    // Only 1 is kept as 1; 0, 2 or -1 all become 0.
    tipo_ = tipo == 1 ? 1 : 0;
    leer();
}

void frmPContribuyentes::leer() {
    // The type is copied into the lambda, so the loader uses the value current at this call.
    cargar([tipo = tipo_] { return ListaContribuyentes(bd(), tipo); });
}

}  // namespace rvx
