#pragma once
// La ventana de registros del programa: muestra un archivo de resultados ("Resultados.log") como
// texto de solo lectura, en letra de ancho fijo, sin bloquear a quien la abre. Una sola ventana para
// todo el programa: abrirla de nuevo recarga el archivo y la trae al frente.
#include <QString>

class QWidget;

namespace rvx {

// Lee el archivo (texto en la página 1252, como lo leen los sistemas del organismo) y lo muestra.
// false si no se pudo leer (la ventana no se abre).
bool mostrarRegistro(const QString& ruta, QWidget* padre = nullptr);

// La ventana abierta (objectName "frmRegistro"), o nullptr.
QWidget* ventanaRegistro();

}  // namespace rvx
