#pragma once
// "Detalle de Percepciones": el detalle de las percepciones de un mes ya declarado (S.I. 2222).
#include "agentdecl/ventanas/dialogodetalle.h"

namespace rvx {

class frmP360 : public DialogoDetalle {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 14;
    explicit frmP360(QWidget* padre = nullptr);
};

}  // namespace rvx
