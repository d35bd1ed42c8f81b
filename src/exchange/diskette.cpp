/*
 * Turns one month of an agent's stored retentions, perceptions or payments on account into
 * fixed-width byte records and writes them as a CRLF text file. The period is coded as
 * month*10000+year, and mesDe turns it back into the month's first and last ISO days. Each query
 * compares those days with the first ten characters of its stored date. Registro appends each
 * field with its padding; when a value does not fit, it throws ErrorBD with the record number and
 * the field name. terminar then checks the total length against the constant for the record type.
 */
#include "exchange/diskette.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>

#include "common/codigos.h"
#include "core/archivos.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/errordisco.h"

namespace rvx::intercambio {

const QString kSinDDJJRetenciones = QStringLiteral(" Primero debe emitir la DDJJ de Retenciones.");
const QString kSinDDJJPercepciones = QStringLiteral(" Primero debe emitir la DDJJ de Percepciones.");
const QString kSinRegistros = QStringLiteral("No hay registros para generar.");
const QString kGeneradoConExito = QStringLiteral("Diskette generado con éxito.");
const QString kSinEspacio = QStringLiteral("No hay espacio suficiente en disco.");
const QString kNoTermino = QStringLiteral("El proceso no terminó con éxito");
const QString kSinHabilitados = QStringLiteral("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'");

namespace {

// Arma un registro campo por campo; un valor que no cabe se informa con el registro y el campo.
class Registro {
public:
    explicit Registro(int numero) : numero_(numero) {}

    // Entero no negativo con ceros a la izquierda.
    Registro& cifras(qint64 valor, int ancho, const char* campo) {
        // Example: 42 with width 6 gives "000042". 1234567 with width 6 gives 7 bytes and throws,
        // and any negative value also throws.
        const QByteArray t = QByteArray::number(valor).rightJustified(ancho, '0');
        if (valor < 0 || t.size() > ancho) noCabe(campo, QString::number(valor));
        bytes_ += t;
        return *this;
    }
    // Un importe en su parte entera y sus dos decimales (el valor absoluto si así se pide).
    Registro& importePartido(const QVariant& v, int anchoEntero, const char* campo, bool absoluto = false) {
        // Example: if the amount comes to 123456 cents and the integer width is 9, the output is
        // "000001234" followed by "56". A negative amount throws unless absoluto is set.
        qint64 c = ImporteEnCentavos(v.toDouble());
        if (absoluto) c = std::abs(c);
        if (c < 0) noCabe(campo, FormatoImporte(v.toDouble()));
        cifras(c / 100, anchoEntero, campo);
        return cifras(c % 100, 2, campo);
    }
    // Un importe como centavos enteros de su valor absoluto.
    Registro& centavos(const QVariant& v, int ancho, const char* campo) {
        // The sign is dropped, so a negative amount is written as positive.
        return cifras(std::abs(ImporteEnCentavos(v.toDouble())), ancho, campo);
    }
    // Un nombre, cortado y completado con blancos a la derecha (o a la izquierda, si va alineado a la derecha).
    Registro& nombre(const QVariant& v, int ancho, bool alaDerecha = false) {
        // Text longer than the width is cut to ancho bytes without an error, unlike dato, which
        // throws.
        const QByteArray t = TextoAnsi(v.toString()).left(ancho);
        bytes_ += alaDerecha ? t.rightJustified(ancho, ' ') : t.leftJustified(ancho, ' ');
        return *this;
    }
    // Un dato que identifica (documento, factura, motor...), alineado a la derecha con blancos a la
    // izquierda: uno más largo no se corta, porque cortado sería otro.
    Registro& dato(const QVariant& v, int ancho, const char* campo) {
        const QByteArray t = TextoAnsi(v.toString());
        if (t.size() > ancho) noCabe(campo, v.toString());
        bytes_ += t.rightJustified(ancho, ' ');
        return *this;
    }
    // Fecha "yyyymmdd" desde el texto ISO guardado; vacía o ilegible, ceros.
    Registro& fecha(const QVariant& v) {
        // Only the first ten characters are parsed, so a stored value that also has a time part
        // still reads as a date.
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        bytes_ += d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, '0');
        return *this;
    }
    Registro& blancos(int n) {
        bytes_ += QByteArray(n, ' ');
        return *this;
    }
    QByteArray terminar(int largo) const {
        // This final check catches field widths that do not add up to the record length, and it
        // reports the length actually built.
        if (bytes_.size() != largo) noCabe("registro", QString::number(bytes_.size()));
        return bytes_;
    }

private:
    [[noreturn]] void noCabe(const char* campo, const QString& valor) const {
        throw ErrorBD(errbd::DatoDemasiadoGrande, QStringLiteral("El registro %1 no se puede generar: el valor %2 de %3 no cabe en su lugar.")
                                                      .arg(numero_)
                                                      .arg(valor, QLatin1String(campo)));
    }
    int numero_;
    QByteArray bytes_;
};

// A null value becomes 0. Other values are rounded to the nearest integer, with halves rounded
// away from zero (12.5 gives 13).
qint64 entero(const QVariant& v) { return v.isNull() ? 0 : qint64(std::llround(v.toDouble())); }

// Primer y último día del mes del período del agente, como textos ISO.
std::pair<QString, QString> mesDe(int periodoAgente) {
    // The month is periodoAgente / 10000 and the year is periodoAgente % 10000. The last day is
    // the day before the first of the next month, so month lengths and leap years come out right.
    const QDate desde(periodoAgente % 10000, periodoAgente / 10000, 1);
    return {desde.toString(Qt::ISODate), desde.addMonths(1).addDays(-1).toString(Qt::ISODate)};
}

}  // namespace

// For months 1 to 9 the value has only five digits; the file name and the records pad it to six
// with zeros.
int PeriodoAgente(int mes, int anio) { return mes * 10000 + anio; }

QString NombreDiskette(TipoDiskette tipo, Cuit cuit, int periodoAgente) {
    const QString prefijo = tipo == TipoDiskette::Retenciones    ? QStringLiteral("Ret")
                            : tipo == TipoDiskette::Percepciones ? QStringLiteral("Per")
                                                                 : QStringLiteral("PagCta");
    // The name is the prefix, the CUIT with dashes, the six-digit period and ".txt".
    return prefijo + cuit.conGuiones() + QStringLiteral("%1").arg(periodoAgente, 6, 10, QLatin1Char('0')) + QStringLiteral(".txt");
}

bool DeclaracionEmitida(BaseDatos& bd, TipoDiskette tipo, Cuit cuit, int periodoAgente) {
    // Payments on account need no earlier declaration, so this type always passes.
    if (tipo == TipoDiskette::PagosACuenta) return true;
    const QString sql = tipo == TipoDiskette::Retenciones
                            ? QStringLiteral("SELECT COUNT(*) FROM [8264ParAgen] WHERE nCuit = ? AND nPeriRet = ? AND nCodEstR > 0")
                            : QStringLiteral("SELECT COUNT(*) FROM [8264ParAgen] WHERE nCuit = ? AND nPeriPer = ? AND nCodEstP > 0");
    // True when some parameter row for this CUIT and period has its status code above zero.
    return bd.escalar(sql, {cuit.columna(), periodoAgente}).toInt() > 0;
}

QList<QByteArray> RegistrosDiskette(BaseDatos& bd, TipoDiskette tipo, Cuit cuit, int periodoAgente) {
    const auto [desde, hasta] = mesDe(periodoAgente);
    QList<QByteArray> r;
    int n = 0;
    switch (tipo) {
    case TipoDiskette::Retenciones:
        for (const QVariantList& f : bd.filas(
                 QStringLiteral("SELECT nCuit, nRet, nCuit3, FecRet, nValor, nImpuesto, nAdicional, nCodConcepto, cCodComp, nCantUnit, "
                                "nCodAgru, nCodProd FROM [8264Reten] WHERE nCuit = ? AND substr(FecRet, 1, 10) BETWEEN ? AND ? "
                                "AND (cCodComp IS NULL OR cCodComp <> 'A')"),
                 {cuit.columna(), desde, hasta})) {
            // Records are numbered from 1, so an error can name the record that failed.
            Registro g(++n);
            g.cifras(periodoAgente, 6, "período").cifras(entero(f[0]), 11, "nCuit").cifras(entero(f[1]), 8, "nRet");
            g.cifras(entero(f[2]), 11, "nCuit3").blancos(8).fecha(f[3]);
            g.importePartido(f[4], 9, "nValor").importePartido(f[5], 9, "nImpuesto").importePartido(f[6], 9, "nAdicional");
            // A null voucher code is written as one blank.
            g.cifras(entero(f[7]), 2, "nCodConcepto").nombre(f[8].isNull() ? QStringLiteral(" ") : f[8].toString(), 1);
            g.importePartido(f[9], 9, "nCantUnit").cifras(entero(f[10]), 2, "nCodAgru").cifras(entero(f[11]), 3, "nCodProd");
            r << g.terminar(kLargoRetencion);
        }
        break;
    case TipoDiskette::Percepciones:
        for (const QVariantList& f :
             bd.filas(QStringLiteral("SELECT nCuit, nCuit3, cRazSoc, nTipDocum, nDocum, FecPer, cTipoComp, cComp, nMontoImp, nImpuesto, "
                                     "nAdicional, nCodConcepto FROM [8264Percep] WHERE nCuit = ? AND substr(FecPer, 1, 10) BETWEEN ? AND ?"),
                      {cuit.columna(), desde, hasta})) {
            Registro g(++n);
            g.cifras(periodoAgente, 6, "período").cifras(entero(f[0]), 11, "nCuit").cifras(entero(f[1]), 11, "nCuit3").nombre(f[2], 30);
            g.cifras(entero(f[3]), 1, "nTipDocum").cifras(entero(f[4]), 8, "nDocum").fecha(f[5]);
            // Voucher type and number are stored as text and parsed as integers; text that is not
            // a number becomes 0.
            g.cifras(f[6].toString().toLongLong(), 1, "cTipoComp").cifras(f[7].toString().toLongLong(), 12, "cComp");
            // These three amounts go out as 11-digit absolute cents, not split into integer and
            // decimal parts as in the other two layouts.
            g.centavos(f[8], 11, "nMontoImp").centavos(f[9], 11, "nImpuesto").centavos(f[10], 11, "nAdicional");
            g.cifras(entero(f[11]), 6, "nCodConcepto");
            r << g.terminar(kLargoPercepcion);
        }
        break;
    case TipoDiskette::PagosACuenta:
        for (const QVariantList& f : bd.filas(
                 QStringLiteral("SELECT nCuit, nTipDocum, nDocum, cNombre, nMontoImp, nImpuesto, FecPago, cTipFact, cFact, FecFact, "
                                "cMarca, cModelo, cMotor, cChasis, nTotFact FROM [8264PagCta] "
                                "WHERE nCuit = ? AND substr(FecPago, 1, 10) BETWEEN ? AND ?"),
                 {cuit.columna(), desde, hasta})) {
            Registro g(++n);
            g.cifras(periodoAgente, 6, "período").cifras(entero(f[0]), 11, "nCuit").cifras(entero(f[1]), 1, "nTipDocum");
            // The document number is rounded and right-aligned with blanks in 11 places; a null
            // one becomes 11 blanks.
            g.dato(f[2].isNull() ? QString() : QString::number(entero(f[2])), 11, "nDocum");
            // This name is aligned to the right, unlike the perception layout.
            g.nombre(f[3], 30, true);
            g.importePartido(f[4], 9, "nMontoImp").importePartido(f[5], 9, "nImpuesto").fecha(f[6]).dato(f[7], 1, "cTipFact");
            g.dato(f[8], 12, "cFact").fecha(f[9]).dato(f[10], 10, "cMarca").dato(f[11], 15, "cModelo").dato(f[12], 25, "cMotor");
            g.dato(f[13], 20, "cChasis");
            g.importePartido(f[14], 9, "nTotFact");
            r << g.terminar(kLargoPagoACuenta);
        }
        break;
    }
    return r;
}

QList<HabilitadoPagos> HabilitadosPagosACuenta(BaseDatos& bd) {
    QList<HabilitadoPagos> r;
    // Lists only direct taxpayers (cTipoCont 'D') that have a non-zero payment-on-account period,
    // sorted by name.
    for (const QVariantList& f : bd.filas(QStringLiteral(
             "SELECT p.nCuit, c.cRazSoc, p.nPeriPCta, p.nCodEstPC FROM [8264ParAgen] p JOIN [8264Con] c ON c.nCuit = p.nCuit "
             "WHERE p.nPeriPCta <> 0 AND c.cTipoCont = 'D' ORDER BY c.cRazSoc")))
        r << HabilitadoPagos{Cuit::deColumna(f[0]), f[1].toString(), int(entero(f[2])), int(entero(f[3]))};
    return r;
}

QString EscribirDiskette(const QList<QByteArray>& registros, const QString& carpeta, const QString& nombre,
                         const std::function<bool()>& reintentarSinEspacio, const std::function<void(int)>& avance) {
    const QDir destino(carpeta);
    if (!destino.exists()) throw ErrorDisco(errdisco::RutaNoEncontrada, QStringLiteral("No existe la carpeta %1.").arg(QDir::toNativeSeparators(carpeta)));
    // Lo que dejó en esta carpeta una generación cortada a la fuerza.
    limpiarTemporales({carpeta});
    qint64 largo = 0;
    // Each record takes 2 more bytes for CRLF, so 10 records of length L need 10*(L+2) bytes.
    for (const QByteArray& r : registros) largo += r.size() + 2;
    // Hace falta lugar para el archivo entero.
    while (QStorageInfo(carpeta).bytesAvailable() <= largo) {
        if (!reintentarSinEspacio || !reintentarSinEspacio()) return {};
    }
    // Con nombre temporal junto al destino hasta el final: en la carpeta está el archivo entero o ninguno.
    const QString final = destino.filePath(nombre);
    escribirArchivoEntero(final, [&](QFile& f) {
        int n = 0;
        for (const QByteArray& r : registros) {
            // A short write throws with errno. avance receives the count of records written so
            // far, starting at 1.
            if (f.write(r + "\r\n") != r.size() + 2) throw errorDeArchivo(f, errno);
            if (avance) avance(++n);
        }
    });
    // On success the full path of the written file is returned.
    return final;
}

}  // namespace rvx::intercambio
