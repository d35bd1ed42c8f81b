#include "core/mantenimiento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <limits>

#include <sqlite3.h>

#include "core/archivos.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

namespace {

void borrarSiExiste(const QString& f) {
    if (QFileInfo::exists(f)) QFile::remove(f);
}

}  // namespace

void compactarArchivo(const QString& archivo, const QString& conexion, const QString& carpetaTemporal) {
    const QString carpeta = carpetaTemporal.isEmpty() ? QDir::tempPath() : carpetaTemporal;
    QString temporal;
    {
        QTemporaryFile t(QDir(carpeta).filePath(QStringLiteral("RVXXXXXXX.tmp")));
        if (!t.open()) throw ErrorBD(errbd::SinPermiso, textoErrorBD(errbd::SinPermiso, t.fileTemplate()));
        temporal = t.fileName();
    }  // el motor crea el archivo él mismo
    borrarSiExiste(temporal);
    try {
        {
            auto origen = BaseDatos::abrir(archivo, true, conexion);
            const int version = origen->versionUsuario();
            origen->ejecutar(QStringLiteral("ATTACH ? AS compacta KEY ?"), {temporal, BaseDatos::claveDeConexion(conexion)});
            origen->escalar(QStringLiteral("SELECT sqlcipher_export('compacta')"));
            origen->ejecutar(QStringLiteral("PRAGMA compacta.user_version = %1").arg(version));
            origen->ejecutar(QStringLiteral("DETACH compacta"));
            origen->cerrar();
        }
        {
            // Antes de reemplazar nada, el resultado tiene que abrirse y estar sano.
            auto copia = BaseDatos::abrir(temporal, false, conexion);
            if (copia->escalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
                throw ErrorBD(errbd::BaseDanada, textoErrorBD(errbd::BaseDanada, temporal));
            copia->cerrar();
        }
        copiarArchivoEntero(temporal, archivo);
    } catch (...) {
        borrarSiExiste(temporal);
        throw;
    }
    borrarSiExiste(temporal);
}

namespace {

// Copia las filas legibles de una tabla; salta los tramos dañados buscando la siguiente fila legible.
void rescatarTabla(BaseDatos& origen, BaseDatos& destino, const QString& tabla, ResultadoReparacion& r) {
    const QStringList campos = origen.camposTabla(tabla);
    QStringList marcas, nombres;
    for (const QString& c : campos) {
        marcas << QStringLiteral("?");
        nombres << BaseDatos::nombre(c);
    }
    auto insertar = destino.preparar(QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, %3)")
                                         .arg(BaseDatos::nombre(tabla), nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
    const QString leer = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                             .arg(nombres.join(QStringLiteral(", ")), BaseDatos::nombre(tabla));
    qint64 ultimo = std::numeric_limits<qint64>::min();
    bool incompleta = false;
    for (int fallas = 0; fallas < 10000;) {
        try {
            auto s = origen.preparar(leer);
            s->enlazar(1, ultimo);
            while (s->paso(false)) {
                const QVariantList f = s->fila();
                sqlite3_reset(insertar->manejador());
                insertar->enlazar(f);
                insertar->paso();
                ultimo = f[0].toLongLong();
                ++r.filasRecuperadas;
            }
            break;
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::BaseDanada) throw;
            ++fallas;
            ++r.lecturasFallidas;
            incompleta = true;
            // Saltos cada vez mayores hasta dar con una hoja sana a la derecha del daño.
            bool encontrado = false;
            for (qint64 salto = 1; salto > 0 && salto < (qint64(1) << 62); salto *= 2) {
                const qint64 desde = ultimo == std::numeric_limits<qint64>::min() ? salto : ultimo + salto;
                try {
                    const QVariant sig = origen.escalar(
                        QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(BaseDatos::nombre(tabla)),
                        {desde});
                    if (sig.isNull()) break;
                    ultimo = sig.toLongLong() - 1;
                    encontrado = true;
                    break;
                } catch (const ErrorBD&) {
                }
            }
            if (!encontrado) break;
        }
    }
    if (incompleta) r.tablasIncompletas << tabla;
}

}  // namespace

ResultadoReparacion repararArchivo(const QString& archivo, const QString& conexion) {
    ResultadoReparacion r;
    {
        auto bd = BaseDatos::abrir(archivo, true, conexion);  // 3049 si no se puede leer ni la primera página
        try {
            if (bd->escalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok")) {
                r.estabaSana = true;
                return r;
            }
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::BaseDanada) throw;
        }
    }
    const QString nuevo = archivo + QStringLiteral(".reparando");
    borrarSiExiste(nuevo);
    try {
        auto origen = BaseDatos::abrir(archivo, true, conexion);
        auto destino = BaseDatos::crear(nuevo, conexion);
        const auto objetos = origen->filas(QStringLiteral(
            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
            "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END"));
        destino->comenzar();
        for (const auto& o : objetos)
            if (o[0].toString() == QLatin1String("table")) destino->ejecutar(o[2].toString());
        for (const auto& o : objetos)
            if (o[0].toString() == QLatin1String("table")) rescatarTabla(*origen, *destino, o[1].toString(), r);
        for (const auto& o : objetos) {
            if (o[0].toString() == QLatin1String("table")) continue;
            try {
                destino->ejecutar(o[2].toString());
            } catch (const ErrorBD&) {
                r.objetosNoRecreados << o[1].toString();
            }
        }
        destino->setVersionUsuario(origen->versionUsuario());
        destino->confirmar();
        destino->cerrar();
        origen->cerrar();
        r.copiaDanada = archivo + QStringLiteral(".dañada");
        borrarSiExiste(r.copiaDanada);
        if (!QFile::copy(archivo, r.copiaDanada)) throw ErrorBD(errbd::DiscoLleno, textoErrorBD(errbd::DiscoLleno));
        renombrarArchivo(nuevo, archivo);
    } catch (...) {
        borrarSiExiste(nuevo);
        throw;
    }
    return r;
}

bool CompactarBase() {
    Estado& e = estado();
    cerrarBaseDatos();
    try {
        compactarArchivo(e.ArchivoBase, e.CadenaConexion);
    } catch (const ErrorBD& err) {
        try {
            abrirBaseDatos(false);
        } catch (const ErrorBD&) {
        }
        cursorNormal();
        mostrarMensaje(QStringLiteral("No se pudo compactar la Base de Datos.\nNúmero de error: %1\n%2").arg(err.numero()).arg(err.descripcion()),
                       Icono::Critico, Botones::Aceptar, kTituloAplicacion);
        return false;
    }
    abrirBaseDatos(false);
    return true;
}

bool RepararBase() {
    Estado& e = estado();
    cerrarBaseDatos();
    try {
        repararArchivo(e.ArchivoBase, e.CadenaConexion);
        abrirBaseDatos(false);
    } catch (const ErrorBD& err) {
        cerrarBaseDatos();
        cursorNormal();
        mostrarMensaje(QStringLiteral("No se pudo reparar la bases de datos\nNúmero de error: %1\n%2").arg(err.numero()).arg(err.descripcion()),
                       Icono::Critico, Botones::Aceptar, kTituloAplicacion);
        return false;
    }
    return true;
}

}  // namespace rvx
