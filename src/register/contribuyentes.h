#pragma once
// Reglas del padrón de contribuyentes directos (tipo 'D'): leer un contribuyente por su CUIT con su
// domicilio, sus actividades y los períodos de agente que hay que conservar; los controles antes de
// grabar; el alta, la modificación y la baja con todas las tablas que tocan. Sin widgets: la ventana
// frmp110 junta los valores de sus campos y llama a estas funciones.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "common/importes.h"
#include "core/mensajes.h"
#include "register/domicilio.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::padron {

// Una lista de actividades tiene siempre diez filas en pantalla; un contribuyente, a lo sumo diez.
constexpr int kFilasActividad = 10;

// Título de la ventana; también encabeza los mensajes de error de sus operaciones.
extern const QString kTituloContribuyentes;  // "Contribuyentes"

// Las tablas (además de 8264Bol, 8264Det y la fila 'D' de 8264Con) de las que la baja quita todas
// las filas del CUIT, cualquiera sea su tipo, en este orden; las que no existan se saltean.
extern const QStringList kTablasBaja;

// El contribuyente con su domicilio (los campos del domicilio, con sus nombres, son los de
// domicilio::Domicilio).
struct Contribuyente : domicilio::Domicilio {
    Cuit cuit;
    QString razonSocial;
};

using domicilio::Localidad;

// Una actividad del catálogo 8264Rub (o de la lista del contribuyente, con su alícuota guardada).
struct Actividad {
    qint64 codigo = 0;
    QString nombre;  // cNomExtend
    double alicuota = 0;
};

// Períodos de agente (mes × 10000 + año) que cada grabación vuelve a escribir tal como estaban.
struct PeriodosAgente {
    qint64 retencion = 0;   // nPeriRet
    qint64 percepcion = 0;  // nPeriPer
};

// Lo que muestra la ventana al salir del campo CUIT.
struct ContribuyenteLeido {
    std::optional<Contribuyente> datos;  // vacío: el CUIT no está cargado como contribuyente directo
    std::optional<Localidad> localidad;  // la del domicilio, si está en el catálogo
    PeriodosAgente periodos;
    QList<Actividad> actividades;  // en el orden de nRubro, con el nombre del catálogo
};

// ---- Lecturas ----

// Todo lo del CUIT. Los errores del motor al leer los períodos de agente se avisan con
// "Error " + número + ",\n" + descripción + "\nParAgen_Forma" y los períodos quedan en 0; los demás
// errores de lectura siguen su camino.
ContribuyenteLeido leerContribuyente(BaseDatos& bd, Cuit cuit);
PeriodosAgente leerPeriodosAgente(BaseDatos& bd, Cuit cuit);
QList<Actividad> leerActividades(BaseDatos& bd, Cuit cuit);

// Del catálogo, con la alícuota del catálogo (0 si no tiene).
std::optional<Actividad> buscarActividad(BaseDatos& bd, qint64 codigo);

// ---- Textos de los campos ----

// Los dígitos de un texto (un campo con máscara deja separadores y blancos).
QString digitos(const QString& texto);
using domicilio::numeroDeCampo;
// Una alícuota escrita por el usuario: LeerImporte (importes.h).
std::optional<double> leerNumero(const QString& texto);
// Alícuota como se muestra ("#,##0.00" del formato regional) y como se edita ("0.00", sin separador de
// miles), con el redondeo de importes.h.
QString formatoAlicuota(double valor);
QString alicuotaParaEditar(double valor);
// Las alícuotas válidas van de 0 a 99,99.
bool alicuotaValida(double valor);
extern const QString kAlicuotaErronea;  // "Alicuota errónea."

// ---- Controles antes de grabar ----

enum class CampoValidado { Razon, Calle, Localidad, PrimeraActividad };
enum class Pestana { Ninguna, Domicilio, Actividades };

struct FallaValidacion {
    QString texto;
    Icono icono = Icono::Ninguno;
    QString titulo;  // vacío: el del programa
    Pestana pestana = Pestana::Ninguna;
    CampoValidado campo = CampoValidado::Razon;
};

// Lo que ValidarTodo mira de la pantalla, tal como está escrito.
struct DatosAValidar {
    QString razonSocial;
    QString nombreCalle;
    QString codigoLocalidad;
    QString codigoPrimeraActividad;
};

// Los controles en su orden; la primera falla, o nada si se puede grabar. Las alícuotas no se miran
// aquí: cada una se controla al salir de su campo.
std::optional<FallaValidacion> ValidarTodo(const DatosAValidar& d);

// ---- Grabación ----

// Una fila de la lista de actividades tal como está en pantalla.
struct FilaActividad {
    QString codigo;
    QString alicuota;
    bool operator==(const FilaActividad&) const = default;
};

// Las filas que se graban, en el orden de la pantalla: las que tienen un código numérico (una fila sin
// código no se graba aunque tenga alícuota; las que siguen a una fila vacía sí). La alícuota se lee en
// el formato regional del usuario; si no es un número vale 0.
QList<Actividad> actividadesAGrabar(const QList<FilaActividad>& filas);

// Alta (nuevo = true) o modificación de un contribuyente directo, todo en una transacción: la fila de
// 8264Con; la de 8264ParAgen con los períodos de retención y percepción que se pasan y el período,
// estado y correlativo de pagos a cuenta que ya tenía (corregir un domicilio no los deshabilita); la lista de 8264Det reescrita con nRubro 1, 2, 3… (los importes que una declaración había
// guardado en ella se pierden); y una fila de InicioActiv si no había. Un barrio, piso o depto en
// blanco se guarda como un blanco; un nombre de calle en blanco, como texto vacío.
// Cada paso corre bajo el manejador estándar (Reintentar repite el paso); true si todo quedó grabado.
bool grabarContribuyente(BaseDatos& bd, const Contribuyente& c, const QList<Actividad>& actividades,
                         const PeriodosAgente& periodos, bool nuevo);

// Baja del CUIT en una transacción: sus filas de 8264Bol y 8264Det, su fila 'D' de 8264Con y todas las
// filas del CUIT en kTablasBaja. Una fila de 8264Con de otro tipo (cliente o proveedor) queda.
bool eliminarContribuyente(BaseDatos& bd, Cuit cuit);

// El texto de la pregunta de la baja.
QString preguntaEliminar(const QString& razonSocial);

}  // namespace rvx::padron
