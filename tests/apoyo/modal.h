#pragma once
// Manejo de diálogos modales en las pruebas.
#include <functional>

class QWidget;

namespace prueba {

// Corre "accion" sobre el diálogo modal en cuanto aparece (el exec() de quien lo abrió no vuelve antes).
void cuandoAparezca(std::function<void(QWidget*)> accion);

}  // namespace prueba
