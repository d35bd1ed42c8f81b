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
    if (t.isEmpty() || t == QLatin1String("''") || t == QLatin1String("\"\"")) return true;
    static const QRegularExpression forma(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto m = forma.match(t);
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
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (numero.match(resto).hasMatch()) {
        *nombre = m.captured(1);
        *valor = resto;
        return true;
    }
    const QChar comilla = resto.front();
    if (comilla != QLatin1Char('\'') && comilla != QLatin1Char('"')) {
        *motivo = QStringLiteral("el valor va entre comillas simples: Nombre='valor'");
        return false;
    }
    QString v;
    int i = 1;
    bool cerrado = false;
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
    if (i < resto.size()) {
        *motivo = QStringLiteral("sobra texto después de la comilla que cierra el valor");
        return false;
    }
    *nombre = m.captured(1);
    *valor = v;
    return true;
}

// ----------------------------------------------------------------------------- formatos

QString formatearNumero(double valor, const QString& patron, const QLocale& locale) {
    const int punto = int(patron.indexOf(QLatin1Char('.')));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const QString fraccion = punto < 0 ? QString() : patron.mid(punto + 1);
    const bool miles = entero.contains(QLatin1Char(','));
    const int minEnteros = int(entero.count(QLatin1Char('0')));
    const int minDecimales = int(fraccion.count(QLatin1Char('0')));
    const int maxDecimales = int(fraccion.size());
    if (!std::isfinite(valor)) return QString::number(valor);

    // Se redondea el número tal como se escribe en decimal (el más corto que lo representa: 1,005 y
    // no 1,00499999...), con las mitades lejos del cero como en los formatos de siempre.
    const QString exacto = QString::number(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const int punto2 = int(exacto.indexOf(QLatin1Char('.')));
    QString parteEntera = punto2 < 0 ? exacto : exacto.left(punto2);
    QString parteDecimal = punto2 < 0 ? QString() : exacto.mid(punto2 + 1);
    if (parteDecimal.size() > maxDecimales) {
        const bool subir = parteDecimal[maxDecimales] >= QLatin1Char('5');
        parteDecimal.truncate(maxDecimales);
        if (subir) {
            QString todo = parteEntera + parteDecimal;
            int i = int(todo.size()) - 1;
            for (; i >= 0; --i) {
                if (todo[i] == QLatin1Char('9')) {
                    todo[i] = QLatin1Char('0');
                } else {
                    todo[i] = QChar(todo[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) todo.prepend(QLatin1Char('1'));
            parteEntera = todo.left(todo.size() - maxDecimales);
            parteDecimal = todo.right(maxDecimales);
        }
    }
    parteDecimal = parteDecimal.leftJustified(maxDecimales, QLatin1Char('0'));
    const QString digitos = parteEntera + parteDecimal;
    while (parteDecimal.size() > minDecimales && parteDecimal.endsWith(QLatin1Char('0'))) parteDecimal.chop(1);
    if (parteEntera == QLatin1String("0") && minEnteros == 0) parteEntera.clear();
    while (parteEntera.size() < minEnteros) parteEntera.prepend(QLatin1Char('0'));
    if (miles) {
        const QString sep = locale.groupSeparator();
        for (int i = int(parteEntera.size()) - 3; i > 0; i -= 3) parteEntera.insert(i, sep);
    }
    QString r = parteEntera;
    if (!parteDecimal.isEmpty()) r += locale.decimalPoint() + parteDecimal;
    bool cero = true;
    for (const QChar c : std::as_const(digitos))
        if (c.isDigit() && c != QLatin1Char('0')) cero = false;
    if (valor < 0 && !cero) r.prepend(locale.negativeSign());
    return r;
}

QString formatearFecha(const QVariant& valor, const QString& patron) {
    QDate fecha;
    if (valor.typeId() == QMetaType::QDate) {
        fecha = valor.toDate();
    } else if (valor.typeId() == QMetaType::QDateTime) {
        fecha = valor.toDateTime().date();
    } else {
        const QString t = valor.toString().trimmed();
        static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
        if (const auto m = iso.match(t); m.hasMatch())
            fecha = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!fecha.isValid()) return t;
    }
    if (!fecha.isValid()) return valor.toString();
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(fecha, patron);
}

QString textoDeValor(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QByteArray) return {};
    return v.toString();
}

QString aplicarMascara(const QVariant& valor, const QString& mascara) {
    QString digitos;
    for (const QChar c : textoDeValor(valor))
        if (c.isDigit()) digitos += c;
    const int lugares = int(mascara.count(QLatin1Char('#')));
    if (digitos.size() > lugares) return {};
    digitos = digitos.rightJustified(lugares, QLatin1Char('0'));
    QString r;
    int i = 0;
    for (const QChar c : mascara) r += c == QLatin1Char('#') ? digitos[i++] : c;
    return r;
}

}  // namespace rvx
