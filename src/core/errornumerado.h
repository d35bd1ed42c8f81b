#pragma once
// Lo que tienen en común los errores que lanzan las reglas (de la base, del disco, de los códigos de
// un formulario): un número y una descripción en castellano. Quien los muestra (el manejador estándar,
// las órdenes sin ventana) los atrapa por aquí; quien distingue la causa, por su tipo.
#include <QString>
#include <stdexcept>

namespace rvx {

class ErrorNumerado : public std::runtime_error {
public:
    ErrorNumerado(int numero, const QString& descripcion)
        : std::runtime_error(QStringLiteral("Error %1: %2").arg(numero).arg(descripcion).toStdString()),
          numero_(numero),
          descripcion_(descripcion) {}
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

}  // namespace rvx
