#pragma once
// Arranque del programa con ventanas: cartel, base de datos, ventana principal.
#include <QStringList>

class QApplication;

namespace rvx {

// Corre el arranque completo y el bucle de eventos; devuelve el código de salida del proceso.
int iniciarAplicacion(QApplication& app);

}  // namespace rvx
