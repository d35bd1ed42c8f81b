#pragma once
// Reloj único del programa: "hoy" sale de aquí (vencimientos, fechas por omisión, controles de
// "posterior a hoy"), así las pruebas pueden fijar el día y no depender de cuándo se ejecutan.
#include <QDate>

namespace rvx {

// La fecha fijada con fijarHoy o, si no hay ninguna, la del sistema.
QDate hoy();
// Fija el día que devuelve hoy(); una fecha no válida vuelve a la del sistema.
void fijarHoy(const QDate& fecha);

}  // namespace rvx
