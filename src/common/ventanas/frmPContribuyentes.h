#pragma once
// Selector de contribuyentes: deja "[8264Con]", la C.U.I.T. y la razón social del elegido
// (LeerContribuyente). Lista los contribuyentes directos ('D') o, con TipoContribuyente 1, los
// clientes y proveedores de los agentes ('I').
#include "common/ventanas/selectorlista.h"

namespace rvx {

class frmPContribuyentes : public SelectorLista {
    Q_OBJECT
public:
    explicit frmPContribuyentes(QWidget* padre = nullptr);

    int TipoContribuyente() const { return tipo_; }
    // 0 'D', 1 'I'; cualquier otro valor queda en 0. Vuelve a leer la lista.
    void setTipoContribuyente(int tipo);

private:
    void leer();
    int tipo_ = 0;
};

}  // namespace rvx
