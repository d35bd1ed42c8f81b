#pragma once
// "DDJJ Agente de Retención": la declaración jurada mensual del agente de retención (S.I. 2211).
#include "agentdecl/ventanas/dialogoddjjagente.h"

namespace rvx {

class frmP320 : public DialogoDDJJAgente {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 24;
    explicit frmP320(QWidget* padre = nullptr);
};

}  // namespace rvx
