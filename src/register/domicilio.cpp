/*
 * Provides helpers shared by the address forms: catalog lookups for streets and localities,
 * conversions between field texts, stored DOUBLE numbers and stored texts, and the three
 * required-field checks. Lookups return nothing when the code is absent. The conversions are used
 * both when reading rows and when writing them.
 */
#include "register/domicilio.h"

#include <cmath>

#include "core/basedatos.h"

namespace rvx::domicilio {

const QString kFaltaNombre = QStringLiteral("Ingrese Nombre o Razón Social");
const QString kFaltaCalle = QStringLiteral("Ingrese nombre de Calle");
const QString kFaltaLocalidad = QStringLiteral("Ingrese Código de Localidad");

namespace {
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

std::optional<QString> buscarCalle(BaseDatos& bd, qint64 codigo) {
    const auto filas = bd.filas(QStringLiteral("SELECT cNomCalle FROM [8264Call] WHERE nCodCalle = ?"), {double(codigo)});
    if (filas.isEmpty()) return std::nullopt;
    return texto(filas.first().value(0));
}

std::optional<Localidad> buscarLocalidad(BaseDatos& bd, qint64 codigo) {
    const auto filas = bd.filas(QStringLiteral("SELECT cNomLoc, nCodPost, cNomProv FROM [8264Loca] WHERE nCodLoc = ?"),
                                {double(codigo)});
    if (filas.isEmpty()) return std::nullopt;
    const auto& f = filas.first();
    // El código postal es un número guardado como DOUBLE: se muestra sin decimales ("5500", no "5500.0").
    const QString postal = f.value(1).isNull() ? QString() : QString::number(enteroGuardado(f.value(1)));
    return Localidad{codigo, texto(f.value(0)), postal, texto(f.value(2))};
}

// Every non-digit is dropped: "5001 " gives 5001 and " 12-3" gives 123. No digit gives nothing,
// and so does a digit string too long for qint64, because toLongLong fails.
std::optional<qint64> numeroDeCampo(const QString& s) {
    QString d;
    for (const QChar c : s)
        if (c.isDigit()) d.append(c);
    if (d.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 v = d.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// llround goes to the nearest integer, halves away from zero: 5500.0 gives 5500 and 2.5 gives 3.
qint64 enteroGuardado(const QVariant& v) { return v.isNull() ? 0 : qint64(std::llround(v.toDouble())); }

QString unBlancoSiVacio(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral(" ") : s; }

// Writing and reading differ: a blank name is saved as empty text, while a null read back becomes
// one blank.
QString calleAGuardar(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("") : s; }

QString calleGuardada(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : v.toString(); }

// Only the first failure is returned, in the order of the checks; an empty Validacion means
// Falta::Nada.
Validacion validar(const QString& razonSocial, const QString& nombreCalle, qint64 codigoLocalidad) {
    if (razonSocial.trimmed().isEmpty()) return {Falta::Nombre, kFaltaNombre};
    if (nombreCalle.trimmed().isEmpty()) return {Falta::Calle, kFaltaCalle};
    if (codigoLocalidad <= 0) return {Falta::Localidad, kFaltaLocalidad};
    return {};
}

}  // namespace rvx::domicilio
