/*
 * Runs a command in-process through rvx::ejecutarComando and captures its output and error streams
 * into the result's strings.
 */
#include "apoyo/ordenes.h"

#include <QTextStream>

#include "core/comandos.h"

namespace prueba {

ResultadoOrden correrOrden(const QStringList& argumentos) {
    ResultadoOrden r;
    QTextStream salida(&r.salida), error(&r.error);
    r.codigo = rvx::ejecutarComando(argumentos, salida, error);
    // Flushing moves any buffered text into the strings before the result is copied out.
    salida.flush();
    error.flush();
    return r;
}

}  // namespace prueba
