#pragma once
// Reglas del formulario 2275 de cese total de actividades: la fecha de cese y el domicilio real
// guardados en InicioActiv (en una transacción), la consulta Q2275 con las actividades del
// contribuyente, el texto del PDF417 y la impresión. El contribuyente queda en el padrón con sus
// actividades e impuestos. Sin widgets: la ventana frmP110d junta sus campos y llama a estas funciones.
#include <QDate>
#include <QString>
#include <optional>

#include "common/importes.h"
#include "register/domicilio.h"
#include "registration/cambiodomicilio.h"

namespace rvx::inscripcion {

extern const QString kTituloCese;  // "Cese total de actividades"
constexpr int kLargoPDF2275 = 267;

struct CeseLeido {
    QString razonSocial;  // la de su fila de contribuyente directo; vacía si no es directo
    std::optional<domicilio::Domicilio> real;  // nada: sin fila en InicioActiv
    QDate cese;
};
CeseLeido leerCese(BaseDatos& bd, Cuit cuit);

// Fecha y después el domicilio: la primera falla, o nada.
std::optional<FallaCambio> validarCese(const QDate& cese, const DomicilioEscrito& real);

// Actualiza la fila de InicioActiv del C.U.I.T. (o agrega una con sólo esto) con el domicilio real y la
// fecha de cese, en una transacción. true si quedó grabado.
bool grabarCese(BaseDatos& bd, Cuit cuit, const QDate& cese, const domicilio::Domicilio& real);

// El texto del PDF417 (267 caracteres) con lo guardado y la fecha de la pantalla; nada sin actividades,
// con más de diez o con un valor que no cabe (el motivo en "motivo").
std::optional<QString> datosPDF2275(BaseDatos& bd, Cuit cuit, const QDate& cese, QString* motivo = nullptr);

// Imprime el formulario: consulta Q2275 (sin actividades avisa que no puede imprimirse), PDF417 a la
// tabla PDF y una copia a la salida. true si la copia salió.
bool imprimirCese(BaseDatos& bd, Cuit cuit, const QDate& cese, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::inscripcion
