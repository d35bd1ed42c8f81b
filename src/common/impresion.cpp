/*
 * Prints forms to a PDF from the command line and parses the command's option values. SalidaPDF
 * keeps one prepared Informe per copy and writes them all to one file in terminar.
 * ComandoImprimir::trabajar runs imprimir inside a database transaction and confirms it only after
 * the PDF is written, removing the file if confirmation fails. The *DeOpcion helpers accept only
 * one strict text shape and return nullopt for anything else.
 */
#include "common/impresion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/textoserror.h"

namespace rvx {

SalidaPDF::SalidaPDF(QString archivo, bool vistaPrevia) : archivo_(std::move(archivo)), vistaPrevia_(vistaPrevia) {}

SalidaPDF::~SalidaPDF() = default;

// The copy data is not used. A report that fails to prepare is not kept, and its error is returned
// to the caller.
ErrorInforme SalidaPDF::copia(BaseDatos& bd, const TrabajoInforme& trabajo, const DatosCopia&) {
    ErrorInforme error;
    auto informe = Informe::preparar(bd, trabajo, error);
    if (informe) informes_.push_back(std::move(informe));
    return error;
}

// Passes non-owning pointers; informes_ keeps ownership for the duration of the write.
ErrorInforme SalidaPDF::terminar() {
    std::vector<Informe*> lista;
    for (const auto& i : informes_) lista.push_back(i.get());
    return escribirPDF(lista, archivo_);
}

namespace {
const QString kPdf = QStringLiteral("--pdf");
const QString kVistaPrevia = QStringLiteral("--vista-previa");
}  // namespace

QList<Opcion> ComandoImprimir::opciones() const {
    QList<Opcion> r = ComandoConBase::opciones();
    r << opcionesFormulario();
    r << Opcion{kPdf, QStringLiteral("SALIDA.pdf"), true} << Opcion{kVistaPrevia, QString(), false, true};
    return r;
}

int ComandoImprimir::trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) {
    // A relative --pdf path is resolved against the current directory.
    const QString archivo = QDir::cleanPath(QDir::current().absoluteFilePath(opciones.value(kPdf)));
    SalidaPDF pdf(archivo, opciones.bandera(kVistaPrevia));
    try {
        // Lo que la impresión deja anotado (un período declarado, el estado de un certificado) vale solo
        // con el PDF escrito: se confirma después de él, y si no se puede, el PDF no queda.
        Transaccion t(bd);
        const int r = imprimir(bd, opciones, pdf, error);
        // A nonzero result from imprimir returns before confirmar is called.
        if (r != 0) return r;
        if (pdf.copias() == 0) {  // nada que imprimir: la regla ya dijo por qué
            t.confirmar();
            return 0;
        }
        const ErrorInforme e = pdf.terminar();
        // A failed PDF write also returns before confirmar is called.
        if (e.hay()) {
            error << textoErrorImpresion(e) << "\n";
            return 1;
        }
        try {
            t.confirmar();
        } catch (const ErrorBD&) {
            // Removes the written PDF and rethrows, so the outer handler reports the database
            // error and returns 1.
            QFile::remove(archivo);
            throw;
        }
    } catch (const ErrorBD& e) {
        error << cuadroError(e.numero(), e.descripcion()) << "\n";
        return 1;
    }
    salida << "PDF: " << QDir::toNativeSeparators(archivo) << "\n";
    return 0;
}

int ComandoImprimir::resultadoImpresion(bool impreso, const ErrorInforme& e, QTextStream& error) {
    if (impreso) return 0;
    if (e.hay()) error << textoErrorImpresion(e) << "\n";
    return 1;
}

std::optional<Cuit> cuitDeOpcion(const QString& texto) {
    // Only eleven bare digits or the dashed 2-8-1 form pass, and the check digit must also be
    // valid.
    static const QRegularExpression forma(QStringLiteral("^(\\d{11}|\\d{2}-\\d{8}-\\d)$"));
    if (!forma.match(texto.trimmed()).hasMatch()) return std::nullopt;
    const auto cuit = Cuit::deTexto(texto.trimmed());
    if (!cuit || !cuit->valido()) return std::nullopt;
    return cuit;
}

std::optional<Periodo> periodoDeOpcion(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const Periodo p{m.captured(1).toInt(), m.captured(2).toInt()};
    // A month outside 1 to 12 or a year before 1900 is rejected.
    if (p.mes < 1 || p.mes > 12 || p.anio < 1900) return std::nullopt;
    return p;
}

std::optional<QDate> fechaDeOpcion(const QString& texto) {
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<double> importeDeOpcion(const QString& texto) {
    // Allows an optional minus, digits, and at most two decimals after a dot or comma. Commas
    // become dots and the C locale reads the text, so thousands separators are never accepted:
    // "-12,5" gives -12.5, which is then rounded to two decimals.
    static const QRegularExpression forma(QStringLiteral("^-?\\d+([.,]\\d{1,2})?$"));
    QString t = texto.trimmed();
    if (!forma.match(t).hasMatch()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Con la misma lectura que un campo de importe: cifras de más que no caben en un número no son un importe.
    const auto v = LeerImporte(t, QLocale::c());
    if (!v) return std::nullopt;
    return Redondear(*v);
}

}  // namespace rvx
