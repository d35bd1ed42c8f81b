/*
 * Rounds, formats and parses amounts, and validates and formats C.U.I.T. numbers. All rounding
 * goes through redondearEscritura, which takes the shortest decimal text of the double and rounds
 * half away from zero on its digits, so Redondear, ImporteEnCentavos and formatearNumero agree on
 * every value. LeerImporte parses user text into a double according to the locale. The C.U.I.T.
 * checks share sumaPonderada over the first ten digits, and Cuit stores the number as an integer
 * and renders it as 11-digit text.
 */
#include "common/importes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rvx {

const QString kPesosCuit = QStringLiteral("5432765432");
const QString kCuitInvalido = QStringLiteral("C.U.I.T. inválido.");
const QString kCuitIngreseCorrecto = QStringLiteral("Ingrese Nro.Correcto");
const QString kCuitDigitoErroneo = QStringLiteral("dígito erróneo");

namespace {

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool soloDigitos(QStringView t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), esDigito); }

// Un número en decimal, sin signo en las cifras.
struct Decimal {
    bool negativo = false;
    QString entero;    // al menos una cifra
    QString fraccion;  // exactamente las cifras pedidas
    bool cero() const {
        return std::all_of(entero.begin(), entero.end(), [](QChar c) { return c == u'0'; }) &&
               std::all_of(fraccion.begin(), fraccion.end(), [](QChar c) { return c == u'0'; });
    }
};

// El único redondeo: la escritura decimal más corta que vuelve al mismo double, cortada en
// "decimales" cifras y subida en la mitad (lejos del cero, porque el signo va aparte).
Decimal redondearEscritura(double valor, int decimales) {
    Decimal d;
    d.negativo = valor < 0;
    // Shortest round-trip text in fixed notation: 1.005 gives "1.005", not the longer binary
    // expansion.
    const QString exacto = QString::number(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const int punto = int(exacto.indexOf(u'.'));
    d.entero = punto < 0 ? exacto : exacto.left(punto);
    d.fraccion = punto < 0 ? QString() : exacto.mid(punto + 1);
    if (d.fraccion.size() > decimales) {
        // Only the first dropped digit decides, so 1.0049 with two decimals stays 1.00.
        const bool subir = d.fraccion[decimales] >= u'5';
        d.fraccion.truncate(decimales);
        if (subir) {
            // The carry runs through integer and fraction digits together. For 2.675, "267"
            // becomes "268", which splits into "2" and "68". For 9.995, "999" becomes "000" and
            // the leftover carry prepends "1", giving "10" and "00".
            QString todo = d.entero + d.fraccion;
            int i = int(todo.size()) - 1;
            for (; i >= 0; --i) {
                if (todo[i] != u'9') {
                    todo[i] = QChar(todo[i].unicode() + 1);
                    break;
                }
                todo[i] = u'0';
            }
            if (i < 0) todo.prepend(u'1');
            d.entero = todo.left(todo.size() - decimales);
            d.fraccion = todo.right(decimales);
        }
    }
    // Pads short fractions, so 3 with two decimals gets fraccion "00".
    d.fraccion = d.fraccion.leftJustified(decimales, u'0');
    return d;
}

int sumaPonderada(QStringView diezDigitos) {
    int suma = 0;
    // Multiplies each of the first ten digits by the weight at the same position in kPesosCuit;
    // callers must pass at least ten digit characters.
    for (int i = 0; i < 10; ++i) suma += (diezDigitos[i].unicode() - u'0') * (kPesosCuit[i].unicode() - u'0');
    return suma;
}

// Cifras enteras con separadores de miles del locale: "1.234.567" → "1234567"; nada si los grupos
// no son de tres.
std::optional<QString> sinMiles(const QString& entero, const QString& miles) {
    // "1.234.567" splits into "1", "234" and "567" and joins to "1234567". "12.34" fails because a
    // group after the first has two digits, and a leading or trailing separator produces an empty
    // group.
    const QStringList grupos = entero.split(miles);
    for (int i = 0; i < grupos.size(); ++i)
        if (grupos[i].isEmpty() || grupos[i].size() > 3 || (i > 0 && grupos[i].size() != 3)) return std::nullopt;
    return grupos.join(QString());
}

}  // namespace

// ---- Redondeo ----

double Redondear(double valor, int decimales) {
    if (!std::isfinite(valor)) return valor;
    const Decimal d = redondearEscritura(valor, decimales);
    // Returning a literal 0.0 keeps a value that rounds to zero from coming back as -0.
    if (d.cero()) return 0.0;
    const double r = QLocale::c().toDouble(d.entero + u'.' + d.fraccion);
    return d.negativo ? -r : r;
}

qint64 ImporteEnCentavos(double importe) {
    if (!std::isfinite(importe)) return 0;
    // Más allá ya no caben en un qint64.
    if (std::fabs(importe) >= 9.2e16) return importe < 0 ? -std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::max();
    const Decimal d = redondearEscritura(importe, 2);
    // Integer and fraction digits are read as one integer: "2" + "68" is 268 centavos.
    const qint64 centavos = (d.entero + d.fraccion).toLongLong();
    return d.negativo ? -centavos : centavos;
}

// ---- Formato ----

QString formatearNumero(double valor, const QString& patron, const QLocale& locale) {
    if (!std::isfinite(valor)) return QString::number(valor);
    const int punto = int(patron.indexOf(u'.'));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const QString fraccion = punto < 0 ? QString() : patron.mid(punto + 1);
    // Only "0" marks a required digit. For "#,##0.00" this gives one required integer digit and
    // two required decimals, while rounding uses every place after the point, "0" and "#" alike.
    const int minEnteros = int(entero.count(u'0'));
    const int minDecimales = int(fraccion.count(u'0'));

    Decimal d = redondearEscritura(valor, int(fraccion.size()));
    // Taken before trailing zeros are trimmed, so a negative that rounds to zero, such as -0.001
    // with "0.00", prints without a minus sign.
    const bool cero = d.cero();
    while (d.fraccion.size() > minDecimales && d.fraccion.endsWith(u'0')) d.fraccion.chop(1);
    // With "#.##" and 0.5 the integer part is dropped, leaving the decimal point followed by "5".
    if (d.entero == QLatin1String("0") && minEnteros == 0) d.entero.clear();
    while (d.entero.size() < minEnteros) d.entero.prepend(u'0');
    if (entero.contains(u',')) {
        const QString sep = locale.groupSeparator();
        // Inserts a separator every three digits from the right: "1234567" gets one at 4 and then
        // at 1, giving "1.234.567" when the separator is a dot.
        for (int i = int(d.entero.size()) - 3; i > 0; i -= 3) d.entero.insert(i, sep);
    }
    QString r = d.entero;
    if (!d.fraccion.isEmpty()) r += locale.decimalPoint() + d.fraccion;
    if (d.negativo && !cero) r.prepend(locale.negativeSign());
    return r;
}

QString FormatoImporte(double valor) { return formatearNumero(valor, QStringLiteral("#,##0.00")); }

// ---- Lectura ----

std::optional<double> LeerImporte(const QString& texto, const QLocale& locale) {
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(u'-');
    if (negativo) t.remove(0, 1);
    const QString decimal = locale.decimalPoint(), miles = locale.groupSeparator();

    QString entero = t, fraccion;
    // Under es_AR, "1.234,50" splits at the comma into "1.234" and "50". Thousands separators are
    // removed only here, where the locale's decimal separator is present.
    qsizetype separador = t.indexOf(decimal);
    if (separador >= 0) {
        entero = t.left(separador);
        fraccion = t.mid(separador + decimal.size());
        if (entero.contains(miles)) {
            const auto cifras = sinMiles(entero, miles);
            if (!cifras) return std::nullopt;
            entero = *cifras;
        }
    } else if (decimal != QLatin1String(".") && (separador = t.indexOf(u'.')) >= 0) {
        entero = t.left(separador);
        fraccion = t.mid(separador + 1);
    }
    // Either side may be empty (".5" reads as 0.5), but not both, so "-" alone is rejected.
    if ((!entero.isEmpty() && !soloDigitos(entero)) || (!fraccion.isEmpty() && !soloDigitos(fraccion)) ||
        entero.size() + fraccion.size() == 0)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble((entero.isEmpty() ? QStringLiteral("0") : entero) + u'.' + fraccion, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // A "-" on a zero value still gives +0.
    return negativo && v != 0 ? -v : v;
}

// ---- C.U.I.T. ----

bool ValidarCuit(const QString& cuit) {
    // Requires exactly eleven digit characters, so dashes must already be removed.
    if (cuit.size() != 11 || !soloDigitos(cuit)) return false;
    // Once ceros pasarían la cuenta (resto 0, último dígito 0).
    if (std::all_of(cuit.begin(), cuit.end(), [](QChar c) { return c == u'0'; })) return false;
    const int resto = sumaPonderada(cuit) % 11;
    const int ultimo = cuit[10].unicode() - u'0';
    // Remainder 1 would need a verifier of 10, which one digit cannot hold, so such a number is
    // rejected. Remainder 0 needs a verifier of 0.
    if (resto == 1) return false;
    if (resto == 0) return ultimo == 0;
    return 11 - resto == ultimo;
}

QString ValidarCuitDigito(const QString& cuit) {
    // Only the first ten characters must be digits here; the eleventh is compared with the
    // computed verifier below.
    if (cuit.size() < 10 || !soloDigitos(QStringView(cuit).left(10))) return kCuitIngreseCorrecto;
    auto verificador = [](QStringView diez) {
        const int resto = sumaPonderada(diez) % 11;
        return resto == 0 ? 0 : 11 - resto;
    };
    int d = verificador(cuit);
    // A verifier of 10 comes from remainder 1. In that case the first two digits are replaced by
    // "23" and the verifier is computed again.
    if (d == 10) d = verificador(QString(QStringLiteral("23") + cuit.mid(2, 8)));
    // Con 10 caracteres falta el verificador: no coincide con nada.
    if (cuit.size() < 11 || !esDigito(cuit[10]) || cuit[10].unicode() - u'0' != d) return kCuitDigitoErroneo;
    return QString();
}

QString Cuit::sinSeparadores(const QString& texto) {
    QString d;
    for (const QChar c : texto)
        if (c != u'-' && !c.isSpace()) d += c;
    return d;
}

std::optional<Cuit> Cuit::deTexto(const QString& texto) {
    const QString d = sinSeparadores(texto);
    // Text with no characters left after stripping dashes and blanks, such as an empty mask, gives
    // an empty Cuit rather than an error.
    if (d.isEmpty()) return Cuit();
    if (d.size() > 11 || !soloDigitos(d)) return std::nullopt;
    return Cuit(d.toLongLong());
}

Cuit Cuit::deColumna(const QVariant& valor) {
    bool ok = false;
    const double v = valor.toDouble(&ok);
    // A value that is not numeric or lies outside 0..99999999999 becomes the empty Cuit; in-range
    // doubles are rounded to the nearest integer.
    if (valor.isNull() || !ok || !std::isfinite(v) || v < 0 || v > 99999999999.0) return Cuit();
    return Cuit(std::llround(v));
}

// Zero-padded to 11 digits, so a short number such as 123 still gives eleven characters.
QString Cuit::digitos() const { return QStringLiteral("%1").arg(numero_, 11, 10, QLatin1Char('0')); }

QString Cuit::conGuiones() const {
    const QString d = digitos();
    // Splits the 11 digits into groups of 2, 8 and 1.
    return d.left(2) + u'-' + d.mid(2, 8) + u'-' + d.right(1);
}

}  // namespace rvx
