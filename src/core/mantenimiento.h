#pragma once
// Compactación y reparación del archivo de base de datos.
#include <QString>
#include <QStringList>

namespace rvx {

class BaseDatos;

// Reescribe el archivo sin espacio libre, en su lugar y entero o nada: ante un error (o si el proceso
// muere a mitad) el contenido queda como estaba. Otro proceso no puede escribir mientras tanto: espera;
// si otro tiene una escritura a medias por más de unos segundos, falla con 3045. Antes borra los
// temporales abandonados del programa.
void compactarArchivo(const QString& archivo, const QString& conexion);
// Lo mismo sobre una base ya abierta, que sigue abierta y usable (sin sentencias ni transacciones a
// medias); la conexión queda esperando a los otros procesos lo que espera la compactación.
void compactarBase(BaseDatos& bd);

struct ResultadoReparacion {
    bool estabaSana = false;
    qint64 filasRecuperadas = 0;
    int lecturasFallidas = 0;         // tramos ilegibles que se saltaron
    QStringList tablasIncompletas;    // tablas con filas que no se pudieron leer
    qint64 filasPerdidas = 0;         // filas que los índices conocen y no se pudieron leer
    bool perdidasSinContar = false;   // alguna tabla dañada sin índice legible: puede haber perdido más
    QStringList objetosNoRecreados;   // índices o consultas que no se pudieron volver a crear
    QString copiaDanada;              // dónde quedó el archivo original dañado
};

// Verifica la integridad; si el archivo no está sano, copia todo lo legible a un archivo nuevo que
// lo reemplaza, y deja el original como "<archivo>.dañada". Un archivo cuya primera página no se
// puede leer (o cuya clave no es la correcta) no tiene arreglo: se informa el error 3049.
ResultadoReparacion repararArchivo(const QString& archivo, const QString& conexion);

// Qué no se pudo recuperar, para decírselo al usuario; vacío si se recuperó todo.
QString textoFilasPerdidas(const ResultadoReparacion& r);
// Se lo dice al usuario con el servicio de mensajes si algo se perdió; devuelve si se recuperó todo.
bool avisarFilasPerdidas(const ResultadoReparacion& r);

// Sobre la base de trabajo (estado compartido): cierran, operan y vuelven a abrir; informan los
// errores con el servicio de mensajes y dicen si terminaron bien. Una reparación que no recuperó todas
// las filas deja la base reparada y abierta, avisa cuántas se perdieron y dice que no terminó bien.
bool CompactarBase();
// Compacta la base que recibe (una orden sin ventana trabaja sobre la que abrió) e informa los errores
// como CompactarBase; no la cierra.
bool CompactarBase(BaseDatos& bd);
bool RepararBase();

}  // namespace rvx
