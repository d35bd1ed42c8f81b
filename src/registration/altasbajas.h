#pragma once
// Reglas del formulario 2267 de altas y bajas de actividades e impuestos: lo que se lee de un
// contribuyente directo, los controles, la grabación de los movimientos (InicioActiv, 8264Det,
// DetTemporal y ContribImpuesto en una transacción), el texto del PDF417, la consulta Q2263b, las
// fórmulas y la impresión. Sin widgets: la ventana frmP110b junta sus campos en AltasBajas.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/importes.h"
#include "core/mensajes.h"
#include "register/contribuyentes.h"
#include "register/domicilio.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
struct ErrorInforme;
}  // namespace rvx

namespace rvx::inscripcion {

extern const QString kTituloAltasBajas;  // "Altas y Bajas de Actividades"
constexpr int kLargoPDF2267 = 523;

// Las listas de movimiento: el dato de cada entrada es su posición ("Alta" 0, "Baja" 1, "--" 2).
enum class Movimiento { Alta = 0, Baja = 1, Ninguno = 2 };
QStringList movimientos();  // "Alta", "Baja", "--"
QString textoMovimiento(Movimiento m);

// Un renglón de impuesto: el renglón n (desde 1) es el impuesto de código n.
struct RenglonImpuesto {
    int codigo = 0;
    QString descripcion;  // el rótulo del renglón
    bool tiene = false;   // la casilla: el contribuyente tiene el impuesto
    Movimiento movimiento = Movimiento::Ninguno;
    QString fecha;  // el texto del campo de fecha ("dd/mm/aaaa"), vacío si no tiene
};

// Una fila de actividad con código.
struct RenglonActividad {
    qint64 codigo = 0;
    double alicuota = 0;
    Movimiento movimiento = Movimiento::Ninguno;
    QString fecha;
};

// Lo que la pantalla manda grabar e imprimir.
struct AltasBajas {
    Cuit cuit;
    domicilio::Domicilio real;
    int tipoIva = 1;  // 1–4
    qint64 empleados = 0;
    QList<RenglonImpuesto> impuestos;    // uno por fila de Impuesto, en su orden
    QList<RenglonActividad> actividades;  // las filas con código, en el orden de la pantalla
};

// Lo guardado de un contribuyente directo (nada si no lo es).
struct AltasBajasLeido {
    QString razonSocial;
    bool hayFila = false;  // tiene fila en InicioActiv
    domicilio::Domicilio real;
    int tipoIva = 1;
    qint64 empleados = 0;
    QList<int> impuestos;                    // los de ContribImpuesto
    QList<padron::Actividad> actividades;  // las de 8264Det, por código
};
std::optional<AltasBajasLeido> leerAltasBajas(BaseDatos& bd, Cuit cuit);

// Los renglones de impuesto de la tabla Impuesto con las casillas de lo que el contribuyente tiene.
QList<RenglonImpuesto> renglonesImpuesto(BaseDatos& bd, const QList<int>& propios = {});

// ---- Controles antes de grabar ----

enum class CampoAltasBajas { Cuit, NombreCalle, Localidad, Empleados };
enum class PestanaAltasBajas { Ninguna = -1, Domicilio = 0, Impuestos = 1, Actividades = 2 };
struct FallaAltasBajas {
    QString texto;
    Icono icono = Icono::Critico;
    QString titulo;  // vacío: el del programa
    PestanaAltasBajas pestana = PestanaAltasBajas::Ninguna;
    CampoAltasBajas campo = CampoAltasBajas::Cuit;
};
std::optional<FallaAltasBajas> validarAltasBajas(const AltasBajas& d);

// Aplica los movimientos en una transacción: el domicilio real, el régimen y los empleados en
// InicioActiv (la fila se actualiza o se agrega), cada actividad en 8264Det y en DetTemporal (creada de
// nuevo) y cada impuesto en ContribImpuesto. Grabar dos veces aplica los movimientos dos veces. Con
// éxito, las casillas de los impuestos (tiene) quedan como quedó la tabla; true si quedó grabado.
bool grabarAltasBajas(BaseDatos& bd, AltasBajas& d);

// ---- Impresión ----

// El texto del PDF417 (523 caracteres): el encabezado de lo guardado (la primera fila de InicioActiv con
// 8264Con y 8264Det) y los movimientos de la pantalla. Nada sin fila, sin actividades guardadas, con una
// fecha de movimiento vacía o inválida, con más de diez movimientos o con un número que no cabe (el
// motivo en "motivo").
std::optional<QString> datosPDF2267(BaseDatos& bd, const AltasBajas& d, QString* motivo = nullptr);

// Crea de nuevo la consulta Q2263b del C.U.I.T. sobre DetTemporal.
void crearConsultaAltasBajas(BaseDatos& bd, Cuit cuit);

// Las fórmulas por posición: Impuesto i, AB i y Fecha i en 3i, 3i + 1 y 3i + 2 (i desde 0); el régimen
// en 3k + 3 con k renglones.
QStringList formulasAltasBajas(const AltasBajas& d);

// Imprime el formulario 2267: PDF417 a la tabla PDF, consulta Q2263b y una copia a la salida. Si el
// código no puede armarse no imprime nada (sólo avisa una calle que no cabe). true si la copia salió.
bool imprimirAltasBajas(BaseDatos& bd, const AltasBajas& d, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::inscripcion
