#pragma once
// Los archivos de detalle que los agentes entregan al organismo ("disquetes"): retenciones,
// percepciones y pagos a cuenta del período, en registros de ancho fijo de la página 1252 terminados
// en CR LF. Cada byte cuenta: lo leen los sistemas del organismo por posición, así que un valor que
// no cabe en su lugar no se corta ni corre a los demás: se rechaza la generación entera.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::intercambio {

enum class TipoDiskette { Retenciones, Percepciones, PagosACuenta };

// Largo de los registros, sin el CR LF.
constexpr int kLargoRetencion = 104;
constexpr int kLargoPercepcion = 127;
constexpr int kLargoPagoACuenta = 191;

// Textos del programa.
extern const QString kSinDDJJRetenciones;   // " Primero debe emitir la DDJJ de Retenciones."
extern const QString kSinDDJJPercepciones;  // " Primero debe emitir la DDJJ de Percepciones."
extern const QString kSinRegistros;         // "No hay registros para generar."
extern const QString kGeneradoConExito;     // "Diskette generado con éxito."
extern const QString kSinEspacio;           // "No hay espacio suficiente en disco."
extern const QString kNoTermino;            // "El proceso no terminó con éxito"
extern const QString kSinHabilitados;       // "Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'"

// El período como lo guardan los agentes: mes × 10000 + año (marzo de 2001 = 32001).
int PeriodoAgente(int mes, int anio);

// "Ret" / "Per" / "PagCta" + C.U.I.T. "##-########-#" + período "MMAAAA" + ".txt".
QString NombreDiskette(TipoDiskette tipo, Cuit cuit, int periodoAgente);

// true si la declaración del período ya se imprimió (8264ParAgen con el período y estado > 0). Los
// pagos a cuenta no la piden.
bool DeclaracionEmitida(BaseDatos& bd, TipoDiskette tipo, Cuit cuit, int periodoAgente);

// Los registros del período, en el orden en que los da la base, sin el CR LF. Lanza ErrorBD 3163 con
// el registro y el campo cuando un valor no cabe en su lugar.
QList<QByteArray> RegistrosDiskette(BaseDatos& bd, TipoDiskette tipo, Cuit cuit, int periodoAgente);

// Un contribuyente habilitado para pagos a cuenta (la lista de frmP530).
struct HabilitadoPagos {
    Cuit cuit;
    QString razonSocial;
    int periodo = 0;  // nPeriPCta
    int estado = 0;   // nCodEstPC
};
QList<HabilitadoPagos> HabilitadosPagosACuenta(BaseDatos& bd);

// Controla el espacio libre de la carpeta de destino para los registros (con CR LF) (mientras no
// alcance pregunta "reintentar": true vuelve a mirar, false deja la generación y devuelve vacío) y los
// escribe en el destino, reemplazando uno anterior, entero o nada (un temporal junto al destino hasta
// el final; los que dejó ahí una generación cortada se borran antes). "avance" recibe cada registro
// escrito (1..n). Devuelve la ruta escrita. Lanza ErrorDisco si no se puede escribir.
QString EscribirDiskette(const QList<QByteArray>& registros, const QString& carpeta, const QString& nombre,
                         const std::function<bool()>& reintentarSinEspacio, const std::function<void(int)>& avance = {});

}  // namespace rvx::intercambio
