/*
 * Builds ErrorDisco values numbered with the file-error numbering, distinct from the database one.
 * Each number has a Spanish text. A system errno is mapped to a number first. When no errno is
 * known, the Qt QFileDevice error class is used instead. errorDeArchivo combines both and appends
 * the file's native path.
 */
#include "core/errordisco.h"

#include <QDir>
#include <cerrno>

namespace rvx {

// An empty description falls back to the fixed text for the number.
ErrorDisco::ErrorDisco(int numero, const QString& descripcion)
    : ErrorNumerado(numero, descripcion.isEmpty() ? textoErrorDisco(numero) : descripcion) {}

QString textoErrorDisco(int numero) {
    switch (numero) {
    case errdisco::ModoIncorrecto: return QStringLiteral("Modo de archivo incorrecto.");
    case errdisco::YaAbierto: return QStringLiteral("El archivo ya está abierto o en uso.");
    case errdisco::EntradaSalida: return QStringLiteral("Error de entrada o salida del dispositivo.");
    case errdisco::YaExiste: return QStringLiteral("El archivo ya existe.");
    case errdisco::DiscoLleno: return QStringLiteral("Disco lleno.");
    case errdisco::FinDeArchivo: return QStringLiteral("La lectura sobrepasó el final del archivo.");
    case errdisco::NombreIncorrecto: return QStringLiteral("Nombre de archivo incorrecto.");
    case errdisco::NoDisponible: return QStringLiteral("Dispositivo no disponible.");
    case errdisco::PermisoDenegado: return QStringLiteral("Permiso denegado.");
    case errdisco::NoListo: return QStringLiteral("El disco no está listo.");
    case errdisco::AccesoRuta: return QStringLiteral("Error de acceso a la ruta o al archivo.");
    case errdisco::RutaNoEncontrada: return QStringLiteral("No se encontró la ruta de acceso.");
    default: return QStringLiteral("Error de archivo o de disco (%1).").arg(numero);
    }
}

// Returns 0 only for errno 0; any errno not listed becomes AccesoRuta.
int numeroErrorSistema(int codigoSistema) {
    switch (codigoSistema) {
    case 0: return 0;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errdisco::DiscoLleno;
    case EIO: return errdisco::EntradaSalida;
    case EEXIST: return errdisco::YaExiste;
    case EBADF: return errdisco::ModoIncorrecto;
    case EBUSY:
    case ETXTBSY: return errdisco::YaAbierto;
    case ENOENT:
    case ENOTDIR: return errdisco::RutaNoEncontrada;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ELOOP: return errdisco::NombreIncorrecto;
    case ENXIO:
    case ENODEV: return errdisco::NoDisponible;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return errdisco::NoListo;  // la unidad existe pero no tiene medio puesto
#endif
    case EACCES:
    case EPERM:
    case EROFS: return errdisco::PermisoDenegado;
    default: return errdisco::AccesoRuta;
    }
}

// A nonzero errno wins outright; the Qt error class is used only when no system code was captured.
int numeroErrorArchivo(QFileDevice::FileError error, int codigoSistema) {
    if (codigoSistema != 0) return numeroErrorSistema(codigoSistema);
    switch (error) {
    case QFileDevice::NoError: return 0;
    case QFileDevice::ResourceError:  // así informa Qt el disco lleno al escribir
    case QFileDevice::ResizeError: return errdisco::DiscoLleno;
    case QFileDevice::PositionError: return errdisco::FinDeArchivo;
    case QFileDevice::PermissionsError: return errdisco::PermisoDenegado;
    case QFileDevice::TimeOutError: return errdisco::NoListo;
    case QFileDevice::OpenError:
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError: return errdisco::AccesoRuta;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
    case QFileDevice::AbortError:
    // Read, write, fatal, abort and unspecified errors all fall through to the input/output error.
    case QFileDevice::UnspecifiedError: break;
    }
    return errdisco::EntradaSalida;
}

// A device reporting no error still yields EntradaSalida, so the thrown error never carries number
// 0.
ErrorDisco errorDeArchivo(const QFileDevice& archivo, int codigoSistema) {
    int numero = numeroErrorArchivo(archivo.error(), codigoSistema);
    if (numero == 0) numero = errdisco::EntradaSalida;
    QString descripcion = textoErrorDisco(numero);
    // The path is added only when the device has a file name, with native separators.
    if (!archivo.fileName().isEmpty())
        descripcion += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(archivo.fileName()));
    return ErrorDisco(numero, descripcion);
}

}  // namespace rvx
