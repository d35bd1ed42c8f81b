#include "core/ventanas/verificacionfondo.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <memory>

#include "core/estado.h"
#include "core/mensajes.h"
#include "core/verificacion.h"
#include "core/ventanas/MDIfrmPpal.h"

namespace rvx {

namespace {
constexpr int kTemaReparar = 16;
constexpr int kRenglonesDeDetalle = 6;

// Con un diálogo abierto no se repara debajo de él (trabaja con la base): el aviso espera a que se cierre.
void avisarCuandoSePueda(QPointer<MDIfrmPpal> ventana, const QString& danos) {
    if (!ventana) return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(1000, ventana, [ventana, danos] { avisarCuandoSePueda(ventana, danos); });
        return;
    }
    avisarBaseDanada(*ventana, danos);
}
}  // namespace

void avisarBaseDanada(MDIfrmPpal& principal, const QString& danos) {
    QStringList detalle = danos.split(QLatin1Char('\n'));
    if (detalle.size() > kRenglonesDeDetalle) {
        detalle = detalle.mid(0, kRenglonesDeDetalle);
        detalle << QStringLiteral("...");
    }
    const QString texto =
        QStringLiteral("La verificación de la base de datos encontró páginas dañadas:\n%1\n\n"
                       "Puede seguir trabajando, pero lo que esté en esas páginas no se puede leer. Conviene repararla "
                       "cuanto antes (Sistema, Utilidades, Utilidades de la Base de Datos, Reparar...).\n\n"
                       "¿Desea ir a Reparar... ahora?")
            .arg(detalle.join(QLatin1Char('\n')));
    if (mostrarMensaje(texto, Icono::Exclamacion, Botones::SiNo, kTituloAplicacion, kTemaReparar) == Si) principal.reparar();
}

void verificarEnSegundoPlano(MDIfrmPpal& principal) {
    const Estado& e = estado();
    if (!e.BaseDatos || !e.BaseDatos->abierta()) return;
    auto danos = std::make_shared<QString>();
    // Con su propia conexión: la de la ventana no se comparte entre hilos.
    QThread* hilo = QThread::create([archivo = e.ArchivoBase, conexion = e.CadenaConexion, danos] { *danos = danosDeLaBase(archivo, conexion); });
    QPointer<MDIfrmPpal> ventana(&principal);
    QObject::connect(hilo, &QThread::finished, &principal, [ventana, danos] {
        if (!danos->isEmpty()) avisarCuandoSePueda(ventana, *danos);
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    // Al salir, el hilo termina antes que el programa.
    QObject::connect(qApp, &QApplication::aboutToQuit, hilo, [hilo] { hilo->wait(); });
    hilo->start(QThread::LowPriority);
}

}  // namespace rvx
