/*
 * Gives each test its own temporary tree: the constructor points the program at an application
 * folder and a profile inside it through environment variables, and the destructor removes those
 * variables. copiarEntregada puts a fresh copy of the built database in a folder, changing its
 * password when another one is asked for. baseDeTrabajo chains that copy with abrirBaseDeTrabajo,
 * which sets the program's shared state and opens the database. abrir opens any database file with
 * a given or the current password, and huella hashes a file's contents.
 */
#include "apoyo/entorno.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "core/configuracion.h"
#include "core/estado.h"

namespace prueba {

Entorno::Entorno() {
    // Without a valid temporary folder every path below would point nowhere, so construction stops
    // with an exception.
    if (!dir_.isValid()) throw std::runtime_error("no se pudo crear la carpeta temporal");
    QDir().mkpath(carpetaApp());
    qputenv("RVX_APLICACION", carpetaApp().toUtf8());
    qputenv("RVX_PERFIL", perfil().toUtf8());
}

Entorno::~Entorno() {
    qunsetenv("RVX_APLICACION");
    qunsetenv("RVX_PERFIL");
}

QString Entorno::carpetaApp() const { return dir_.filePath(QStringLiteral("aplicacion")); }
QString Entorno::perfil() const { return dir_.filePath(QStringLiteral("RVX-VARNO.ini")); }
QString Entorno::ruta(const QString& relativa) const { return dir_.filePath(relativa); }

QString baseEntregadaDelArmado() { return QStringLiteral(RVX_DIR_APLICACION "/RVX-Provi.mdb"); }

QString Entorno::copiarEntregada(const QString& carpeta, const QString& nombre, const QString& clave) const {
    QDir().mkpath(carpeta);
    const QString destino = QDir(carpeta).filePath(nombre);
    // Removing first lets a second copy to the same place succeed, because QFile::copy refuses to
    // overwrite an existing file.
    QFile::remove(destino);
    if (!QFile::copy(baseEntregadaDelArmado(), destino)) throw std::runtime_error("no se pudo copiar la base entregada");
    // Owner read and write let the tests modify the copy even if the source file was read-only.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    // The copy arrives with the current password, so it is reopened and changed only when a
    // different, non-empty password is asked for.
    if (!clave.isEmpty() && clave != rvx::claveActual()) {
        auto bd = rvx::BaseDatos::abrir(destino, true, QStringLiteral(";PWD=") + rvx::claveActual());
        bd->cambiarClave(clave);
        bd->cerrar();
    }
    return destino;
}

QString Entorno::baseDeTrabajo(const QString& relativa) const {
    const QString carpeta = ruta(relativa);
    copiarEntregada(carpeta);
    abrirBaseDeTrabajo(carpeta);
    return carpeta;
}

void Entorno::abrirBaseDeTrabajo(const QString& carpeta) {
    rvx::fijarBaseDeTrabajo(carpeta);
    rvx::abrirBaseDatos(false);
}

std::shared_ptr<rvx::BaseDatos> Entorno::abrir(const QString& archivo, const QString& clave) {
    // An empty password means the current one.
    return rvx::BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=") + (clave.isEmpty() ? rvx::claveActual() : clave));
}

QByteArray huella(const QString& archivo) {
    QFile f(archivo);
    // A missing or unreadable file gives an empty array, not the hash of empty content.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

}  // namespace prueba
