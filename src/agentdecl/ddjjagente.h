#pragma once
// Lo que comparten las declaraciones juradas mensuales de los agentes (de retención y de percepción):
// los datos de la pantalla, el vencimiento del calendario, los pagos de producción primaria, los
// controles antes de imprimir, el código de barras de 39 cifras, las copias en papel y el período que
// queda registrado como declarado. Cada declaración pone lo suyo en un TipoDDJJ y arma sus líneas y su
// PDF417. Sin widgets.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/importes.h"
#include "common/informes.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
}

namespace rvx::ddjjagente {

// Lo que distingue a cada declaración.
struct TipoDDJJ {
    QString titulo;           // título de la ventana y de sus mensajes
    QString codigo;           // "211": encabeza el código de barras y el PDF417
    QString formulario;       // "SI2211": nombre de las copias en PDF
    QString tituloVista;      // título de la vista previa
    int conceptoCalendario;   // concepto de [8264CalFis]
    QString plantilla;        // "crppsi2211.rpt"
    QString consultaPrevia;   // "Q320Prev"
    QString consulta;         // "Q320": la previa con la imagen del PDF417
    QString campoPeriodo;     // columna de [8264ParAgen] con el último período declarado
    QString campoEstado;      // su marca de declarado
    QStringList copias;       // Destinatario de cada copia, en el orden del papel
    QString registros;        // "retenciones", "percepciones": en los avisos
    bool produccionPrimaria = false;  // propone los pagos de producción primaria al dejar el mes
};

// Lo que se escribe en la pantalla (o llega por las opciones de la orden).
struct DatosDDJJ {
    Cuit cuit;
    QString razonSocial;
    int anio = 0;
    int mes = 0;
    QDate vencimiento;
    double pagoACuenta = 0;
    bool rectificativa = false;
    QString cheque;      // número de cheque; vacío: sin cheque
    QString banco;
    QDate fechaCheque;
    QString localidad;
    QString periodo() const;  // "mm/aaaa"
};

// Vencimiento del período para el último dígito de la C.U.I.T.; nula si el calendario no lo tiene.
QDate VencimientoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes);

// Pagos en los puestos de control del sistema de producción primaria (CUERPOP) del agente en el mes:
// cada subtotal × 1,1 al centavo. Sin carpeta, 0; un archivo que no se puede leer lanza ErrorBD.
double PagosProduccionPrimaria(const QString& carpeta, Cuit cuit, int anio, int mes);

// Los controles antes de imprimir, con lo escrito en cada campo, en su orden.
enum class CampoDDJJ { Cuit, Anio, Mes, Vencimiento, PagoACuenta };
struct TextosDDJJ {
    QString cuit;  // los dígitos
    QString anio;
    QString mes;
    QDate vencimiento;
    std::optional<double> pagoACuenta;  // nullopt: no es un número (cuenta como 0)
};
struct FallaDDJJ {
    CampoDDJJ campo;
    QString texto;
};
std::optional<FallaDDJJ> ValidarDDJJ(const TextosDDJJ& t);
// Sin número de cheque no quedan ni banco, ni fecha, ni localidad.
void LimpiarChequeSinNumero(DatosDDJJ& d);

// Las 39 cifras: código, C.U.I.T., año, mes, total en centavos (11) y vencimiento "aaaammdd".
QString CodigoBarrasDDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d, double total);

// El comienzo del PDF417: código, C.U.I.T., año (4), mes (4), vencimiento, razón social (30) y
// "0" original / "1" rectificativa.
QString CabeceraPDF417DDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d);

// Un importe en centavos en "ancho" cifras; un número entero igual.
QString Centavos(double importe, int ancho);
QString Cifras(qint64 valor, int ancho);

// Texto de los importes de la declaración ("#,##0.00#").
QString ImporteDDJJ(double importe);

// Una línea de la declaración: concepto, tasa y suma del impuesto.
struct LineaDDJJ {
    int concepto = 0;
    double tasa = 0;
    double impuesto = 0;
};
constexpr int kMaximoLineasDDJJ = 10;
// Las líneas de la consulta previa; "columnaTasa" es la columna de la tasa.
QList<LineaDDJJ> LeerLineasDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const QString& columnaTasa);
// Las diez líneas del PDF417: concepto (3), impuesto (11) y tasa (4) en centavos; las que faltan, 18 ceros.
QString LineasPDF417(const QList<LineaDDJJ>& lineas);

// Las columnas fijas que comparten las dos declaraciones, desde TotalLetras hasta BarCode, como
// "literal AS nombre"; el vencimiento va como texto "dd/mm/aaaa" o, con vencimientoFecha, como fecha.
QStringList ColumnasComunesDDJJ(const TipoDDJJ& tipo, const DatosDDJJ& d, double total, double pagoACuenta, const QString& letras,
                                bool vencimientoFecha);

// Los datos del agente de cada línea (c: 8264Con, p: 8264ParAgen, l: 8264Loca), con una coma al final.
QString ColumnasAgenteDDJJ(const TipoDDJJ& tipo);
// " FROM" del agente solo, para la declaración en cero.
QString DesdeAgenteDDJJ(Cuit cuit);

// Lo que cada declaración arma sobre sus registros del mes.
struct ArmadoDDJJ {
    // Calcula los totales y deja la consulta previa del mes; devuelve sus líneas.
    std::function<QList<LineaDDJJ>(BaseDatos&, const DatosDDJJ&)> previa;
    // Deja la declaración en cero (el pago a cuenta ya está en 0) y devuelve su línea.
    std::function<QList<LineaDDJJ>(BaseDatos&, const DatosDDJJ&)> enCero;
    // El texto del PDF417 con las líneas y los totales de la última previa.
    std::function<QString(const DatosDDJJ&, const QList<LineaDDJJ>&)> pdf417;
};
// La impresión de una declaración: la consulta previa (con más de diez líneas avisa y no imprime; sin
// registros avisa y arma la declaración en cero), la consulta con el PDF417, su imagen y las copias.
// false si no salió todo (el motivo ya se avisó, o el error de la salida queda en "error").
bool ImprimirDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const ArmadoDDJJ& armado, DatosDDJJ d, SalidaCopias& salida,
                  ErrorInforme* error);

// Manda las copias de la plantilla (la vista previa, solo la primera) y, si todas salieron en papel,
// registra el período como declarado. false si no salió todo; el error de la salida queda en "error".
bool ImprimirCopiasDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, const DatosDDJJ& d, SalidaCopias& salida, ErrorInforme* error);

// [8264ParAgen]: marca = 1 y período = mes × 10000 + año. Cada error del motor se avisa con
// "Número de error: " y su descripción; false si no quedó.
bool RegistrarPeriodoDDJJ(BaseDatos& bd, const TipoDDJJ& tipo, Cuit cuit, int anio, int mes);

}  // namespace rvx::ddjjagente
