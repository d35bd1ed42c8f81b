#pragma once
// Los listados del agente: el detalle de retenciones (S.I. 2212, consulta Q350) y el de percepciones
// (S.I. 2222, Q360) de un mes ya declarado, con sus totales, la fila en cero cuando no hubo registros y
// sus dos copias; el detalle de pagos a cuenta del período habilitado (Q370); y la lista de
// certificados de frmP340 con el estado que deja cada uno. Sin widgets: las ventanas frmP340, frmP350,
// frmP360 y frmP370 y las órdenes "imprimir detalle-...".
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/importes.h"
#include "common/informes.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
}

namespace rvx::listados {

// ---- Detalles de retenciones y de percepciones ----

// Lo que distingue a los dos detalles.
struct TipoDetalle {
    QString titulo;            // "Detalle de Retenciones": ventana, mensajes y vista previa
    QString formulario;        // "SI2212": nombre de las copias en PDF
    QString plantilla;         // "crppSI2212.rpt"
    QString consulta;          // "Q350"
    int conceptoCalendario;    // concepto de [8264CalFis] del vencimiento
    bool retenciones;          // true: [8264Reten]; false: [8264Percep]
    QString sinDeclaracion;    // " Primero debe emitir la DDJJ de Retenciones."
    QString registros;         // "retenciones": en el aviso sin registros
    QStringList copias;        // Destinatario de cada copia, en el orden del papel
};
extern const TipoDetalle kDetalleRetenciones;
extern const TipoDetalle kDetallePercepciones;

// Las páginas pedidas: "Todas", o el número de "Desde:" (1 si no es un número) y el de "Hasta:" (999
// si no lo es).
struct Paginas {
    int desde = 1;
    int hasta = 999;
};
constexpr int kUltimaPaginaPedible = 999;
Paginas PaginasPedidas(bool todas, const QString& desde, const QString& hasta);
// "Error de impresión 25000" + salto + "Intervalo de páginas inválido."
QString TextoIntervaloInvalido();

// Vencimiento del detalle para el último dígito de la C.U.I.T.; nula si el calendario no lo tiene.
QDate VencimientoDetalle(BaseDatos& bd, const TipoDetalle& tipo, Cuit cuit, int anio, int mes);

// Los controles antes de imprimir, en su orden; el último mira si la declaración del mes ya se emitió.
enum class CampoDetalle { Cuit, Anio, Mes, Vencimiento, Declaracion };
struct TextosDetalle {
    QString cuit;  // los dígitos
    QString anio;
    QString mes;
    QDate vencimiento;
};
struct FallaDetalle {
    CampoDetalle campo;
    QString texto;
};
// Lanza ErrorBD si la base falla.
std::optional<FallaDetalle> ValidarDetalle(BaseDatos& bd, const TipoDetalle& tipo, const TextosDetalle& t);

// Lo que se imprime (ya controlado con ValidarDetalle).
struct PedidoDetalle {
    Cuit cuit;
    QString razonSocial;
    int anio = 0;
    int mes = 0;
    QDate vencimiento;
    Paginas paginas;
    QString periodo() const;  // "mm/aaaa"
};

// Los totales de cada detalle sobre los registros del mes (ver la consulta de cada uno).
struct TotalesRetenciones {
    double impuestos = 0;    // sin las anuladas
    double adicional = 0;
    double retenciones = 0;  // los certificados impresos con datos del pago ("B")
    double total = 0;        // impuestos + adicional − retenciones, sin piso
};
TotalesRetenciones CalcularTotalesRetenciones(BaseDatos& bd, Cuit cuit, int anio, int mes);
struct TotalesPercepciones {
    double general = 0;  // impuesto + adicional de todas las percepciones del mes
    double adicional = 0;
};
TotalesPercepciones CalcularTotalesPercepciones(BaseDatos& bd, Cuit cuit, int anio, int mes);

// Rehace la consulta del detalle: los registros del mes o, sin ninguno, la fila en cero del agente.
// Devuelve si hubo registros (se mira uno solo: las filas las lee el motor, una vez por copia).
bool RecrearConsultaDetalle(BaseDatos& bd, const TipoDetalle& tipo, const PedidoDetalle& p);

// La impresión entera: el intervalo de páginas, la consulta (sin registros, el aviso y la fila en
// cero) y las copias con las páginas pedidas (la vista previa, solo la primera). Los errores de la
// base y un intervalo que termina antes de empezar se avisan con "Error de impresión " + número y no
// imprimen nada. false si no salió todo; el error de la salida queda en "error".
bool ImprimirDetalle(BaseDatos& bd, const TipoDetalle& tipo, const PedidoDetalle& p, SalidaCopias& salida, ErrorInforme* error = nullptr);

// ---- Detalle de pagos a cuenta ----

extern const QString kTituloPagosACuenta;  // "Detalle de Pagos a Cuenta"
extern const QString kPlantillaPagosACuenta;  // "rpt/crpp370.rpt"
// Un agente con un período habilitado para pagos a cuenta (la lista de frmP370).
struct AgentePagos {
    Cuit cuit;
    QString razonSocial;
    qint64 periodo = 0;  // nPeriPCta: mes × 10000 + año
};
// Los de [8264ParAgen] con nPeriPCta distinto de 0 y su contribuyente directo, por razón social.
QList<AgentePagos> AgentesConPagosHabilitados(BaseDatos& bd);
// "mm/aaaa" de un período de agente.
QString TextoPeriodoAgente(qint64 periodo);
// Rehace Q370 con los pagos del agente cuya factura cae en el mes del período; el vencimiento va
// como texto tal como se escribió. Devuelve si hubo alguno.
bool RecrearConsultaPagos(BaseDatos& bd, Cuit cuit, qint64 periodo, const QString& vencimiento);
// Q370 y una copia. Sin pagos avisa "No hay registros." y devuelve false sin imprimir; un error de la
// base se avisa con su número y «Imprimir».
bool ImprimirDetallePagos(BaseDatos& bd, const AgentePagos& agente, const QString& vencimiento, SalidaCopias& salida,
                          ErrorInforme* error = nullptr);

// ---- Lista de certificados (frmP340) ----

struct Certificado {
    qint64 numero = 0;  // nRet
    QDate fecha;
    Cuit sujeto;
    QString razonSocial;
    double impuesto = 0;
    QString estado;  // cCodComp
    double efectivo = 0;  // nImpEvo
    double cheque = 0;    // nImpCheq
};
// Los certificados no anulados del agente, por número.
QList<Certificado> LeerCertificados(BaseDatos& bd, Cuit agente);
// El estado que deja imprimirlo desde la lista: "B" con algún pago o si ya era "B"; si no, "C".
QString EstadoAlImprimir(const Certificado& c);
// "&Imprimir" de frmP340: el certificado (S.I. 2213 o 2214) con todas sus copias y, en papel, su
// estado según EstadoAlImprimir; "&Vista previa" lo muestra sin cambiar nada. false si no salió.
bool ImprimirComprobante(BaseDatos& bd, Cuit agente, const Certificado& c, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::listados
