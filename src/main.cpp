// Sin argumentos (o con "/n", "/x") abre la ventana del programa; con una orden la ejecuta sin ventana.
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/comandos.h"
#include "core/ventanas/arranque.h"

int main(int argc, char* argv[]) {
    const bool conOrden = argc > 1 && argv[1][0] != '/';
    if (conOrden) {
        QCoreApplication app(argc, argv);
        rvx::registrarComandosNucleo();
        QTextStream salida(stdout), error(stderr);
        QStringList argumentos = QCoreApplication::arguments().mid(1);
        return rvx::ejecutarComando(argumentos, salida, error);
    }
    QApplication app(argc, argv);
    return rvx::iniciarAplicacion(app);
}
