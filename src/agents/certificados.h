#pragma once
// Los certificados de retención: S.I. 2213 (con datos del pago, tres copias) y S.I. 2214 (sin ellos,
// dos copias), sus consultas guardadas Q340a y Q340b, el código de barras de 45 cifras y el texto del
// PDF417. La impresión es una sola función que recibe la salida: la ventana le da SalidaVentana y la
// orden "imprimir retencion" un SalidaPDF.
#include <QString>
#include <QStringList>
#include <functional>

#include "agents/retenciones.h"
#include "common/informes.h"

namespace rvx {
class BaseDatos;
class SalidaCopias;
struct DatosCopia;
}

namespace rvx::retenciones {

// Borra la consulta guardada si está y la crea otra vez con el texto dado.
void RecrearConsulta(BaseDatos& bd, const QString& nombre, const QString& sql);

// Manda una copia por destinatario, en el orden dado (la vista previa, solo la primera). Antes de
// cada una, "preparar" deja lo que esa copia lee (sus fórmulas en el trabajo, o su consulta) y puede
// cortar devolviendo false. false si no salió todo; el error de la salida queda en "error".
bool MandarCopias(BaseDatos& bd, SalidaCopias& salida, TrabajoInforme trabajo, DatosCopia datos, QStringList copias,
                  const std::function<bool(const QString& copia, TrabajoInforme& trabajo)>& preparar, ErrorInforme* error);

// Las 45 cifras del código de barras: "213", C.U.I.T. del agente, año y mes de la retención,
// impuesto + adicional en centavos (11), fecha de la retención + 10 días "aaaammdd" y el correlativo (6).
QString CodigoBarrasRetencion(const Retencion& r);

// El texto del PDF417 (210 caracteres): el de la tabla de siempre, con los nombres y el domicilio
// rellenados con blancos (o acortados) a 30, 30 y 50, y la C.U.I.T. del sujeto en once cifras (once
// ceros si no tiene), para que cada dato quede en su posición.
QString TextoPDF417Retencion(const Retencion& r, const QString& razonAgente);

// Las copias de cada formulario, en el orden del papel.
QStringList CopiasCertificado(bool conPagos);

// Imprime el certificado del agente con ese número (que no esté anulado): S.I. 2213 si tiene pagos,
// S.I. 2214 si no. En papel (o en el PDF de una orden) deja antes el estado "B" o "C" y manda todas
// las copias; en la vista previa manda solo la primera y no cambia nada. false si no se imprimió
// todo: el motivo ya se mostró o, si fue la salida la que falló, queda en "error".
bool ImprimirRetencion(BaseDatos& bd, Cuit agente, qint64 numero, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::retenciones
