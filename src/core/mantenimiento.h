#pragma once
// Compactación y reparación del archivo de base de datos.
#include <QString>
#include <QStringList>

namespace rvx {

// Reescribe el archivo sin espacio libre. Trabaja en un temporal de carpetaTemporal (prefijo "RVX")
// y solo al terminar bien lo pone en lugar del original; ante un error el original queda intacto.
void compactarArchivo(const QString& archivo, const QString& conexion, const QString& carpetaTemporal = QString());

struct ResultadoReparacion {
    bool estabaSana = false;
    qint64 filasRecuperadas = 0;
    int lecturasFallidas = 0;         // tramos ilegibles que se saltaron
    QStringList tablasIncompletas;    // tablas con filas que no se pudieron leer
    QStringList objetosNoRecreados;   // índices o consultas que no se pudieron volver a crear
    QString copiaDanada;              // dónde quedó el archivo original dañado
};

// Verifica la integridad; si el archivo no está sano, copia todo lo legible a un archivo nuevo que
// lo reemplaza, y deja el original como "<archivo>.dañada". Un archivo cuya primera página no se
// puede leer (o cuya clave no es la correcta) no tiene arreglo: se informa el error 3049.
ResultadoReparacion repararArchivo(const QString& archivo, const QString& conexion);

// Sobre la base de trabajo (estado compartido): cierran, operan y vuelven a abrir; informan los
// errores con el servicio de mensajes y dicen si terminaron bien.
bool CompactarBase();
bool RepararBase();

}  // namespace rvx
