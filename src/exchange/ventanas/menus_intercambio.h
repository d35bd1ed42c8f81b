#pragma once

namespace rvx {

// "&Actualizar Datos Fijos" del menú "&Sistema" y los tres disquetes de "&Generación de Datos".
void registrarMenusIntercambio();

}  // namespace rvx
