#include "core/ventanas/arranque.h"

#include <QApplication>
#include <QMainWindow>

namespace rvx {

int iniciarAplicacion(QApplication& app) {
    // La ventana principal con sus menús todavía no existe: solo el marco titulado.
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("RVX-Varno"));
    ventana.resize(640, 480);
    ventana.show();
    return app.exec();
}

}  // namespace rvx
