#pragma once
// "DDJJ Agente de Percepción": la declaración jurada mensual del agente de percepción (S.I. 2221).
#include "agentdecl/ventanas/dialogoddjjagente.h"

namespace rvx {

class frmp330 : public DialogoDDJJAgente {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 25;
    explicit frmp330(QWidget* padre = nullptr);
};

}  // namespace rvx
