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
constexpr int RutaNoValida = 3044;
constexpr int ArchivoEnUso = 3045;
constexpr int BaseDanada = 3049;
constexpr int SinPermiso = 3051;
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
}  // namespace errbd

class ErrorBD : public ErrorNumerado {
public:
    using ErrorNumerado::ErrorNumerado;
};

// Texto en castellano de un número de error; "%1" en el texto toma el nombre afectado.
QString textoErrorBD(int numero, const QString& nombre = QString());

// Convierte un resultado del motor (código extendido y mensaje) en el error de la aplicación.
// "escritura" elige entre 3260 (tabla bloqueada al escribir) y 3186 (registro bloqueado al guardar).
ErrorBD traducirErrorMotor(int codigo, const QString& mensaje, bool escritura = true,
                           const QString& archivo = QString());

}  // namespace rvx
