#pragma once
// El chequeo rápido del motor sobre el archivo de la base, con una conexión propia: puede correr en
// otro hilo mientras la ventana sigue trabajando con la suya. Al abrir solo se lee el esquema, así que
// una página dañada en el medio del archivo no se nota hasta que algo la lee; esto la busca.
#include <QString>

namespace rvx {

// Vacío si el archivo está sano o si no se pudo mirar (otro proceso lo tiene tomado, no está); si no,
// lo que el motor encontró.
QString danosDeLaBase(const QString& archivo, const QString& conexion);

}  // namespace rvx
