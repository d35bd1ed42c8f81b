#pragma once

namespace rvx {

// "&Actualizar Datos Fijos" del menú "&Sistema".
void registrarMenusIntercambio();

}  // namespace rvx
