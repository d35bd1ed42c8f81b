#pragma once
// Arranque del programa con ventanas: cartel, base de datos, ventana principal.
#include <QStringList>
#include <functional>

#include "core/arranque.h"

class QApplication;

namespace rvx {

// Corre el arranque completo y el bucle de eventos; devuelve el código de salida del proceso.
// "leerModulos" da los módulos en uso, que deciden los menús de la ventana principal. Con "medir",
// al primer pintado de la ventana principal escribe los milisegundos desde el inicio del proceso y
// termina.
int iniciarAplicacion(QApplication& app, const std::function<Modulos()>& leerModulos, bool medir = false);

}  // namespace rvx
