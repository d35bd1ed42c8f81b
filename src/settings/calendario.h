#pragma once
// Calendario fiscal: el vencimiento de un período por el último dígito del CUIT, que usan las
// declaraciones y el volante de pago, y el año entero mes por dígito que muestra el diálogo
// "Calendario Fiscal". Sin widgets: el diálogo y las pruebas llaman a lo mismo.
#include <QList>
#include <QString>
#include <array>

namespace rvx {

class BaseDatos;

// El calendario que publica el organismo para las presentaciones es siempre el de Ingresos Brutos.
constexpr int kImpuestoIngresosBrutos = 1;

// Códigos de concepto de [8264CalFis] y quién los busca.
namespace conceptocal {
constexpr int DDJJAgenteRetencion = 1;    // declaración del agente de retención
constexpr int DDJJAgentePercepcion = 2;   // declaración del agente de percepción
constexpr int DDJJContribuyente = 3;      // declaración mensual del contribuyente directo y su volante
constexpr int DetallePercepciones = 7;    // detalle de percepciones del agente
constexpr int DetalleRetenciones = 8;     // detalle de retenciones del agente
}  // namespace conceptocal

// Una entrada de las listas del diálogo: el texto que se ve y el código que se consulta.
struct OpcionCalendario {
    QString texto;
    int codigo = 0;
};
// Impuestos y conceptos en el orden en que se ofrecen.
const QList<OpcionCalendario>& ImpuestosCalendario();
const QList<OpcionCalendario>& ConceptosCalendario();

// Vencimiento de Ingresos Brutos para el período (año × 100 + mes, PeriodoNumerico), el concepto y
// el último dígito del CUIT. Devuelve CalVtoPag tal como está guardado, es decir la fecha ISO
// 'aaaa-mm-dd': cada llamador la muestra con el formato de su campo. "" cuando el calendario no
// tiene esa fila (el campo de vencimiento queda vacío). Un error de la base sube como ErrorBD y lo
// atiende el manejador de quien llama.
QString BuscarVencimiento(int periodo, int concepto, int ultimoDigito);  // sobre bd()
QString BuscarVencimiento(BaseDatos& base, int periodo, int concepto, int ultimoDigito);

// Un mes del año consultado: el período, su nombre corto y el vencimiento de cada último dígito.
struct MesCalendario {
    int periodo = 0;                       // CalPerFisc
    QString mes;                           // "ene" ... "dic"
    std::array<QString, 10> vencimientos;  // CalVtoPag ISO por dígito 0..9; "" si no hay
};

// El año del calendario como tabla cruzada: una fila por período de ese año que tenga vencimientos
// del impuesto y concepto, en orden, y en cada dígito la mayor fecha guardada. Un año sin filas
// (o los ceros del diálogo sin año completo) da una lista vacía.
QList<MesCalendario> CalendarioDelAnio(BaseDatos& base, int impuesto, int concepto, int anio);

// Nombre de tres letras del mes 1..12 en minúsculas ("ene", "sep"); "" fuera de rango. Es fijo y no
// sale del formato regional, que según la versión abrevia "sept." o agrega puntos.
QString AbreviaturaMes(int mes);

// Fecha ISO como la muestra el calendario: "dd/mmm/aaaa" ("10/feb/2024"). Un texto que no es
// una fecha ISO se devuelve tal cual; vacío da vacío.
QString FechaCalendario(const QString& iso);

}  // namespace rvx
