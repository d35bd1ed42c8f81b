/*
 * Thin wrappers over external tools: programa finds an executable on the PATH, correr runs it and
 * collects its standard output, and textoPDF, rasterizar and leerCodigo each build the argument
 * list for pdftotext, pdftoppm or ZXingReader. rasterizar handles a single page and leaves the PNG
 * in a folder chosen by the caller.
 */
#include "apoyo/lecturapdf.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace prueba {

QString programa(const char* nombre) { return QStandardPaths::findExecutable(QString::fromLatin1(nombre)); }

QByteArray correr(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A timeout returns a marker text instead of empty output, so a comparison shows that the tool
    // hung rather than that it read nothing.
    if (!p.waitForFinished(120000)) return QByteArrayLiteral("<no terminó>");
    return p.readAllStandardOutput();
}

QString textoPDF(const QString& pdf) {
    return QString::fromUtf8(correr(programa("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                           QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
}

QString rasterizar(const QString& pdf, const QString& carpeta, int pagina) {
    const QString base = QDir(carpeta).filePath(QStringLiteral("pagina%1").arg(pagina));
    const QString n = QString::number(pagina);
    // -f and -l set the first and last page to the same number, and -singlefile drops the page
    // suffix, so page 3 gives exactly pagina3.png.
    correr(programa("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                  QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, base});
    return base + QStringLiteral(".png");
}

QByteArray leerCodigo(const QString& png, const QString& formato) {
    return correr(programa("ZXingReader"),
                  {QStringLiteral("-noscale"), QStringLiteral("-format"), formato, QStringLiteral("-bytes"), png});
}

}  // namespace prueba
