/*
 * A default QDate is invalid, so hoy() follows the system date until fijarHoy sets a valid one.
 */
#include "core/reloj.h"

namespace rvx {

namespace {
QDate fijada;
}  // namespace

QDate hoy() { return fijada.isValid() ? fijada : QDate::currentDate(); }

void fijarHoy(const QDate& fecha) { fijada = fecha; }

}  // namespace rvx
