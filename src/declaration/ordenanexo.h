#pragma once

namespace rvx {

// "anexo --cuit CUIT --periodo MM/AAAA ARCHIVO...": la importación de anexos sin ventana.
void registrarOrdenAnexo();

}  // namespace rvx
