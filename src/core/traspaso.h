#pragma once
// Canal de traspaso entre ventanas del programa. Los selectores dejan aquí su bloque con rótulo
// ("[8264Calles]" y las líneas de valores), frmIrA deja el nombre de quien lo llamó, y la ventana
// que vuelve a activarse lo lee y lo limpia. Es interno del proceso: el portapapeles del usuario
// nunca se toca, así lo que el usuario copió sigue ahí y nada de otro programa se cuela.
#include <QString>

namespace rvx {

// Reemplaza el contenido del canal (solo hay un bloque a la vez: el del último que escribió).
void ponerTraspaso(const QString& texto);
// El contenido actual; vacío si no hay nada.
QString leerTraspaso();
void limpiarTraspaso();

}  // namespace rvx
