#pragma once
// Reglas de los pagos a cuenta por venta de automotores: la alícuota de las preferencias, el cálculo
// de impuesto y adicional, los controles antes de grabar, el alta, la modificación y la baja de una
// fila de 8264PagCta, la habilitación del período en 8264ParAgen y el comprobante S.I. 2231 con su
// código de barras, su PDF417 y sus dos copias. Sin widgets: la ventana frmP440, las órdenes y las
// pruebas usan lo mismo.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/importes.h"
#include "common/informes.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
}

namespace rvx::pagosacuenta {

extern const QString kTituloPagos;  // "Pagos a Cuenta"

constexpr int kDocumentoCuit = 5;  // 1 DNI, 2 LC, 3 LE, 4 Otros, 5 Cuit

// nAlicPCta de 8264Pref; 0 cuando no es un número.
double AlicuotaPagoACuenta(BaseDatos& bd);

// Borra y vuelve a crear 8264Facturas con sus dos filas; "tabla en uso" y "ya existe" no cuentan.
void RecrearFacturas(BaseDatos& bd);
// La borra al cerrar la ventana (los errores no cuentan).
void BorrarFacturas(BaseDatos& bd);

struct Importes {
    double impuesto = 0;
    double adicional = 0;
    double total = 0;
};
// Impuesto = base × alícuota ÷ 100; adicional = el 10 % del impuesto mostrado; total, la suma.
Importes CalcularImportes(double base, double alicuota);

struct Pago {
    Cuit cuit;
    QString nombre;
    int tipoDocumento = kDocumentoCuit;
    qint64 documento = 0;
    QString marca, modelo, motor, chasis;
    QString tipoFactura = QStringLiteral("1");  // "1" Factura A, "2" Factura B
    QString factura;                            // las cifras escritas, alineadas a la derecha en 12
    QDate fecha;                                // de la factura
    double totalFactura = 0;
    double base = 0;
    double alicuota = 0;
    QDate fechaPago;  // el día en que se grabó
    Importes importes() const { return CalcularImportes(base, alicuota); }
};

// Las cifras de la factura alineadas a la derecha en 12 caracteres.
QString FacturaGuardada(const QString& digitos);

// ---- Controles ----

enum class CampoPago { Nombre, Documento, Marca, Modelo, Motor, Chasis, Factura, Fecha, TotalFactura, Base, Total };
struct FallaPago {
    CampoPago campo;
    QString texto;
    bool conIcono = true;  // el último se avisa en un cuadro simple
};
struct DatosAValidar {
    QString nombre;
    int tipoDocumento = kDocumentoCuit;
    QString documento;  // dígitos
    QString marca, modelo, motor, chasis;
    QString factura;    // dígitos
    QString fecha;      // dígitos
    QString totalFactura, base;  // lo escrito
    double totalADepositar = 0;
};
std::optional<FallaPago> ValidarTodo(const DatosAValidar& d);
// Fecha de la factura al dejar el campo: vacía, o una fecha del calendario no posterior a hoy.
bool FechaFacturaAceptable(const QString& texto);

// ---- Lectura y grabación ----

struct FilaGrilla {
    Pago p;
    QString descripcionTipo;  // cDesFact
};
QList<FilaGrilla> LeerPagos(BaseDatos& bd, Cuit cuit);
std::optional<Pago> LeerPago(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura);

enum class Grabado { Bien, Duplicado, Fallo };
// Alta con la fecha de pago de hoy; bajo el manejador estándar.
Grabado AgregarPago(BaseDatos& bd, Pago p);
// Reescribe la fila de la factura "original" (tipo y número); la fecha de pago no cambia.
Grabado ModificarPago(BaseDatos& bd, const QString& tipoOriginal, const QString& facturaOriginal, const Pago& p);
bool EliminarPago(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura);
// "El comprobante (0001-00000123) será eliminado permanentemente."
QString TextoEliminar(const QString& factura);

// ---- Habilitación del período ----

// nPeriPCta = mes × 10000 + año y nCodEstPC = 1 para el agente; false si no es agente.
bool HabilitarPagos(BaseDatos& bd, Cuit cuit, int anio, int mes);
// Los deja en 0.
bool DeshabilitarPagos(BaseDatos& bd, Cuit cuit);
// nPeriPCta del agente cuando nCodEstPC es 1; 0 si no están habilitados.
qint64 PeriodoPagosHabilitado(BaseDatos& bd, Cuit cuit);

// ---- El comprobante S.I. 2231 ----

struct Cheque {
    QString numero, banco, fecha, localidad;  // como se escriben; no se guardan
};
// Las 39 cifras del código de barras.
QString CodigoBarras(const Pago& p);
// El texto del PDF417.
QString TextoPDF417(const Pago& p);
// Manda las copias "Para RVX" y "Para Contribuyente" (la vista previa, solo la primera), cada una
// con su Q440 y el PDF417 del pago guardado. false si no salió todo.
bool ImprimirPagoACuenta(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura, const Cheque& cheque,
                         SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::pagosacuenta
