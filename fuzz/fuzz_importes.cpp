// Lo que el usuario o una orden escriben: importes, C.U.I.T., períodos y fechas. La entrada es un
// texto en UTF-8; su primer renglón y el resto sirven de par (año y mes, dos fechas, número y
// patrón). Además de no romperse, cada lectura cumple lo que su regla promete.
#include <QDate>
#include <QLocale>
#include <cmath>

#include "apoyo.h"
#include "common/fechas.h"
#include "common/importes.h"
#include "common/impresion.h"
#include "common/letras.h"
#include "common/validacion.h"

using namespace rvx;

namespace {

// Three locales with different separators: Argentina uses a decimal comma, the United States a
// decimal point, and C is the neutral one.
const QLocale kLocales[] = {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale(QLocale::English, QLocale::UnitedStates),
                            QLocale::c()};

// t is the first line and patron the rest; every locale that accepts t must read back its own
// "#,##0.00" output as the rounded value.
void importes(const QString& t, const QString& patron) {
    for (const QLocale& l : kLocales) {
        const auto v = LeerImporte(t, l);
        if (!v) continue;
        fuzz::exigir(std::isfinite(*v), "LeerImporte dio un número no finito");
        const double r = Redondear(*v);
        ImporteEnCentavos(*v);
        // Lo que se muestra con el formato de importe se vuelve a leer como el mismo importe redondeado.
        const QString visto = formatearNumero(*v, QStringLiteral("#,##0.00"), l);
        const auto releido = LeerImporte(visto, l);
        fuzz::exigir(releido && *releido == r, "un importe mostrado no se vuelve a leer igual");
        // An arbitrary pattern, cut to 40 characters; the result is ignored, only a crash counts.
        formatearNumero(*v, patron.left(40), l);
        // Values of 1e15 or more are skipped, so only smaller amounts are written in words.
        if (std::fabs(*v) < 1e15) ImporteEnLetras(r);
    }
    // Whatever importeDeOpcion accepts must match reading t with commas turned into points in the
    // C locale: "12,5" becomes "12.5", read as 12.5, and its rounding must equal the result.
    if (const auto v = importeDeOpcion(t)) {
        QString punto = t.trimmed();
        punto.replace(u',', u'.');
        const auto leido = LeerImporte(punto, QLocale::c());
        fuzz::exigir(leido && Redondear(*leido) == *v, "importeDeOpcion aceptó algo que no es ese importe");
    }
    NumeroParaSql(t);
    NumeroParaSql(t, u'.');
    NumeroParaSql(t, u',');
    // FiltrarTeclaDecimal takes the first character as the key, so empty text is skipped.
    if (!t.isEmpty()) {
        FiltrarTeclaDecimal(patron, t.front(), u',');
        FiltrarTeclaDecimal(patron, t.front(), u'.');
    }
}

// Checks that the three C.U.I.T. readers agree on the same text.
void cuits(const QString& t) {
    const bool valida = ValidarCuit(t);
    const QString aviso = ValidarCuitDigito(t);
    const auto c = Cuit::deTexto(t);
    if (valida) {
        fuzz::exigir(aviso.isEmpty(), "ValidarCuit y ValidarCuitDigito no coinciden");
        fuzz::exigir(c && c->digitos() == t && c->valido(), "una C.U.I.T. válida no se lee como tal");
    }
    if (c) {
        // Eleven digits and thirteen characters with hyphens, as in 20-12345678-6.
        fuzz::exigir(c->digitos().size() == 11 && c->conGuiones().size() == 13, "C.U.I.T. de más de once cifras");
        fuzz::exigir(Cuit::deTexto(c->conGuiones()) == c, "una C.U.I.T. con guiones no se vuelve a leer igual");
    }
    if (const auto o = cuitDeOpcion(t)) fuzz::exigir(o->valido(), "cuitDeOpcion aceptó una C.U.I.T. inválida");
}

// a is the first line and b the rest, used as the pair for differences and periods.
void fechas(const QString& a, const QString& b) {
    const auto fa = LeerFecha(a), fb = LeerFecha(b);
    FechaValidaOVacia(a);
    if (fa) {
        // A date that is read must be valid and read the same after being shown with TextoFecha.
        fuzz::exigir(fa->isValid() && LeerFecha(TextoFecha(*fa)) == fa, "una fecha mostrada no se vuelve a leer igual");
        UltimoDiaMesSiguiente(*fa);
        if (fb) DiasEntreFechas(*fa, *fb);
    }
    if (const auto o = fechaDeOpcion(a)) fuzz::exigir(o->isValid(), "fechaDeOpcion aceptó una fecha inválida");

    // Períodos.
    if (const auto p = periodoDeOpcion(a)) fuzz::exigir(p->mes >= 1 && p->mes <= 12, "período con un mes imposible");
    const int n = PeriodoNumerico(a, b);
    // n % 100 is the month, so 202603 gives 3; zero is also accepted.
    fuzz::exigir(n == 0 || (n % 100 >= 0 && n % 100 <= 12), "PeriodoNumerico con un mes imposible");
    ValidarMesAnio(Digitos(a));
    ValidarMesAnio(a);
    if (const auto r = RangoMes(a)) fuzz::exigir(r->first <= r->second, "rango de un mes al revés");
    cecBetween(a);
    bool ok = false;
    // Only text that parses wholly as an integer reaches FormatoPeriodo.
    const qint64 periodo = a.toLongLong(&ok);
    if (ok) FormatoPeriodo(periodo);
    CarpetaDeRuta(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    fuzz::iniciar();
    const QString todo = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(largo));
    // Invalid UTF-8 bytes become replacement characters; with no newline, b stays empty.
    const qsizetype corte = todo.indexOf(u'\n');
    const QString a = corte < 0 ? todo : todo.left(corte);
    const QString b = corte < 0 ? QString() : todo.mid(corte + 1);
    importes(a, b);
    cuits(a);
    fechas(a, b);
    return 0;
}
