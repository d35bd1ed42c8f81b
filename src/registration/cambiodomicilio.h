#pragma once
// Reglas del formulario 2268 de cambio de razón social y/o domicilio: lo que se lee del contribuyente,
// los controles, el código de cambio ("100": sólo el nombre; "003": sólo el domicilio real; "000":
// nada), la grabación (8264Con y InicioActiv en una transacción, con la consulta Cambio), el texto del
// PDF417 y la impresión. Sin widgets: la ventana frmP110C junta sus campos y llama a estas funciones.
#include <QString>
#include <optional>

#include "common/importes.h"
#include "core/mensajes.h"
#include "register/domicilio.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
struct ErrorInforme;
}  // namespace rvx

namespace rvx::inscripcion {

extern const QString kTituloCambio;  // "Cambio Razón Social y/o Domicilio"
constexpr int kLargoPDF2268 = 228;

struct CambioLeido {
    QString razonSocial;       // cRazSoc de la fila 8264Con del C.U.I.T.
    QString razonSocialDirecto;  // la de su fila de contribuyente directo; vacía si no es directo
    domicilio::Domicilio legal;  // con la localidad en 0 si no está en el catálogo
    std::optional<domicilio::Domicilio> real;  // nada: sin fila en InicioActiv
};
// Nada si el C.U.I.T. no tiene fila en 8264Con.
std::optional<CambioLeido> leerCambio(BaseDatos& bd, Cuit cuit);

// Un domicilio como está escrito: localidadEscrita es false si el código de localidad quedó vacío.
struct DomicilioEscrito {
    domicilio::Domicilio datos;
    bool localidadEscrita = true;
};

enum class CampoCambio { Nombre, Calle, Localidad };
struct FallaCambio {
    QString texto;
    Icono icono = Icono::Critico;
    QString titulo;  // vacío: el del programa
    CampoCambio campo = CampoCambio::Nombre;
    int domicilio = 0;  // 0 legal, 1 real
};
// Nombre y después cada domicilio (legal, real): la primera falla, o nada.
std::optional<FallaCambio> validarCambio(const QString& nombre, const DomicilioEscrito& legal, const DomicilioEscrito& real);

// El código de cambio de lo escrito frente a lo guardado.
QString codigoCambio(BaseDatos& bd, Cuit cuit, const QString& nombre, const domicilio::Domicilio& legal,
                     const domicilio::Domicilio& real);

// Graba nombre y domicilio legal en 8264Con, el domicilio real en InicioActiv (la actualiza o agrega una
// fila sólo con él) y crea la consulta Cambio, todo en una transacción; devuelve el código de cambio, o
// nada si no se grabó.
std::optional<QString> grabarCambio(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre,
                                    const domicilio::Domicilio& legal, const domicilio::Domicilio& real);

// El texto del PDF417 (228 caracteres) con lo guardado; nada sin fila (o con una localidad que no está
// en el catálogo) o con un valor más largo que su lugar (el motivo en "motivo").
std::optional<QString> datosPDF2268(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre,
                                    QString* motivo = nullptr);

// Imprime el formulario de lo grabado: PDF417 a la tabla PDF; si la consulta Cambio dice "000" pregunta
// "No hubo Cambios.¿Continua? "; una copia a la salida. true si la copia salió.
bool imprimirCambio(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre, SalidaCopias& salida,
                    ErrorInforme* error = nullptr);

}  // namespace rvx::inscripcion
