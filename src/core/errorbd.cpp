/*
 * Turns database engine results and system errno values into the application's numbered ErrorBD,
 * with its Spanish text from textoErrorBD. traducirErrorMotor reduces the extended code to its
 * primary code. When only the generic error code arrives, it works out the real code from the
 * message. It then maps each primary code to an application number, and plain SQL errors are
 * sorted by matching the engine's English message. errorDeSistema does the same for failed file
 * calls, keyed on errno. Names taken from a message fill the "%1" slot of the chosen text.
 */
#include "core/errorbd.h"

#include <QRegularExpression>
#include <cerrno>

#include <sqlite3.h>
// The build stops here unless the engine header included is the one whose version number is
// exactly 3015002.
static_assert(SQLITE_VERSION_NUMBER == 3015002, "se esperaba la cabecera de SQLCipher, no la de SQLite");

namespace rvx {

// Picks the template for the number; only templates containing "%1" take the affected name, and
// the others ignore it.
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
    case errbd::RecursosAgotados: t = QStringLiteral("Se agotaron los recursos del sistema (memoria insuficiente)."); break;
    case errbd::ErrorDisco: t = QStringLiteral("Error de lectura o escritura en el disco o en la red."); break;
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
    case errbd::OperacionCancelada: t = QStringLiteral("Operación cancelada."); break;
    case errbd::DatoDemasiadoGrande:
        t = QStringLiteral("El campo es demasiado pequeño para aceptar la cantidad de datos que intentó agregar.");
        break;
    case errbd::TiposNoCoinciden: t = QStringLiteral("No coinciden los tipos de datos en la expresión de criterios."); break;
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
    // Unknown numbers return at once with the number itself in "%1", so the name is never used for
    // them.
    default: t = QStringLiteral("Error reservado (%1); no hay mensaje para este error."); return t.arg(numero);
    }
    // A template without "%1" is returned unchanged even when a name is passed.
    return t.contains(QLatin1String("%1")) ? t.arg(nombre) : t;
}

namespace {
// Returns the first capture group, or an empty string when the pattern does not match; callers
// cannot tell that apart from a group that matched nothing.
QString capturar(const QString& mensaje, const QString& patron) {
    const auto m = QRegularExpression(patron).match(mensaje);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Falta de lugar para escribir: disco o cuota llenos, o el archivo llegó al tamaño que se le permite.
bool sinEspacio(int errnoSistema) { return errnoSistema == ENOSPC || errnoSistema == EDQUOT || errnoSistema == EFBIG; }

// Access denied, operation not permitted and read-only file system all count as a lack of
// permission.
bool sinPermiso(int errnoSistema) { return errnoSistema == EACCES || errnoSistema == EPERM || errnoSistema == EROFS; }

// Un resultado que llega con el código genérico y el texto de otro: el de una función SQL que
// devuelve como texto el error de una operación interna. Se toma por el código que nombra el texto.
int codigoPorTexto(const QString& mensaje) {
    // Walks every primary code from SQLITE_INTERNAL to SQLITE_NOTADB, which relies on those codes
    // being consecutive integers, and compares the message with each code's own standard text.
    for (int c = SQLITE_INTERNAL; c <= SQLITE_NOTADB; ++c) {
        if (c == SQLITE_CONSTRAINT) continue;  // su texto lleva el detalle; se trata aparte
        const QString propio = QString::fromUtf8(sqlite3_errstr(c));
        // Codes the library has no text for get an "unknown" text, which must not match, so they
        // are skipped.
        if (!propio.startsWith(QLatin1String("unknown")) && mensaje == propio) return c;
    }
    // No exact match leaves the result as the generic error, which the caller then sorts by text.
    return SQLITE_ERROR;
}
}  // namespace

// Checks run in order: no space, then no permission, then a missing path, then out of memory; any
// other errno becomes a generic disk error without the file name.
ErrorBD errorDeSistema(int errnoSistema, const QString& archivo) {
    if (sinEspacio(errnoSistema)) return ErrorBD(errbd::DiscoLleno, textoErrorBD(errbd::DiscoLleno));
    if (sinPermiso(errnoSistema)) return ErrorBD(errbd::SinPermiso, textoErrorBD(errbd::SinPermiso, archivo));
    if (errnoSistema == ENOENT || errnoSistema == ENOTDIR)
        return ErrorBD(errbd::RutaNoValida, textoErrorBD(errbd::RutaNoValida, archivo));
    if (errnoSistema == ENOMEM) return ErrorBD(errbd::RecursosAgotados, textoErrorBD(errbd::RecursosAgotados));
    return ErrorBD(errbd::ErrorDisco, textoErrorBD(errbd::ErrorDisco));
}

ErrorBD traducirErrorMotor(int codigo, const QString& mensaje, bool escritura, const QString& archivo, int errnoSistema) {
    // With RVX_DEPURAR set, the raw code, errno and message are logged before translation,
    // whatever the outcome.
    if (qEnvironmentVariableIsSet("RVX_DEPURAR")) qWarning("motor %d (errno %d): %s", codigo, errnoSistema, qPrintable(mensaje));
    // The low byte of an extended code is its primary code; for example SQLITE_IOERR_WRITE (778) &
    // 0xff gives 10, SQLITE_IOERR. The full code is kept in codigo for the IOERR subcases below.
    int primario = codigo & 0xff;
    // A generic error can carry another error's text (for example from an SQL function), so it is
    // reclassified by that text first.
    if (primario == SQLITE_ERROR) primario = codigoPorTexto(mensaje);
    auto error = [&](int numero, const QString& nombre) { return ErrorBD(numero, textoErrorBD(numero, nombre)); };
    switch (primario) {
    // Only uniqueness violations become ClaveDuplicada; other constraints (NOT NULL, CHECK,
    // foreign key) keep the engine's message under Reservado.
    case SQLITE_CONSTRAINT:
        if (mensaje.contains(QLatin1String("UNIQUE")) || mensaje.contains(QLatin1String("PRIMARY KEY")) ||
            mensaje.contains(QLatin1String("not unique")))
            return error(errbd::ClaveDuplicada, QString());
        return ErrorBD(errbd::Reservado, QStringLiteral("No se pudo guardar: %1").arg(mensaje));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return error(errbd::BaseDanada, archivo);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        // A shared-cache table lock names the table after "table is locked"; the optional
        // colon-and-space pattern also accepts the message with no name, giving an empty name.
        if (mensaje.contains(QLatin1String("table is locked")))
            return error(errbd::TablaEnUso, capturar(mensaje, QStringLiteral("table is locked: ?(\\S*)")));
        // Any other lock is reported by intent: 3260 when writing, 3186 when saving a record.
        return error(escritura ? errbd::TablaBloqueada : errbd::RegistroBloqueado, QString());
    case SQLITE_FULL: return error(errbd::DiscoLleno, QString());
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY: return error(errbd::SinPermiso, archivo);
    case SQLITE_NOMEM: return error(errbd::RecursosAgotados, QString());
    case SQLITE_INTERRUPT: return error(errbd::OperacionCancelada, QString());
    case SQLITE_TOOBIG: return error(errbd::DatoDemasiadoGrande, QString());
    case SQLITE_MISMATCH: return error(errbd::TiposNoCoinciden, QString());
    case SQLITE_IOERR:
        // The extended code is compared whole here, because its primary code is IOERR, not NOMEM.
        if (codigo == SQLITE_IOERR_NOMEM) return error(errbd::RecursosAgotados, QString());
        // El motor solo dice "lleno" ante ENOSPC; una cuota o un límite de tamaño llegan como error de escritura.
        if ((codigo == SQLITE_IOERR_WRITE || codigo == SQLITE_IOERR_FSYNC || codigo == SQLITE_IOERR_TRUNCATE) &&
            sinEspacio(errnoSistema))
            return error(errbd::DiscoLleno, QString());
        // Permission is checked after the space check, so a write that fails for lack of space
        // with EACCES set is never reported as a permission error.
        if (sinPermiso(errnoSistema)) return error(errbd::SinPermiso, archivo);
        return error(errbd::ErrorDisco, QString());
    case SQLITE_NOLFS: return error(errbd::ErrorDisco, QString());
    case SQLITE_SCHEMA:
        return ErrorBD(errbd::Reservado, QStringLiteral("Otro usuario cambió la estructura de la base de datos; repita la operación."));
    case SQLITE_ABORT:
        return ErrorBD(errbd::Reservado, QStringLiteral("La operación se anuló y sus cambios se deshicieron."));
    // Generic errors leave the switch and go on to the text checks below.
    case SQLITE_ERROR: break;
    default:
        // Unhandled codes show the full extended code, not the masked one.
        return ErrorBD(errbd::Reservado, QStringLiteral("Error interno del motor de base de datos (código %1).").arg(codigo));
    }
    // SQLITE_ERROR: distinguir por el texto del motor.
    QString nombre;
    // The optional "main." schema prefix is dropped, so "no such table: main.T" gives the name
    // "T".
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
    // Syntax-like failures pass the whole engine message as the expression shown in "%1".
    if (mensaje.contains(QLatin1String("syntax error")) || mensaje.contains(QLatin1String("unrecognized token")) ||
        mensaje.contains(QLatin1String("no such function")) || mensaje.contains(QLatin1String("wrong number of arguments")) ||
        mensaje.contains(QLatin1String("incomplete input")))
        return error(errbd::ErrorSintaxis, mensaje);
    // A generic error whose text matches none of the patterns is shown with the engine's own
    // message.
    return ErrorBD(errbd::Reservado, QStringLiteral("Error del motor de base de datos: %1").arg(mensaje));
}

}  // namespace rvx
