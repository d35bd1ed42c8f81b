/*
 * Imports retention and perception annex files into 8264ReP. Each chosen file's name gives its
 * type, C.U.I.T. and period, and each 33-byte line is split into contributor, agent and amount,
 * then checked. Valid lines are staged in the work table tmp_ReP inside one transaction, while a
 * Registro builds the text of Resultados.log and counts problems. Only when that count is zero are
 * the staged rows numbered after the saved ones, older periods of those contributors deleted, and
 * the rows copied into 8264ReP. The log goes through a QSaveFile that is opened and written before
 * the transaction is confirmed and committed after it.
 */
#include "declaration/importacionanexo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <sqlite3.h>
#include <map>
#include <tuple>

#include "common/codigos.h"
#include "common/importes.h"
#include "core/basedatos.h"
#include "core/errordisco.h"
#include "core/reloj.h"
#include "declaration/declaracion.h"

namespace rvx::declaracion {

const QString kArchivoResultados = QStringLiteral("Resultados.log");
const QString kResultadosGenerados = QStringLiteral("Se ha generado el archivo 'Resultados.log'");
const QString kTituloImportacion = QStringLiteral("Importación");

namespace {

// Eleven characters for the contributor C.U.I.T., eleven for the agent C.U.I.T. and eleven for the
// amount in cents; a line of any other length is a LongitudInvalida problem.
constexpr int kLargoLinea = 33;

// True only for a non-empty run of ASCII digits; signs, blanks and decimal points fail, so "00012"
// passes and "-12" does not.
bool soloCifras(QByteArrayView texto) {
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return !texto.isEmpty();
}

// Las líneas de un archivo de texto: CR LF, CR o LF terminan una; un último renglón sin fin de
// línea también cuenta, uno vacío después del último fin de línea no.
QList<QByteArrayView> lineas(const QByteArray& datos) {
    QList<QByteArrayView> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < datos.size(); ++i) {
        const char c = datos[i];
        if (c != '\r' && c != '\n') continue;
        r << QByteArrayView(datos).sliced(inicio, i - inicio);
        // A CR directly followed by LF is one line end, so "a\r\nb" gives "a" and "b" with no
        // empty line between them, while "a\n\nb" does give an empty middle line.
        if (c == '\r' && i + 1 < datos.size() && datos[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < datos.size()) r << QByteArrayView(datos).sliced(inicio);
    return r;
}

// Lo que dice el nombre del archivo: tipo, C.U.I.T. y período, tomados por posición desde el final.
struct Rotulo {
    QChar tipo;      // kRetencion, kPercepcion o nulo
    QString cuit;    // once caracteres (sin los separadores) o menos si el nombre es corto
    QString mes;     // dos caracteres
    QString anio;    // cuatro caracteres
};

Rotulo leerRotulo(const QString& nombre) {
    Rotulo r;
    // The prefix test ignores case, so "ret…" and "Ret…" both give kRetencion; any other start
    // leaves tipo null, which ImportarAnexo reports as NombreInvalido.
    const QString prefijo = nombre.left(3).toUpper();
    if (prefijo == QLatin1String("RET")) r.tipo = kRetencion;
    else if (prefijo == QLatin1String("PER")) r.tipo = kPercepcion;
    const qsizetype n = nombre.size();
    // Desde el final: "##-########-#" (13), mes (2), año (4), ".txt" (4).
    if (n >= 23) {
        r.cuit = nombre.mid(n - 23, 2) + nombre.mid(n - 20, 8) + nombre.mid(n - 11, 1);
        r.mes = nombre.mid(n - 10, 2);
        r.anio = nombre.mid(n - 8, 4);
    }
    return r;
}

// Accumulates the whole log text with CR LF line ends and counts every problem written; bytes()
// converts that text with TextoAnsi for the file.
class Registro {
public:
    void linea(const QString& texto = {}) { texto_ += texto + QLatin1String("\r\n"); }
    // With a line number the entry reads like "Línea [0007] Error(2). …", the number padded to
    // four digits; without one it reads "Error(6) …", which is the form used for file-name
    // problems.
    void problema(int codigo, int numeroLinea = 0) {
        if (numeroLinea > 0)
            linea(QStringLiteral("Línea [%1] Error(%2). %3")
                      .arg(numeroLinea, 4, 10, QLatin1Char('0'))
                      .arg(codigo)
                      .arg(TextoProblemaAnexo(codigo)));
        else
            linea(QStringLiteral("Error(%1) %2").arg(codigo).arg(TextoProblemaAnexo(codigo)));
        ++problemas_;
    }
    int problemas() const { return problemas_; }
    QByteArray bytes() const { return TextoAnsi(texto_); }

private:
    QString texto_;
    int problemas_ = 0;
};

}  // namespace

// Code 0 gives the no-error text; any value outside the probanexo constants falls to the default
// text.
QString TextoProblemaAnexo(int codigo) {
    switch (codigo) {
        case 0: return QStringLiteral("Sin Errores.");
        case probanexo::NombreInvalido: return QStringLiteral("Nombre de archivo inválido.");
        case probanexo::CuitDistinto: return QStringLiteral("CUIT del contribuyente diferente al del rótulo del archivo.");
        case probanexo::NoEsContribuyente: return QStringLiteral("El Contribuyente no está dado de alta.");
        case probanexo::Autorretencion: return QStringLiteral("Contribuyente no se puede autopercibir o autoretener.");
        case probanexo::CuitInvalido: return QStringLiteral("CUIT inválido.");
        case probanexo::PeriodoInvalido: return QStringLiteral("Período invalido.");
        case probanexo::LongitudInvalida: return QStringLiteral("Longitud de línea inválida.");
        case probanexo::MontoInvalido: return QStringLiteral("Monto inválido.");
        default: return QStringLiteral("Error desconocido.");
    }
}

QString ErrorLectura::texto() const { return QStringLiteral("Error: %1\n%2").arg(numero).arg(descripcion); }

ResultadoImportacion ImportarAnexo(BaseDatos& bd, const PedidoImportacion& pedido) {
    ResultadoImportacion resultado;
    resultado.registro = QDir(pedido.carpetaRegistro).absoluteFilePath(kArchivoResultados);
    // Un registro viejo no debe pasar por el de esta importación si ella no llega a escribir el suyo.
    QFile::remove(resultado.registro);

    Registro log;
    // A valid momento in the request fixes the header time, so the log can be reproduced;
    // otherwise hoy() and the current clock time are used.
    const QDateTime momento = pedido.momento.isValid() ? pedido.momento : QDateTime(hoy(), QTime::currentTime());
    const QLocale locale;
    log.linea(QStringLiteral("Importación de Anexos"));
    log.linea(QString(21, u'-'));
    log.linea();
    log.linea(QString(70, u'='));
    log.linea(locale.toString(momento.date(), QLocale::LongFormat) + QLatin1String(". ") +
              locale.toString(momento.time(), QLocale::ShortFormat));
    log.linea(QString(70, u'='));
    log.linea();

    // Everything up to tx.confirmar(), including dropping and recreating tmp_ReP, happens inside
    // this transaction.
    Transaccion tx(bd);
    // La tabla de trabajo queda en la base: se rehace vacía en cada importación.
    bd.ejecutar(QStringLiteral("DROP TABLE IF EXISTS tmp_ReP"));
    // WHERE 0 copies the column layout of 8264ReP with no rows, so each import starts from an
    // empty work table shaped like the target.
    bd.ejecutar(QStringLiteral("CREATE TABLE tmp_ReP AS SELECT * FROM [8264ReP] WHERE 0"));
    auto alta = bd.preparar(QStringLiteral(
        "INSERT INTO tmp_ReP (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg) VALUES (?, ?, ?, ?, ?)"));

    // Caches, per C.U.I.T. text, whether 8264Con lists it as a direct contributor ('D'), so each
    // distinct value is queried once across all files.
    QHash<QByteArray, bool> directos;
    auto esDirecto = [&](QByteArrayView cuit) {
        // Text with anything but digits is never looked up and counts as not direct.
        if (!soloCifras(cuit)) return false;
        const QByteArray clave = cuit.toByteArray();
        auto it = directos.constFind(clave);
        if (it == directos.constEnd())
            it = directos.insert(clave, bd.escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Con] "
                                                                  "WHERE nCuit = ? AND cTipoCont = 'D'"),
                                                   {double(clave.toLongLong())})
                                                .toInt() > 0);
        return *it;
    };
    // Month padded to two digits, so month 5 becomes "05" and can match the two characters cut
    // from the file name.
    const QString mesPedido = QStringLiteral("%1").arg(pedido.mes, 2, 10, QLatin1Char('0'));
    const QString anioPedido = QString::number(pedido.anio);

    for (const QString& ruta : pedido.archivos) {
        const QString nombre = QFileInfo(ruta).fileName();
        log.linea(nombre);
        log.linea(QString(nombre.size(), u'-'));

        const Rotulo rotulo = leerRotulo(nombre);
        // Name problems do not skip the file: its lines are still read and checked, and the
        // problems they log block the import as a whole.
        if (!ValidarCuit(rotulo.cuit) || rotulo.tipo.isNull() ||
            !nombre.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            log.problema(probanexo::NombreInvalido);
        if (rotulo.mes != mesPedido || rotulo.anio != anioPedido) log.problema(probanexo::PeriodoInvalido);
        const QByteArray cuitRotulo = rotulo.cuit.toLatin1();
        // The period stored in the rows comes from the file name, not from the request; e.g. month
        // "05" and year Y give Y×100+5. A piece that is not a number converts to 0.
        const int periodo = rotulo.anio.toInt() * 100 + rotulo.mes.toInt();

        QFile archivo(ruta);
        QByteArray datos;
        // A file that cannot be opened or read goes to erroresLectura and is skipped. It adds
        // nothing to the problem count, so the other files can still be imported.
        if (!archivo.open(QIODevice::ReadOnly) || (datos = archivo.readAll(), archivo.error() != QFileDevice::NoError)) {
            const ErrorDisco e = errorDeArchivo(archivo);
            resultado.erroresLectura << ErrorLectura{ruta, e.numero(), e.descripcion()};
            continue;
        }
        const QList<QByteArrayView> renglones = lineas(datos);
        for (qsizetype i = 0; i < renglones.size(); ++i) {
            const QByteArrayView l = renglones[i];
            // Log line numbers count from 1.
            const int numero = int(i + 1);
            if (l.size() != kLargoLinea) {
                log.problema(probanexo::LongitudInvalida, numero);
            } else {
                const QByteArrayView contribuyente = l.sliced(0, 11);
                const QByteArrayView agente = l.sliced(11, 11);
                const QByteArrayView monto = l.sliced(22, 11);
                // The contributor field must equal, byte for byte, the eleven characters taken
                // from the file name.
                if (contribuyente != cuitRotulo) log.problema(probanexo::CuitDistinto, numero);
                if (!esDirecto(contribuyente)) log.problema(probanexo::NoEsContribuyente, numero);
                if (!ValidarCuit(QString::fromLatin1(agente))) log.problema(probanexo::CuitInvalido, numero);
                if (contribuyente == agente) log.problema(probanexo::Autorretencion, numero);
                if (!soloCifras(monto)) log.problema(probanexo::MontoInvalido);
                // Rows are staged only while the whole run has no problems yet; after the first
                // problem nothing more is inserted, and any problem also blocks the final copy.
                if (log.problemas() == 0) {
                    // The prepared insert is reused for every line, so it is reset before new
                    // values are bound.
                    sqlite3_reset(alta->manejador());
                    // The amount field holds cents: "00000012345" becomes 123.45 after dividing by
                    // 100 and rounding.
                    alta->enlazar({double(contribuyente.toByteArray().toLongLong()),
                                   double(agente.toByteArray().toLongLong()), periodo,
                                   Redondear(double(monto.toByteArray().toLongLong()) / 100.0),
                                   QString(rotulo.tipo)});
                    alta->paso(true);
                }
            }
        }
    }
    // The insert statement is released before tmp_ReP is read and updated below.
    alta.reset();

    log.linea();
    log.linea(QStringLiteral("%1 Errores encontrados.").arg(log.problemas()));
    resultado.problemas = log.problemas();

    if (resultado.problemas == 0) {
        // Cada contribuyente, período y tipo sigue su propia numeración, a continuación de la guardada.
        std::map<std::tuple<double, int, QString>, qint64> siguiente;
        auto numerar = bd.preparar(QStringLiteral("UPDATE tmp_ReP SET nOrden = ? WHERE rowid = ?"));
        QList<double> cuits;
        for (const QVariantList& f :
             bd.filas(QStringLiteral("SELECT rowid, nCuit, nPeriodo, cTipReg FROM tmp_ReP ORDER BY rowid"))) {
            const auto clave = std::make_tuple(f[1].toDouble(), f[2].toInt(), f[3].toString());
            auto it = siguiente.find(clave);
            if (it == siguiente.end()) {
                const qint64 mayor = bd.escalar(QStringLiteral("SELECT COALESCE(MAX(nOrden), 0) FROM [8264ReP] "
                                                               "WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
                                                {f[1], f[2], f[3]})
                                         .toLongLong();
                it = siguiente.emplace(clave, mayor).first;
            }
            sqlite3_reset(numerar->manejador());
            // ++it->second advances the counter and binds the new number in one step.
            numerar->enlazar({double(++it->second), f[0]});
            numerar->paso(true);
            // Distinct contributors in order of first appearance, used for the deletion below.
            if (!cuits.contains(f[1].toDouble())) cuits << f[1].toDouble();
        }
        numerar.reset();
        // Solo queda la última declaración de cada contribuyente: los anexos de otro período se van.
        for (double cuit : cuits)
            bd.ejecutar(QStringLiteral("DELETE FROM [8264ReP] WHERE nCuit = ? AND (nPeriodo IS NULL OR nPeriodo <> ?)"),
                        {cuit, pedido.anio * 100 + pedido.mes});
        // Rows are copied in staging order with their new nOrden; importadas takes the count that
        // ejecutar returns.
        resultado.importadas = bd.ejecutar(QStringLiteral(
            "INSERT INTO [8264ReP] (nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg) "
            "SELECT nCuit, nOrden, nCuitAgte, nPeriodo, nImporte, cTipReg FROM tmp_ReP ORDER BY rowid"));
        log.linea(QStringLiteral("%1 Registros importados.").arg(resultado.importadas));
    }

    // El registro se prepara antes de confirmar: si no se puede escribir, no se agrega nada.
    QSaveFile salida(resultado.registro);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(log.bytes()) < 0) throw errorDeArchivo(salida);
    tx.confirmar();
    // Only here does the new file replace any earlier Resultados.log, after the database changes
    // are confirmed.
    if (!salida.commit()) throw errorDeArchivo(salida);
    return resultado;
}

}  // namespace rvx::declaracion
