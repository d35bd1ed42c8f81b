#include "core/copias.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "core/archivos.h"
#include "core/basedatos.h"
#include "core/comandos.h"
#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"

namespace rvx {

const QString kCarpetaCopias = QStringLiteral("Copias");
const QString kNoSeCopio = QStringLiteral("No se pudo hacer la copia de seguridad de la base de datos; el trabajo no se hizo.");

namespace {

const QString kPrefijo = QStringLiteral("RVX-VARNO ");
const QString kFormatoNombre = QStringLiteral("yyyy-MM-dd HH.mm.ss");

// Lo que la copia espera a que otro proceso termine una escritura antes de decir "en uso".
constexpr int kEsperaCopia = 5000;

const QRegularExpression& patronCopia() {
    static const QRegularExpression p(QStringLiteral("^RVX-VARNO (\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: \\((\\d+)\\))?\\.mdb$"),
                                      QRegularExpression::CaseInsensitiveOption);
    return p;
}

QString nombreCopia(const QDateTime& fecha, int orden, const QString& agregado = QString()) {
    QString n = kPrefijo + fecha.toString(kFormatoNombre);
    if (orden > 1) n += QStringLiteral(" (%1)").arg(orden);
    return n + agregado + QStringLiteral(".mdb");
}

void borrarConDiario(const QString& archivo) {
    QFile::remove(archivo);
    QFile::remove(archivo + QStringLiteral("-journal"));
}

// Crea la carpeta si falta, con el error del sistema si no se puede.
void asegurarCarpeta(const QString& carpeta) {
    if (QFileInfo(carpeta).isDir()) return;
    if (::mkdir(QFile::encodeName(carpeta).constData(), 0777) != 0 && errno != EEXIST) throw errorDeSistema(errno, carpeta);
}

// Deja el temporal con su nombre definitivo sin pisar nunca otra copia: un enlace nuevo falla si el
// nombre ya existe (también si otro proceso lo tomó en el mismo instante), y se prueba con el siguiente.
QString darNombre(const QString& temporal, const QString& carpeta, const QDateTime& fecha, const QString& agregado = QString()) {
    for (int orden = 1;; ++orden) {
        const QString destino = QDir(carpeta).filePath(nombreCopia(fecha, orden, agregado));
        if (::link(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) == 0) {
            QFile::remove(temporal);
            return destino;
        }
        if (errno == EEXIST) continue;
        // Un sistema de archivos sin enlaces: el renombrado, después de ver que el nombre está libre.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
            if (QFileInfo::exists(destino)) continue;
            renombrarArchivo(temporal, destino);
            return destino;
        }
        throw errorDeSistema(errno, destino);
    }
}

// Las que pasan de las diez más nuevas.
void podar(const QString& archivoBase) {
    const QList<CopiaSeguridad> copias = listarCopias(archivoBase);
    for (qsizetype i = kCopiasGuardadas; i < copias.size(); ++i) QFile::remove(copias[i].archivo);
}

// El error que sube a quien pidió la copia: por qué, y qué no se hizo.
ErrorBD errorCopia(const ErrorNumerado& causa) {
    return ErrorBD(causa.numero(), causa.descripcion() + QLatin1Char('\n') + kNoSeCopio);
}

bool ocupada(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

bool sanaSegunElMotor(BaseDatos& bd) {
    try {
        return bd.escalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    } catch (const ErrorBD& e) {
        return e.numero() != errbd::BaseDanada;
    }
}

// Copia las páginas de "origen" sobre "destino" de una sola pasada: el motor la hace dentro de una
// lectura del origen y de una transacción del destino, así que nadie confirma nada a mitad de la copia,
// y el destino queda con todo o como estaba. Si otro proceso está escribiendo, se espera un rato.
void copiarPaginas(BaseDatos& origen, BaseDatos& destino) {
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        sqlite3_backup* b = sqlite3_backup_init(destino.manejador(), "main", origen.manejador(), "main");
        if (!b) throw destino.error(sqlite3_errcode(destino.manejador()));
        errno = 0;
        const int paso = sqlite3_backup_step(b, -1);
        const int sistema = errno;  // un disco lleno se distingue de uno que falla
        const int fin = sqlite3_backup_finish(b);
        const int rc = paso == SQLITE_DONE ? fin : paso;
        if (rc == SQLITE_OK) return;
        if (ocupada(rc) && reloj.elapsed() > kEsperaCopia)
            throw ErrorBD(errbd::ArchivoEnUso, textoErrorBD(errbd::ArchivoEnUso, destino.archivo()));
        if (!ocupada(rc)) {
            // Una página que no se puede leer no llega como daño desde la copia: se pregunta al motor.
            if (!sanaSegunElMotor(origen)) throw ErrorBD(errbd::BaseDanada, textoErrorBD(errbd::BaseDanada, origen.archivo()));
            throw traducirErrorMotor(rc, QString::fromUtf8(sqlite3_errstr(rc)), true, destino.archivo(), sistema);
        }
        QThread::msleep(100);
    }
}

}  // namespace

QString CopiaSeguridad::nombre() const { return QFileInfo(archivo).fileName(); }

QString carpetaCopias(const QString& archivoBase) { return QDir(QFileInfo(archivoBase).absolutePath()).filePath(kCarpetaCopias); }

QList<CopiaSeguridad> listarCopias(const QString& archivoBase) {
    QList<CopiaSeguridad> r;
    const QDir dir(carpetaCopias(archivoBase));
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")}, QDir::Files)) {
        const auto m = patronCopia().match(f.fileName());
        if (!m.hasMatch()) continue;
        const QDateTime fecha = QDateTime::fromString(m.captured(1), kFormatoNombre);
        if (!fecha.isValid()) continue;
        r << CopiaSeguridad{f.absoluteFilePath(), fecha, m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), f.size()};
    }
    std::sort(r.begin(), r.end(), [](const CopiaSeguridad& a, const CopiaSeguridad& b) {
        return a.fecha != b.fecha ? a.fecha > b.fecha : a.orden > b.orden;
    });
    // Dos nombres iguales salvo mayúsculas son el mismo archivo en un disco que no las distingue.
    r.erase(std::unique(r.begin(), r.end(), [](const CopiaSeguridad& a, const CopiaSeguridad& b) { return a.archivo == b.archivo; }),
            r.end());
    return r;
}

void verificarCopia(const QString& copia, const QString& conexion) {
    QString resultado;
    try {
        auto bd = BaseDatos::abrir(copia, false, conexion);
        // quick_check lee cada página de cada tabla e índice (y con ellas su sello de cifrado); no
        // compara los índices con las tablas, que es lo que hace lento al chequeo entero.
        resultado = bd->escalar(QStringLiteral("PRAGMA quick_check")).toString();
        bd->cerrar();
    } catch (const ErrorBD& e) {
        throw ErrorBD(e.numero(), QStringLiteral("La copia %1 no se puede leer: %2").arg(QDir::toNativeSeparators(copia), e.descripcion()));
    }
    if (resultado != QLatin1String("ok"))
        throw ErrorBD(errbd::BaseDanada, QStringLiteral("La copia %1 está dañada: %2").arg(QDir::toNativeSeparators(copia), resultado));
}

void limpiarRestos(const QString& archivoBase) {
    limpiarTemporales({QFileInfo(archivoBase).absolutePath(), carpetaCopias(archivoBase)});
}

QString hacerCopia(BaseDatos& bd) {
    // Con la clave con que la base está abierta: una copia con otra clave no es solo inútil, el motor
    // tampoco sabe copiar páginas entre dos cifrados distintos.
    const QString& conexion = bd.conexion();
    const QString carpeta = carpetaCopias(bd.archivo());
    QString temporal;
    try {
        if (bd.nivelTransaccion() > 0 || !sqlite3_get_autocommit(bd.manejador()))
            throw ErrorBD(errbd::TablaEnUso, QStringLiteral("La base de datos tiene una transacción a medias."));
        asegurarCarpeta(carpeta);
        // También los que dejó junto a la base un trabajo interrumpido (una reparación, una compactación).
        limpiarRestos(bd.archivo());
        const QDateTime fecha = QDateTime::currentDateTime();
        temporal = nombreTemporal(carpeta);
        {
            auto copia = BaseDatos::crear(temporal, conexion);
            copiarPaginas(bd, *copia);
            copia->cerrar();
        }
        conservarPermisos(bd.archivo(), temporal);
        verificarCopia(temporal, conexion);
        const QString copia = darNombre(temporal, carpeta, fecha);
        podar(bd.archivo());
        return copia;
    } catch (const ErrorNumerado& e) {
        if (!temporal.isEmpty()) borrarConDiario(temporal);
        throw errorCopia(e);
    }
}

QString hacerCopia(const QString& archivoBase, const QString& conexion) {
    std::shared_ptr<BaseDatos> bd;
    try {
        bd = BaseDatos::abrir(archivoBase, false, conexion);
    } catch (const ErrorNumerado& e) {
        throw errorCopia(e);
    }
    return hacerCopia(*bd);
}

QString restaurarCopia(const QString& archivoBase, const QString& copia, const QString& conexion) {
    verificarCopia(copia, conexion);
    // Abierta antes de copiar la base actual: esa copia puede borrar la más vieja, que sigue legible.
    auto origen = BaseDatos::abrir(copia, false, conexion);
    const QFileInfo info(archivoBase);
    if (info.exists() && info.size() > 0) {
        try {
            auto actual = BaseDatos::abrir(archivoBase, false, conexion);
            const QString respaldo = hacerCopia(*actual);
            // Las páginas de la copia se escriben sobre el mismo archivo, en una transacción del motor: la
            // base cambia entera o nada, conserva modo y dueño, y otro proceso que la tenga abierta lee
            // la restaurada (con un archivo nuevo en su lugar seguiría escribiendo en el reemplazado).
            copiarPaginas(*origen, *actual);
            actual->cerrar();
            return respaldo;
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::BaseDanada) throw;
        }
    }
    // Una base actual que no se puede leer (o que falta): se guarda tal cual, fuera de la lista, y el
    // archivo se reemplaza entero por la copia.
    QString respaldo;
    if (info.exists() && info.size() > 0) {
        const QString carpetaDeCopias = carpetaCopias(archivoBase);
        asegurarCarpeta(carpetaDeCopias);
        const QString crudo = nombreTemporal(carpetaDeCopias);
        copiarArchivoEntero(archivoBase, crudo);
        respaldo = darNombre(crudo, carpetaDeCopias, QDateTime::currentDateTime(), QStringLiteral(" dañada"));
    }
    origen->cerrar();
    copiarArchivoEntero(copia, archivoBase);
    return respaldo;
}

bool CopiarAntesDeTrabajar(BaseDatos& bd) {
    try {
        hacerCopia(bd);
        return true;
    } catch (const ErrorBD& e) {
        cursorNormal();
        mostrarMensaje(QStringLiteral("%1\nNúmero de error: %2").arg(e.descripcion()).arg(e.numero()), Icono::Critico, Botones::Aceptar,
                       kTituloAplicacion);
        return false;
    }
}

bool RestaurarCopia(const QString& copia) {
    Estado& e = estado();
    cerrarBaseDatos();
    bool bien = true;
    auto avisar = [&](const ErrorNumerado& err) {
        cursorNormal();
        mostrarMensaje(QStringLiteral("No se pudo restaurar la copia de seguridad.\nNúmero de error: %1\n%2").arg(err.numero()).arg(err.descripcion()),
                       Icono::Critico, Botones::Aceptar, kTituloAplicacion);
        bien = false;
    };
    try {
        restaurarCopia(e.ArchivoBase, copia, e.CadenaConexion);
    } catch (const ErrorNumerado& err) {
        avisar(err);
    }
    // Abierta otra vez, se haya restaurado o no.
    try {
        abrirBaseDatos(false);
    } catch (const ErrorNumerado& err) {
        avisar(err);
    }
    return bien;
}

namespace {

class OrdenCopias : public ComandoConArchivo {
public:
    QString nombre() const override { return QStringLiteral("copias"); }
    QString descripcion() const override {
        return QStringLiteral("lista las copias de seguridad de la base (nombre, fecha y tamaño en bytes, de la más nueva a la más vieja)");
    }

protected:
    int trabajar(const QString& archivo, const Opciones&, QTextStream& salida, QTextStream&) override {
        for (const CopiaSeguridad& c : listarCopias(archivo))
            salida << c.nombre() << '\t' << c.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << '\t' << c.tamano << '\n';
        return 0;
    }
};

class OrdenRestaurar : public ComandoConArchivo {
public:
    QString nombre() const override { return QStringLiteral("restaurar"); }
    QString descripcion() const override {
        return QStringLiteral("pone una copia de seguridad (su nombre en la carpeta Copias, o su ruta) en lugar de la base; "
                              "antes copia la base actual");
    }
    QString libres() const override { return QStringLiteral("COPIA"); }

protected:
    int trabajar(const QString& archivo, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        if (opciones.libres.size() != 1) {
            error << "Argumento de más: " << opciones.libres.mid(1).join(QLatin1Char(' ')) << ".\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const QString pedida = opciones.libres.first();
        const QString copia = pedida.contains(QLatin1Char('/')) ? pedida : QDir(carpetaCopias(archivo)).filePath(pedida);
        if (!QFileInfo(copia).isFile()) {
            error << "No existe la copia " << QDir::toNativeSeparators(copia) << ".\n";
            return 1;
        }
        try {
            const QString respaldo = restaurarCopia(archivo, copia, estado().CadenaConexion);
            salida << "Restaurada: " << QDir::toNativeSeparators(copia) << "\n";
            if (!respaldo.isEmpty()) salida << "Copia de la base anterior: " << QDir::toNativeSeparators(respaldo) << "\n";
        } catch (const ErrorNumerado& e) {
            error << "No se pudo restaurar la copia de seguridad.\nNúmero de error: " << e.numero() << "\n" << e.descripcion() << "\n";
            return 1;
        }
        return 0;
    }
};

}  // namespace

void registrarComandosCopias() {
    auto& r = RegistroComandos::instancia();
    if (r.buscar(QStringLiteral("copias"))) return;
    r.registrar(std::make_unique<OrdenCopias>());
    r.registrar(std::make_unique<OrdenRestaurar>());
}

}  // namespace rvx
