#pragma once
// Volante de pago: los doce importes, el adicional que sale de Ingresos Brutos, el total, el
// vencimiento del calendario fiscal, la estimación de recargos, qué impuestos pueden ir juntos en un
// volante, los controles antes de grabar y la grabación en [8264Pagos] (una fila por contribuyente).
// Sin widgets: el diálogo frmp460, la orden "imprimir volante" y las pruebas llaman a lo mismo.
// La impresión (los dos códigos, QBoleta y las copias) está en impresionvolante.h.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "common/importes.h"
#include "core/mensajes.h"

namespace rvx {

class BaseDatos;

namespace volante {

extern const QString kTitulo;  // "Volante de Pago"

// Los doce importes en el orden de la pantalla, de la tabla y del PDF417.
enum Impuesto {
    IngresosBrutos,
    Adicional,
    FondoSalud,
    Sellos,
    LeyJuegos,
    TasaRetributiva,
    TasaInspeccion,
    AporteSolidario,
    Multa,
    MarcasSenales,  // columna nActualizacion
    Recargos,       // columna nIntPun
    Loteria,
    kCantidadImpuestos
};

struct DescripcionImpuesto {
    QString columna;  // en [8264Pagos]
    QString campo;    // objectName del campo del diálogo
    QString rotulo;   // "Ingresos Brutos:"
};
const std::array<DescripcionImpuesto, kCantidadImpuestos>& Impuestos();

using Importes = std::array<double, kCantidadImpuestos>;
// El texto de cada campo leído como número; nullopt el que no es un número (vacío incluido).
using CamposImportes = std::array<std::optional<double>, kCantidadImpuestos>;

// SumaTodos: el adicional (10 % de Ingresos Brutos, al centavo) cuando Ingresos Brutos es un número,
// y el total. El total se suma con el adicional sin redondear y se redondea al final; la cuenta se
// hace en décimos de centavo, así no arrastra los errores del double.
struct Suma {
    std::optional<double> adicional;
    double total = 0;
};
Suma SumaTodos(const CamposImportes& campos);

// Qué impuestos pueden ir en un mismo volante (Impuesto Billetes de Lotería no cuenta). Vacío si se
// acepta; si no, el texto del rechazo.
QString RechazoCombinacion(const Importes& importes, int anio);
extern const QString kRechazoAporteSolidario;
extern const QString kRechazoJuntos;

// Año 1901–9000 y mes 1–12 escritos como números enteros; otro texto da 0.
int numeroDeTexto(const QString& texto);
bool anioValido(int anio);
bool mesValido(int mes);

// ------------------------------------------------------------------ datos guardados

// Una fila de [8264Pagos].
struct Volante {
    Cuit cuit;
    std::optional<int> anio;  // nulo en la tabla: vacío
    std::optional<int> mes;
    QDate vencimiento;  // nula: sin fecha
    Importes importes{};
    QString cheque, banco, localidadBanco;  // vacíos: nulos en la tabla
    QDate fechaCheque;
    QDate fechaPago;
};

// El contribuyente con su localidad, como lo muestra la solapa de datos. La razón social solo cuando
// la fila es de un contribuyente directo ('D').
struct ContribuyenteVolante {
    Cuit cuit;
    QString razonSocial;
    QString codigoCalle, nombreCalle, numero, piso, depto;
    QString codigoLocalidad, localidad, codigoPostal, provincia;
};

// ExisteContribuyente: el contribuyente de ese C.U.I.T. unido a su localidad (sin localidad
// registrada cuenta como no encontrado). Los errores de la base suben como ErrorBD.
std::optional<ContribuyenteVolante> LeerContribuyente(BaseDatos& bd, Cuit cuit);
// ExisteBoleta: el volante guardado del contribuyente.
std::optional<Volante> LeerVolante(BaseDatos& bd, Cuit cuit);

// Graba el volante: INSERT si el contribuyente no tiene uno, si no UPDATE de todas sus columnas
// menos nCuit; en una transacción, con valores enlazados. No graba nada si el C.U.I.T. no es de un
// contribuyente registrado. true si grabó. Los errores de la base suben como ErrorBD.
bool GrabarVolante(BaseDatos& bd, const Volante& v);

// El texto de la falla de la grabación: número y descripción, con un salto entre ellos para el 3075
// y un blanco para los demás.
QString textoFallaGrabacion(int numero, const QString& descripcion);

// ------------------------------------------------------------------ vencimiento y recargos

// AsignarVencimiento: lo que pide la pantalla.
struct DatosVencimiento {
    bool contribuyente = false;       // el contribuyente se encontró
    int anio = 0, mes = 0;
    std::optional<double> ingresos;   // nullopt: el campo de Ingresos Brutos vacío o no numérico
    bool vencimientoVacio = true;
    bool periodoDistinto = false;     // CompruebaParaAcerarTotales
    bool ingresosCambiados = false;   // Ingresos Brutos distinto del guardado
    std::optional<QDate> guardado;    // FecVto del volante guardado (nula si la columna lo es); nullopt sin volante
    Cuit cuit;
};
struct Vencimiento {
    enum Accion { Nada, VaciarFechas, Poner } accion = Nada;
    QDate fecha;  // para Poner; nula: el campo queda vacío
};
Vencimiento AsignarVencimiento(BaseDatos& bd, const DatosVencimiento& d);

// El texto de la barra de estado con el monto aproximado con recargos al día de pago (o a hoy si no
// hay fecha de pago). "" si no corresponde (pagado a tiempo); nullopt si no hay fila de preferencias
// (la barra queda como estaba). Una falla da "No se pudo calcular el interés.!!!".
std::optional<QString> EstimacionRecargo(BaseDatos& bd, const QDate& vencimiento, const QDate& pago, double total);

// ------------------------------------------------------------------ controles antes de grabar

enum class CampoFalla { Ninguno, Anio, Mes, Vencimiento, Pago, Cheque, FechaCheque };
enum class PestanaFalla { Datos, Totales };

struct FallaVolante {
    PestanaFalla pestana;
    CampoFalla campo;
    QString texto;
    Icono icono = Icono::Ninguno;
    QString titulo;               // vacío: el del programa
    bool pagoHoy = false;         // la fecha de pago pasa a ser la de hoy
};

// Lo que hay en la pantalla al grabar.
struct PantallaVolante {
    QString anio, mes;
    bool vencimientoValido = false;
    bool pagoValido = false;
    QString cheque, banco, localidadBanco;
    bool fechaChequeVacia = true;
    bool fechaChequeValida = false;
    Importes importes{};
};

// Los controles en su orden; la primera falla, o nullopt si se puede grabar.
std::optional<FallaVolante> ValidarVolante(const PantallaVolante& p);

}  // namespace volante
}  // namespace rvx
