#pragma once
// Medición del arranque: cuánto tarda en pintarse por primera vez la ventana principal desde que el
// sistema creó el proceso. La usan "rvx-varno --medir-arranque" y la ventana desnuda de comparación.
#include <QtGlobal>

class QWidget;

namespace rvx {

// Milisegundos desde la creación del proceso (la carga de las bibliotecas cuenta, no solo main).
qint64 milisegundosDesdeInicioProceso();

// Cuando "ventana" termina de pintarse por primera vez, escribe los milisegundos en la salida
// estándar y cierra la aplicación.
void medirPrimerPintado(QWidget* ventana);

}  // namespace rvx
