/*
 * Sends a report request to one of three outputs: a PDF file, a print preview or the default
 * printer. imprimirInforme picks the database and handles the PDF case directly through
 * imprimirPDF. Otherwise it prepares an Informe once and hands it to vistaPrevia or aImpresora.
 * Errors are shown once under the request's title, or the application's, and their number is
 * returned; 0 means done. A configured CarpetaPDF, or the lack of a default printer, turns
 * printing into a PDF saved under a free name in carpetaImpresiones.
 */
#include "common/ventanas/informeventana.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/selector.h"

namespace rvx {

QString carpetaImpresiones() {
    // A configured folder wins; otherwise the result is Documents/Impresiones, or home/Impresiones
    // when no Documents location is known.
    const QString configurada = leerPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF")).trimmed();
    if (!configurada.isEmpty()) return QDir::cleanPath(configurada);
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty()) documentos = QDir::homePath();
    return QDir(documentos).filePath(QStringLiteral("Impresiones"));
}

// Example: ("F.931", "A/B", "") gives "F.931 - A-B.pdf". Forbidden characters become "-", runs of
// blanks collapse, leading dots are removed and empty parts are dropped; if every part is empty,
// the name is "Informe.pdf".
QString nombreArchivoCopia(const QString& formulario, const QString& contribuyente, const QString& copia) {
    QStringList partes;
    for (const QString& p : {formulario, contribuyente, copia}) {
        QString limpio = p;
        static const QRegularExpression prohibidos(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
        limpio.replace(prohibidos, QStringLiteral("-"));
        limpio = limpio.simplified();
        while (limpio.startsWith(QLatin1Char('.'))) limpio.remove(0, 1);
        if (!limpio.isEmpty()) partes << limpio;
    }
    if (partes.isEmpty()) partes << QStringLiteral("Informe");
    return partes.join(QStringLiteral(" - ")) + QStringLiteral(".pdf");
}

namespace {

// Un nombre libre en la carpeta: "X.pdf", "X (2).pdf", "X (3).pdf"...
QString archivoLibre(const QString& carpeta, const QString& nombre) {
    const QDir d(carpeta);
    QString ruta = d.filePath(nombre);
    const QString base = QFileInfo(nombre).completeBaseName();
    // Example: with "X.pdf" and "X (2).pdf" present, the loop returns "X (3).pdf"; a numbered name
    // always ends in ".pdf".
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = d.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return ruta;
}

int mostrarError(const PedidoInforme& pedido, const ErrorInforme& e) {
    cursorNormal();
    mostrarMensaje(textoErrorImpresion(e), Icono::Critico, Botones::Aceptar,
                   pedido.titulo.isEmpty() ? kTituloAplicacion : pedido.titulo);
    // Returns the error number so callers can pass it straight back.
    return e.numero;
}

QString formularioDe(const PedidoInforme& pedido) {
    // Without an explicit form name, the template file's base name is used.
    return pedido.formulario.isEmpty() ? QFileInfo(pedido.plantilla).completeBaseName() : pedido.formulario;
}

ErrorInforme escribirPDF(BaseDatos& bd, const PedidoInforme& pedido, const QString& archivo) {
    const QString carpeta = QFileInfo(archivo).absolutePath();
    // mkpath also succeeds when the folder already exists; a failure becomes a SalidaNoDisponible
    // error before any write is attempted.
    if (!QDir().mkpath(carpeta))
        return {errinf::SalidaNoDisponible, QStringLiteral("No se puede crear la carpeta «%1».").arg(QDir::toNativeSeparators(carpeta))};
    return imprimirPDF(bd, pedido, archivo);
}

int vistaPrevia(const PedidoInforme& pedido, Informe& informe) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setFullPage(true);
    impresora.setPageLayout(informe.diseno());
    impresora.setDocName(informe.plantilla().titulo);
    QPrintPreviewDialog vista(&impresora, pedido.padre);
    vista.setWindowTitle(pedido.titulo.isEmpty() ? kTituloAplicacion : pedido.titulo);
    ErrorInforme error;
    // The preview may repaint many times; only the first error is kept, and it is shown after the
    // dialog closes.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&](QPrinter* p) {
        p->setFullPage(true);
        const ErrorInforme e = informe.dibujar(*p);
        if (e.hay() && !error.hay()) error = e;
    });
    vista.move(0, 0);
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    cursorNormal();
    vista.exec();
    return error.hay() ? mostrarError(pedido, error) : 0;
}

int aImpresora(BaseDatos& bd, const PedidoInforme& pedido, Informe& informe) {
    const QString configurada = leerPerfil(kSeccionConfig, QStringLiteral("CarpetaPDF")).trimmed();
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (!configurada.isEmpty() || predeterminada.isNull()) {
        // Sin impresora (o por configuración) la copia queda como PDF en la carpeta de impresiones.
        const QString copia = pedido.copia.isEmpty() ? informe.valorFormula(QStringLiteral("Destinatario")) : pedido.copia;
        const QString archivo =
            archivoLibre(carpetaImpresiones(), nombreArchivoCopia(formularioDe(pedido), pedido.contribuyente, copia));
        const ErrorInforme e = escribirPDF(bd, pedido, archivo);
        if (e.hay()) return mostrarError(pedido, e);
        cursorNormal();
        // The no-printer reason appears only when no folder was configured, because that is the
        // only other way into this branch.
        const QString motivo = configurada.isEmpty() ? QStringLiteral("No hay una impresora instalada en el sistema.\n")
                                                     : QString();
        mostrarMensaje(motivo + QStringLiteral("La copia se guardó como PDF en:\n") + QDir::toNativeSeparators(archivo),
                       Icono::Informacion, Botones::Aceptar, pedido.titulo.isEmpty() ? kTituloAplicacion : pedido.titulo);
        return 0;
    }
    QPrinter impresora(predeterminada, QPrinter::HighResolution);
    impresora.setFullPage(true);
    // The print job takes the PDF file name without its ".pdf" ending.
    impresora.setDocName(nombreArchivoCopia(formularioDe(pedido), pedido.contribuyente, pedido.copia).chopped(4));
    const ErrorInforme e = informe.dibujar(impresora);
    if (e.hay()) return mostrarError(pedido, e);
    // Drawing can succeed while the printer still refuses the job, so the printer's state is
    // checked afterwards.
    if (impresora.printerState() == QPrinter::Error)
        return mostrarError(pedido, {errinf::SalidaNoDisponible,
                                     QStringLiteral("La impresora «%1» no aceptó el trabajo.").arg(predeterminada.printerName())});
    return 0;
}

}  // namespace

int imprimirInforme(const PedidoInforme& pedido) {
    // The wait cursor stays up for the whole call; cursorNormal runs before each dialog the user
    // must answer.
    CursorEspera espera;
    // The request's own database wins over the global one, and with neither an error is reported.
    BaseDatos* bd = pedido.bd ? pedido.bd : estado().BaseDatos.get();
    if (!bd) return mostrarError(pedido, {errbd::Reservado, QStringLiteral("No hay una base de datos abierta.")});

    if (pedido.destino == DestinoInforme::ArchivoPDF) {
        QString archivo = pedido.archivoPDF;
        if (archivo.isEmpty()) {
            cursorNormal();
            archivo = elegirArchivoGuardar(QStringLiteral("Guardar como PDF"), QStringLiteral("Documentos PDF (*.pdf)"),
                                           QDir(carpetaImpresiones()).filePath(nombreArchivoCopia(
                                               formularioDe(pedido), pedido.contribuyente, pedido.copia)));
            // A cancelled save dialog returns kImpresionCancelada without showing any message.
            if (archivo.isEmpty()) return kImpresionCancelada;
            // A name with no extension gets ".pdf"; any other extension is kept as typed.
            if (QFileInfo(archivo).suffix().isEmpty()) archivo += QStringLiteral(".pdf");
            cursorEspera();
        }
        const ErrorInforme e = escribirPDF(*bd, pedido, archivo);
        return e.hay() ? mostrarError(pedido, e) : 0;
    }

    ErrorInforme error;
    // For preview and printing the report is prepared only once, and a null result carries its
    // reason in error.
    const auto informe = Informe::preparar(*bd, pedido, error);
    if (!informe) return mostrarError(pedido, error);
    if (pedido.destino == DestinoInforme::VistaPrevia) return vistaPrevia(pedido, *informe);
    return aImpresora(*bd, pedido, *informe);
}

}  // namespace rvx
