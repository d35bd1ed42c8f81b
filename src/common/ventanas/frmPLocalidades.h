#pragma once
// Selector de localidades: deja "[8264Localidades]", el código, el nombre, el código postal y la
// provincia de la localidad elegida (LeerLocalidad).
#include "common/ventanas/selectorlista.h"

namespace rvx {

class frmPLocalidades : public SelectorLista {
    Q_OBJECT
public:
    explicit frmPLocalidades(QWidget* padre = nullptr);

protected:
    QStringList valoresBloque(int fila) const override;
};

}  // namespace rvx
