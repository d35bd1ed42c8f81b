#pragma once
// Creación de la base entregada, actualizaciones de esquema al arrancar y conversión de bases anteriores.
#include <QString>
#include <functional>

#include "core/basedatos.h"

namespace rvx {

// Versión del esquema que escribe esta versión del programa (PRAGMA user_version).
constexpr int kVersionEsquema = 1;

// Arma una base nueva en "destino" con esquema.sql y datos/*.sql de dirDatos, cifrada con la clave.
// Se escribe entera o no se escribe: un error no deja archivo.
void crearBaseDesdeDatos(const QString& dirDatos, const QString& destino, const QString& clave);

// Las actualizaciones de cada arranque, sobre la conexión abierta: cada una mira si hace falta y
// se hace una sola vez. "avisarError" recibe el texto de un error de la tercera (el último
// certificado), que no detiene el arranque; un 3380 o 3381 pasa por alto el paso que falló; los
// demás errores suben a quien llama.
void ActualizarEsquema(BaseDatos& bd, const std::function<void(const QString&)>& avisarError = {});

// Vuelve a crear una tabla con otra definición conservando sus filas, índices y nombre.
// "cambiar" recibe las definiciones de columna y la cláusula de clave y puede modificarlas.
struct DefinicionTabla {
    struct Columna {
        QString nombre, tipo, porOmision;
        bool requerida = false;
    };
    QList<Columna> columnas;
    QStringList clavePrimaria;
};
DefinicionTabla leerDefinicion(BaseDatos& bd, const QString& tabla);
void rehacerTabla(BaseDatos& bd, const QString& tabla, const DefinicionTabla& nueva);

// Conversión de la base del usuario a la base entregada, en la carpeta de la aplicación.
// "progreso" recibe "Actualizando..." y "Compactando...". Deja la base cerrada. Ante un error
// (ErrorBD) los dos archivos quedan como estaban; un 3380 o 3381 pasa por alto solo el paso que falló.
void ConvertirBaseAnterior(const QString& carpeta, const QString& claveActual, const QString& claveAnterior,
                           const std::function<void(const QString&)>& progreso = {});

}  // namespace rvx
