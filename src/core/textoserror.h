#pragma once
// Los textos de los cuadros de error: número y, en el renglón siguiente, la descripción; quien muestra
// agrega su etiqueta si la lleva. Cada forma es la que el programa usa en su lugar; las ventanas, el
// arranque y las órdenes sin ventana escriben con estas mismas.
#include <QString>

namespace rvx {

QString cuadroError(int numero, const QString& descripcion);            // "Error 13\n…": GenerarImagenPDF, la grilla de clientes, el arranque, las órdenes
QString cuadroErrorDosPuntos(int numero, const QString& descripcion);   // "Error: 13\n…": el calendario fiscal, cargas y totales, la importación
QString cuadroErrorEspaciado(int numero, const QString& descripcion);   // "Error : 13\n…": la baja de clientes
QString cuadroErrorNumero(int numero, const QString& descripcion);      // "Error Nº: 13\n…": el manejador estándar

}  // namespace rvx
