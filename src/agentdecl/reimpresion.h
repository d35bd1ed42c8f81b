#pragma once
// Lo que leen los dos diálogos de reimpresión (declaración jurada y volante de pago) antes de cargar
// la ventana oculta que imprime: el nombre del contribuyente y el período del volante guardado. Todo
// lo impreso lo arman las ventanas de cada formulario.
#include <QString>
#include <optional>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::reimpresion {

// "C.U.I.T. Inválido." (con mayúscula: el texto de estos dos diálogos).
extern const QString kCuitInvalido;

// La razón social de la fila de 8264Con con ese C.U.I.T., del tipo que sea; vacía si no hay.
QString RazonSocial(BaseDatos& bd, Cuit cuit);

// El volante guardado del contribuyente (8264Con unido a 8264Pagos): su período y la razón social.
// nullopt si el contribuyente no tiene volante. Un período nulo en la tabla queda en 0.
struct VolanteGuardado {
    int anio = 0;
    int mes = 0;
    QString razonSocial;
};
std::optional<VolanteGuardado> LeerVolanteGuardado(BaseDatos& bd, Cuit cuit);

}  // namespace rvx::reimpresion
