#pragma once
// Reglas de las percepciones del agente: los tipos de comprobante (8264Comprobantes), los conceptos de
// percepción, el cálculo con la tasa que ya incluye el adicional del 10 %, el signo de las notas de
// crédito, los controles antes de grabar y el alta, la modificación y la baja de una fila de
// 8264Percep. Sin widgets: la ventana frmP430, las pruebas y la declaración del agente usan lo mismo.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::percepciones {

extern const QString kTituloPercepciones;  // "Percepciones"

// ---- Tipos de comprobante ----

struct TipoComprobante {
    QString codigo;  // "1" … "6"
    QString descripcion;
};
// Borra y vuelve a crear 8264Comprobantes con sus seis filas (cada error se pasa por alto: la tabla
// puede no existir o estar en uso; lo que importa es que las filas estén).
void RecrearComprobantes(BaseDatos& bd);
QList<TipoComprobante> TiposComprobante(BaseDatos& bd);
// -1 para las notas de crédito (tipos 5 y 6), +1 para los demás.
int Signo(const QString& tipoComprobante);

// ---- Importes ----

// La tasa incluye el 10 %: total = monto × tasa ÷ 100; impuesto = total ÷ 1,1; adicional = el resto,
// cada uno al centavo como se muestra.
struct Importes {
    double total = 0;
    double impuesto = 0;
    double adicional = 0;
};
Importes CalcularImportes(double monto, double tasa);

// ---- La percepción ----

struct Percepcion {
    Cuit agente;
    QString tipoComprobante = QStringLiteral("1");
    QString comprobante;  // 12 cifras: punto de venta (4) y número (8)
    int concepto = 0;
    Cuit cliente;         // vacío: sin C.U.I.T.
    int tipoDocumento = 1;  // 1 DNI, 2 LC, 3 LE, 4 Otros
    qint64 documento = 0;   // 0: sin documento
    QString razonSocial;
    QDate fecha;
    double monto = 0;       // siempre positivo en la pantalla; el signo lo pone el tipo
    double alicuota = 0;
    // Los importes guardados, con el signo del tipo de comprobante.
    double montoGuardado = 0;
    double impuestoGuardado = 0;
    double adicionalGuardado = 0;
};

// Clave de una fila de 8264Percep (sin el agente).
struct Clave {
    QString tipoComprobante;
    QString comprobante;
    int concepto = 0;
};

// ---- Controles ----

enum class CampoPercepcion { Agente, Cliente, Razon, Comprobante, Fecha, Monto };
struct FallaPercepcion {
    CampoPercepcion campo;
    QString texto;
};
struct DatosAValidar {
    QString agente;       // dígitos
    QString cliente;      // dígitos
    QString documento;    // dígitos
    QString razonSocial;
    QString comprobante;  // dígitos
    bool hayFecha = false;
    QString monto;        // lo escrito
};
// Los controles en su orden; la primera falla o nada.
std::optional<FallaPercepcion> ValidarTodo(const DatosAValidar& d);
// El número de comprobante al dejar el campo: vacío o con sus 12 cifras.
bool ComprobanteCompleto(const QString& digitos);
// La fecha del comprobante: válida y no posterior a hoy.
bool FechaAceptable(const QDate& fecha);

// "El comprobante (0001-00000123) será eliminado permanentemente."
QString TextoEliminar(const QString& comprobante);

// ---- Lectura y grabación ----

struct FilaGrilla {
    Percepcion p;
    QString descripcionTipo;  // DesComp
};
// Todas las percepciones del agente con la descripción de su tipo de comprobante.
QList<FilaGrilla> LeerPercepciones(BaseDatos& bd, Cuit agente);

// Resultado de grabar: bien, duplicado (3022) u otra falla ya avisada.
enum class Grabado { Bien, Duplicado, Fallo };
// Alta de la percepción (los importes con su signo salen del monto, la tasa y el tipo), bajo el
// manejador estándar con la etiqueta "cmdAgregar".
Grabado AgregarPercepcion(BaseDatos& bd, const Percepcion& p);
// Reescribe la fila de la clave "original"; la C.U.I.T. y el documento del cliente se reescriben solo
// cuando hay (vacíos se conserva lo guardado). Misma etiqueta que el alta.
Grabado ModificarPercepcion(BaseDatos& bd, const Clave& original, const Percepcion& p);
bool EliminarPercepcion(BaseDatos& bd, Cuit agente, const Clave& clave);

}  // namespace rvx::percepciones
