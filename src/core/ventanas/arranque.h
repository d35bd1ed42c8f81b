#pragma once
// Arranque del programa con ventanas.
class QApplication;
namespace rvx {
int iniciarAplicacion(QApplication& app);
}
