// Arma la base entregada (RVX-Provi.mdb) a partir de los textos de data/, cifrada con la clave actual.
#include <QCoreApplication>
#include <cstdio>

#include "core/actualizacion.h"
#include "core/configuracion.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() != 3) {
        std::fprintf(stderr, "Uso: rvx-crear-base CARPETA_DATOS ARCHIVO_DESTINO\n");
        return 2;
    }
    try {
        rvx::crearBaseDesdeDatos(a[1], a[2], rvx::claveActual());
    } catch (const rvx::ErrorBD& e) {
        std::fprintf(stderr, "Error %d: %s\n", e.numero(), e.descripcion().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
