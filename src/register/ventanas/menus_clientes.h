#pragma once
// Comando del menú "Datos › Clientes/Proveedores".
namespace rvx {

// Registra "mnuDatosCliProv" en la ventana principal; se llama antes de crearla.
void registrarMenusClientes();

}  // namespace rvx
