#include "core/arranque.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/actualizacion.h"
#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/copias.h"
#include "core/errordisco.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"

namespace rvx {

namespace {

// El selector muestra la descripción, "Rvx-Varno.mdb"; el patrón acepta el nombre en cualquier caja.
const QString kFiltroBase = QStringLiteral("Rvx-Varno.mdb|[Rr][Vv][Xx]-[Vv][Aa][Rr][Nn][Oo].[Mm][Dd][Bb]");

QString normalizar(const QString& carpeta) { return QDir::cleanPath(QDir::fromNativeSeparators(carpeta)).toUpper(); }

void renombrarEntregada(const QString& carpeta) {
    const QString entregada = buscarArchivo(carpeta, kNombreEntregada);
    if (entregada.isEmpty())
        throw ErrorBD(53, QStringLiteral("No se encontró el archivo %1.").arg(QDir(carpeta).filePath(kNombreEntregada)));
    const QString destino = QDir(carpeta).filePath(kNombreBase);
    if (std::rename(QFile::encodeName(entregada).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ErrorBD(75, QStringLiteral("No se pudo cambiar el nombre de %1 (error de acceso a la ruta o al archivo).").arg(entregada));
}

// Instalada desde el paquete, la base del usuario vive en su carpeta de datos, adonde la entregada se
// copia, sin moverla, la primera vez.
void copiarEntregada(const QString& aplicacion, const QString& carpeta) {
    const QString entregada = buscarArchivo(aplicacion, kNombreEntregada);
    if (entregada.isEmpty())
        throw ErrorBD(53, QStringLiteral("No se encontró el archivo %1.").arg(QDir(aplicacion).filePath(kNombreEntregada)));
    if (!QDir().mkpath(carpeta))
        throw ErrorBD(75, QStringLiteral("No se pudo crear la carpeta %1 (error de acceso a la ruta o al archivo).").arg(carpeta));
    try {
        copiarArchivoEntero(entregada, QDir(carpeta).filePath(kNombreBase));
    } catch (const ErrorDisco& err) {
        throw ErrorBD(err.numero(), err.descripcion());
    }
    // La copia toma el modo del original instalado (solo lectura): la base del usuario se escribe.
    QFile(QDir(carpeta).filePath(kNombreBase)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Una sola apertura con la clave actual: cada apertura deriva la clave, y es lo que más tarda del
// arranque. Solo si el archivo no se deja leer se prueba pasarlo de la clave anterior a la actual, y
// entonces se abre como siempre (con su intento de reparación).
void abrirBaseDeTrabajo() {
    Estado& e = estado();
    try {
        e.BaseDatos = BaseDatos::abrir(e.ArchivoBase, false, e.CadenaConexion);
        return;
    } catch (const ErrorBD& err) {
        if (err.numero() != errbd::BaseDanada) throw;
    }
    BaseDatos::cambiarClaveBase(e.ArchivoBase, claveAnterior(), claveActual());
    abrirBaseDatos(false);
}

// Lo que abre adelantarApertura: la base de la carpeta recordada cuando el arranque no va a tocar
// los archivos (nada que renombrar ni convertir). Nulo si no es el caso o si no se pudo abrir.
std::shared_ptr<BaseDatos> abrirBaseRecordada() {
    try {
        const QString carpeta = leerPerfil(kSeccionPerfil, kClavePath);
        if (carpeta.isEmpty()) return nullptr;
        if (archivoPresente(carpeta, kNombreEntregada) && normalizar(carpeta) == normalizar(rutaAplicacion())) return nullptr;
        return BaseDatos::abrir(rutaBaseEn(QDir::cleanPath(carpeta)), false, QStringLiteral(";PWD=") + claveActual());
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void Arranque::adelantarApertura() { adelantada_ = std::async(std::launch::async, abrirBaseRecordada); }

void mostrarErrorArranque(int numero, const QString& descripcion) {
    mostrarMensaje(cuadroError(numero, descripcion), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
}

bool Arranque::prepararBase() {
    const QString aplicacion = rutaAplicacion();
    auto convertir = [&] { ConvertirBaseAnterior(aplicacion, claveActual(), claveAnterior(), textoCartel); };
    // La apertura adelantada se recoge antes de tocar ningún archivo; solo sirve si es la del archivo
    // que corresponde abrir, y si no se usa se cierra al salir.
    const std::shared_ptr<BaseDatos> adelantada = adelantada_.valid() ? adelantada_.get() : nullptr;
    try {
        QString carpeta = leerPerfil(kSeccionPerfil, kClavePath);
        const bool enCarpetaAplicacion = normalizar(carpeta) == normalizar(aplicacion);
        if (!carpeta.isEmpty()) {
            const bool actual = archivoPresente(carpeta, kNombreBase);
            const bool entregada = archivoPresente(carpeta, kNombreEntregada);
            if (actual && entregada && enCarpetaAplicacion)
                convertir();
            else if (!actual && entregada && enCarpetaAplicacion)
                renombrarEntregada(carpeta);
        } else {
            const Respuesta r = mostrarMensaje(QStringLiteral("¿La base de datos se encuentra ubicada en este equipo?"), Icono::Pregunta,
                                               Botones::SiNoCancelar, QStringLiteral("RVX-VARNO"));
            if (r == Si && aplicacionInstalada()) {
                carpeta = carpetaDatosUsuario();
                if (!archivoPresente(carpeta, kNombreBase)) copiarEntregada(aplicacion, carpeta);
                escribirPerfil(kSeccionPerfil, kClavePath, carpeta);
            } else if (r == Si) {
                carpeta = aplicacion;
                const bool actual = archivoPresente(carpeta, kNombreBase);
                const bool entregada = archivoPresente(carpeta, kNombreEntregada);
                if (!actual)
                    renombrarEntregada(carpeta);
                else if (entregada)
                    convertir();
                escribirPerfil(kSeccionPerfil, kClavePath, carpeta);
            } else if (r == No) {
                const QString elegido = elegirArchivo ? elegirArchivo(QStringLiteral("Seleccione la ubicación de la base de datos"),
                                                                      kFiltroBase)
                                                      : QString();
                if (elegido.isEmpty()) {
                    mostrarMensaje(QStringLiteral("Debe seleccionar la ubicación de la base de datos para poder ejecutar la aplicación."),
                                   Icono::Critico, Botones::Aceptar, kTituloAplicacion);
                    return false;
                }
                const QString limpio = QDir::fromNativeSeparators(elegido);
                const int fin = int(limpio.toUpper().lastIndexOf(QStringLiteral("/RVX-VARNO.MDB")));
                if (fin < 0 || fin + 14 != limpio.size())
                    throw ErrorBD(5, QStringLiteral("El archivo elegido debe llamarse RVX-VARNO.mdb."));
                carpeta = limpio.left(fin);
                escribirPerfil(kSeccionPerfil, kClavePath, carpeta);
            } else {
                return false;
            }
        }
        fijarBaseDeTrabajo(carpeta);
        // Lo que dejó un trabajo cortado (el programa muerto a mitad) no espera al próximo trabajo para irse.
        limpiarRestos(estado().ArchivoBase);
        if (adelantada && adelantada->archivo() == estado().ArchivoBase)
            estado().BaseDatos = adelantada;
        else
            abrirBaseDeTrabajo();
        ActualizarEsquema(bd(), [](const QString& texto) {
            mostrarMensaje(texto, Icono::Informacion, Botones::Aceptar, QStringLiteral("Error"));
        });
    } catch (const ErrorBD& err) {
        cerrarBaseDatos();
        mostrarErrorArranque(err.numero(), err.descripcion());
        return false;
    }
    return true;
}

}  // namespace rvx
