#include "core/errorbd.h"

#include <QRegularExpression>

#include <sqlite3.h>
static_assert(SQLITE_VERSION_NUMBER == 3015002, "se esperaba la cabecera de SQLCipher, no la de SQLite");

namespace rvx {

QString textoErrorBD(int numero, const QString& nombre) {
    QString t;
    switch (numero) {
    case errbd::TablaExiste: t = QStringLiteral("La tabla '%1' ya existe."); break;
    case errbd::SinEditar: t = QStringLiteral("Actualizar o Cancelar actualización sin Agregar nuevo o Editar."); break;
    case errbd::SinRegistroActual: t = QStringLiteral("No hay registro actual."); break;
    case errbd::ClaveDuplicada:
        t = QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                           "valores duplicados en el índice, clave principal o relación.");
        break;
    case errbd::ArchivoNoEncontrado: t = QStringLiteral("No se encuentra el archivo '%1'."); break;
    case errbd::DiscoLleno: t = QStringLiteral("No hay espacio suficiente en el disco."); break;
    case errbd::RutaNoValida: t = QStringLiteral("'%1' no es una ruta válida."); break;
    case errbd::ArchivoEnUso: t = QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso."); break;
    case errbd::BaseDanada:
        t = QStringLiteral("No se puede abrir la base de datos '%1': el archivo está dañado, no es una base de datos "
                           "que la aplicación reconozca, o la contraseña no es la correcta.");
        break;
    case errbd::SinPermiso:
        t = QStringLiteral("No se puede abrir el archivo '%1': está en uso exclusivo por otro usuario o no tiene "
                           "permiso para ver sus datos.");
        break;
    case errbd::ErrorSintaxis: t = QStringLiteral("Error de sintaxis en la expresión: %1"); break;
    case errbd::TablaNoEncontrada:
        t = QStringLiteral("El motor de base de datos no encuentra la tabla o consulta de entrada '%1'.");
        break;
    case errbd::RegistroEliminado: t = QStringLiteral("El registro se ha eliminado."); break;
    case errbd::RegistroBloqueado: t = QStringLiteral("No se pudo guardar; el registro está bloqueado por otro usuario."); break;
    case errbd::CambiadoPorOtro:
        t = QStringLiteral("No se pudo guardar: otro usuario cambió los datos después de que usted comenzó a editarlos.");
        break;
    case errbd::TablaEnUso:
        t = QStringLiteral("El motor de base de datos no pudo bloquear la tabla '%1' porque ya está en uso.");
        break;
    case errbd::TablaBloqueada: t = QStringLiteral("No se pudo actualizar; la base de datos está bloqueada por otro usuario."); break;
    case errbd::ElementoNoEncontrado: t = QStringLiteral("Elemento no encontrado en esta colección: '%1'."); break;
    case errbd::CampoExiste: t = QStringLiteral("El campo '%1' ya existe en la tabla."); break;
    case errbd::CampoNoExiste: t = QStringLiteral("No existe el campo '%1'."); break;
    default: t = QStringLiteral("Error reservado (%1); no hay mensaje para este error."); return t.arg(numero);
    }
    return t.contains(QLatin1String("%1")) ? t.arg(nombre) : t;
}

namespace {
QString capturar(const QString& mensaje, const QString& patron) {
    const auto m = QRegularExpression(patron).match(mensaje);
    return m.hasMatch() ? m.captured(1) : QString();
}
}  // namespace

ErrorBD traducirErrorMotor(int codigo, const QString& mensaje, bool escritura, const QString& archivo) {
    if (qEnvironmentVariableIsSet("RVX_DEPURAR")) qWarning("motor %d: %s", codigo, qPrintable(mensaje));
    const int primario = codigo & 0xff;
    auto error = [&](int numero, const QString& nombre) { return ErrorBD(numero, textoErrorBD(numero, nombre)); };
    switch (primario) {
    case SQLITE_CONSTRAINT:
        if (mensaje.contains(QLatin1String("UNIQUE")) || mensaje.contains(QLatin1String("PRIMARY KEY")) ||
            mensaje.contains(QLatin1String("not unique")))
            return error(errbd::ClaveDuplicada, QString());
        return ErrorBD(errbd::Reservado, QStringLiteral("No se pudo guardar: %1").arg(mensaje));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return error(errbd::BaseDanada, archivo);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (mensaje.contains(QLatin1String("table is locked")))
            return error(errbd::TablaEnUso, capturar(mensaje, QStringLiteral("table is locked: ?(\\S*)")));
        return error(escritura ? errbd::TablaBloqueada : errbd::RegistroBloqueado, QString());
    case SQLITE_FULL: return error(errbd::DiscoLleno, QString());
    case SQLITE_CANTOPEN: return error(errbd::SinPermiso, archivo);
    case SQLITE_PERM:
    case SQLITE_READONLY: return error(errbd::SinPermiso, archivo);
    case SQLITE_IOERR:
        if (codigo == SQLITE_IOERR_WRITE || codigo == SQLITE_IOERR_FSYNC || codigo == SQLITE_IOERR_TRUNCATE)
            return error(errbd::DiscoLleno, QString());
        return ErrorBD(errbd::Reservado, QStringLiteral("Error de lectura o escritura del disco: %1").arg(mensaje));
    default: break;
    }
    // SQLITE_ERROR: distinguir por el texto del motor.
    QString nombre;
    if (!(nombre = capturar(mensaje, QStringLiteral("^no such (?:table|view): (?:main\\.)?(.+)$"))).isEmpty())
        return error(errbd::TablaNoEncontrada, nombre);
    if (!(nombre = capturar(mensaje, QStringLiteral("^(?:table|view|index) (.+) already exists$"))).isEmpty())
        return error(errbd::TablaExiste, nombre);
    if (!(nombre = capturar(mensaje, QStringLiteral("^duplicate column name: (.+)$"))).isEmpty())
        return error(errbd::CampoExiste, nombre);
    if (!(nombre = capturar(mensaje, QStringLiteral("^no such column: (.+)$"))).isEmpty())
        return error(errbd::CampoNoExiste, nombre);
    if (!(nombre = capturar(mensaje, QStringLiteral("^no such index: (.+)$"))).isEmpty())
        return error(errbd::ElementoNoEncontrado, nombre);
    if (mensaje.contains(QLatin1String("syntax error")) || mensaje.contains(QLatin1String("unrecognized token")) ||
        mensaje.contains(QLatin1String("no such function")) || mensaje.contains(QLatin1String("wrong number of arguments")) ||
        mensaje.contains(QLatin1String("incomplete input")))
        return error(errbd::ErrorSintaxis, mensaje);
    return ErrorBD(errbd::Reservado, QStringLiteral("Error del motor de base de datos: %1").arg(mensaje));
}

}  // namespace rvx
