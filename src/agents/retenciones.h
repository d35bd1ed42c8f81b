#pragma once
// Reglas de las retenciones del agente: la numeración de los certificados por sucursal (UltRet), las
// lecturas de agentes, conceptos, productos y proveedores, el cálculo de impuesto y adicional, los
// controles antes de grabar y el alta, la modificación, la anulación y los estados de impresión de
// una fila de 8264Reten. Sin widgets: la ventana frmp410, las órdenes sin ventana y las pruebas usan
// lo mismo. Los certificados impresos están en certificados.h.
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::retenciones {

extern const QString kTituloRetenciones;  // "Retenciones"

// Estados de un certificado (cCodComp).
extern const QString kEstadoGrabado;   // " ": grabado, sin imprimir desde entonces
extern const QString kEstadoConPago;   // "B": impreso como S.I. 2213
extern const QString kEstadoSinPago;   // "C": impreso como S.I. 2214
extern const QString kEstadoAnulado;   // "A"

// El concepto que se retiene por tonelada de producto.
constexpr int kConceptoPorTonelada = 22;
// El concepto que se propone al abrir.
constexpr int kConceptoInicial = 11;
constexpr int kCorrelativoMaximo = 999999;

// ---- Numeración ----

// nRet = sucursal × 1.000.000 + correlativo.
qint64 NumeroRetencion(int sucursal, int correlativo);
// "SS-NNNNNN" (12-000345), como se muestra y se imprime.
QString FormatoNumeroRetencion(qint64 nRet);
// El correlativo que sigue para el agente y la sucursal según UltRet: 1 sin fila, 1 después de 999999.
int ProximoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal);
// El que sigue a un correlativo: después de 999999 (o de uno imposible) vuelve a 1.
int CorrelativoSiguiente(qint64 correlativo);
// nCorrela de UltRet para el agente y la sucursal; nullopt sin fila o con el valor nulo.
std::optional<qint64> UltimoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal);
// Deja en UltRet el último correlativo usado del agente y la sucursal; la fila se agrega si falta.
void GuardarUltimoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal, qint64 correlativo);

// La propuesta de número al salir de la sucursal (y otra vez al agregar): el correlativo que sigue
// o, si ese número todavía está guardado (anulado o no), el mes "mm/aaaa" de ese certificado.
struct Propuesta {
    int correlativo = 0;
    QString mesOcupado;  // vacío: el número está libre
    bool libre() const { return mesOcupado.isEmpty(); }
};
Propuesta ProponerNumero(BaseDatos& bd, Cuit agente, int sucursal);
// "Imposible agregar retención.\n\nCierre períodos anteriores (mm/aaaa)."
QString TextoNumeroOcupado(const QString& mes);

// ---- Lecturas ----

struct Agente {
    Cuit cuit;
    QString razonSocial;
    qint64 periodoRetencion = 0;  // nPeriRet
};
// Los agentes: las filas de 8264ParAgen con su contribuyente directo.
QList<Agente> LeerAgentes(BaseDatos& bd);
// Razón social del contribuyente directo; nullopt si no está en el padrón.
std::optional<QString> NombreContribuyente(BaseDatos& bd, Cuit cuit);

struct Concepto {
    int codigo = 0;
    QString nombre;
    double alicuota = 0;
};
// Conceptos de un tipo ('R' retención, 'P' percepción) por nombre.
QList<Concepto> Conceptos(BaseDatos& bd, const QString& tipo);
// Conceptos de retención ('R') por nombre.
QList<Concepto> ConceptosRetencion(BaseDatos& bd);
// nAlicuota del concepto del tipo dado; nullopt si no existe.
std::optional<double> AlicuotaConcepto(BaseDatos& bd, int concepto, const QString& tipo = QStringLiteral("R"));

struct Producto {
    int codigo = 0;
    QString descripcion;
    double importeUnitario = 0;  // por tonelada
};
// Los productos en el orden guardado.
QList<Producto> Productos(BaseDatos& bd);

struct Proveedor {
    QString razonSocial;
    QString domicilio;  // calle, número, piso, departamento y barrio separados por un blanco
};
// El cliente/proveedor (tipo 'I') de esa C.U.I.T.; nullopt si no está.
std::optional<Proveedor> LeerProveedor(BaseDatos& bd, Cuit cuit);

// ---- La retención ----

struct Retencion {
    Cuit agente;
    qint64 numero = 0;  // nRet
    Cuit sujeto;        // nCuit3; vacío: sujeto sin C.U.I.T.
    QString razonSocial;
    QString domicilio;
    QDate fecha;
    int concepto = kConceptoInicial;
    double valor = 0;      // monto imponible; toneladas con el concepto 22
    double cantUnit = 0;   // tasa %; importe por tonelada con el concepto 22
    double impuesto = 0;
    double adicional = 0;
    double recargo = 0;    // lo lee el certificado; la ventana no lo escribe
    double efectivo = 0;
    double cheque = 0;
    QString numeroCheque;
    QDate fechaCheque;
    QString banco;
    QString localidadBanco;
    int producto = 0;      // con el concepto 22
    QString estado = QStringLiteral(" ");

    // Con importe en efectivo o en cheque: se imprime como S.I. 2213.
    bool hayPagos() const { return efectivo != 0 || cheque != 0; }
    double total() const { return Redondear(impuesto + adicional); }
    double totalPagos() const { return Redondear(efectivo + cheque); }
    int sucursal() const { return int(numero / 1000000); }
    int correlativo() const { return int(numero % 1000000); }
};

// Impuesto, adicional del 10 % y total, al centavo: monto × tasa ÷ 100, o toneladas × importe por
// tonelada con el concepto 22. El adicional sale del impuesto ya redondeado, como se muestra.
struct Importes {
    double impuesto = 0;
    double adicional = 0;
    double total = 0;
};
Importes CalcularImportes(int concepto, double valor, double cantUnit);

// ---- Controles antes de grabar ----

enum class CampoRetencion { Razon, Domicilio, Fecha, Monto, NumeroCheque, FechaCheque, Banco, Localidad, Efectivo };
struct FallaRetencion {
    CampoRetencion campo;
    QString texto;
};
// Los controles en su orden, con los datos tal como se escribieron; la primera falla o nada.
struct DatosAValidar {
    QString razonSocial;
    QString domicilio;
    bool hayFecha = false;
    double monto = 0;
    double efectivo = 0;
    double cheque = 0;
    QString numeroCheque;
    QString textoFechaCheque;  // lo escrito (una fecha vacía es "")
    QString banco;
    QString localidad;
};
std::optional<FallaRetencion> ValidarTodo(const DatosAValidar& d);
extern const QString kTotalesNoCoinciden;  // "Totales no Coinciden."
// Sin pagos vale siempre; con pagos, su total tiene que ser el de la retención al centavo.
bool TotalesCoinciden(double totalRetencion, double totalPagos);

// ---- Lectura y grabación ----

// El certificado del agente con ese número que no está anulado.
std::optional<Retencion> LeerRetencion(BaseDatos& bd, Cuit agente, qint64 numero);
// El certificado con ese número, anulado o no (para imprimir desde afuera se exige que no lo esté).
std::optional<Retencion> LeerRetencionCualquiera(BaseDatos& bd, Cuit agente, qint64 numero);

// Alta con el número que sigue para la sucursal (la retención trae agente y datos; su número se
// calcula aquí). Corre entera en una transacción bajo el manejador estándar con la etiqueta
// "cmdAgregar": Reintentar vuelve a tomar un número (otro proceso pudo usar el propuesto) y graba
// otra vez; un número ocupado se rechaza con TextoNumeroOcupado. Devuelve el número grabado, o 0.
qint64 AgregarRetencion(BaseDatos& bd, Retencion r, int sucursal);
// Reescribe los datos del certificado ya grabado (el estado vuelve a " "); UltRet no cambia.
bool ModificarRetencion(BaseDatos& bd, const Retencion& r);
// Pregunta "¿Desea Anular el comprobante?" y, si se confirma, lo marca "A". true si quedó anulado.
bool AnularRetencion(BaseDatos& bd, Cuit agente, qint64 numero);
// Deja el estado del certificado ("B" o "C") antes de imprimirlo; etiqueta de los errores dada.
bool MarcarEstado(BaseDatos& bd, Cuit agente, qint64 numero, const QString& estado, const QString& etiqueta);

}  // namespace rvx::retenciones
