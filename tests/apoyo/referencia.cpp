/*
 * Compares output bytes with a reference file under the tests folder, or rewrites that file when
 * RVX_REGENERAR is 1. On a mismatch it prints the path and a unified diff from the external diff
 * tool to standard error. Files are written through QSaveFile, so a reference is replaced whole or
 * not at all.
 */
#include "apoyo/referencia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace prueba {

namespace {

QString rutaReferencia(const QString& relativa) { return QDir(QStringLiteral(RVX_DIR_PRUEBAS)).filePath(relativa); }

bool escribirArchivo(const QString& ruta, const QByteArray& contenido) {
    // Missing parent folders are created, so a new reference can go into a folder that does not
    // exist yet.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(contenido);
    return f.commit();
}

// Las diferencias como las da "diff -u", con la referencia como original.
QByteArray diferencias(const QString& referencia, const QByteArray& salida) {
    QTemporaryDir dir;
    const QString obtenida = dir.filePath(QStringLiteral("obtenida"));
    if (!escribirArchivo(obtenida, salida)) return QByteArrayLiteral("(no se pudo escribir la salida para compararla)\n");
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), QStringLiteral("referencia"),
                                        QStringLiteral("--label"), QStringLiteral("obtenida"),
                                        QFile::exists(referencia) ? referencia : QStringLiteral("/dev/null"), obtenida});
    if (!diff.waitForFinished(30000)) return QByteArrayLiteral("(diff no terminó)\n");
    return diff.readAllStandardOutput();
}

}  // namespace

bool compararConArchivo(const QByteArray& salida, const QString& referencia) {
    const QString ruta = rutaReferencia(referencia);
    // Only the exact value 1 regenerates; an unset variable or any other value compares.
    if (qEnvironmentVariableIntValue("RVX_REGENERAR") == 1) {
        if (escribirArchivo(ruta, salida)) return true;
        std::fprintf(stderr, "No se pudo escribir la referencia %s\n", qPrintable(ruta));
        return false;
    }
    QFile f(ruta);
    // A missing or unreadable reference fails the same way as one that differs.
    if (f.open(QIODevice::ReadOnly) && f.readAll() == salida) return true;
    std::fprintf(stderr, "La salida difiere de %s (RVX_REGENERAR=1 la toma como nueva referencia):\n%s", qPrintable(ruta),
                 diferencias(ruta, salida).constData());
    std::fflush(stderr);
    return false;
}

}  // namespace prueba
