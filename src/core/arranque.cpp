#include "core/arranque.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/actualizacion.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mensajes.h"
#include "core/rowset.h"

namespace rvx {

namespace {

QString normalizar(const QString& carpeta) { return QDir::cleanPath(QDir::fromNativeSeparators(carpeta)).toUpper(); }

void renombrarEntregada(const QString& carpeta) {
    const QString entregada = buscarArchivo(carpeta, kNombreEntregada);
    if (entregada.isEmpty())
        throw ErrorBD(53, QStringLiteral("No se encontró el archivo %1.").arg(QDir(carpeta).filePath(kNombreEntregada)));
    const QString destino = QDir(carpeta).filePath(kNombreBase);
    if (std::rename(QFile::encodeName(entregada).constData(), QFile::encodeName(destino).constData()) != 0)
        throw ErrorBD(75, QStringLiteral("No se pudo cambiar el nombre de %1 (error de acceso a la ruta o al archivo).").arg(entregada));
}

// Los errores 3380 y 3381 (campo que ya existe o que no existe) no detienen el arranque.
bool pasoIgnorable(const ErrorBD& e) { return e.numero() == errbd::CampoExiste || e.numero() == errbd::CampoNoExiste; }

}  // namespace

void mostrarErrorArranque(int numero, const QString& descripcion) {
    mostrarMensaje(QStringLiteral("Error %1\n%2").arg(numero).arg(descripcion), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
}

bool Arranque::prepararBase() {
    Estado& e = estado();
    e.RutaAplicacion = rutaAplicacion();
    e.CadenaConexion = QStringLiteral(";PWD=") + claveActual();
    auto convertir = [&] {
        try {
            ConvertirBaseAnterior(e.RutaAplicacion, claveActual(), claveAnterior(), textoCartel);
        } catch (const ErrorBD& err) {
            if (!pasoIgnorable(err)) throw;
        }
    };
    try {
        e.CarpetaBase = leerPerfil(kSeccionPerfil, kClavePath);
        const bool enCarpetaAplicacion = normalizar(e.CarpetaBase) == normalizar(e.RutaAplicacion);
        if (!e.CarpetaBase.isEmpty()) {
            const bool actual = archivoPresente(e.CarpetaBase, kNombreBase);
            const bool entregada = archivoPresente(e.CarpetaBase, kNombreEntregada);
            if (actual && entregada && enCarpetaAplicacion)
                convertir();
            else if (!actual && entregada && enCarpetaAplicacion)
                renombrarEntregada(e.CarpetaBase);
        } else {
            const Respuesta r = mostrarMensaje(QStringLiteral("¿La base de datos se encuentra ubicada en este equipo?"), Icono::Pregunta,
                                               Botones::SiNoCancelar, QStringLiteral("RVX-VARNO"));
            if (r == Si) {
                e.CarpetaBase = e.RutaAplicacion;
                const bool actual = archivoPresente(e.CarpetaBase, kNombreBase);
                const bool entregada = archivoPresente(e.CarpetaBase, kNombreEntregada);
                if (!actual)
                    renombrarEntregada(e.CarpetaBase);
                else if (entregada)
                    convertir();
                escribirPerfil(kSeccionPerfil, kClavePath, e.CarpetaBase);
            } else if (r == No) {
                const QString elegido = elegirArchivo ? elegirArchivo(QStringLiteral("Seleccione la ubicación de la base de datos"),
                                                                      QStringLiteral("Rvx-Varno.mdb ([Rr][Vv][Xx]-[Vv][Aa][Rr][Nn][Oo].[Mm][Dd][Bb])"))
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
                e.CarpetaBase = limpio.left(fin);
                escribirPerfil(kSeccionPerfil, kClavePath, e.CarpetaBase);
            } else {
                return false;
            }
        }
        // Una base que todavía tiene la clave anterior pasa a la actual; si ya la tiene, no pasa nada.
        const QString archivo = rutaBaseEn(e.CarpetaBase);
        if (QFileInfo::exists(archivo)) BaseDatos::cambiarClaveBase(archivo, claveAnterior(), claveActual());
        abrirBaseDatos(false);
        ActualizarEsquema(bd(), e.CadenaConexion, [](const QString& texto) {
            mostrarMensaje(texto, Icono::Informacion, Botones::Aceptar, QStringLiteral("Error"));
        });
    } catch (const ErrorBD& err) {
        cerrarBaseDatos();
        mostrarErrorArranque(err.numero(), err.descripcion());
        return false;
    }
    return true;
}

Modulos LeerParametros() {
    Modulos m;
    try {
        auto rs = bd().abrirRowSet(QStringLiteral("SELECT [8264Pref].lBoleta2044, [8264Pref].lRetYPer, [8264Pref].lPagCta, [8264Pref].lSellos FROM [8264Pref]"),
                                   TipoRowSet::Dynaset);
        if (rs->eof()) return m;
        Modulos leidos;
        leidos.boleta = rs->campo(0).toInt() != 0;
        leidos.retYPer = rs->campo(1).toInt() != 0;
        leidos.pagCta = rs->campo(2).toInt() != 0;
        leidos.sellos = rs->campo(3).toInt() != 0;
        m = leidos;
    } catch (const ErrorBD& err) {
        mostrarMensaje(QStringLiteral("Número de error: %1\n%2\n«LeerParámetros»").arg(err.numero()).arg(err.descripcion()), Icono::Ninguno,
                       Botones::Aceptar, kTituloAplicacion);
    }
    return m;
}

}  // namespace rvx
