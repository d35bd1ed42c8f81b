#pragma once
// Comando del menú "Sistema › Contribuyentes y/o Responsables › Actualización" (el padrón frmp110).
namespace rvx {

// Registra "mnuContRes" en la ventana principal; se llama antes de crearla. El mismo comando es el que
// la principal usa cuando un aviso "Ir a..." pide ir al padrón.
void registrarMenusPadron();

}  // namespace rvx
