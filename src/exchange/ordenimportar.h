#pragma once

namespace rvx {

// "importar ARCHIVO...": la importación de los archivos de retenciones y percepciones de los agentes.
void registrarOrdenImportar();

}  // namespace rvx
