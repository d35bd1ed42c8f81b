/*
 * Reads and writes "dd/MM/yyyy" dates from a masked field, treating a field with no digit at all
 * as empty rather than invalid.
 */
#include "common/fechas.h"

namespace rvx {

namespace {
const QString kFormato = QStringLiteral("dd/MM/yyyy");

bool sinCifras(const QString& texto) {
    for (const QChar c : texto)
        if (c.isDigit()) return false;
    return true;
}
}  // namespace

std::optional<QDate> LeerFecha(const QString& texto) {
    // Checked before trimming, so the blank mask gives nullopt. Text with digits must match the
    // format exactly, and an impossible day such as 30 February fails isValid.
    if (sinCifras(texto)) return std::nullopt;
    const QDate d = QDate::fromString(texto.trimmed(), kFormato);
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool FechaValidaOVacia(const QString& texto) { return sinCifras(texto) || LeerFecha(texto).has_value(); }

QString TextoFecha(const QDate& fecha) { return fecha.isValid() ? fecha.toString(kFormato) : QString(); }

}  // namespace rvx
