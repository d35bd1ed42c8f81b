/*
 * Keeps the one transfer text in a function-local static made on first use; each write replaces
 * it.
 */
#include "core/traspaso.h"

namespace rvx {

namespace {
QString& canal() {
    static QString texto;
    return texto;
}
}  // namespace

void ponerTraspaso(const QString& texto) { canal() = texto; }
QString leerTraspaso() { return canal(); }
void limpiarTraspaso() { canal().clear(); }

}  // namespace rvx
