#pragma once
// Órdenes sin ventana de los formularios de inscripción ("imprimir inicio-actividades").
namespace rvx {
void registrarComandosFormularios();
}
