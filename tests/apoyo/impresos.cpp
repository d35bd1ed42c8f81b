/*
 * Reads printed forms back from PDF with external tools found on the PATH: pdftotext for the
 * laid-out text, pdftoppm to rasterize every page to grayscale PNG, and ZXingReader for each
 * page's Code128 and PDF417 codes. salidaDe runs one tool and returns its standard output.
 * faltaLectorImpresos lets a test skip before any tool is needed, and copiarPlantillas copies the
 * .rpt templates into a test's application folder.
 */
#include "apoyo/impresos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace prueba {

namespace {

QByteArray salidaDe(const char* programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programaExterno(programa), argumentos);
    // A tool that does not finish within two minutes yields empty output, the same result as a
    // page with no code.
    if (!p.waitForFinished(120000)) return {};
    return p.readAllStandardOutput();
}

}  // namespace

void copiarPlantillas(const QString& carpetaAplicacion) {
    const QDir origen(QStringLiteral(RVX_DIR_APLICACION "/reports"));
    QDir(carpetaAplicacion).mkpath(QStringLiteral("reports"));
    // Templates already in the destination stay as they are, because QFile::copy does not
    // overwrite an existing file.
    for (const QString& archivo : origen.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(origen.filePath(archivo), QDir(carpetaAplicacion).filePath(QStringLiteral("reports/") + archivo));
}

QString programaExterno(const char* nombre) { return QStandardPaths::findExecutable(QString::fromLatin1(nombre)); }

QString faltaLectorImpresos() {
    for (const char* p : {"pdftotext", "pdftoppm", "ZXingReader"})
        if (programaExterno(p).isEmpty())
            return QStringLiteral("falta %1 (poppler-utils, zxing-cpp-tools): sin él no se puede leer lo impreso").arg(QLatin1String(p));
    return {};
}

QString textoImpreso(const QString& pdf) {
    // The trailing "-" makes pdftotext write to standard output instead of to a file.
    return QString::fromUtf8(salidaDe("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                    QStringLiteral("-")}));
}

QList<CodigosPagina> codigosImpresos(const QString& pdf) {
    QTemporaryDir dir;
    const QString prefijo = QDir(dir.path()).filePath(QStringLiteral("p"));
    // pdftoppm names each page file with the prefix followed by a page number, which is why the
    // listing below matches p*.png.
    salidaDe("pdftoppm", {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"), pdf, prefijo});
    // The files are sorted by name so the list follows the numbered page files.
    QStringList paginas = QDir(dir.path()).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name);
    QList<CodigosPagina> r;
    for (const QString& png : paginas) {
        const QString ruta = QDir(dir.path()).filePath(png);
        // -noscale: el lector de esta versión puede abortar sin él.
        auto leer = [&](const QString& formato) {
            return salidaDe("ZXingReader", {QStringLiteral("-noscale"), QStringLiteral("-format"), formato, QStringLiteral("-bytes"), ruta});
        };
        // Each page gives exactly one entry, with an empty array for each format the reader did
        // not find.
        r.append({leer(QStringLiteral("Code128")), leer(QStringLiteral("PDF417"))});
    }
    return r;
}

}  // namespace prueba
