// Sin argumentos (o con "/n", "/x") abre la ventana del programa; con una orden la ejecuta sin ventana.
// "--medir-arranque" abre la ventana, escribe cuánto tardó en pintarse y termina.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "core/comandos.h"
#include "common/ventanas/frmlocale.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/aplicacion.h"
#include "register/ventanas/menus_clientes.h"
#include "register/ventanas/menus_padron.h"
#include "registration/comandos_formularios.h"
#include "registration/ventanas/menus_formularios.h"
#include "settings/parametros.h"
#include "settings/ventanas/menus_ajustes.h"

int main(int argc, char* argv[]) {
    const bool medir = argc > 1 && std::strcmp(argv[1], "--medir-arranque") == 0;
    const bool conOrden = argc > 1 && argv[1][0] != '/' && !medir;
    if (conOrden) {
        // Las órdenes que imprimen miden y dibujan letras: aplicación gráfica, sin pantalla.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        rvx::registrarComandosNucleo();
        rvx::registrarComandosFormularios();
        QTextStream salida(stdout), error(stderr);
        QStringList argumentos = QCoreApplication::arguments().mid(1);
        return rvx::ejecutarComando(argumentos, salida, error);
    }
    QApplication app(argc, argv);
    // Cada tarea habilita su menú; la ventana principal conecta los comandos al construirse.
    rvx::registrarMenusAjustes();
    rvx::registrarMenusClientes();
    rvx::registrarMenusPadron();
    rvx::registrarMenusFormularios();
    rvx::MDIfrmPpal::registrarVerificacionAlCargar([](QWidget* ventana) { return rvx::VerificarConfiguracionRegional(ventana); });
    return rvx::iniciarAplicacion(app, rvx::LeerParametros, medir);
}
