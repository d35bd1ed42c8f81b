#pragma once
// Perfil del usuario (archivo INI) y valores de configuración con sus valores por omisión.
#include <QString>

namespace rvx {

// Archivo de perfil: $RVX_PERFIL, o RVX-VARNO.ini en la carpeta de configuración del usuario.
QString rutaPerfil();
QString leerPerfil(const QString& seccion, const QString& clave, const QString& defecto = QString());
void escribirPerfil(const QString& seccion, const QString& clave, const QString& valor);

// Sección y claves del perfil donde se recuerda la carpeta de la base.
extern const QString kSeccionPerfil;     // "RVX-VARNO"
extern const QString kClavePath;         // "Path"
extern const QString kClaveProduccion;   // "PathProduccionPrimaria"
extern const QString kSeccionConfig;     // "Configuracion"

// Carpeta de la aplicación (sin barra final): $RVX_APLICACION o la carpeta del ejecutable.
QString rutaAplicacion();
// Instalada desde el paquete, la carpeta de la aplicación no es del usuario (la marca el archivo
// "instalado" que deja la instalación): lo que el programa escribe va a su carpeta de datos.
bool aplicacionInstalada();
QString carpetaDatosUsuario();
// Donde se escriben los registros del programa ("Resultados.log"): la carpeta de la aplicación, o la
// de datos del usuario si aquella es la instalada.
QString carpetaRegistros();

// Valores de configuración: el perfil, sección "Configuracion", puede reemplazarlos.
QString claveActual();
QString claveAnterior();
QString claveProduccionPrimaria();
QString direccionWebOrganismo();
QString direccionWebPrograma();

// Nombre real de un archivo de la carpeta comparando sin mayúsculas; vacío si no hay ninguno.
QString buscarArchivo(const QString& carpeta, const QString& nombre);
// Presente: existe y tiene contenido (una copia cortada deja archivos vacíos).
bool archivoPresente(const QString& carpeta, const QString& nombre);

}  // namespace rvx
