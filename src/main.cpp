// Sin argumentos (o con "/n", "/x") abre la ventana del programa; con una orden la ejecuta sin ventana.
// "--medir-arranque" abre la ventana, escribe cuánto tardó en pintarse y termina.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

#include "agentdecl/comandosddjjagente.h"
#include "agentdecl/comandoslistados.h"
#include "agentdecl/ventanas/menus_declaraciones_agente.h"
#include "agentdecl/ventanas/menus_reimpresion.h"
#include "agents/comandosagentes.h"
#include "agents/ventanas/menus_agentes.h"
#include "core/comandos.h"
#include "core/copias.h"
#include "common/ventanas/frmlocale.h"
#include "core/ventanas/MDIfrmPpal.h"
#include "core/ventanas/aplicacion.h"
#include "declaration/ordenanexo.h"
#include "declaration/ordenimprimirddjj.h"
#include "declaration/ventanas/menus_declaracion.h"
#include "exchange/ordenesintercambio.h"
#include "exchange/ordenimportar.h"
#include "exchange/ventanas/menus_importacion.h"
#include "exchange/ventanas/menus_intercambio.h"
#include "payments/ordenimprimirvolante.h"
#include "payments/ventanas/menus_pagos.h"
#include "register/ventanas/menus_clientes.h"
#include "register/ventanas/menus_padron.h"
#include "registration/comandos_formularios.h"
#include "registration/ventanas/menus_formularios.h"
#include "settings/parametros.h"
#include "settings/ventanas/menus_ajustes.h"
#include "settings/ventanas/menus_copias.h"

int main(int argc, char* argv[]) {
    const bool medir = argc > 1 && std::strcmp(argv[1], "--medir-arranque") == 0;
    const bool conOrden = argc > 1 && argv[1][0] != '/' && !medir;
    if (conOrden) {
        // Las órdenes que imprimen dibujan letras e imágenes: aplicación gráfica, sin pantalla. La
        // salida de error queda para los mensajes del programa: sin el aviso de Qt por la carpeta
        // XDG_RUNTIME_DIR, que una máquina sin sesión no tiene.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
                if (anterior && !texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) anterior(tipo, contexto, texto);
            });
        QGuiApplication app(argc, argv);
        rvx::registrarComandosNucleo();
        rvx::registrarComandosCopias();
        rvx::registrarOrdenAnexo();
        rvx::registrarComandosIntercambio();
        rvx::registrarOrdenImportar();
        rvx::registrarOrdenImprimirDdjj();
        rvx::registrarComandosPagos();
        rvx::registrarComandosAgentes();
        rvx::registrarComandosDeclaracionesAgente();
        rvx::registrarComandosListados();
        rvx::registrarComandosFormularios();
        QTextStream salida(stdout), error(stderr);
        QStringList argumentos = QCoreApplication::arguments().mid(1);
        return rvx::ejecutarComando(argumentos, salida, error);
    }
    QApplication app(argc, argv);
    // Cada tarea habilita su menú; la ventana principal conecta los comandos al construirse.
    rvx::registrarMenusAjustes();
    rvx::registrarMenusCopias();
    rvx::registrarMenusAgentes();
    rvx::registrarMenusDeclaracionesAgente();
    rvx::registrarMenusReimpresion();
    rvx::registrarMenusClientes();
    rvx::registrarMenusPadron();
    rvx::registrarMenusDeclaracion();
    rvx::registrarMenusIntercambio();
    rvx::registrarMenusImportacion();
    rvx::registrarMenusPagos();
    rvx::registrarMenusFormularios();
    rvx::MDIfrmPpal::registrarVerificacionAlCargar([](QWidget* ventana) { return rvx::VerificarConfiguracionRegional(ventana); });
    return rvx::iniciarAplicacion(app, rvx::LeerParametros, medir);
}
