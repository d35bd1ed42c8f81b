#pragma once

namespace rvx {

// "Importar Retenciones y Percepciones" del menú de utilidades.
void registrarMenusImportacion();

}  // namespace rvx
