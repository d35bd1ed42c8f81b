#pragma once
// El error de disco que lanza el código que lee y escribe archivos, con la numeración de los errores
// de archivo (no la de la base: un archivo que no se puede escribir no es un error del motor).
#include <QFileDevice>
#include <QString>

#include "core/errornumerado.h"

namespace rvx {

// Números de los errores de archivo y disco, los mismos que entiende TraducirErrorDisco.
namespace errdisco {
constexpr int ModoIncorrecto = 54;
constexpr int YaAbierto = 55;
constexpr int EntradaSalida = 57;
constexpr int YaExiste = 58;
constexpr int DiscoLleno = 61;
constexpr int FinDeArchivo = 62;
constexpr int NombreIncorrecto = 64;
constexpr int NoDisponible = 68;
constexpr int PermisoDenegado = 70;
constexpr int NoListo = 71;
constexpr int AccesoRuta = 75;
constexpr int RutaNoEncontrada = 76;
}  // namespace errdisco

// Falla de un archivo o del disco, con su número.
class ErrorDisco : public ErrorNumerado {
public:
    // Sin descripción toma la del número (textoErrorDisco).
    explicit ErrorDisco(int numero, const QString& descripcion = QString());
};

// Descripción en castellano de un número de error de disco.
QString textoErrorDisco(int numero);
// Número de error de disco para un código del sistema (errno); 0 si no es un error.
int numeroErrorSistema(int codigoSistema);
// Número para la falla de un QFile o QSaveFile. El código del sistema, tomado apenas falló la
// operación, es más preciso que la clase de error de Qt y se prefiere cuando se conoce.
int numeroErrorArchivo(QFileDevice::FileError error, int codigoSistema = 0);
// El error listo para lanzar, con el nombre del archivo en la descripción.
ErrorDisco errorDeArchivo(const QFileDevice& archivo, int codigoSistema = 0);

}  // namespace rvx
