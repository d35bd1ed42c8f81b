#pragma once
// Órdenes sin ventana corridas dentro de la prueba, con su salida y su error capturados.
#include <QString>
#include <QStringList>

namespace prueba {

struct ResultadoOrden {
    int codigo = -1;
    QString salida, error;
};

// rvx::ejecutarComando con los argumentos (sin el nombre del programa).
ResultadoOrden correrOrden(const QStringList& argumentos);

}  // namespace prueba
