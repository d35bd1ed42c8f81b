#include "core/archivos.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/errorbd.h"

namespace rvx {

void renombrarArchivo(const QString& de, const QString& a) {
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) != 0)
        throw ErrorBD(errbd::SinPermiso, textoErrorBD(errbd::SinPermiso, a));
}

void copiarArchivoEntero(const QString& origen, const QString& destino) {
    const QString provisorio = destino + QStringLiteral(".copiando");
    QFile::remove(provisorio);
    if (!QFile::copy(origen, provisorio) || QFileInfo(provisorio).size() != QFileInfo(origen).size()) {
        QFile::remove(provisorio);
        throw ErrorBD(errbd::DiscoLleno, textoErrorBD(errbd::DiscoLleno));
    }
    try {
        renombrarArchivo(provisorio, destino);
    } catch (...) {
        QFile::remove(provisorio);
        throw;
    }
}

}  // namespace rvx
