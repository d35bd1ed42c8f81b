#include "core/estado.h"

#include <QDir>

#include "core/configuracion.h"
#include "core/mantenimiento.h"

namespace rvx {

const QString kNombreBase = QStringLiteral("RVX-VARNO.mdb");
const QString kNombreEntregada = QStringLiteral("RVX-Provi.mdb");
const QString kNombreAnterior = QStringLiteral("BD.OLD");

Estado& estado() {
    static Estado e;
    return e;
}

QString rutaBaseEn(const QString& carpeta) {
    const QString existente = buscarArchivo(carpeta, kNombreBase);
    return existente.isEmpty() ? QDir(carpeta).filePath(kNombreBase) : existente;
}

void fijarBaseDeTrabajo(const QString& carpeta) {
    Estado& e = estado();
    e.RutaAplicacion = rutaAplicacion();
    e.CadenaConexion = QStringLiteral(";PWD=") + claveActual();
    e.CarpetaBase = QDir::cleanPath(carpeta);
    e.ArchivoBase = rutaBaseEn(e.CarpetaBase);
}

void abrirBaseDatos(bool exclusiva) {
    Estado& e = estado();
    e.ArchivoBase = rutaBaseEn(e.CarpetaBase);
    if (e.BaseDatos) e.BaseDatos->cerrar();
    e.BaseDatos.reset();
    try {
        e.BaseDatos = BaseDatos::abrir(e.ArchivoBase, exclusiva, e.CadenaConexion);
    } catch (const ErrorBD& err) {
        if (err.numero() != errbd::BaseDanada) throw;
        // Un solo intento de reparación: si el archivo sigue inservible, el error sube.
        const ResultadoReparacion r = repararArchivo(e.ArchivoBase, e.CadenaConexion);
        e.BaseDatos = BaseDatos::abrir(e.ArchivoBase, exclusiva, e.CadenaConexion);
        // La base se usa igual; el usuario sabe qué filas no volvieron y dónde quedó el original.
        avisarFilasPerdidas(r);
    }
}

void cerrarBaseDatos() {
    Estado& e = estado();
    if (e.BaseDatos) e.BaseDatos->cerrar();
    e.BaseDatos.reset();
}

}  // namespace rvx
