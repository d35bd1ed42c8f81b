#pragma once
// Errores del motor de base de datos con la numeración que usa toda la aplicación.
#include <QString>

#include "core/errornumerado.h"

namespace rvx {

namespace errbd {
constexpr int Reservado = 3000;
constexpr int TablaExiste = 3010;
constexpr int SinEditar = 3020;
constexpr int ClaveDuplicada = 3022;
constexpr int ArchivoNoEncontrado = 3024;
constexpr int DiscoLleno = 3026;
constexpr int RecursosAgotados = 3035;
constexpr int ErrorDisco = 3043;
constexpr int RutaNoValida = 3044;
constexpr int ArchivoEnUso = 3045;
constexpr int BaseDanada = 3049;
constexpr int SinPermiso = 3051;
constexpr int OperacionCancelada = 3059;
constexpr int DatoDemasiadoGrande = 3163;
constexpr int ErrorSintaxis = 3075;
constexpr int TablaNoEncontrada = 3078;
constexpr int RegistroEliminado = 3167;
constexpr int RegistroBloqueado = 3186;
constexpr int CambiadoPorOtro = 3197;
constexpr int TablaEnUso = 3211;
constexpr int TablaBloqueada = 3260;
constexpr int ElementoNoEncontrado = 3265;
constexpr int CampoExiste = 3380;
constexpr int CampoNoExiste = 3381;
constexpr int SinRegistroActual = 3021;
constexpr int TiposNoCoinciden = 3464;
}  // namespace errbd

class ErrorBD : public ErrorNumerado {
public:
    using ErrorNumerado::ErrorNumerado;
};

// Texto en castellano de un número de error; "%1" en el texto toma el nombre afectado.
QString textoErrorBD(int numero, const QString& nombre = QString());

// Convierte un resultado del motor (código extendido y mensaje) en el error de la aplicación.
// "escritura" elige entre 3260 (tabla bloqueada al escribir) y 3186 (registro bloqueado al guardar).
// "errnoSistema" es el errno que dejó la operación fallida: distingue un disco lleno de uno que falla.
ErrorBD traducirErrorMotor(int codigo, const QString& mensaje, bool escritura = true,
                           const QString& archivo = QString(), int errnoSistema = 0);

// El error de la aplicación para una llamada del sistema que falló al escribir o abrir un archivo.
ErrorBD errorDeSistema(int errnoSistema, const QString& archivo);

}  // namespace rvx
