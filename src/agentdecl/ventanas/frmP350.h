#pragma once
// "Detalle de Retenciones": el detalle de las retenciones de un mes ya declarado (S.I. 2212).
#include "agentdecl/ventanas/dialogodetalle.h"

namespace rvx {

class frmP350 : public DialogoDetalle {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 13;
    explicit frmP350(QWidget* padre = nullptr);
};

}  // namespace rvx
