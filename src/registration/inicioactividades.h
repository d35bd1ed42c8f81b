#pragma once
// Reglas del formulario 2263 de inicio de actividades: lo que se lee de un contribuyente directo, los
// controles antes de grabar, la grabación (InicioActiv, 8264Det, ContSocio y ContribImpuesto en una
// transacción), el texto del PDF417 armado con lo guardado, la consulta Q2263a y la impresión. Sin
// widgets: la ventana frmp110a junta sus campos en InicioActividades y la orden "imprimir
// inicio-actividades" imprime lo guardado con la misma función.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "common/importes.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"
#include "register/domicilio.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
struct ErrorInforme;
}  // namespace rvx

namespace rvx::inscripcion {

extern const QString kTituloInicio;  // "Iniciación de Actividades"
constexpr int kSocios = 5;
constexpr int kLargoPDF2263 = 903;
constexpr int kImpuestoEmpleados = 2;  // el impuesto que pide la cantidad de empleados
constexpr int kImpuestoNoListado = 8;  // no se ofrece al inscribirse
constexpr int kUnipersonal = 1;

struct Socio {
    QString nombre;
    qint64 cuit = 0;  // 0: sin C.U.I.T.
    QString funcion;
    QString domicilio;
    bool vacio() const { return nombre.isEmpty() && cuit == 0 && funcion.isEmpty() && domicilio.isEmpty(); }
    bool completo() const { return !nombre.isEmpty() && cuit != 0 && !funcion.isEmpty() && !domicilio.isEmpty(); }
};

// Lo que el formulario guarda de un contribuyente. Los campos vacíos de la pantalla llegan como 0,
// fecha nula u opcional vacío, según se guardan.
struct InicioActividades {
    Cuit cuit;
    QDate inicio;
    domicilio::Domicilio real;
    int formaJuridica = 1;  // 1–17
    qint64 locales = 0;
    QDate contrato;
    qint64 duracion = 0;
    int cierreEjercicio = 0;  // día × 100 + mes; 0: sin cierre
    QDate inscripcionRegistro;
    QString numeroRegistro;
    qint64 localidadRegistro = 0;
    qint64 empleados = 0;
    bool contabilidad = false;
    QString lugarContabilidad;
    int tipoDocumento = 1;  // 1–4
    std::optional<qint64> documento;
    std::optional<qint64> cuentaCorriente;
    int tipoIva = 1;  // 1–4
    std::optional<qint64> inscripcion;
    QList<padron::Actividad> actividades;  // en el orden de la pantalla
    QList<int> impuestos;                  // códigos marcados
    std::array<Socio, kSocios> socios;     // un renglón sin nombre no se graba
};

// Lo guardado de un C.U.I.T.: nada si no es un contribuyente directo.
struct InicioLeido {
    QString razonSocial;
    bool hayFila = false;  // tiene fila en InicioActiv
    InicioActividades datos;
};
std::optional<InicioLeido> leerInicio(BaseDatos& bd, Cuit cuit);

// ---- Controles antes de grabar ----

enum class CampoInicio {
    Cuit, Inicio, NombreCalle, PrimeraActividad, Localidad, Locales, LugarContabilidad, Impuestos, Empleados,
    Documento, Contrato, InscripcionRegistro, NumeroRegistro, LocalidadRegistro, Socio
};
// Las pestañas de la ventana, en su orden.
enum class PestanaInicio { Ninguna = -1, Domicilio = 0, FormaJuridica = 1, Actividades = 2, Socios = 3 };

struct FallaInicio {
    QString texto;
    Icono icono = Icono::Critico;
    QString titulo;  // vacío: el del programa
    PestanaInicio pestana = PestanaInicio::Ninguna;
    CampoInicio campo = CampoInicio::Cuit;
    int socio = 0;  // el renglón, para CampoInicio::Socio
};

// Los controles en su orden. Vacía: se puede grabar. Todas las fallas cortan, salvo la fecha de
// contrato posterior al inicio, después de la cual se siguen mirando las del registro público: la
// lista tiene entonces dos avisos (o uno) y el último es el campo que queda señalado.
QList<FallaInicio> validarInicio(const InicioActividades& d);

// Graba todo en una transacción (o nada): la fila de InicioActiv reemplazada entera, la lista de
// 8264Det con nRubro 1, 2, 3…, los socios con nombre (nSocio = su renglón 1–5) y los impuestos. Cada
// paso corre bajo el manejador estándar con su etiqueta; true si quedó grabado.
bool grabarInicio(BaseDatos& bd, const InicioActividades& d);

// ---- Impresión ----

// El texto del PDF417 (903 caracteres) con lo guardado del C.U.I.T.; nullopt sin fila, sin actividades
// o sin impuestos guardados, con más de diez actividades o un número que no cabe (el motivo queda en
// "motivo" si se pide).
std::optional<QString> datosPDF2263(BaseDatos& bd, Cuit cuit, QString* motivo = nullptr);

// Crea de nuevo la consulta Q2263a del C.U.I.T. (y las tablas de las listas que une).
void crearConsultaInicio(BaseDatos& bd, Cuit cuit);

// Las fórmulas del formulario, por posición: cDescImpuesto n / nImpuesto n ('Sí' o 'No') en 25 + n y
// 32 + n; los socios guardados en 0–19.
QStringList formulasInicio(BaseDatos& bd, Cuit cuit);

// Imprime el formulario 2263 de lo guardado: PDF417 a la tabla PDF, consulta Q2263a y una copia a la
// salida. Los rechazos se avisan con los mensajes de siempre; true si la copia salió. Si la salida no
// pudo armar la copia, su error queda en "error" (la de las ventanas ya lo mostró; una orden lo escribe).
bool imprimirInicio(BaseDatos& bd, Cuit cuit, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::inscripcion
