#pragma once
// Lo impreso leído como lo lee el Organismo: el texto con pdftotext y el PDF417 de la primera página
// con pdftoppm + ZXingReader; y los programas de afuera corridos con su salida.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace prueba {

inline QString programa(const char* nombre) { return QStandardPaths::findExecutable(QString::fromLatin1(nombre)); }

// La salida (y los errores) del programa; su código de salida en "codigo" si se pide.
inline QByteArray correr(const QString& prog, const QStringList& argumentos, int* codigo = nullptr) {
    QProcess p;
    p.start(prog, argumentos);
    if (!p.waitForFinished(120000)) return QByteArrayLiteral("<no terminó>");
    if (codigo) *codigo = p.exitCode();
    return p.readAllStandardOutput() + p.readAllStandardError();
}

inline bool hayLectores() { return !programa("pdftotext").isEmpty() && !programa("pdftoppm").isEmpty() && !programa("ZXingReader").isEmpty(); }

inline QString textoPDF(const QString& pdf) {
    return QString::fromUtf8(correr(programa("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                            QStringLiteral("-")}));
}

// Los bytes del PDF417 de la primera página, a 200 ppp en grises.
inline QByteArray pdf417(const QString& pdf) {
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("pagina"));
    correr(programa("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                  QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, base});
    return correr(programa("ZXingReader"), {QStringLiteral("-noscale"), QStringLiteral("-format"), QStringLiteral("PDF417"),
                                            QStringLiteral("-bytes"), base + QStringLiteral(".png")});
}

// Textos de ancho fijo como los de los PDF417, armados aparte de las reglas del programa.
inline QString ancho(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }
inline QString ceros(qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); }

}  // namespace prueba

#define REQUIERE_LECTORES()                                                                                   \
    if (!prueba::hayLectores())                                                                               \
        QSKIP("faltan poppler-utils o zxing-cpp-tools: sin ellos no se puede leer lo que se imprimió")
