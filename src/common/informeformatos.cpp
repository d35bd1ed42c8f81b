// Fórmulas y formatos de los campos del motor de informes (declarados en informes.h).
#include "common/informes.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace rvx {

// ----------------------------------------------------------------------------- fórmulas

bool interpretarFormula(const QString& texto, QString* nombre, QString* valor, QString* motivo) {
    const QString t = texto.trimmed();
    nombre->clear();
    valor->clear();
    // Empty text or an empty quoted pair is accepted with name and value cleared; the caller skips
    // an empty name, so such a formula changes nothing.
    if (t.isEmpty() || t == QLatin1String("''") || t == QLatin1String("\"\"")) return true;
    // The name must start with a letter or underscore; everything after the first "=" is captured,
    // line breaks included.
    static const QRegularExpression forma(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto m = forma.match(t);
    // When an "=" is present, it was the name part that failed the pattern.
    if (!m.hasMatch()) {
        *motivo = t.contains(QLatin1Char('=')) ? QStringLiteral("el nombre de la fórmula no es válido")
                                               : QStringLiteral("falta el signo «=» entre el nombre y el valor");
        return false;
    }
    const QString resto = m.captured(2).trimmed();
    if (resto.isEmpty()) {
        *motivo = QStringLiteral("falta el valor después del signo «=»");
        return false;
    }
    // Bare numbers such as "-12" or "3.50" need no quotes; "1,5" or "+3" fall through and must be
    // quoted.
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (numero.match(resto).hasMatch()) {
        *nombre = m.captured(1);
        *valor = resto;
        return true;
    }
    // resto is not empty here, so front() always has a character.
    const QChar comilla = resto.front();
    if (comilla != QLatin1Char('\'') && comilla != QLatin1Char('"')) {
        *motivo = QStringLiteral("el valor va entre comillas simples: Nombre='valor'");
        return false;
    }
    QString v;
    int i = 1;
    bool cerrado = false;
    // A doubled quote stands for one, so 'O''Brien' gives O'Brien; the loop stops at the first
    // single quote.
    while (i < resto.size()) {
        if (resto[i] == comilla) {
            if (i + 1 < resto.size() && resto[i + 1] == comilla) {
                v += comilla;
                i += 2;
                continue;
            }
            cerrado = true;
            ++i;
            break;
        }
        v += resto[i++];
    }
    if (!cerrado) {
        *motivo = QStringLiteral("falta la comilla que cierra el valor");
        return false;
    }
    // Text after the closing quote is rejected, e.g. 'a' 'b'.
    if (i < resto.size()) {
        *motivo = QStringLiteral("sobra texto después de la comilla que cierra el valor");
        return false;
    }
    *nombre = m.captured(1);
    *valor = v;
    return true;
}

// ----------------------------------------------------------------------------- formatos

QString formatearFecha(const QVariant& valor, const QString& patron) {
    QDate fecha;
    if (valor.typeId() == QMetaType::QDate) {
        fecha = valor.toDate();
    } else if (valor.typeId() == QMetaType::QDateTime) {
        fecha = valor.toDateTime().date();
    } else {
        // Values that are not QDate or QDateTime are read as "YYYY-MM-DD", optionally followed by
        // a time.
        const QString t = valor.toString().trimmed();
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
        if (const auto m = iso.match(t); m.hasMatch())
            fecha = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Text that is not ISO, or names an impossible day, is printed as it came (trimmed).
        if (!fecha.isValid()) return t;
    }
    if (!fecha.isValid()) return valor.toString();
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(fecha, patron);
}

QString textoDeValor(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole doubles under 1e15 print without decimals (25.0 gives "25"); others use 15
        // significant digits (0.1 gives "0.1").
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    // Blob columns such as images give no text.
    if (v.typeId() == QMetaType::QByteArray) return {};
    return v.toString();
}

QString aplicarMascara(const QVariant& valor, const QString& mascara) {
    QString digitos;
    // Only the digits are kept: "20-12345678-3" gives "20123456783".
    for (const QChar c : textoDeValor(valor))
        if (c.isDigit()) digitos += c;
    const int lugares = int(mascara.count(QLatin1Char('#')));
    // More digits than '#' places gives empty; textoDe then warns and prints the plain value.
    if (digitos.size() > lugares) return {};
    // Missing places are filled with leading zeros: 123 with mask "##-###" gives "00123", then
    // "00-123".
    digitos = digitos.rightJustified(lugares, QLatin1Char('0'));
    QString r;
    int i = 0;
    for (const QChar c : mascara) r += c == QLatin1Char('#') ? digitos[i++] : c;
    return r;
}

QString textoDeValores(const QVariant& valor, const QString& valores) {
    const QString t = textoDeValor(valor);
    bool esNumero = false;
    const double n = t.toDouble(&esNumero);
    // The list is "key=text;key=text"; entries without "=" are skipped and the first match wins.
    for (const QString& par : valores.split(QLatin1Char(';'))) {
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString clave = par.left(igual).trimmed();
        bool claveNumero = false;
        const double c = clave.toDouble(&claveNumero);
        // When both sides parse as numbers, they are compared as numbers, so "1.0" matches key
        // "1"; otherwise the text must match exactly.
        if (esNumero && claveNumero ? c == n : clave == t) return par.mid(igual + 1);
    }
    // With no matching key, the value's own text is shown.
    return t;
}

}  // namespace rvx
