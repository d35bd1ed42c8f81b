/*
 * Writes an amount in Spanish words, the way the printed forms word it. The amount is rounded to
 * whole centavos and split into the integer part and the centavos. The integer part is cut into
 * groups of three digits, and each group is spelled by the same three helpers: hundreds, tens and
 * units. The group words are then joined with "mil" and "millon"/"millones". The centavos reuse
 * the tens and units helpers.
 */
#include "common/letras.h"

#include <array>

#include "common/importes.h"

namespace rvx {

namespace {

constexpr qint64 kMaximoCentavos = 99999999999999;  // 999.999.999.999,99

const std::array<const char*, 10> kCentenas = {"",           "ciento",      "doscientos", "trescientos",
                                               "cuatrocientos", "quinientos", "seiscientos", "setecientos",
                                               "ochocientos", "novecientos"};
const std::array<const char*, 10> kDecenas = {"",        "",        "",         "treinta", "cuarenta",
                                              "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const std::array<const char*, 10> kOnceADiecinueve = {"",       "once",      "doce",       "trece",     "catorce",
                                                      "quince", "dieciseis", "diecisiete", "dieciocho", "diecinueve"};
const std::array<const char*, 10> kUnidades = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};

// For t == 1 with u != 0 this returns nothing, so unidades() supplies the word from
// kOnceADiecinueve. Twenty fuses with the unit: 21 gives "veinti" + "un " = "veintiun ".
QString decenas(int t, int u) {
    switch (t) {
    case 0: return {};
    case 1: return u == 0 ? QStringLiteral("diez ") : QString();  // de once a diecinueve se ocupan las unidades
    case 2: return u == 0 ? QStringLiteral("veinte ") : QStringLiteral("veinti");
    default: return QLatin1String(kDecenas[t]) + (u != 0 ? QLatin1String(" y ") : QLatin1String(" "));
    }
}

QString unidades(int t, int u) {
    if (u == 0) return {};
    if (t == 1) return QLatin1String(kOnceADiecinueve[u]) + QLatin1Char(' ');
    return QLatin1String(kUnidades[u]) + QLatin1Char(' ');
}

QString centenas(int h, int t, int u) {
    if (h == 0) return {};
    // "cien" is only for exactly 100. For 101, t and u are not both zero, so it gives "ciento un
    // ".
    if (h == 1 && t == 0 && u == 0) return QStringLiteral("cien ");
    return QLatin1String(kCentenas[h]) + QLatin1Char(' ');
}

// Takes a value from 0 to 999 and returns an empty string for 0. A non-empty result ends in a
// space, so the pieces can be joined directly.
QString grupoEnLetras(int grupo) {
    const int h = grupo / 100, t = grupo / 10 % 10, u = grupo % 10;
    return centenas(h, t, u) + decenas(t, u) + unidades(t, u);
}

}  // namespace

QString ImporteEnLetras(double importe) {
    qint64 total = ImporteEnCentavos(importe);
    // The sign is dropped, and anything above the maximum is capped at it.
    if (total < 0) total = -total;
    if (total > kMaximoCentavos) total = kMaximoCentavos;

    const qint64 entero = total / 100;
    const int centavos = static_cast<int>(total % 100);
    // Grupos de tres cifras desde la derecha: unidades, miles, millones, miles de millones.
    const int g1 = static_cast<int>(entero % 1000), g2 = static_cast<int>(entero / 1000 % 1000);
    const int g3 = static_cast<int>(entero / 1000000 % 1000), g4 = static_cast<int>(entero / 1000000000);

    QString r;
    if (entero == 0) {
        r = QStringLiteral("cero ");
    } else {
        r += grupoEnLetras(g4);
        if (g4 != 0) r += QStringLiteral("mil ");
        r += grupoEnLetras(g3);
        if (g3 != 0 || g4 != 0) r += (g4 == 0 && g3 == 1) ? QStringLiteral("millon ") : QStringLiteral("millones ");
        r += grupoEnLetras(g2);
        if (g2 != 0) r += QStringLiteral("mil ");
        r += grupoEnLetras(g1);
    }
    r += QStringLiteral("con ");
    // Whole centavos only: 0,01 gives "con un centavo." in the singular, and 0,00 gives "con cero
    // centavos.".
    if (centavos == 0)
        r += QStringLiteral("cero ");
    else
        r += decenas(centavos / 10, centavos % 10) + unidades(centavos / 10, centavos % 10);
    r += QStringLiteral("centavo");
    if (centavos != 1) r += QLatin1Char('s');
    r += QLatin1Char('.');
    // r is never empty here, and its first character is always a letter.
    r[0] = r[0].toUpper();
    return r;
}

}  // namespace rvx
