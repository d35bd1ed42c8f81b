#pragma once
// Escritura de archivos entera o nada: nunca queda medio archivo donde el usuario espera uno terminado.
#include <QString>

namespace rvx {

// Renombrado atómico dentro de una misma carpeta; reemplaza el destino. Falla con ErrorBD 3051.
void renombrarArchivo(const QString& de, const QString& a);

// Copia a un nombre provisorio junto al destino y lo renombra al final. Falla con ErrorBD 3026
// (disco lleno) o 3051 sin dejar el provisorio.
void copiarArchivoEntero(const QString& origen, const QString& destino);

}  // namespace rvx
