/*
 * Loads a whole query result into memory as a navigable, editable record set over a BaseDatos. The
 * constructors turn the source into SQL, and cargar reads every row into filas_, keeping the rowid
 * of each row in the parallel idFila_ when a base table is known. Position, edit buffer and search
 * outcome all live in the object. Edits go through a buffer: agregar or editar fills it, setCampo
 * marks touched columns, and actualizar writes them by rowid and rereads the row; borrar deletes
 * by rowid and removes the row from both vectors.
 */
#include "core/rowset.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include <sqlite3.h>

namespace rvx {

namespace {
// Alias of the hidden rowid column; it is always selected first, and cargar strips it by position.
const QString kIdFila = QStringLiteral("__idfila__");

// Bool counts as a number, so true compares equal to 1.
bool esNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::Short: return true;
    default: return false;
    }
}

// Text counts as true only when it parses to a nonzero number: "2" is true, "abc" and null are
// false.
bool verdadero(const QVariant& v) {
    if (v.isNull()) return false;
    if (esNumero(v)) return v.toDouble() != 0.0;
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && d != 0.0;
}
}  // namespace

// Null and invalid values are equal only to each other. Numbers use a relative tolerance of at
// least 1e-9: 1000.0 and 1000.0000005 differ by 5e-7, below 1e-6, so they are equal. A number
// against unconvertible text is unequal, but "5" equals 5. Other text compares case-insensitively,
// so "ABC" equals "abc".
bool RowSet::mismosValores(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull() || !a.isValid(), nb = b.isNull() || !b.isValid();
    if (na || nb) return na && nb;
    if (esNumero(a) || esNumero(b)) {
        bool oka = false, okb = false;
        const double x = a.toDouble(&oka), y = b.toDouble(&okb);
        if (oka && okb) return x == y || std::fabs(x - y) < 1e-9 * std::max(1.0, std::fabs(x));
        return false;
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) return a.toByteArray() == b.toByteArray();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

RowSet::RowSet(std::shared_ptr<BaseDatos> bd, const QString& fuente, TipoRowSet tipo, const QVariantList& valores)
    : bd_(std::move(bd)), fuente_(fuente.trimmed()), tipo_(tipo), valores_(valores) {
    const bool editable = tipo_ == TipoRowSet::Tabla || tipo_ == TipoRowSet::Dynaset;
    // A single name with no spaces, bracketed or not: "[Clientes]" and "Clientes" both capture
    // Clientes, while a full SELECT does not match and is run as given.
    static const QRegularExpression soloNombre(QStringLiteral("^\\[?([^\\s\\[\\]]+)\\]?$"));
    const auto m = soloNombre.match(fuente_);
    if (m.hasMatch()) {
        const QString real = bd_->nombreReal(m.captured(1));
        if (real.isEmpty())
            throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, m.captured(1)));
        // Only Tabla and Dynaset over a real table (not a saved query) get tabla_ and the rowid
        // column that the rowid-based edits need; anything else is a plain SELECT *.
        if (editable && !bd_->existeConsulta(real)) {
            tabla_ = real;
            QString orden;
            if (tipo_ == TipoRowSet::Tabla) {
                // A failed PrimaryKey lookup is ignored and rows stay in engine order.
                try {
                    QStringList campos;
                    for (const QString& c : bd_->camposIndice(real, QStringLiteral("PrimaryKey"))) campos << BaseDatos::nombre(c);
                    if (!campos.isEmpty()) orden = QStringLiteral(" ORDER BY ") + campos.join(QStringLiteral(", "));
                } catch (const ErrorBD&) {
                }
            }
            sql_ = QStringLiteral("SELECT rowid AS %1, * FROM %2%3").arg(kIdFila, BaseDatos::nombre(real), orden);
        } else {
            sql_ = QStringLiteral("SELECT * FROM %1").arg(BaseDatos::nombre(real));
        }
    } else {
        sql_ = fuente_;
    }
    cargar();
}

// Always a Dynaset. Each key column is checked case-insensitively against the table before it is
// used for ordering. condicion is appended as raw SQL after WHERE, with valores bound to its
// placeholders.
RowSet::RowSet(std::shared_ptr<BaseDatos> bd, const QString& tabla, const QStringList& clave, const QString& condicion,
               const QVariantList& valores)
    : bd_(std::move(bd)), fuente_(tabla), tipo_(TipoRowSet::Dynaset), valores_(valores) {
    const QString real = bd_->nombreReal(tabla);
    if (real.isEmpty() || bd_->existeConsulta(real))
        throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, tabla));
    const QStringList columnas = bd_->camposTabla(real);
    QStringList orden;
    for (const QString& c : clave) {
        const auto igual = [&c](const QString& x) { return x.compare(c, Qt::CaseInsensitive) == 0; };
        if (std::none_of(columnas.begin(), columnas.end(), igual))
            throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, c));
        orden << BaseDatos::nombre(c);
    }
    tabla_ = real;
    clave_ = clave;
    sql_ = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kIdFila, BaseDatos::nombre(real));
    if (!condicion.trimmed().isEmpty()) sql_ += QStringLiteral(" WHERE ") + condicion;
    if (!orden.isEmpty()) sql_ += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    cargar();
}

void RowSet::cargar() {
    verificarAbierto();
    auto s = bd_->preparar(sql_);
    s->enlazar(valores_);
    // With tabla_ set, result column 0 is the rowid: it is skipped in the names and moved into
    // idFila_, so field i comes from result column i+1.
    const int desde = tabla_.isEmpty() ? 0 : 1;
    nombres_.clear();
    origenes_.clear();
    for (int i = desde; i < s->columnas(); ++i) {
        nombres_ << s->nombreColumna(i);
        // Columns not traced to tabla_ (expressions, joined tables) get an empty origin, so
        // setCampo rejects them and actualizar rereads them as NULL.
        origenes_ << (tabla_.isEmpty() || s->tablaColumna(i) != tabla_ ? QString() : s->origenColumna(i));
    }
    filas_.clear();
    idFila_.clear();
    while (s->paso(false)) {
        QVariantList f = s->fila();
        if (desde) idFila_.push_back(f.takeFirst().toLongLong());
        filas_.push_back(std::move(f));
    }
    modo_ = ModoEdicion::Ninguno;
    borradaActual_ = false;
    // An empty set starts at -1, so both bof and eof hold.
    pos_ = filas_.empty() ? -1 : 0;
}

void RowSet::verificarAbierto() const {
    if (!bd_ || !bd_->abierta())
        throw ErrorBD(3420, QStringLiteral("El objeto ya no es válido: el conjunto de registros está cerrado."));
}

void RowSet::verificarFilaActual() const {
    verificarAbierto();
    if (borradaActual_) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
    if (pos_ < 0 || pos_ >= cantidad()) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
}

// eof also holds one past the end: after siguiente from the last of 3 rows, pos_ is 3.
bool RowSet::eof() const { return filas_.empty() || pos_ >= cantidad(); }
bool RowSet::bof() const { return filas_.empty() || pos_ < 0; }

void RowSet::setPosicion(int p) {
    if (p < 0 || p >= cantidad()) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    pos_ = p;
    borradaActual_ = false;
}

// Row 2 of 4 (pos_ 1) gives 25.
double RowSet::porcentaje() const { return filas_.empty() || pos_ < 0 ? 0.0 : 100.0 * pos_ / cantidad(); }

void RowSet::setPorcentaje(double p) {
    if (filas_.empty()) return;
    // Truncated, then clamped: 100 on 4 rows gives 4, clamped to 3.
    setPosicion(std::clamp(int(p * cantidad() / 100.0), 0, cantidad() - 1));
}

void RowSet::primero() {
    verificarAbierto();
    borradaActual_ = false;
    pos_ = filas_.empty() ? -1 : 0;
}

void RowSet::ultimo() {
    verificarAbierto();
    borradaActual_ = false;
    // On an empty set this leaves pos_ at -1.
    pos_ = cantidad() - 1;
}

void RowSet::siguiente() {
    verificarAbierto();
    // After borrar, pos_ already names the following row, so siguiente only clears the flag; if
    // the deleted row was last, pos_ equals the count and eof holds.
    if (eof() && !borradaActual_) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    if (borradaActual_)
        borradaActual_ = false;  // tras borrar, la posición ya señala a la fila siguiente
    else
        ++pos_;
}

void RowSet::anterior() {
    verificarAbierto();
    if (bof() && !borradaActual_) throw ErrorBD(errbd::SinRegistroActual, textoErrorBD(errbd::SinRegistroActual));
    borradaActual_ = false;
    --pos_;
}

int RowSet::indiceCampo(const QString& nombre) const {
    QString n = nombre;
    // Qualifier and brackets are stripped, so "t.[Nombre]" finds column "nombre"; only the part
    // after the last dot is kept.
    const int punto = n.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) n = n.mid(punto + 1);
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (int i = 0; i < nombres_.size(); ++i)
        if (nombres_[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RowSet::campo(int i) const {
    if (i < 0 || i >= nombres_.size())
        throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, QString::number(i)));
    // While editing, reads come from the buffer, so values set but not yet saved are visible and
    // no current-row check is made.
    if (modo_ != ModoEdicion::Ninguno) return bufer_[i];
    verificarFilaActual();
    return filas_[size_t(pos_)][i];
}

QVariant RowSet::valor(int fila, int i) const {
    // Out of range gives an invalid QVariant instead of an error.
    if (fila < 0 || fila >= cantidad() || i < 0 || i >= nombres_.size()) return {};
    return filas_[size_t(fila)][i];
}

QVariant RowSet::campo(const QString& nombre) const {
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, nombre));
    return campo(i);
}

void RowSet::setCampo(const QString& nombre, const QVariant& valor) {
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, nombre));
    if (modo_ == ModoEdicion::Ninguno) throw ErrorBD(errbd::SinEditar, textoErrorBD(errbd::SinEditar));
    // Only columns traced to tabla_ can be set.
    if (origenes_[i].isEmpty())
        throw ErrorBD(3164, QStringLiteral("No se puede actualizar el campo '%1'.").arg(nombre));
    bufer_[i] = valor;
    tocado_[size_t(i)] = true;
}

void RowSet::agregar() {
    verificarAbierto();
    if (!actualizable()) throw ErrorBD(3027, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
    modo_ = ModoEdicion::Agregando;
    // Starts all null with nothing touched; untouched columns are left out of the INSERT, so table
    // defaults apply.
    bufer_ = QVariantList();
    for (int i = 0; i < nombres_.size(); ++i) bufer_ << QVariant();
    tocado_.assign(size_t(nombres_.size()), false);
}

void RowSet::editar() {
    if (!actualizable()) throw ErrorBD(3027, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
    verificarFilaActual();
    modo_ = ModoEdicion::Editando;
    // The buffer starts as a copy of the current row.
    bufer_ = filas_[size_t(pos_)];
    tocado_.assign(size_t(nombres_.size()), false);
}

void RowSet::cancelar() {
    modo_ = ModoEdicion::Ninguno;
    bufer_.clear();
    tocado_.clear();
}

void RowSet::actualizar() {
    verificarAbierto();
    if (modo_ == ModoEdicion::Ninguno) throw ErrorBD(errbd::SinEditar, textoErrorBD(errbd::SinEditar));
    QStringList columnasTodas;
    // Reread query lists table columns in field order with NULL for the rest, so its row has the
    // same shape as an entry in filas_.
    for (const QString& o : origenes_) columnasTodas << (o.isEmpty() ? QStringLiteral("NULL") : BaseDatos::nombre(o));
    const QString releer = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columnasTodas.join(QStringLiteral(", ")),
                                                                                  BaseDatos::nombre(tabla_));
    QStringList asignados;
    QVariantList valores;
    for (int i = 0; i < nombres_.size(); ++i)
        if (tocado_[size_t(i)]) {
            asignados << BaseDatos::nombre(origenes_[i]);
            valores << bufer_[i];
        }
    if (modo_ == ModoEdicion::Agregando) {
        QString sql;
        // With nothing touched, a row made entirely of defaults is inserted.
        if (asignados.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(BaseDatos::nombre(tabla_));
        } else {
            QStringList marcas;
            for (int i = 0; i < asignados.size(); ++i) marcas << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(BaseDatos::nombre(tabla_), asignados.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        }
        bd_->ejecutar(sql, valores);
        // The new row is appended at the end whatever the sort order; pos_ only moves from -1 to
        // 0.
        const qint64 id = sqlite3_last_insert_rowid(bd_->manejador());
        auto s = bd_->preparar(releer);
        s->enlazar(1, id);
        s->paso();
        filas_.push_back(s->fila());
        idFila_.push_back(id);
        if (pos_ < 0) pos_ = 0;
    } else {
        const qint64 id = idFila_[size_t(pos_)];
        {
            auto s = bd_->preparar(releer);
            s->enlazar(1, id);
            // Optimistic check: the stored row is reread and each table column is compared with
            // the loaded copy; a missing row or any difference throws before the UPDATE, leaving
            // edit mode and the buffer intact.
            if (!s->paso()) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
            const QVariantList actual = s->fila();
            const QVariantList& leida = filas_[size_t(pos_)];
            for (int i = 0; i < actual.size(); ++i)
                if (!origenes_[i].isEmpty() && !mismosValores(actual[i], leida[i]))
                    throw ErrorBD(errbd::CambiadoPorOtro, textoErrorBD(errbd::CambiadoPorOtro));
        }
        // With nothing touched nothing is written, but the row is still refreshed from the table.
        if (!asignados.isEmpty()) {
            QStringList sets;
            for (const QString& a : asignados) sets << a + QStringLiteral(" = ?");
            valores << id;
            bd_->ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(BaseDatos::nombre(tabla_), sets.join(QStringLiteral(", "))),
                          valores);
        }
        auto s = bd_->preparar(releer);
        s->enlazar(1, id);
        // If the row vanished after the update, the old copy stays.
        if (s->paso()) filas_[size_t(pos_)] = s->fila();
    }
    cancelar();
}

void RowSet::borrar() {
    if (!actualizable()) throw ErrorBD(3027, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
    verificarFilaActual();
    const int n = bd_->ejecutar(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(BaseDatos::nombre(tabla_)),
                                {idFila_[size_t(pos_)]});
    // Zero rows deleted means the row was already gone.
    if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
    // Both vectors shrink together to stay parallel; pos_ now names the following row, which
    // borradaActual_ records.
    filas_.erase(filas_.begin() + pos_);
    idFila_.erase(idFila_.begin() + pos_);
    borradaActual_ = true;
}

// desdeValores is the 1-based parameter number of the first column; the reset lets the same
// statement be evaluated again for each row.
bool RowSet::cumple(Sentencia& s, int fila, int desdeValores) {
    sqlite3_reset(s.manejador());
    const QVariantList& f = filas_[size_t(fila)];
    for (int i = 0; i < f.size(); ++i) s.enlazar(desdeValores + i, f[i]);
    return s.paso() && verdadero(s.valor(0));
}

bool RowSet::buscar(const QString& criterio, const QVariantList& valores, int desde, int paso) {
    verificarAbierto();
    // Cada fila se evalúa como una subconsulta de una fila con sus valores enlazados, así el criterio
    // sigue la sintaxis y las comparaciones del motor y ningún valor pasa por el texto SQL.
    QStringList cols;
    for (int i = 0; i < nombres_.size(); ++i)
        cols << QStringLiteral("?%1 AS %2").arg(valores.size() + 1 + i).arg(BaseDatos::nombre(nombres_[i]));
    // With criterio "Precio > ?1", one value and columns Precio and Nombre, this builds SELECT
    // (Precio > ?1) FROM (SELECT ?2 AS Precio, ?3 AS Nombre), and each row's values go to ?2 and
    // ?3.
    auto s = bd_->preparar(QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(criterio, cols.join(QStringLiteral(", "))));
    s->enlazar(valores);
    // The scan stops at either end; when nothing matches, pos_ is unchanged and sinCoincidencia_
    // is set.
    for (int i = desde; i >= 0 && i < cantidad(); i += paso)
        if (cumple(*s, i, int(valores.size()) + 1)) {
            pos_ = i;
            borradaActual_ = false;
            sinCoincidencia_ = false;
            return true;
        }
    sinCoincidencia_ = true;
    return false;
}

bool RowSet::buscarPrimero(const QString& c, const QVariantList& v) { return buscar(c, v, 0, 1); }
// On an empty set the start is -1 and nothing is scanned.
bool RowSet::buscarUltimo(const QString& c, const QVariantList& v) { return buscar(c, v, cantidad() - 1, -1); }
bool RowSet::buscarSiguiente(const QString& c, const QVariantList& v) {
    // After a deletion pos_ already names the next row, so the search starts there instead of
    // skipping it.
    return buscar(c, v, borradaActual_ ? pos_ : pos_ + 1, 1);
}
bool RowSet::buscarAnterior(const QString& c, const QVariantList& v) { return buscar(c, v, pos_ - 1, -1); }

bool RowSet::buscarClave(const QVariantList& valores) {
    verificarAbierto();
    if (tabla_.isEmpty()) throw ErrorBD(3251, QStringLiteral("La operación no es válida para este tipo de objeto."));
    // Uses the key given to the second constructor, or else the PrimaryKey fields; only the first
    // min(values, key fields) are compared.
    const QStringList clave = clave_.isEmpty() ? bd_->camposIndice(tabla_, QStringLiteral("PrimaryKey")) : clave_;
    std::vector<int> indices;
    for (int i = 0; i < valores.size() && i < clave.size(); ++i) {
        const int k = indiceCampo(clave[i]);
        if (k < 0) throw ErrorBD(errbd::ElementoNoEncontrado, textoErrorBD(errbd::ElementoNoEncontrado, clave[i]));
        indices.push_back(k);
    }
    for (int f = 0; f < cantidad(); ++f) {
        bool igual = true;
        for (size_t j = 0; j < indices.size() && igual; ++j) {
            const QVariant& v = valores[int(j)];
            // A null search value never matches, and text compares case-insensitively.
            igual = !v.isNull() && mismosValores(filas_[size_t(f)][indices[j]], v);
        }
        if (igual) {
            pos_ = f;
            borradaActual_ = false;
            sinCoincidencia_ = false;
            return true;
        }
    }
    sinCoincidencia_ = true;
    return false;
}

// Reruns the same SQL with the same values, which drops any pending edit and returns to the first
// row.
void RowSet::reconsultar() { cargar(); }

void RowSet::cerrar() {
    // Dropping bd_ makes every later call to verificarAbierto fail.
    bd_.reset();
    filas_.clear();
    idFila_.clear();
    pos_ = -1;
}

}  // namespace rvx
