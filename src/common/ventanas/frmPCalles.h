#pragma once
// Selector de calles: deja "[8264Calles]", el código y el nombre de la calle elegida (LeerCalle).
#include "common/ventanas/selectorlista.h"

namespace rvx {

class frmPCalles : public SelectorLista {
    Q_OBJECT
public:
    explicit frmPCalles(QWidget* padre = nullptr);
};

}  // namespace rvx
