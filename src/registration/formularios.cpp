/*
 * Builds the fixed-width text behind the registration forms' PDF417 codes, reads stored addresses
 * back, and supplies the code lists that screens show and reports join on. RenglonPDF appends
 * field by field and records only the first failure, so callers check fallo() once after the last
 * field. avisarSiCalleNoCabe recognises the street-code failure by the opening words that
 * calleNoCabe produces. reflejarListas rebuilds the three cbon tables from the same lists the
 * screens use, under one Transaccion that is confirmed after the last table.
 */
#include "registration/formularios.h"

#include <cmath>

#include "common/codigos.h"
#include "common/errores.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "core/mensajes.h"
#include "register/domicilio.h"

namespace rvx::inscripcion {

namespace {

const QStringList kMeses{QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
                         QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                         QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};

// A value counts as empty when it is null or only blanks, so a stored blank string is encoded
// exactly like a null.
bool vacio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Drops and recreates the table, then gives each entry the code primerCodigo plus its index. With
// primerCodigo 0, "1 - Responsable Inscripto" gets Code 0.
void llenarTabla(BaseDatos& bd, const QString& tabla, const QStringList& entradas, int primerCodigo) {
    const QString n = BaseDatos::nombre(tabla);
    bd.ejecutar(QStringLiteral("DROP TABLE IF EXISTS %1").arg(n));
    bd.ejecutar(QStringLiteral("CREATE TABLE %1 (Code DOUBLE, [Desc] TEXT(60))").arg(n));
    for (int i = 0; i < entradas.size(); ++i)
        bd.ejecutar(QStringLiteral("INSERT INTO %1 (Code, [Desc]) VALUES (?, ?)").arg(n), {double(primerCodigo + i), entradas[i]});
}

}  // namespace

// ------------------------------------------------------------------ renglones del PDF417

void RenglonPDF::numero(const QVariant& valor, int ancho, const QString& que) {
    if (vacio(valor)) {
        texto_ += QString(ancho, QLatin1Char('0'));
        return;
    }
    // Rounds to the nearest integer and keeps only the magnitude. For example, -12.6 gives "13",
    // which at width 5 becomes "00013".
    const qint64 n = qint64(std::llround(valor.toDouble()));
    const QString cifras = QString::number(n < 0 ? -n : n);
    if (cifras.size() > ancho) {
        // Only the first overflow is kept as the reason; later fields still append, so every later
        // field stays at its offset.
        if (motivo_.isEmpty())
            motivo_ = QStringLiteral("El valor %1%2 tiene más de %3 cifras.").arg(n).arg(que.isEmpty() ? QString() : QStringLiteral(" (") + que + QStringLiteral(")")).arg(ancho);
        // An overflowing value becomes zeros of its full width rather than being cut, so no wrong
        // code reaches the text.
        texto_ += QString(ancho, QLatin1Char('0'));
        return;
    }
    texto_ += cifras.rightJustified(ancho, QLatin1Char('0'));
}

void RenglonPDF::texto(const QVariant& valor, int ancho, bool entero) {
    // Without entero, a long text is cut to ancho without complaint. With entero, the first such
    // text fails the row, and it is still cut so the length stays fixed.
    const QString t = valor.isNull() ? QString() : valor.toString();
    if (entero && t.size() > ancho && motivo_.isEmpty())
        motivo_ = QStringLiteral("«%1» tiene más de %2 caracteres.").arg(t).arg(ancho);
    texto_ += t.left(ancho).leftJustified(ancho, QLatin1Char(' '));
}

void RenglonPDF::fecha(const QVariant& valor) {
    // Only the first ten characters are parsed as ISO, so a stored value with a time part still
    // reads. Anything unparsable writes eight zeros.
    const QDate d = valor.isNull() ? QDate() : QDate::fromString(valor.toString().left(10), Qt::ISODate);
    texto_ += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

void RenglonPDF::domicilio(const QVariantList& fila, int desde, bool entero) {
    // The widths add up to 77. The fields at positions 0, 3 and 8 are numeric and all others are
    // text.
    const int anchos[] = {4, 22, 15, 5, 2, 3, 6, 15, 5};
    for (int k = 0; k < 9; ++k) {
        const QVariant& v = fila.value(desde + k);
        if (k == 0 || k == 3 || k == 8) numero(v, anchos[k]);
        else texto(v, anchos[k], entero);
    }
}

QString calleNoCabe(qint64 codigo) {
    return QStringLiteral("El código de calle %1 no cabe en las cuatro cifras del código PDF417 del formulario.\n"
                          "Elija la calle con un código de hasta cuatro cifras o escríbala con código 0.")
        .arg(codigo);
}

bool avisarSiCalleNoCabe(const QString& motivo, const QString& titulo) {
    // The first three space-separated words of the calleNoCabe message do not depend on the code,
    // so comparing them with the start of the reason identifies this failure.
    if (!motivo.startsWith(calleNoCabe(0).section(QLatin1Char(' '), 0, 2))) return false;
    cursorNormal();
    mostrarMensaje(motivo, Icono::Critico, Botones::Aceptar, titulo);
    return true;
}

bool guardarPDF417(BaseDatos& bd, const QString& cuit, const QString& datos, const QString& titulo, bool* codificado) {
    // codificado is set before any early return so the caller can tell an encoder rejection from
    // an image failure.
    const bool aceptado = CodificarPDF417(datos);
    if (codificado) *codificado = aceptado;
    if (!aceptado) return false;
    ManejadorEstandar imagen(titulo, QStringLiteral("ImagenPDF"));
    return imagen.paso([&] { GuardarImagenPDF(bd, cuit); });
}

domicilio::Domicilio domicilioGuardado(BaseDatos& bd, const QVariantList& f, int desde) {
    // The column order here places the number third and barrio fourth, unlike the PDF417 address
    // layout in RenglonPDF::domicilio.
    const auto texto = [&](int i) { return f.value(desde + i).isNull() ? QString() : f.value(desde + i).toString(); };
    const auto numero = [&](int i) { return domicilio::enteroGuardado(f.value(desde + i)); };
    domicilio::Domicilio d;
    d.codigoCalle = numero(0);
    d.nombreCalle = texto(1);
    d.numero = numero(2);
    d.barrio = texto(3);
    d.piso = texto(4);
    d.depto = texto(5);
    d.estacionPostal = texto(6);
    d.telefono = texto(7);
    // A locality code that buscarLocalidad does not find is replaced by 0.
    d.codigoLocalidad = domicilio::buscarLocalidad(bd, numero(8)) ? numero(8) : 0;
    return d;
}

// ------------------------------------------------------------------ listas

QStringList formasJuridicas() {
    return {QStringLiteral("1 - Unipersonal"),
            QStringLiteral("2 - Sociedad de hecho"),
            QStringLiteral("3 - Colectiva"),
            QStringLiteral("4 - Comandita simple"),
            QStringLiteral("5 - Sociedad Anónima"),
            QStringLiteral("6 - Capital e Industria"),
            QStringLiteral("7 - Responsabilidad Limitada"),
            QStringLiteral("8 - Asociación"),
            QStringLiteral("9 - Fundación"),
            QStringLiteral("10 - Cooperativa"),
            QStringLiteral("11 - Economía Mixta"),
            QStringLiteral("12 - En Formación"),
            QStringLiteral("13 - Empresa del estado"),
            QStringLiteral("14 - Organismo Público"),
            QStringLiteral("15 - UC/Participación Estatal Mayoritaria"),
            QStringLiteral("16 - U.T.E."),
            QStringLiteral("17 - Otros")};
}

QStringList tiposDocumento() {
    return {QStringLiteral("1 - DNI"), QStringLiteral("2 - LC"), QStringLiteral("3 - LE"), QStringLiteral("4 - Otros")};
}

QStringList regimenesIva() {
    return {QStringLiteral("1 - Responsable Inscripto"), QStringLiteral("2 - Responsable No Inscripto"),
            QStringLiteral("3 - Exento"), QStringLiteral("4 - Monotributista")};
}

QString textoRegimen(int tipoIva) {
    const QStringList l = regimenesIva();
    // Values outside 1 to 4 give an empty string. mid(4) drops the four-character "N - " prefix of
    // these one-digit codes.
    if (tipoIva < 1 || tipoIva > l.size()) return QString();
    return l[tipoIva - 1].mid(4);
}

void reflejarListas(BaseDatos& bd) {
    Transaccion t(bd);
    llenarTabla(bd, QStringLiteral("cbonForJuridica"), formasJuridicas(), 1);
    llenarTabla(bd, QStringLiteral("cbonTipoDocum"), tiposDocumento(), 1);
    llenarTabla(bd, QStringLiteral("cbonTipoIVA"), regimenesIva(), 0);
    t.confirmar();
}

QList<Impuesto> leerImpuestos(BaseDatos& bd) {
    QList<Impuesto> lista;
    // The ORDER BY rowid keeps the table's stored order, which the report formulas follow.
    for (const auto& f : bd.filas(QStringLiteral("SELECT nImpuesto, cDescImpu FROM Impuesto ORDER BY rowid")))
        lista.append({int(domicilio::enteroGuardado(f.value(0))), f.value(1).toString()});
    return lista;
}

// ------------------------------------------------------------------ campos con forma propia

std::optional<int> leerCierreEjercicio(const QString& texto) {
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 2) return std::nullopt;
    bool ok = false;
    const int dia = partes[0].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const QString m = partes[1].trimmed().toLower();
    // A month name is matched by its first three letters, but only a text of exactly three letters
    // is accepted that way; anything else must be a number. For example, "31/dic" gives month 12,
    // while "31/diciembre" fails.
    int mes = int(kMeses.indexOf(m.left(3))) + 1;
    if (mes == 0 || m.size() != 3) {
        mes = m.toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // 1999 is not a leap year, so 29/02 is rejected; a month outside 1 to 12 or an impossible day
    // also makes the date invalid.
    if (!QDate(1999, mes, dia).isValid()) return std::nullopt;
    // For 31/12 this gives 31 × 100 + 12 = 3112.
    return dia * 100 + mes;
}

QString textoCierreEjercicio(int valor) {
    const int dia = valor / 100, mes = valor % 100;
    // 3112 splits into day 31 and month 12 and shows as "31/dic". Zero, negatives or an impossible
    // date give an empty string.
    if (valor <= 0 || !QDate(1999, mes, dia).isValid()) return QString();
    return QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(kMeses[mes - 1]);
}

QString conBarra(const QString& digitos) {
    if (digitos.size() < 2) return digitos;
    // Puts the bar before the last digit, so "1234567" becomes "123456/7". Fewer than two
    // characters are returned unchanged.
    return digitos.left(digitos.size() - 1) + QLatin1Char('/') + digitos.right(1);
}

QString conBarra(qint64 numero) { return numero == 0 ? QString() : conBarra(QString::number(numero)); }

}  // namespace rvx::inscripcion
