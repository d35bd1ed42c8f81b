#include "core/mantenimiento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>

#include <unistd.h>

#include <sqlite3.h>

#include "core/archivos.h"
#include "core/basedatos.h"
#include "core/copias.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

namespace {

// Lo que la compactación espera a que otro proceso termine de escribir antes de decir "en uso".
constexpr int kEsperaCompactar = 3000;

void borrarSiExiste(const QString& f) {
    if (QFileInfo::exists(f)) QFile::remove(f);
}

}  // namespace

void compactarArchivo(const QString& archivo, const QString& conexion) {
    // No se abre en modo exclusivo: quien tiene el bloqueo compartido para siempre se traba con un
    // escritor que espera el suyo, y uno de los dos tiene que rendirse.
    auto bd = BaseDatos::abrir(archivo, false, conexion);
    compactarBase(*bd);
    bd->cerrar();
}

void compactarBase(BaseDatos& bd) {
    // Los temporales del programa se escriben junto al archivo que reemplazan: ahí quedan si algo se corta.
    limpiarTemporales({QFileInfo(bd.archivo()).absolutePath()});
    // VACUUM reescribe el archivo en su lugar bajo la confirmación atómica del motor (con su diario): el
    // archivo conserva clave, versión, modo y dueño, y una compactación interrumpida se deshace sola la
    // próxima vez que se abre. Toma el bloqueo de escritura antes de leer nada y lo tiene hasta el final:
    // otro proceso que quiera escribir espera, y lo que ya confirmó está en lo que se compacta.
    sqlite3_busy_timeout(bd.manejador(), kEsperaCompactar);
    try {
        bd.ejecutar(QStringLiteral("VACUUM"));
    } catch (const ErrorBD& e) {
        if (e.numero() == errbd::TablaBloqueada || e.numero() == errbd::RegistroBloqueado)
            throw ErrorBD(errbd::ArchivoEnUso, textoErrorBD(errbd::ArchivoEnUso, bd.archivo()));
        throw;
    }
}

namespace {

// Rescate de las filas de una tabla dañada. Las filas están ordenadas por rowid en hojas; una hoja
// dañada hace fallar toda lectura que pase por ella, pero las demás se pueden leer buscando por rowid.
// Lo que no se lee de corrido se busca en los huecos: primero en los rowid que guardan los índices de
// la tabla (están en otras páginas), después tanteando. Nunca se salta una fila legible: cada fila
// encontrada se lee hacia arriba y hacia abajo hasta el daño, y lo que queda a cada lado es otro hueco.
class Rescate {
public:
    Rescate(BaseDatos& origen, BaseDatos& destino, const QString& tabla)
        : origen_(origen), nombre_(tabla), tabla_(BaseDatos::nombre(tabla)) {
        QStringList marcas, nombres;
        for (const QString& c : origen.camposTabla(tabla)) {
            marcas << QStringLiteral("?");
            nombres << BaseDatos::nombre(c);
        }
        insertar_ = destino.preparar(QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, %3)")
                                         .arg(tabla_, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        const QString campos = nombres.join(QStringLiteral(", "));
        subir_ = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? AND rowid <= ? ORDER BY rowid").arg(campos, tabla_);
        bajar_ = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? AND rowid <= ? ORDER BY rowid DESC").arg(campos, tabla_);
        for (const auto& f : origen.filas(QStringLiteral("PRAGMA index_list(%1)").arg(BaseDatos::literal(tabla)))) indices_ << f[1].toString();
    }

    void rescatar(ResultadoReparacion& r) {
        QList<QPair<qint64, qint64>> huecos{{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}};
        bool primero = true;
        while (!huecos.isEmpty()) {
            const auto [desde, hasta] = huecos.takeLast();
            if (primero) {
                primero = false;
                const Tramo t = leer(desde, hasta, true);
                if (!t.fallo) break;  // tabla sana
                huecos << QPair<qint64, qint64>{t.leidas ? t.ultimo + 1 : desde, hasta};
                continue;
            }
            ++r.lecturasFallidas;
            buscarEnHueco(desde, hasta, huecos);
        }
        r.filasRecuperadas += leidas_.size();
        if (!danada_) return;
        r.tablasIncompletas << nombre_;
        qint64 perdidas = 0;
        for (const qint64 id : conocidas()) perdidas += leidas_.contains(id) ? 0 : 1;
        r.filasPerdidas += perdidas;
        if (!indiceLeido_) r.perdidasSinContar = true;
    }

private:
    struct Tramo {
        qint64 primero = 0, ultimo = 0;
        int leidas = 0;
        bool fallo = false;
    };

    // Copia filas de [desde, hasta] en un sentido hasta el final del intervalo o el primer daño.
    Tramo leer(qint64 desde, qint64 hasta, bool subiendo) {
        Tramo t;
        try {
            auto s = origen_.preparar(subiendo ? subir_ : bajar_);
            s->enlazar({desde, hasta});
            while (s->paso()) {
                const QVariantList f = s->fila();
                const qint64 id = f[0].toLongLong();
                if (!leidas_.contains(id)) {
                    sqlite3_reset(insertar_->manejador());
                    insertar_->enlazar(f);
                    insertar_->paso(true);
                    leidas_.insert(id);
                }
                if (!t.leidas++) t.primero = id;
                t.ultimo = id;
            }
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::BaseDanada) throw;
            t.fallo = true;
            danada_ = true;
        }
        return t;
    }

    // Un hueco [desde, hasta] cuyos extremos no se pueden leer: se tantea adentro; la primera fila que
    // aparece se lee para los dos lados y deja hasta dos huecos más chicos.
    void buscarEnHueco(qint64 desde, qint64 hasta, QList<QPair<qint64, qint64>>& huecos) {
        for (const qint64 c : puntosDeTanteo(desde, hasta)) {
            const Tramo arriba = leer(c, hasta, true);
            if (!arriba.leidas) continue;
            if (arriba.fallo) huecos << QPair<qint64, qint64>{arriba.ultimo + 1, hasta};
            if (arriba.primero > desde) {
                const Tramo abajo = leer(desde, arriba.primero - 1, false);
                if (abajo.fallo) huecos << QPair<qint64, qint64>{desde, abajo.leidas ? abajo.ultimo - 1 : arriba.primero - 1};
            }
            return;
        }
    }

    // Primero los rowid de los índices que caen en el hueco y no se leyeron; después saltos que crecen
    // desde cada extremo.
    QList<qint64> puntosDeTanteo(qint64 desde, qint64 hasta) {
        QList<qint64> puntos;
        const auto& ids = conocidas();
        for (auto it = std::lower_bound(ids.begin(), ids.end(), desde); it != ids.end() && *it <= hasta; ++it)
            if (!leidas_.contains(*it) && !tanteados_.contains(*it)) puntos << *it;
        const quint64 ancho = quint64(hasta) - quint64(desde);
        for (quint64 salto = 1; salto <= ancho && salto != 0; salto <<= 1) {
            puntos << qint64(quint64(desde) + salto) << qint64(quint64(hasta) - salto);
        }
        for (const qint64 p : puntos) tanteados_.insert(p);
        return puntos;
    }

    // Los rowid que guardan los índices de la tabla (lo que se pueda leer de cada uno), ordenados.
    const QList<qint64>& conocidas() {
        if (conocidasLeidas_) return conocidas_;
        conocidasLeidas_ = true;
        QSet<qint64> ids;
        for (const QString& indice : indices_) {
            // Un índice dañado se lee desde cada punta hasta el daño.
            QStringList orden;
            for (const auto& f : origen_.filas(QStringLiteral("PRAGMA index_info(%1)").arg(BaseDatos::literal(indice))))
                if (!f[2].isNull()) orden << BaseDatos::nombre(f[2].toString()) + QStringLiteral(" DESC");
            const QString leerIndice = QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(tabla_, BaseDatos::nombre(indice));
            try {
                auto s = origen_.preparar(leerIndice);
                while (s->paso()) ids.insert(s->valor(0).toLongLong());
                indiceLeido_ = true;
                continue;
            } catch (const ErrorBD&) {
            }
            if (orden.isEmpty()) continue;
            try {
                auto s = origen_.preparar(leerIndice + QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")));
                while (s->paso()) ids.insert(s->valor(0).toLongLong());
            } catch (const ErrorBD&) {
            }
        }
        conocidas_ = QList<qint64>(ids.begin(), ids.end());
        std::sort(conocidas_.begin(), conocidas_.end());
        return conocidas_;
    }

    BaseDatos& origen_;
    QString nombre_, tabla_;
    QString subir_, bajar_;
    std::unique_ptr<Sentencia> insertar_;
    QStringList indices_;
    QSet<qint64> leidas_, tanteados_;
    QList<qint64> conocidas_;
    bool conocidasLeidas_ = false, indiceLeido_ = false, danada_ = false;
};

}  // namespace

ResultadoReparacion repararArchivo(const QString& archivo, const QString& conexion) {
    ResultadoReparacion r;
    // En exclusiva hasta que el archivo reparado ocupa su lugar: nadie escribe en el original mientras
    // se copia, y quien lo tenía abierto recibe un error en vez de escribir en un archivo ya reemplazado.
    auto origen = BaseDatos::abrir(archivo, true, conexion);  // 3049 si no se puede leer ni la primera página
    try {
        if (origen->escalar(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok")) {
            r.estabaSana = true;
            return r;
        }
    } catch (const ErrorBD& e) {
        if (e.numero() != errbd::BaseDanada) throw;
    }
    const QString carpeta = QFileInfo(archivo).absolutePath();
    limpiarTemporales({carpeta});
    const QString nuevo = nombreTemporal(carpeta);
    try {
        {
            auto destino = BaseDatos::crear(nuevo, conexion);
            // Bloqueado mientras se escribe: la limpieza de otra ejecución no lo toma por abandonado.
            destino->ejecutar(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            const auto objetos = origen->filas(QStringLiteral(
                "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                "ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'index' THEN 1 ELSE 2 END"));
            destino->comenzar();
            for (const auto& o : objetos)
                if (o[0].toString() == QLatin1String("table")) destino->ejecutar(o[2].toString());
            for (const auto& o : objetos)
                if (o[0].toString() == QLatin1String("table")) Rescate(*origen, *destino, o[1].toString()).rescatar(r);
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
        }
        r.copiaDanada = archivo + QStringLiteral(".dañada");
        borrarSiExiste(r.copiaDanada);
        // El original queda con otro nombre sin copiarlo (un enlace más al mismo archivo): conserva modo
        // y dueño, y no se abre el archivo que el motor tiene bloqueado (cerrar otro descriptor del mismo
        // archivo soltaría el bloqueo).
        if (::link(QFile::encodeName(archivo).constData(), QFile::encodeName(r.copiaDanada).constData()) != 0)
            copiarArchivoEntero(archivo, r.copiaDanada);
        renombrarArchivo(nuevo, archivo);
    } catch (...) {
        borrarSiExiste(nuevo);
        borrarSiExiste(nuevo + QStringLiteral("-journal"));
        throw;
    }
    origen->cerrar();
    return r;
}

namespace {

void avisarFallo(const QString& encabezado, const ErrorBD& err) {
    cursorNormal();
    mostrarMensaje(QStringLiteral("%1\nNúmero de error: %2\n%3").arg(encabezado).arg(err.numero()).arg(err.descripcion()), Icono::Critico,
                   Botones::Aceptar, kTituloAplicacion);
}

const QString kNoCompacto = QStringLiteral("No se pudo compactar la Base de Datos.");
const QString kNoReparo = QStringLiteral("No se pudo reparar la bases de datos");

}  // namespace

QString textoFilasPerdidas(const ResultadoReparacion& r) {
    if (r.tablasIncompletas.isEmpty()) return QString();
    const QString cuantas = r.perdidasSinContar ? QStringLiteral("al menos %1").arg(r.filasPerdidas) : QString::number(r.filasPerdidas);
    return QStringLiteral("La base de datos se reparó, pero no se pudieron recuperar %1 filas dañadas (%2).\n"
                          "El archivo original quedó como %3.")
        .arg(cuantas, r.tablasIncompletas.join(QStringLiteral(", ")), QDir::toNativeSeparators(r.copiaDanada));
}

bool avisarFilasPerdidas(const ResultadoReparacion& r) {
    const QString texto = textoFilasPerdidas(r);
    if (texto.isEmpty()) return true;
    cursorNormal();
    mostrarMensaje(texto, Icono::Exclamacion, Botones::Aceptar, kTituloAplicacion);
    return false;
}

namespace {

// Corre una operación de mantenimiento; si falla, lo avisa con su encabezado y devuelve false.
bool avisando(const QString& encabezado, const std::function<void()>& operacion) {
    try {
        operacion();
    } catch (const ErrorBD& err) {
        avisarFallo(encabezado, err);
        return false;
    }
    return true;
}

}  // namespace

bool CompactarBase() {
    Estado& e = estado();
    if (!avisando(kNoCompacto, [&] { e.BaseDatos ? hacerCopia(*e.BaseDatos) : hacerCopia(e.ArchivoBase, e.CadenaConexion); })) return false;
    cerrarBaseDatos();
    const bool compactada = avisando(kNoCompacto, [&] { compactarArchivo(e.ArchivoBase, e.CadenaConexion); });
    // Abrir otra vez, haya salido bien o no; si tampoco se puede, también se avisa (nunca se escapa).
    const bool abierta = avisando(kNoCompacto, [] { abrirBaseDatos(false); });
    return compactada && abierta;
}

bool CompactarBase(BaseDatos& bd) {
    return avisando(kNoCompacto, [&] {
        hacerCopia(bd);
        compactarBase(bd);
    });
}

bool RepararBase() {
    Estado& e = estado();
    cerrarBaseDatos();
    ResultadoReparacion r;
    try {
        r = repararArchivo(e.ArchivoBase, e.CadenaConexion);
        abrirBaseDatos(false);
    } catch (const ErrorBD& err) {
        cerrarBaseDatos();
        avisarFallo(kNoReparo, err);
        return false;
    }
    return avisarFilasPerdidas(r);
}

}  // namespace rvx
