#include "common/errores.h"

#include <QDir>
#include <cerrno>

#include "core/errorbd.h"
#include "core/mensajes.h"

namespace rvx {

namespace {
struct Traduccion {
    int numero;
    const char* texto;  // UTF-8
    Icono icono;
    Botones botones;
};

const Traduccion kBase[] = {
    {errbd::TablaBloqueada, "Imposible grabar en este momento.", Icono::Informacion, Botones::ReintentarCancelar},
    {errbd::RegistroBloqueado, "Imposible actualizar en este momento.", Icono::Informacion, Botones::ReintentarCancelar},
    {errbd::CambiadoPorOtro, "La información ha sido cambiada por otro usuario.", Icono::Pregunta,
     Botones::ReintentarCancelar},
    {errbd::ClaveDuplicada, "La información ya existe o fue dada de alta por otro usuario.\nImposible terminar transacción.",
     Icono::Informacion, Botones::ReintentarCancelar},
};

const Traduccion kDisco[] = {
    {errdisco::ModoIncorrecto, "Modo de archivo incorrecto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::YaAbierto, "El archivo ya está abierto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::EntradaSalida, "Error E/S del dispositivo.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::DiscoLleno, "Disco está lleno.\n¿Continua?", Icono::Exclamacion, Botones::SiNo},
    {errdisco::FinDeArchivo, "La entrada de datos ha sobrepasado el final del archivo.", Icono::Exclamacion,
     Botones::ReintentarCancelar},
    {errdisco::NombreIncorrecto, "Nombre o número de archivo incorrecto.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::NoDisponible, "El Dispositivo no está disponible.", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::NoListo, "El disco no está listo...", Icono::Exclamacion, Botones::ReintentarCancelar},
    {errdisco::RutaNoEncontrada, "No se encontró ruta de acceso.", Icono::Exclamacion, Botones::ReintentarCancelar},
};

template <std::size_t N>
const Traduccion* buscar(const Traduccion (&tabla)[N], int numero) {
    for (const auto& t : tabla)
        if (t.numero == numero) return &t;
    return nullptr;
}

int traducir(const Traduccion* t, const QString& titulo) {
    return mostrarMensaje(QString::fromUtf8(t->texto), t->icono, t->botones, titulo);
}
}  // namespace

ErrorDisco::ErrorDisco(int numero, const QString& descripcion)
    : std::runtime_error(QStringLiteral("Error %1: %2")
                             .arg(numero)
                             .arg(descripcion.isEmpty() ? textoErrorDisco(numero) : descripcion)
                             .toStdString()),
      numero_(numero),
      descripcion_(descripcion.isEmpty() ? textoErrorDisco(numero) : descripcion) {}

QString textoErrorDisco(int numero) {
    switch (numero) {
    case errdisco::ModoIncorrecto: return QStringLiteral("Modo de archivo incorrecto.");
    case errdisco::YaAbierto: return QStringLiteral("El archivo ya está abierto o en uso.");
    case errdisco::EntradaSalida: return QStringLiteral("Error de entrada o salida del dispositivo.");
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

int numeroErrorSistema(int codigoSistema) {
    switch (codigoSistema) {
    case 0: return 0;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errdisco::DiscoLleno;
    case EIO: return errdisco::EntradaSalida;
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
    case QFileDevice::UnspecifiedError: break;
    }
    return errdisco::EntradaSalida;
}

ErrorDisco errorDeArchivo(const QFileDevice& archivo, int codigoSistema) {
    int numero = numeroErrorArchivo(archivo.error(), codigoSistema);
    if (numero == 0) numero = errdisco::EntradaSalida;
    QString descripcion = textoErrorDisco(numero);
    if (!archivo.fileName().isEmpty())
        descripcion += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(archivo.fileName()));
    return ErrorDisco(numero, descripcion);
}

int TraducirErrorBase(int numero) {
    const Traduccion* t = buscar(kBase, numero);
    return t ? traducir(t, QStringLiteral("Atención")) : 0;
}

int TraducirErrorDisco(int numero) {
    const Traduccion* t = buscar(kDisco, numero);
    return t ? traducir(t, QStringLiteral("Error de Disco")) : 21;
}

ManejadorEstandar::ManejadorEstandar(const QString& tituloDialogo, const QString& etiqueta, bool disco,
                                     bool etiquetaEnTexto)
    : titulo_(tituloDialogo), etiqueta_(etiqueta), disco_(disco), etiquetaEnTexto_(etiquetaEnTexto) {}

bool ManejadorEstandar::paso(const std::function<void()>& accion) {
    if (dejada_) return false;
    for (;;) {
        int numero = 0;
        QString descripcion;
        try {
            accion();
            return true;
        } catch (const ErrorBD& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        } catch (const ErrorDisco& e) {
            numero = e.numero();
            descripcion = e.descripcion();
        }
        if (!fallo(numero, descripcion)) return !dejada_;
    }
}

bool ManejadorEstandar::ejecutar(std::initializer_list<std::function<void()>> pasos) {
    for (const auto& p : pasos)
        if (!paso(p)) break;
    return !dejada_;
}

bool ManejadorEstandar::fallo(int numero, const QString& descripcion) {
    ultimoError_ = numero;
    if (antesDelMensaje_) antesDelMensaje_();
    const int respuesta = disco_ ? TraducirErrorDisco(numero) : TraducirErrorBase(numero);
    switch (respuesta) {
    case Reintentar: return true;
    case Ignorar: return false;
    case Aceptar:
    case Cancelar:
    case Abortar:
    case No: dejada_ = true; return false;
    default: break;
    }
    // Ningún traductor conoce el error (o el usuario quiso seguir con el disco lleno): se muestra
    // tal cual, con el nombre de la operación para saber dónde pasó.
    const QString base = titulo_.isEmpty() ? kTituloAplicacion : titulo_;
    QString texto = QStringLiteral("Error Nº: %1\n%2").arg(QString::number(numero), descripcion);
    QString titulo = base;
    if (etiquetaEnTexto_)
        texto += QStringLiteral("\n«%1»").arg(etiqueta_);
    else
        titulo += QStringLiteral(" (%1)").arg(etiqueta_);
    mostrarMensaje(texto, Icono::Critico, Botones::Aceptar, titulo);
    dejada_ = true;
    return false;
}

}  // namespace rvx
