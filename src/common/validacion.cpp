#include "common/validacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

#include <sys/statvfs.h>

#include "core/mensajes.h"
#include "core/reloj.h"

namespace rvx {

namespace {

const QString kAtencion = QStringLiteral("Atención");

bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

bool soloDigitos(QStringView t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), esDigito);
}

// Valor numérico a la manera de los campos con máscara: los blancos no cuentan y la lectura termina
// en el primer carácter que no es dígito ("0 3" vale 3, "  " vale 0).
qint64 valorDigitos(QStringView t) {
    qint64 v = 0;
    for (QChar c : t) {
        if (c == u' ' || c == u'\t') continue;
        if (!esDigito(c)) break;
        // Más allá de esto ya no hay mes ni año posible; se evita desbordar.
        if (v < 100000000) v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

void mostrarErrorBetween(int numero, const QString& descripcion) {
    mostrarMensaje(QStringLiteral("Error número:") + QString::number(numero) + QLatin1Char('\n') + descripcion +
                       QStringLiteral("\n«cecBetween»"),
                   Icono::Critico, Botones::Aceptar, kAtencion);
}

std::optional<QChar> simboloGuardado;

}  // namespace

// ---- Períodos y fechas ----

int ValidarMesAnio(const QString& digitos) {
    if (digitos.trimmed().isEmpty()) return 0;
    const qint64 mes = valorDigitos(QStringView(digitos).left(2));
    if (mes < 1 || mes > 12) {
        mostrarMensaje(QStringLiteral("Error en el mes."), Icono::Critico, Botones::Aceptar, kAtencion);
        return 2;
    }
    const qint64 anio = valorDigitos(QStringView(digitos).mid(2));
    if (anio < 1950 || anio > hoy().year()) {
        mostrarMensaje(QStringLiteral("Error en el año."), Icono::Critico, Botones::Aceptar, kAtencion);
        return 3;
    }
    return 0;
}

QString FormatoPeriodo(qint64 periodo) {
    if (periodo == 0) return QString();
    return QStringLiteral("%1/%2").arg(periodo / 10000, 2, 10, QLatin1Char('0')).arg(periodo % 10000);
}

int PeriodoNumerico(const QString& anio, const QString& mes) {
    const QString a = anio.trimmed(), m = mes.trimmed();
    if (!soloDigitos(a) || !soloDigitos(m)) return 0;
    bool okA = false, okM = false;
    const int vAnio = a.toInt(&okA), vMes = m.toInt(&okM);
    // Un año que no deja lugar a los dos dígitos del mes no es un período.
    if (!okA || !okM || vMes > 12 || vAnio > std::numeric_limits<int>::max() / 100 - 1) return 0;
    return vAnio * 100 + vMes;
}

std::optional<std::pair<QString, QString>> RangoMes(const QString& mesAnio) {
    if (mesAnio.size() != 7) {
        mostrarErrorBetween(kErrorBetween, QStringLiteral("Error calculando expresión BETWEEN de SQL."));
        return std::nullopt;
    }
    const QDate primero = QDate::fromString(QStringLiteral("01/") + mesAnio, QStringLiteral("dd/MM/yyyy"));
    if (!primero.isValid()) {
        // El texto tiene el largo pero no es un mes: el mismo error que da convertir un texto en fecha.
        mostrarErrorBetween(13, QStringLiteral("No coinciden los tipos"));
        return std::nullopt;
    }
    const QDate ultimo = primero.addMonths(1).addDays(-1);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    return std::make_pair(primero.toString(iso), ultimo.toString(iso));
}

QString cecBetween(const QString& mesAnio) {
    const auto rango = RangoMes(mesAnio);
    if (!rango) return QString();
    return QStringLiteral("BETWEEN '%1' AND '%2'").arg(rango->first, rango->second);
}

qint16 DiasEntreFechas(const QDate& fecha1, const QDate& fecha2) {
    if (!fecha1.isValid() || !fecha2.isValid()) return 0;
    const qint64 dias =
        (qint64(fecha1.year() - fecha2.year()) * 12 + (fecha1.month() - fecha2.month())) * 30 +
        (fecha1.day() - fecha2.day());
    return qint16(std::clamp<qint64>(dias, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

QDate UltimoDiaMesSiguiente(const QDate& fecha) {
    // addMonths recorta el día al largo del mes (31/12 + 2 meses = 28 o 29/02), y restar el día del
    // resultado siempre cae en el último del mes anterior.
    const QDate dosMeses = fecha.addMonths(2);
    return dosMeses.addDays(-dosMeses.day());
}

// ---- Números para SQL ----

QString NumeroParaSql(const QString& texto) {
    const auto v = LeerImporte(texto);
    if (!v) return QString();
    const QString numero = QString::number(*v, 'g', QLocale::FloatingPointShortest);
    return *v < 0 ? numero : QLatin1Char(' ') + numero;
}

QString NumeroParaSql(const QString& texto, QChar simboloDecimal) {
    if (simboloDecimal != u'.' || texto.contains(u'.')) return texto;
    QString r = texto;
    const qsizetype coma = r.indexOf(u',');
    if (coma >= 0) r[coma] = u'.';
    return r;
}

// ---- Archivos y carpetas ----

bool ExisteArchivo(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    const QFileInfo info(ruta);
    const QString nombre = info.fileName();
    if (nombre.isEmpty()) return false;
    if (info.isFile()) return true;
    // Comodines, o el nombre escrito con otras mayúsculas que el archivo.
    return !info.dir().entryList(QStringList{nombre}, QDir::Files).isEmpty();
}

qint64 EspacioLibre(const QString& ruta) {
    if (ruta.isEmpty()) return 0;
    const QStorageInfo volumen(ruta);
    if (volumen.isValid() && volumen.isReady()) return std::max<qint64>(0, volumen.bytesAvailable());
    // Sin tabla de montajes legible (un chroot, un contenedor) QStorageInfo no encuentra el volumen; el
    // sistema igual sabe cuánto lugar queda en la carpeta.
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(ruta).constData(), &v) != 0) return 0;
    quint64 libres = 0;
    if (qMulOverflow(quint64(v.f_bavail), quint64(v.f_frsize), &libres) || libres > quint64(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(libres);
}

QString CarpetaDeRuta(const QString& ruta) {
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return barra < 0 ? QString() : ruta.left(barra + 1);
}

// ---- Configuración regional ----

SeparadoresRegionales LeerSeparadoresRegionales() {
    const QLocale regional;
    // QLocale usa los mismos símbolos para números y para moneda; se leen igual los cuatro para que
    // el control sea el de siempre si alguna vez difieren.
    return SeparadoresRegionales{regional.groupSeparator(), regional.decimalPoint(), regional.groupSeparator(),
                                 regional.decimalPoint()};
}

bool ConfiguracionRegionalUsable(const SeparadoresRegionales& s) {
    return s.milesNumero != s.decimalNumero && s.milesMoneda != s.decimalMoneda && s.milesMoneda == s.milesNumero &&
           s.decimalMoneda == s.decimalNumero;
}

QChar SimboloDecimal() {
    if (simboloGuardado) return *simboloGuardado;
    const QString decimal = QLocale().decimalPoint();
    return decimal.isEmpty() ? QChar(u'.') : decimal.front();
}

void FijarSimboloDecimal(QChar simbolo) {
    if (simbolo.isNull())
        simboloGuardado.reset();
    else
        simboloGuardado = simbolo;
}

// ---- Tecla decimal ----

QChar FiltrarTeclaDecimal(const QString& texto, QChar tecla, QChar simboloDecimal) {
    if (tecla == u'.') return texto.contains(simboloDecimal) ? QChar() : simboloDecimal;
    if (tecla == u'\b' || esDigito(tecla)) return tecla;
    return QChar();
}

QChar FiltrarTeclaDecimal(const QString& texto, QChar tecla) { return FiltrarTeclaDecimal(texto, tecla, SimboloDecimal()); }

QString Digitos(const QString& texto) {
    QString d;
    for (const QChar c : texto)
        if (c.isDigit()) d.append(c);
    return d;
}

}  // namespace rvx
