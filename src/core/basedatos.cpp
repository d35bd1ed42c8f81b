/*
 * Wraps the SQLite C API, in a build with sqlite3_key/sqlite3_rekey, behind two classes: Sentencia
 * owns one prepared statement, and BaseDatos owns one connection. BaseDatos::abrir checks the
 * file, opens it, applies the key and runs a probe read. Every later query (ejecutar, escalar,
 * filas) prepares a Sentencia, binds values to it and steps it. Transactions nest through the
 * counter nivel_: BEGIN IMMEDIATE at the outer level and SAVEPOINT nivelN inside it, with
 * Transaccion rolling back whatever is not confirmed. Engine failures go through
 * traducirErrorMotor together with the errno captured right after the failing call.
 */
#include "core/basedatos.h"

#include <QDate>
#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <cerrno>

#include <optional>
#include <sqlite3.h>

#include "core/rowset.h"

namespace rvx {

namespace {
QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Se llama enseguida de la llamada fallida: el errno que dejó es el del sistema.
ErrorBD errorConexion(sqlite3* db, int codigo, const QString& archivo, bool escritura = true) {
    const int sistema = errno;
    // Without a connection handle only the result code is known, so its generic text and the plain
    // code stand in for the connection's message and extended code.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(codigo));
    const int ext = db ? sqlite3_extended_errcode(db) : codigo;
    return traducirErrorMotor(ext, msg, escritura, archivo, sistema);
}
}  // namespace

// ------------------------------------------------------------------ Sentencia

Sentencia::Sentencia(sqlite3* db, const QString& sql, const QString& archivo) : db_(db), archivo_(archivo) {
    // texto must outlive resto, which points into this buffer and is read again in the loop below.
    const QByteArray texto = utf8(sql);
    const char* resto = nullptr;
    // sqlite3_prepare_v2 compiles only the first statement; resto is left at the first byte it did
    // not consume.
    const int rc = sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &stmt_, &resto);
    if (rc != SQLITE_OK) {
        // After a failed prepare stmt_ may be null, and finalizing a null statement does nothing
        // in SQLite.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw errorConexion(db_, rc, archivo_);
    }
    // Only whitespace and semicolons may follow the first statement. "SELECT 1; " passes, but
    // "SELECT 1; DELETE FROM t" throws ErrorSintaxis quoting the unparsed tail, and so does a
    // trailing SQL comment.
    if (resto && *resto) {
        // Un valor escrito por el usuario nunca debe poder agregar otra sentencia.
        for (const char* p = resto; *p; ++p)
            if (!QChar::isSpace(uchar(*p)) && *p != ';') {
                sqlite3_finalize(stmt_);
                stmt_ = nullptr;
                throw ErrorBD(errbd::ErrorSintaxis, textoErrorBD(errbd::ErrorSintaxis, QString::fromUtf8(resto)));
            }
    }
    // Prepare returns OK with no statement when the text is empty or holds only whitespace or a
    // comment, and that case is reported as a syntax error.
    if (!stmt_) throw ErrorBD(errbd::ErrorSintaxis, textoErrorBD(errbd::ErrorSintaxis, sql));
}

Sentencia::~Sentencia() { sqlite3_finalize(stmt_); }

// Parameter indexes are SQLite's 1-based ones. Dates are bound as ISO text ("yyyy-MM-dd", or with
// " HH:mm:ss" for date-times), so they compare correctly as text, and any type not listed falls
// back to its toString text.
void Sentencia::enlazar(int i, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(stmt_, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt_, i, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UChar:
        case QMetaType::Char: rc = sqlite3_bind_int64(stmt_, i, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, i, v.toDouble()); break;
        case QMetaType::QDate: {
            const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because t is destroyed at the end of
            // this case.
            rc = sqlite3_bind_text(stmt_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            rc = sqlite3_bind_text(stmt_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    // A bad index (SQLITE_RANGE) or a type the engine rejects is reported against this statement's
    // file.
    if (rc != SQLITE_OK) throw errorConexion(db_, rc, archivo_);
}

// Value k of the list goes to parameter desde + k. For example, desde 1 with three values fills
// ?1, ?2 and ?3.
void Sentencia::enlazar(const QVariantList& valores, int desde) {
    for (int i = 0; i < valores.size(); ++i) enlazar(desde + i, valores[i]);
}

// Returns true while a row is ready and false once the statement is done. escritura only tells the
// error translation whether the failure happened while writing.
bool Sentencia::paso(bool escritura) {
    errno = 0;  // lo que quede después de un fallo es de esta llamada
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is built before the reset so that its message and extended code describe the
    // failed step rather than the reset.
    const ErrorBD e = errorConexion(db_, rc, archivo_, escritura);
    sqlite3_reset(stmt_);
    throw e;
}

int Sentencia::columnas() const { return sqlite3_column_count(stmt_); }

QString Sentencia::nombreColumna(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

// SQLite returns null for computed columns such as count(*), and that null arrives here as an
// empty string; origenColumna below behaves the same way.
QString Sentencia::tablaColumna(int i) const {
    const char* t = sqlite3_column_table_name(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Sentencia::origenColumna(int i) const {
    const char* t = sqlite3_column_origin_name(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

// Every integer comes back as qlonglong whatever its size, and NULL comes back as an invalid
// QVariant. Text and blob lengths come from sqlite3_column_bytes, so embedded zero bytes are kept.
QVariant Sentencia::valor(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                          sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i)));
    default: return QVariant();
    }
}

// Builds one entry per result column, in column order, for the row the last paso stopped on.
QVariantList Sentencia::fila() const {
    QVariantList f;
    const int n = columnas();
    f.reserve(n);
    for (int i = 0; i < n; ++i) f << valor(i);
    return f;
}

// ------------------------------------------------------------------ BaseDatos

QString BaseDatos::claveDeConexion(const QString& conexion) {
    const int p = conexion.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
    if (p < 0) return QString();
    QString clave = conexion.mid(p + 4);
    const int fin = clave.indexOf(QLatin1Char(';'));
    return fin >= 0 ? clave.left(fin) : clave;
}

QString BaseDatos::literal(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return QLatin1Char('\'') + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QByteArray: return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + QLatin1Char('\'');
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Brackets an identifier and doubles any ']' inside it, so a]b becomes [a]]b].
QString BaseDatos::nombre(const QString& id) {
    QString s = id;
    s.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + s + QLatin1Char(']');
}

std::shared_ptr<BaseDatos> BaseDatos::abrir(const QString& archivo, bool exclusiva, const QString& conexion) {
    const QFileInfo info(archivo);
    // The checks run before opening so that each missing or unreadable case gets its own error
    // number instead of a generic engine failure.
    if (!info.dir().exists()) throw ErrorBD(errbd::RutaNoValida, textoErrorBD(errbd::RutaNoValida, info.absolutePath()));
    // Un archivo de cero bytes es lo que deja una copia interrumpida: se trata como ausente.
    if (!info.exists() || !info.isFile() || info.size() == 0)
        throw ErrorBD(errbd::ArchivoNoEncontrado, textoErrorBD(errbd::ArchivoNoEncontrado, archivo));
    if (!info.isReadable()) throw ErrorBD(errbd::SinPermiso, textoErrorBD(errbd::SinPermiso, archivo));

    std::shared_ptr<BaseDatos> bd(new BaseDatos);
    bd->archivo_ = archivo;
    // Only the key part is kept, rewritten as ";PWD=<key>" whatever else the caller's connection
    // string held.
    bd->conexion_ = QStringLiteral(";PWD=") + claveDeConexion(conexion);
    bd->exclusiva_ = exclusiva;
    // Con permiso de crear para que ATTACH pueda hacer archivos nuevos (compactación); el archivo
    // principal ya se comprobó arriba, así que abrir nunca inventa una base vacía.
    const int flags = info.isWritable() ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(utf8(archivo).constData(), &bd->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const ErrorBD e = errorConexion(bd->db_, rc, archivo);
        sqlite3_close(bd->db_);
        bd->db_ = nullptr;
        throw e;
    }
    // Extended result codes let traducirErrorMotor tell apart failures that share a primary code.
    sqlite3_extended_result_codes(bd->db_, 1);
    const QByteArray clave = utf8(claveDeConexion(conexion));
    // The key has to be set before the probe read below; when the connection string has no PWD, no
    // key call is made.
    if (!clave.isEmpty()) sqlite3_key(bd->db_, clave.constData(), int(clave.size()));
    try {
        if (exclusiva) {
            // In exclusive mode a lock held elsewhere is waited on for at most 200 ms, against 1.5
            // s for a shared open.
            bd->ejecutar(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            sqlite3_busy_timeout(bd->db_, 200);
        } else {
            sqlite3_busy_timeout(bd->db_, 1500);
        }
        // La primera lectura dice si la clave es la correcta y si el archivo está sano (y deshace lo que
        // dejó a medias un programa cortado).
        bd->escalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // Un diario en el que el programa cortado no llegó a escribir nada no tiene nada que deshacer y el
        // motor no lo toca, pero tampoco lo borra. Lo borra al volver al modo de diario de siempre, y solo
        // con el bloqueo de escritura: el diario de otro proceso que está escribiendo no se toca.
        if (!exclusiva && QFileInfo::exists(archivo + QStringLiteral("-journal"))) {
            try {
                bd->ejecutar(QStringLiteral("PRAGMA journal_mode = PERSIST"));
                bd->ejecutar(QStringLiteral("PRAGMA journal_mode = DELETE"));
            } catch (const ErrorBD&) {  // NOLINT(bugprone-empty-catch): queda para la próxima vez
            }
        }
        if (exclusiva) {
            // El bloqueo exclusivo se toma sin escribir nada y el modo exclusivo lo conserva hasta cerrar.
            bd->ejecutar(QStringLiteral("BEGIN EXCLUSIVE"));
            bd->ejecutar(QStringLiteral("COMMIT"));
        }
    } catch (const ErrorBD& e) {
        // Any failure closes the half-opened connection, so a handle is never returned unusable.
        // Lock errors become ArchivoEnUso, and BaseDanada is rethrown with this file's name;
        // abrirBaseDeTrabajo relies on that BaseDanada to retry with the previous key.
        sqlite3_close(bd->db_);
        bd->db_ = nullptr;
        if (e.numero() == errbd::TablaBloqueada || e.numero() == errbd::RegistroBloqueado)
            throw ErrorBD(errbd::ArchivoEnUso, textoErrorBD(errbd::ArchivoEnUso, archivo));
        if (e.numero() == errbd::BaseDanada) throw ErrorBD(errbd::BaseDanada, textoErrorBD(errbd::BaseDanada, archivo));
        throw;
    }
    return bd;
}

// Refuses an existing file with 3204. Unlike abrir, it sets no busy timeout or locking mode and
// runs no probe read, even though exclusiva_ is set.
std::shared_ptr<BaseDatos> BaseDatos::crear(const QString& archivo, const QString& conexion) {
    const QFileInfo info(archivo);
    if (!info.dir().exists()) throw ErrorBD(errbd::RutaNoValida, textoErrorBD(errbd::RutaNoValida, info.absolutePath()));
    if (info.exists()) throw ErrorBD(3204, QStringLiteral("La base de datos '%1' ya existe.").arg(archivo));
    std::shared_ptr<BaseDatos> bd(new BaseDatos);
    bd->archivo_ = archivo;
    bd->conexion_ = QStringLiteral(";PWD=") + claveDeConexion(conexion);
    bd->exclusiva_ = true;
    const int rc = sqlite3_open_v2(utf8(archivo).constData(), &bd->db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const ErrorBD e = errorConexion(bd->db_, rc, archivo);
        sqlite3_close(bd->db_);
        bd->db_ = nullptr;
        throw e;
    }
    sqlite3_extended_result_codes(bd->db_, 1);
    const QByteArray clave = utf8(claveDeConexion(conexion));
    if (!clave.isEmpty()) sqlite3_key(bd->db_, clave.constData(), int(clave.size()));
    return bd;
}

// Opens exclusively with the old key, rekeys and closes. Any ErrorBD becomes false, so the startup
// caller learns of a failure only when it opens the file again afterwards.
bool BaseDatos::cambiarClaveBase(const QString& archivo, const QString& vieja, const QString& nueva) {
    try {
        auto bd = abrir(archivo, true, QStringLiteral(";PWD=") + vieja);
        bd->cambiarClave(nueva);
        bd->cerrar();
        return true;
    } catch (const ErrorBD&) {
        return false;
    }
}

BaseDatos::~BaseDatos() { cerrar(); }

// Repeated calls do nothing. nivel_ is cleared so that no transaction count survives the closed
// connection.
void BaseDatos::cerrar() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    nivel_ = 0;
}

void BaseDatos::verificarAbierta() const {
    if (!db_) throw ErrorBD(3420, QStringLiteral("El objeto ya no es válido: la base de datos está cerrada."));
}

sqlite3* BaseDatos::manejador() const {
    verificarAbierta();
    return db_;
}

// Translates a code the caller already holds, using this connection's message and file.
ErrorBD BaseDatos::error(int codigo, bool escritura) const { return errorConexion(db_, codigo, archivo_, escritura); }

std::unique_ptr<Sentencia> BaseDatos::preparar(const QString& sql) {
    verificarAbierta();
    return std::make_unique<Sentencia>(db_, sql, archivo_);
}

int BaseDatos::ejecutar(const QString& sql, const QVariantList& valores) {
    auto s = preparar(sql);
    s->enlazar(valores);
    while (s->paso(true)) {
    }
    return sqlite3_changes(db_);
}

// Unlike Sentencia, this path runs several statements in one text and takes no bound values, so
// every value must already be in the text.
void BaseDatos::ejecutarGuion(const QString& sql) {
    verificarAbierta();
    char* msg = nullptr;
    errno = 0;
    const int rc = sqlite3_exec(db_, utf8(sql).constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        const int sistema = errno;
        const QString texto = msg ? QString::fromUtf8(msg) : QString();
        sqlite3_free(msg);
        throw traducirErrorMotor(sqlite3_extended_errcode(db_), texto, true, archivo_, sistema);
    }
}

// Returns the first column of the first row, or an invalid QVariant when there are no rows; any
// further rows are never stepped.
QVariant BaseDatos::escalar(const QString& sql, const QVariantList& valores) {
    auto s = preparar(sql);
    s->enlazar(valores);
    return s->paso() ? s->valor(0) : QVariant();
}

// Reads every row into memory before returning.
QList<QVariantList> BaseDatos::filas(const QString& sql, const QVariantList& valores) {
    auto s = preparar(sql);
    s->enlazar(valores);
    QList<QVariantList> r;
    while (s->paso()) r << s->fila();
    return r;
}

// The RowSet holds shared_from_this, which keeps this connection alive for as long as the RowSet
// exists; this requires the object to be owned by a shared_ptr, as abrir and crear arrange.
std::shared_ptr<RowSet> BaseDatos::abrirEdicion(const QString& tabla, const QStringList& clave, const QString& condicion,
                                                const QVariantList& valores) {
    verificarAbierta();
    return std::shared_ptr<RowSet>(new RowSet(shared_from_this(), tabla, clave, condicion, valores));
}

std::shared_ptr<RowSet> BaseDatos::abrirRowSet(const QString& fuente, TipoRowSet tipo, const QVariantList& valores) {
    verificarAbierta();
    return std::shared_ptr<RowSet>(new RowSet(shared_from_this(), fuente, tipo, valores));
}

// A name that already belongs to a table is refused. An existing view is dropped and recreated
// inside one transaction, so a failing CREATE leaves the old view in place. The sql text is
// inserted as given.
void BaseDatos::crearConsulta(const QString& n, const QString& sql) {
    verificarAbierta();
    const QString real = nombreReal(n);
    if (!real.isEmpty() && !existeConsulta(n)) throw ErrorBD(errbd::TablaExiste, textoErrorBD(errbd::TablaExiste, n));
    Transaccion t(*this);
    ejecutar(QStringLiteral("DROP VIEW IF EXISTS %1").arg(nombre(n)));
    ejecutar(QStringLiteral("CREATE VIEW %1 AS %2").arg(nombre(n), sql));
    t.confirmar();
}

void BaseDatos::borrarConsulta(const QString& n) {
    if (!existeConsulta(n)) throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, n));
    ejecutar(QStringLiteral("DROP VIEW %1").arg(nombre(n)));
}

// View names are compared without regard to case, as in nombreReal.
bool BaseDatos::existeConsulta(const QString& n) {
    return escalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"), {n})
               .toInt() > 0;
}

QStringList BaseDatos::tablas() {
    QStringList r;
    // ESCAPE makes the underscore literal. Since _ is a LIKE wildcard, without it names such as
    // "sqliteX" would be hidden as well.
    for (const auto& f : filas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")))
        r << f[0].toString();
    return r;
}

// Compares by upper case over the full table list, so only tables count here, not views.
bool BaseDatos::existeTabla(const QString& n) {
    const QString buscado = n.toUpper();
    for (const QString& t : tablas())
        if (t.toUpper() == buscado) return true;
    return false;
}

// Returns the name as stored, so callers can use its exact spelling; an empty string means no such
// table or view.
QString BaseDatos::nombreReal(const QString& tabla) {
    return escalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
                   {tabla})
        .toString();
}

QStringList BaseDatos::camposTabla(const QString& tabla) {
    const QString real = nombreReal(tabla);
    if (real.isEmpty()) throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, tabla));
    QStringList r;
    for (const auto& f : filas(QStringLiteral("PRAGMA table_info(%1)").arg(literal(real)))) r << f[1].toString();
    return r;
}

// First looks for an index named "<table>_<indice>" or named just indice. For example, table
// Clientes with index Nombre matches "Clientes_Nombre" or "Nombre". For "PrimaryKey" it then falls
// back to the automatic index whose origin is "pk", which an INTEGER PRIMARY KEY table does not
// have, so that case throws.
QString BaseDatos::indiceMotor(const QString& tabla, const QString& indice) {
    const QString real = nombreReal(tabla);
    if (real.isEmpty()) throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, tabla));
    const auto lista = filas(QStringLiteral("PRAGMA index_list(%1)").arg(literal(real)));
    const bool principal = indice.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
    const QString propio = real + QLatin1Char('_') + indice;
    for (const auto& f : lista)  // seq, name, unique, origin, partial
        if (f[1].toString().compare(propio, Qt::CaseInsensitive) == 0 ||
            f[1].toString().compare(indice, Qt::CaseInsensitive) == 0)
            return f[1].toString();
    if (principal)
        for (const auto& f : lista)
            if (f.size() > 3 && f[3].toString() == QLatin1String("pk")) return f[1].toString();
    throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, indice));
}

QStringList BaseDatos::camposIndice(const QString& tabla, const QString& indice) {
    const QString motor = indiceMotor(tabla, indice);
    QStringList r;
    // Column 2 of index_info is the indexed field's name, listed in index order.
    for (const auto& f : filas(QStringLiteral("PRAGMA index_info(%1)").arg(literal(motor)))) r << f[2].toString();
    return r;
}

// The outer level takes the write lock at BEGIN. Inner levels are savepoints named after the depth
// before the increment, so the second comenzar opens nivel1, and confirmar at depth 2 releases
// nivel1.
void BaseDatos::comenzar() {
    verificarAbierta();
    ejecutar(nivel_ == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT nivel%1").arg(nivel_));
    // The count grows only after the statement succeeds, so a failed BEGIN leaves nivel_
    // unchanged.
    ++nivel_;
}

void BaseDatos::confirmar() {
    if (nivel_ == 0) throw ErrorBD(3034, QStringLiteral("Intentó confirmar o deshacer una transacción sin haberla comenzado."));
    // If COMMIT or RELEASE throws, nivel_ is unchanged, so a following deshacer can still roll the
    // level back.
    ejecutar(nivel_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE nivel%1").arg(nivel_ - 1));
    --nivel_;
}

void BaseDatos::deshacer() {
    if (nivel_ == 0) throw ErrorBD(3034, QStringLiteral("Intentó confirmar o deshacer una transacción sin haberla comenzado."));
    // The level is removed before any rollback statement runs, so it is gone even if that rollback
    // throws.
    --nivel_;
    // Tras algunas fallas (disco lleno, sin memoria) el motor ya deshizo la transacción entera: no queda
    // tramo que deshacer, y el nivel de afuera lo sabrá al querer confirmar.
    if (sqlite3_get_autocommit(db_)) return;
    if (nivel_ == 0) {
        ejecutar(QStringLiteral("ROLLBACK"));
    } else {
        ejecutar(QStringLiteral("ROLLBACK TO nivel%1").arg(nivel_));
        // ROLLBACK TO keeps the savepoint open, so RELEASE is needed to remove it from the stack.
        ejecutar(QStringLiteral("RELEASE nivel%1").arg(nivel_));
    }
}

// The empty-file check mirrors abrir. The file name and key are bound values, and the probe read
// checks that the key fits. On failure the alias is detached, ignoring any detach error, before
// the original error is rethrown.
void BaseDatos::adjuntar(const QString& alias, const QString& archivo, const QString& conexion) {
    const QFileInfo info(archivo);
    if (!info.exists() || info.size() == 0)
        throw ErrorBD(errbd::ArchivoNoEncontrado, textoErrorBD(errbd::ArchivoNoEncontrado, archivo));
    try {
        ejecutar(QStringLiteral("ATTACH ? AS %1 KEY ?").arg(nombre(alias)), {archivo, claveDeConexion(conexion)});
        escalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(nombre(alias)));
    } catch (const ErrorBD& e) {
        try {
            ejecutar(QStringLiteral("DETACH %1").arg(nombre(alias)));
        } catch (const ErrorBD&) {
        }
        if (e.numero() == errbd::BaseDanada) throw ErrorBD(errbd::BaseDanada, textoErrorBD(errbd::BaseDanada, archivo));
        throw;
    }
}

void BaseDatos::separar(const QString& alias) { ejecutar(QStringLiteral("DETACH %1").arg(nombre(alias))); }

void BaseDatos::cambiarClave(const QString& nueva) {
    verificarAbierta();
    const QByteArray clave = utf8(nueva);
    const int rc = sqlite3_rekey(db_, clave.constData(), int(clave.size()));
    if (rc != SQLITE_OK) throw error(rc);
    // conexion_ changes only once the rekey has succeeded.
    conexion_ = QStringLiteral(";PWD=") + nueva;
}

int BaseDatos::versionUsuario() { return escalar(QStringLiteral("PRAGMA user_version")).toInt(); }

void BaseDatos::setVersionUsuario(int v) { ejecutar(QStringLiteral("PRAGMA user_version = %1").arg(v)); }

// Rolls back an unconfirmed level and swallows every exception, because this destructor may run
// while another exception is unwinding.
Transaccion::~Transaccion() {
    if (!terminada_) {
        try {
            db_.deshacer();
        } catch (...) {
        }
    }
}

void Transaccion::confirmar() {
    db_.confirmar();
    // Set only after the commit succeeds; a throwing commit leaves the destructor to roll back.
    terminada_ = true;
}

// correr runs each action under its label and says whether to go on. Opening the transaction goes
// through it too, and an early return destroys t, which rolls back. Before each step, a connection
// back in autocommit shows the engine has already discarded the transaction, so the step would
// otherwise write outside it.
bool enTransaccion(BaseDatos& bd, const QString& etiqueta, const std::vector<PasoTransaccion>& pasos,
                   const CorredorPasos& correr) {
    std::optional<Transaccion> t;
    // Sin transacción abierta (aunque el corredor haya elegido seguir) no se escribe nada.
    if (!correr(etiqueta, [&] { t.emplace(bd); }) || !t) return false;
    for (const PasoTransaccion& p : pasos) {
        const bool seguir = correr(p.etiqueta, [&] {
            if (sqlite3_get_autocommit(bd.manejador()))
                throw ErrorBD(errbd::SinEditar, QStringLiteral("La transacción se interrumpió; no se grabó ningún dato."));
            p.accion();
        });
        if (!seguir) return false;
    }
    // Stays false when correr's commit action does not finish, so the caller sees the data as not
    // saved.
    bool confirmada = false;
    correr(etiqueta, [&] {
        t->confirmar();
        confirmada = true;
    });
    return confirmada;
}

}  // namespace rvx
