#pragma once
// CentrarFormulario: un diálogo se abre centrado sobre la ventana principal (o sobre la pantalla
// cuando la principal no está a la vista).
class QWidget;

namespace rvx {
void CentrarFormulario(QWidget* ventana);
}  // namespace rvx
