#include "core/archivos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errorbd.h"
#include "core/errordisco.h"

namespace rvx {

namespace {

QByteArray local(const QString& ruta) { return QFile::encodeName(ruta); }

const QString kPrefijoTemporal = QStringLiteral("RVX_");

// Un temporal que nadie toca desde hace menos que esto puede ser de otra ejecución que sigue trabajando.
constexpr qint64 kEdadAbandonado = 60;

// Algún otro proceso tiene un bloqueo sobre el archivo (el motor bloquea el archivo mientras escribe).
// Solo se llama sobre archivos que este proceso no tiene abiertos: cerrar un descriptor suelta los
// bloqueos que el proceso tenga sobre ese archivo.
bool bloqueadoPorOtro(const QString& archivo) {
    const int fd = ::open(local(archivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 0;
    const bool bloqueado = ::fcntl(fd, F_GETLK, &f) != 0 || f.l_type != F_UNLCK;
    ::close(fd);
    return bloqueado;
}

bool escribirTodo(int fd, const char* datos, ssize_t n) {
    while (n > 0) {
        const ssize_t escritos = ::write(fd, datos, size_t(n));
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        datos += escritos;
        n -= escritos;
    }
    return true;
}

}  // namespace

void conservarPermisos(const QString& modelo, const QString& archivo, bool conDueno) {
    struct stat s {};
    if (::stat(local(modelo).constData(), &s) != 0) return;
    const QByteArray destino = local(archivo);
    // Primero el dueño (chown puede quitar los bits especiales), después el modo. Sin privilegios no se
    // puede dar el archivo a otro usuario: se conserva al menos el grupo, si el usuario es de él.
    if (conDueno && ::chown(destino.constData(), ::geteuid() == 0 ? s.st_uid : uid_t(-1), s.st_gid) != 0) {
        // sin permiso para cambiarlo: el archivo queda de quien lo escribió, con el modo de abajo
    }
    ::chmod(destino.constData(), s.st_mode & 07777);
}

void renombrarArchivo(const QString& de, const QString& a) {
    if (QFileInfo::exists(a)) conservarPermisos(a, de);
    if (std::rename(local(de).constData(), local(a).constData()) != 0) throw errorDeSistema(errno, a);
}

QString nombreTemporal(const QString& carpeta) {
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (;;) {
        QString nombre = kPrefijoTemporal;
        for (int i = 0; i < 6; ++i) nombre += QLatin1Char(kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras) - 1)]);
        const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".tmp"));
        if (!QFileInfo::exists(ruta)) return ruta;
    }
}

void copiarArchivoEntero(const QString& origen, const QString& destino) {
    const int entrada = ::open(local(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0) throw errorDeSistema(errno, origen);
    const QString provisorio = nombreTemporal(QFileInfo(destino).absolutePath());
    const int salida = ::open(local(provisorio).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (salida < 0) {
        const int e = errno;
        ::close(entrada);
        throw errorDeSistema(e, destino);
    }
    int fallo = 0;
    char bloque[64 * 1024];
    for (;;) {
        const ssize_t leidos = ::read(entrada, bloque, sizeof bloque);
        if (leidos < 0 && errno == EINTR) continue;
        if (leidos < 0) {
            fallo = errno;
            break;
        }
        if (leidos == 0) break;
        if (!escribirTodo(salida, bloque, leidos)) {
            fallo = errno;
            break;
        }
    }
    // Un disco lleno puede recién decirlo al bajar los datos al disco.
    if (!fallo && ::fsync(salida) != 0) fallo = errno;
    if (::close(salida) != 0 && !fallo) fallo = errno;
    ::close(entrada);
    try {
        if (fallo) throw errorDeSistema(fallo, destino);
        // Un archivo nuevo es de quien lo crea, con el modo del origen (como una copia cualquiera).
        if (QFileInfo::exists(destino))
            conservarPermisos(destino, provisorio);
        else
            conservarPermisos(origen, provisorio, false);
        renombrarArchivo(provisorio, destino);
    } catch (...) {
        QFile::remove(provisorio);
        throw;
    }
}

void escribirArchivoEntero(const QString& destino, const std::function<void(QFile&)>& escribir) {
    const QString provisorio = nombreTemporal(QFileInfo(destino).absolutePath());
    QFile f(provisorio);
    try {
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw errorDeArchivo(f, errno);
        escribir(f);
        if (!f.flush()) throw errorDeArchivo(f, errno);
        // Un disco lleno puede recién decirlo al bajar los datos al disco.
        if (::fsync(f.handle()) != 0) throw errorDeSistema(errno, destino);
        f.close();
        renombrarArchivo(provisorio, destino);
    } catch (...) {
        f.close();
        QFile::remove(provisorio);
        throw;
    }
}

int limpiarTemporales(const QStringList& carpetas) {
    static const QRegularExpression patron(QStringLiteral("^RVX_[A-Za-z0-9]{6}\\.tmp(-journal)?$"));
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-kEdadAbandonado);
    int borrados = 0;
    for (const QString& carpeta : carpetas) {
        if (carpeta.isEmpty()) continue;
        const QDir dir(carpeta);
        for (const QFileInfo& f : dir.entryInfoList({kPrefijoTemporal + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
            if (!patron.match(f.fileName()).hasMatch()) continue;
            if (f.lastModified() > limite) continue;
            // El diario de un temporal se juzga junto con él: lo bloquea el mismo proceso.
            const QString principal = f.fileName().endsWith(QLatin1String("-journal")) ? f.absoluteFilePath().chopped(8)
                                                                                      : f.absoluteFilePath();
            if (bloqueadoPorOtro(principal) || bloqueadoPorOtro(f.absoluteFilePath())) continue;
            if (QFile::remove(f.absoluteFilePath())) ++borrados;
        }
    }
    return borrados;
}

}  // namespace rvx
