#pragma once

namespace rvx {

// "DDJJ &Contribuyente Directo" del menú "&Declaraciones Juradas".
void registrarMenusDeclaracion();

}  // namespace rvx
