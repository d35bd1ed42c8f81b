#pragma once
// Carpeta de aplicación, perfil y bases propias de cada prueba.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/basedatos.h"

namespace prueba {

class Entorno {
public:
    // Crea carpeta de aplicación y perfil vacíos y los señala con RVX_APLICACION y RVX_PERFIL.
    Entorno();
    ~Entorno();
    QString raiz() const { return dir_.path(); }
    QString carpetaApp() const;
    QString perfil() const;
    QString ruta(const QString& relativa) const;

    // Copia la base entregada del armado a carpeta/nombre, con la clave pedida (la actual si se omite).
    QString copiarEntregada(const QString& carpeta, const QString& nombre = QStringLiteral("RVX-VARNO.mdb"),
                            const QString& clave = QString()) const;
    // Deja la base de la carpeta como base de trabajo del programa (estado compartido), abierta.
    static void abrirBaseDeTrabajo(const QString& carpeta);
    // Copia la base entregada a la subcarpeta pedida y la deja como base de trabajo; devuelve la carpeta.
    QString baseDeTrabajo(const QString& relativa = QStringLiteral("datos")) const;
    // Abre una base con la clave actual.
    static std::shared_ptr<rvx::BaseDatos> abrir(const QString& archivo, const QString& clave = QString());

private:
    QTemporaryDir dir_;
};

QByteArray huella(const QString& archivo);  // SHA-256 del contenido; vacío si no existe
QString baseEntregadaDelArmado();

}  // namespace prueba
