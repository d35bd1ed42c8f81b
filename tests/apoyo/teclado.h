#pragma once
// Escribir en las pruebas como lo hace el teclado.
#include <QString>

class QLineEdit;
class QWidget;

namespace prueba {

// Escribe el texto tecla por tecla en el control; las letras fuera de ASCII (ñ, á), que keyClicks no
// acepta, van de a una con su carácter.
void escribir(QWidget* w, const QString& texto);

// Entra al control con un clic (si no está ya en él) y espera a que se seleccione su texto, que llega
// después del clic. Falla la prueba si el foco no llegó.
void entrar(QWidget* w);

// Entra al campo como con un clic (corre la salida del campo que tenía el foco), borra lo que tenía y
// escribe el texto.
void reemplazar(QLineEdit* campo, const QString& texto);

// Reemplaza lo escrito en el campo y sale con Enter, que en los diálogos hace de Tab (y corre la
// salida del campo).
void escribirYSalir(QLineEdit* campo, const QString& texto);

}  // namespace prueba
