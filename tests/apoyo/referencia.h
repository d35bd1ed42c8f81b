#pragma once
// Archivos de referencia: la salida exacta de algo (un registro, un informe, una lista) guardada bajo
// tests/ para que cualquier cambio de un byte se vea como diferencia.
#include <QByteArray>
#include <QString>

namespace prueba {

// Compara "salida" con el archivo de referencia (ruta relativa a tests/). Si difieren, o falta la
// referencia, escribe las diferencias en formato unificado y devuelve false. Con la variable de
// entorno RVX_REGENERAR=1 escribe la salida como nueva referencia y devuelve true.
// Se usa como QVERIFY(compararConArchivo(salida, "register/referencias/arbol.txt")).
bool compararConArchivo(const QByteArray& salida, const QString& referencia);

}  // namespace prueba
