#pragma once
// Estado compartido que arma el arranque y usan todas las tareas.
#include <QString>
#include <memory>

#include "core/basedatos.h"

namespace rvx {

extern const QString kNombreBase;       // "RVX-VARNO.mdb"
extern const QString kNombreEntregada;  // "RVX-Provi.mdb"
extern const QString kNombreAnterior;   // "BD.OLD"

struct Estado {
    QString RutaAplicacion;   // carpeta de la aplicación, sin barra final
    QString CadenaConexion;   // ";PWD=" + clave actual
    QString CarpetaBase;      // carpeta de la base, sin barra final
    QString ArchivoBase;      // CarpetaBase + "/RVX-VARNO.mdb"
    std::shared_ptr<rvx::BaseDatos> BaseDatos;
};

Estado& estado();
inline BaseDatos& bd() { return *estado().BaseDatos; }

// Ruta del archivo de trabajo dentro de una carpeta, respetando cómo esté escrito su nombre.
QString rutaBaseEn(const QString& carpeta);

// Deja el estado compartido apuntando a la base de trabajo de una carpeta: carpeta de la aplicación,
// cadena de conexión con la clave actual, carpeta y archivo de la base. No abre nada.
void fijarBaseDeTrabajo(const QString& carpeta);

// Abre ArchivoBase en BaseDatos. Si el archivo está dañado intenta repararlo una vez y abrir de nuevo;
// cualquier otro error (o una base que la reparación no recupera) se pasa a quien llama.
void abrirBaseDatos(bool exclusiva);
void cerrarBaseDatos();

}  // namespace rvx
