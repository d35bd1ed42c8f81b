#pragma once
namespace rvx {
// Conecta los menús de los formularios de inscripción con sus ventanas.
void registrarMenusFormularios();
}  // namespace rvx
