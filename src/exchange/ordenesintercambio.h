#pragma once

namespace rvx {

// "datos-fijos" y "exportar-datos-fijos".
void registrarComandosIntercambio();

}  // namespace rvx
