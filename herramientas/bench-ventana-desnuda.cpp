// Ventana desnuda de comparación para la medición del arranque: una ventana principal de Qt con los
// mismos menús que la del programa y nada más (sin base, sin cartel, sin recursos). Escribe los
// milisegundos desde el inicio del proceso hasta su primer pintado y termina, como
// "rvx-varno --medir-arranque". La corre herramientas/bench-arranque.sh.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "core/ventanas/medirarranque.h"

namespace {

// Los menús de la ventana principal: título del menú y sus elementos ("-" es un separador, ">" abre
// un submenú con los elementos que siguen hasta "<").
const char* const kMenus[][24] = {
    {"&Sistema", ">&Contribuyentes y/o Responsables", "&Actualización", "Formulario de &Inicio de Actividades",
     "Formulario de &Baja/Alta de Actividades y/o Impuestos", "Formulario de &Cambios de Razón Social",
     "Formulario de Cese &Total de Actividades", "<", "-", "&Actualizar Datos Fijos", "&Parámetros", "Calendario &Fiscal", "-",
     ">&Utilidades", "Importar Retenciones y Percepciones", "-", ">Utilidades de la &Base de Datos", "&Compactar...", "&Reparar...",
     "<", "<", "-", "&Salir", nullptr},
    {"&Declaraciones Juradas", "DDJJ &Contribuyente Directo", "DDJJ Agente de &Retención", "DDJJ Agente de &Percepción",
     "DDJJ &Sellos", nullptr},
    {"Da&tos", "&Clientes/Proveedores", "-", "&Retenciones", "P&ercepciones", "Pa&gos a Cuenta", "-", "Cierre de &Períodos", "-",
     "&Volante de Pago", nullptr},
    {"&Impresiones", "&DDJJ Contribuyente Directo ", "DDJJ Agente &Retención", "DDJJ Agente &Percepción", "DDJJ &Sellos",
     "&Volante de Pago", "-", "&Comprobante de Retenciones", "Detalle de Re&tenciones", "Detalle de Pe&rcepciones",
     "Detalle de Pa&gos a Cuenta", nullptr},
    {"&Generación de Datos", "Detalle de &Retenciones", "Detalle de &Percepciones", "Detalle de pagos a &Cuenta", nullptr},
    {"&A&yuda", "&Temas de Ayuda", "-", "RVX-Varno en la Web...", "-", "&Acerca de...", nullptr},
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("RVX-Varno"));
    for (const auto& menu : kMenus) {
        QList<QMenu*> pila{ventana.menuBar()->addMenu(QString::fromUtf8(menu[0]))};
        for (int i = 1; menu[i]; ++i) {
            const QString t = QString::fromUtf8(menu[i]);
            if (t == QLatin1String("-"))
                pila.last()->addSeparator();
            else if (t == QLatin1String("<"))
                pila.removeLast();
            else if (t.startsWith(QLatin1Char('>')))
                pila << pila.last()->addMenu(t.mid(1));
            else
                pila.last()->addAction(t);
        }
    }
    rvx::medirPrimerPintado(&ventana);
    if (QScreen* s = ventana.screen()) ventana.setGeometry(s->availableGeometry());
    ventana.showMaximized();
    return app.exec();
}
