#pragma once
// El domicilio de un contribuyente, cliente o proveedor: calle (del catálogo 8264Call o escrita a
// mano con código 0), número, piso, departamento, barrio, localidad del catálogo 8264Loca con su
// código postal y provincia, estación postal y teléfono. Lo comparten el padrón, los clientes y
// proveedores, los formularios de inscripción y los agentes; sin widgets: el bloque de pantalla
// (ventanas/bloquedomicilio.h) junta los valores y llama a estas funciones.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace rvx {
class BaseDatos;
}

namespace rvx::domicilio {

struct Domicilio {
    qint64 codigoCalle = 0;  // 0: calle escrita a mano
    QString nombreCalle;
    qint64 numero = 0;
    QString piso;
    QString depto;
    QString barrio;
    QString estacionPostal;
    QString telefono;
    qint64 codigoLocalidad = 0;
};

struct Localidad {
    qint64 codigo = 0;
    QString nombre;
    QString codigoPostal;  // texto: puede faltar en el catálogo
    QString provincia;
};

// ---- Catálogos ----

// El nombre de la calle del catálogo; nada si el código no está.
std::optional<QString> buscarCalle(BaseDatos& bd, qint64 codigo);
// La localidad del catálogo (campos nulos: textos vacíos); nada si el código no está.
std::optional<Localidad> buscarLocalidad(BaseDatos& bd, qint64 codigo);

// ---- Textos de los campos y de la base ----

// Valor de un campo numérico con máscara ("5001 ", "  "); vacío si no tiene ningún dígito.
std::optional<qint64> numeroDeCampo(const QString& texto);
// Un número entero guardado como DOUBLE (nulo: 0).
qint64 enteroGuardado(const QVariant& v);
// Piso, departamento y barrio en blanco (vacío o solo blancos) se guardan como un blanco: así lo
// esperan los formularios que los imprimen.
QString unBlancoSiVacio(const QString& s);
// Un nombre de calle en blanco se guarda como texto vacío.
QString calleAGuardar(const QString& s);
// Un nombre de calle nulo en la base se muestra como un blanco.
QString calleGuardada(const QVariant& v);

// ---- Control antes de grabar ----

enum class Falta { Nada, Nombre, Calle, Localidad };
struct Validacion {
    Falta campo = Falta::Nada;
    QString texto;
};
extern const QString kFaltaNombre;     // "Ingrese Nombre o Razón Social"
extern const QString kFaltaCalle;      // "Ingrese nombre de Calle"
extern const QString kFaltaLocalidad;  // "Ingrese Código de Localidad"

// En este orden: nombre sin texto, nombre de calle sin texto, código de localidad no mayor que 0.
Validacion validar(const QString& razonSocial, const QString& nombreCalle, qint64 codigoLocalidad);

}  // namespace rvx::domicilio
