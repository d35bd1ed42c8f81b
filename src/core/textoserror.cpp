/*
 * Builds the error box texts, which differ only in the label before the number. For example, 13
 * and "Tipo" give "Error 13" and then "Tipo" on the next line.
 */
#include "core/textoserror.h"

namespace rvx {

QString cuadroError(int numero, const QString& descripcion) {
    return QStringLiteral("Error %1\n%2").arg(numero).arg(descripcion);
}
QString cuadroErrorDosPuntos(int numero, const QString& descripcion) {
    return QStringLiteral("Error: %1\n%2").arg(numero).arg(descripcion);
}
QString cuadroErrorEspaciado(int numero, const QString& descripcion) {
    return QStringLiteral("Error : %1\n%2").arg(numero).arg(descripcion);
}
QString cuadroErrorNumero(int numero, const QString& descripcion) {
    return QStringLiteral("Error Nº: %1\n%2").arg(numero).arg(descripcion);
}

}  // namespace rvx
