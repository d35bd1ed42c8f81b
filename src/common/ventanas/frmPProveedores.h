#pragma once
// Selector de proveedores (los clientes y proveedores de los agentes, tipo 'I'): deja
// "[8264Proveedor]", la C.U.I.T., la razón social y el domicilio del elegido (LeerProveedor).
#include "common/ventanas/selectorlista.h"

namespace rvx {

class frmPProveedores : public SelectorLista {
    Q_OBJECT
public:
    explicit frmPProveedores(QWidget* padre = nullptr);

protected:
    QStringList valoresBloque(int fila) const override;
};

}  // namespace rvx
