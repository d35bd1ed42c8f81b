#pragma once

namespace rvx {

// "datos-fijos", "exportar-datos-fijos" y "diskette retenciones|percepciones|pagos-a-cuenta".
void registrarComandosIntercambio();

}  // namespace rvx
