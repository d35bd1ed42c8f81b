#pragma once
// Escritura de archivos entera o nada: nunca queda medio archivo donde el usuario espera uno terminado.
// Un archivo que se reemplaza conserva su modo y su dueño: la base es de quien la usa, no de quien la
// compactó o reparó.
#include <QString>
#include <QStringList>
#include <functional>

class QFile;

namespace rvx {

// Renombrado atómico dentro de una misma carpeta; si el destino existe, lo reemplaza y el nuevo toma su
// modo y su dueño. Falla con el error que corresponde a la causa (3051 sin permiso, 3026 sin lugar...).
void renombrarArchivo(const QString& de, const QString& a);

// Copia a un temporal propio junto al destino y lo renombra al final. Si el destino existía, conserva su
// modo y su dueño; si no, toma el modo del origen y es de quien lo copia. Falla con 3026 (disco lleno), 3051 (sin permiso) u
// otro según la causa, sin dejar el temporal.
void copiarArchivoEntero(const QString& origen, const QString& destino);

// Escribe "destino" entero o nada: "escribir" llena un temporal propio abierto junto al destino, que se
// baja al disco y se renombra al final. Un destino que existía se reemplaza y su modo y su dueño
// quedan; uno nuevo toma el modo de siempre de un archivo nuevo. Si "escribir" lanza, o el disco falla
// (3026 lleno, 3051 sin permiso...), no queda el temporal y el destino no se toca.
void escribirArchivoEntero(const QString& destino, const std::function<void(QFile&)>& escribir);

// Modo y dueño de "modelo" puestos en "archivo" (el dueño solo cuando el proceso puede darlo).
void conservarPermisos(const QString& modelo, const QString& archivo, bool conDueno = true);

// Los temporales del programa se llaman "RVX_" + seis letras o cifras + ".tmp".
// Devuelve un nombre de temporal libre en la carpeta (no crea el archivo).
QString nombreTemporal(const QString& carpeta);

// Borra de las carpetas los temporales del programa que quedaron de una ejecución interrumpida: los que
// ningún otro proceso tiene bloqueados y que no se tocan desde hace un rato (y el diario que el motor
// deja junto a ellos). Devuelve cuántos borró.
int limpiarTemporales(const QStringList& carpetas);

}  // namespace rvx
