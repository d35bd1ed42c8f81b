#pragma once
// Reglas de la declaración jurada mensual del contribuyente directo (formulario SI2201): qué es una
// declaración, cómo se carga de la base, cómo se calculan y redondean sus totales, el monto
// aproximado con recargo, cómo se graba y cómo queda al limpiarla. Sin widgets: la ventana frmp210
// pasa sus campos a una Declaracion, llama a estas funciones y muestra lo que devuelven.
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::declaracion {

// Título de la ventana; también encabeza los mensajes de error de sus operaciones.
extern const QString kTituloDeclaracion;  // "Formulario SI2201"

// Un contribuyente tiene a lo sumo diez actividades y la ventana diez renglones.
constexpr int kLineas = 10;

// Rótulos del saldo según su signo, y el que muestra la ventana recién abierta.
extern const QString kRotuloSaldo;                // "Saldo a favor:"
extern const QString kRotuloSaldoContribuyente;   // "Saldo a favor del Contribuyente:"
extern const QString kRotuloSaldoOrganismo;       // "Saldo a favor de la R.V.X.:"

// Mensajes de la carga y de la grabación.
extern const QString kSinActividades;       // "Debe informar las actividades ..." (dos renglones)
extern const QString kDatosIncompletos;     // "Imposible grabar.  Datos incompletos"
extern const QString kVencimientoInvalido;  // "Fecha de Vencimiento inválida."
extern const QString kErrorInteres;         // "Imposible calcular el interés.!!!"
extern const QString kAlicuotaErronea;      // "Alicuota errónea."

// Base de datos del sistema de producción primaria y su carpeta en el perfil.
extern const QString kArchivoProduccion;  // "ProduccionPrimaria.mdb"

// Tipos de fila del anexo (8264ReP.cTipReg).
constexpr QChar kRetencion = u'R';
constexpr QChar kPercepcion = u'P';

// Un renglón de actividad: la fila de 8264Det del contribuyente con su nombre corto del catálogo.
struct LineaActividad {
    qint64 codigo = 0;  // nCodRubro
    QString nombre;     // 8264Rub.cNomRubro
    double monto = 0;   // nMontoImp
    double alicuota = 0;  // porcentaje
};

// Una fila de un anexo (retenciones o percepciones sufridas).
struct FilaAnexo {
    qint64 orden = 0;  // nOrden
    Cuit agente;       // nCuitAgte
    double importe = 0;
};

// Los datos de la cabecera y los cuatro importes que escribe el usuario en "Totales".
struct Encabezado {
    Cuit cuit;
    int anio = 0;  // 0: vacío
    int mes = 0;   // 0: vacío
    bool original = true;  // "Original" / "Rectificativa"
    QString cheque;          // hasta 10 letras o cifras, en mayúsculas; vacío: sin cheque
    QDate fechaCheque;       // no válida: vacía
    QString banco;           // hasta 10
    QString localidadBanco;  // hasta 15
    QDate vencimiento;
    QDate pago;
    double pagoACuenta = 0;
    double saldoAnterior = 0;
    double baseFondo = 0;        // base del fondo para Salud Pública
    double aporteSolidario = 0;
};

// Los resultados del cálculo, como se muestran en "Totales".
struct Totales {
    double impuesto = 0;      // suma de los productos sin redondear, redondeada
    double adicional = 0;     // 10 % del impuesto, sin redondear (se muestra con dos decimales)
    double pagoACuenta = 0;
    double saldoAnterior = 0;
    double retenciones = 0;
    double percepciones = 0;
    double saldo = 0;
    QString rotuloSaldo;      // kRotuloSaldoContribuyente si el saldo es negativo, si no kRotuloSaldoOrganismo
    double fondo = 0;         // fondo para Salud Pública
    double solidario = 0;
    double total = 0;         // TOTAL A DEPOSITAR
};

struct Declaracion {
    Encabezado encabezado;
    bool guardada = false;  // la cabecera estaba en 8264Bol para este período
    QList<LineaActividad> lineas;  // a lo sumo kLineas
    QList<FilaAnexo> retenciones;  // anexo 'R' del período, por número de orden
    QList<FilaAnexo> percepciones; // anexo 'P'
    std::optional<Totales> totales;  // vacío: ventana limpia (los rótulos de totales en blanco)

    int periodo() const;  // año × 100 + mes; 0 si no es válido
};

// ---- Cálculo ----

// El impuesto de un renglón como se muestra y se guarda: monto × alícuota / 100 al centavo.
double ImpuestoLinea(double monto, double alicuota);

// Una alícuota en por ciento va de 0 a 99,99; fuera de eso la ventana avisa kAlicuotaErronea.
bool AlicuotaValida(double alicuota);

// Los diez pasos del cálculo de totales sobre los valores de la declaración (los anexos que ella
// lleva, ya leídos). Solo cuentan los renglones con nombre. Sin efectos.
Totales Calcular(const Declaracion& d);

// Texto del panel 1 con el monto aproximado a abonar: nullopt cuando no hay nada que hacer (sin
// vencimiento o sin fila de preferencias), "" cuando hay que vaciar el panel (no hay recargo: el
// pago no pasa el vencimiento), "Al (dd/mm/aaaa), el monto aproximado a abonar es de $…" en otro
// caso. Sin fecha de pago se cuenta hasta hoy().
std::optional<QString> MontoAproximado(const QDate& vencimiento, const QDate& pago, double total,
                                       std::optional<double> porcentajeRecargo);
// Lo mismo con el porcentaje de recargo de 8264Pref; cualquier error da kErrorInteres.
std::optional<QString> MontoAproximado(BaseDatos& bd, const QDate& vencimiento, const QDate& pago, double total);

// ---- Lecturas ----

// Filas del anexo del tipo para el contribuyente y el período, por número de orden.
QList<FilaAnexo> LeerAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo);

// nAdicional + nImpuesto de los pagos a cuenta del contribuyente facturados en el mes.
double PagosACuentaDelMes(BaseDatos& bd, Cuit cuit, int anio, int mes);

// Carpeta de la base de producción primaria: la clave "PathProduccionPrimaria" del perfil (vacía si no
// está). La ventana la lee al abrirse.
QString CarpetaProduccionPrimaria();

// El monto de producción primaria del mes: la suma de CUERPOP (subtotal × 1,1) y de CUERPOT
// (impuesto + adicional), cada fila redondeada al centavo. Carpeta vacía: 0. Sin archivo, con
// otra clave o sin las tablas lanza ErrorBD; nunca escribe en esa base.
double MontoProduccionPrimaria(const QString& carpeta, Cuit cuit, int anio, int mes);

// ---- Carga, grabación, limpieza ----

enum class ResultadoCarga {
    Cargada,         // la declaración está lista
    SinActividades,  // se avisó kSinActividades: la ventana se cierra
    Error,           // se mostró el error de carga: la ventana queda como estaba
};

struct Carga {
    ResultadoCarga resultado = ResultadoCarga::Error;
    Declaracion declaracion;
};

// Carga la declaración del CUIT, año y mes de "actual" (lo que tiene la ventana): la cabecera
// guardada o, si no la hay, los datos de la ventana con el pago a cuenta del mes más la producción
// primaria; los renglones; los anexos del período; los totales; el vencimiento del calendario, que
// reemplaza al guardado. Los avisos y errores se muestran con el servicio de mensajes.
Carga CargarForma(BaseDatos& bd, const Declaracion& actual, const QString& carpetaProduccion);

// Graba la declaración (calcula los totales otra vez, así lo guardado es lo que se ve): controles,
// borrado de las filas de anexo de otros períodos, la cabecera y los renglones, en una sola
// transacción. Las fallas van al manejador estándar. true si quedó grabada.
bool Grabar(BaseDatos& bd, const Declaracion& d);

// La ventana vacía: conserva solo el CUIT; los cuatro importes de "Totales" en 0.
Declaracion LimpiarForma(Cuit cuit = Cuit());

}  // namespace rvx::declaracion
