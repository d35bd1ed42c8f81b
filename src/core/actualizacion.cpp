#include "core/actualizacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/archivos.h"
#include "core/copias.h"
#include "core/configuracion.h"
#include "core/estado.h"
#include "core/mantenimiento.h"

namespace rvx {

namespace {

const QString kCrearUltRet = QStringLiteral(
    "CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG, CONSTRAINT PRIMARYKEY PRIMARY KEY (nCuit, nSucursal))");

// Los errores 3380 y 3381 (campo que ya existe, campo que no existe) pasan por alto el paso que
// falló y se sigue con el siguiente; cualquier otro sube.
void paso(const std::function<void()>& accion) {
    try {
        accion();
    } catch (const ErrorBD& e) {
        if (e.numero() != errbd::CampoExiste && e.numero() != errbd::CampoNoExiste) throw;
    }
}

bool tieneCampo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    return bd.camposTabla(tabla).contains(campo, Qt::CaseInsensitive);
}

const QString kClaveActividades = QStringLiteral("8264Det_PrimaryKey");

// Las actividades de un contribuyente van por (nCuit, nCodRubro). Un archivo viejo que tiene pares
// repetidos se abre igual y conserva todas sus filas: mientras los tenga, el índice de la clave existe
// pero no es único (las búsquedas por la clave siguen andando); el primer arranque sin repetidos (cada
// grabación del padrón reescribe las filas del contribuyente) lo vuelve único.
void claveActividades(BaseDatos& bd) {
    bool existe = false, unico = false;
    for (const auto& f : bd.filas(QStringLiteral("PRAGMA index_list([8264Det])")))  // seq, name, unique, ...
        if (f[1].toString().compare(kClaveActividades, Qt::CaseInsensitive) == 0) {
            existe = true;
            unico = f[2].toInt() != 0;
        }
    if (unico) return;
    const bool repetidos =
        bd.escalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [8264Det] GROUP BY nCuit, nCodRubro HAVING count(*) > 1)")).toInt() != 0;
    if (existe && repetidos) return;
    Transaccion t(bd);
    if (existe) bd.ejecutar(QStringLiteral("DROP INDEX %1").arg(BaseDatos::nombre(kClaveActividades)));
    bd.ejecutar(QStringLiteral("CREATE %1INDEX %2 ON [8264Det] (nCuit, nCodRubro)")
                    .arg(repetidos ? QString() : QStringLiteral("UNIQUE "), BaseDatos::nombre(kClaveActividades)));
    t.confirmar();
}

QString leerTexto(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorBD(errbd::ArchivoNoEncontrado, textoErrorBD(errbd::ArchivoNoEncontrado, ruta));
    return QString::fromUtf8(f.readAll());
}

}  // namespace

void crearBaseDesdeDatos(const QString& dirDatos, const QString& destino, const QString& clave) {
    const QString nueva = destino + QStringLiteral(".nueva");
    QFile::remove(nueva);
    try {
        auto bd = BaseDatos::crear(nueva, QStringLiteral(";PWD=") + clave);
        bd->comenzar();
        bd->ejecutarGuion(leerTexto(QDir(dirDatos).filePath(QStringLiteral("esquema.sql"))));
        const QDir datos(QDir(dirDatos).filePath(QStringLiteral("datos")));
        for (const QString& f : datos.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            bd->ejecutarGuion(leerTexto(datos.filePath(f)));
        bd->confirmar();
        bd->setVersionUsuario(kVersionEsquema);
        bd->ejecutar(QStringLiteral("VACUUM"));
        bd->cerrar();
        renombrarArchivo(nueva, destino);
    } catch (...) {
        QFile::remove(nueva);
        throw;
    }
}

DefinicionTabla leerDefinicion(BaseDatos& bd, const QString& tabla) {
    const QString real = bd.nombreReal(tabla);
    if (real.isEmpty()) throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, tabla));
    DefinicionTabla d;
    QList<QPair<int, QString>> clave;
    for (const auto& f : bd.filas(QStringLiteral("PRAGMA table_info(%1)").arg(BaseDatos::literal(real)))) {
        // cid, name, type, notnull, dflt_value, pk
        d.columnas.append({f[1].toString(), f[2].toString(), f[4].toString(), f[3].toInt() != 0});
        if (f[5].toInt() > 0) clave.append({f[5].toInt(), f[1].toString()});
    }
    std::sort(clave.begin(), clave.end());
    for (const auto& c : clave) d.clavePrimaria << c.second;
    return d;
}

void rehacerTabla(BaseDatos& bd, const QString& tabla, const DefinicionTabla& nueva) {
    const QString real = bd.nombreReal(tabla);
    if (real.isEmpty()) throw ErrorBD(errbd::TablaNoEncontrada, textoErrorBD(errbd::TablaNoEncontrada, tabla));
    const QString provisoria = real + QStringLiteral("__rehecha");
    QStringList defs, nombres;
    for (const auto& c : nueva.columnas) {
        QString def = BaseDatos::nombre(c.nombre);
        if (!c.tipo.isEmpty()) def += QLatin1Char(' ') + c.tipo;
        if (c.requerida) def += QStringLiteral(" NOT NULL");
        if (!c.porOmision.isEmpty()) def += QStringLiteral(" DEFAULT ") + c.porOmision;
        defs << def;
        nombres << BaseDatos::nombre(c.nombre);
    }
    if (!nueva.clavePrimaria.isEmpty()) {
        QStringList k;
        for (const QString& c : nueva.clavePrimaria) k << BaseDatos::nombre(c);
        defs << QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY (%1)").arg(k.join(QStringLiteral(", ")));
    }
    const auto indices = bd.filas(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {real});
    Transaccion t(bd);
    bd.ejecutar(QStringLiteral("CREATE TABLE %1 (%2)").arg(BaseDatos::nombre(provisoria), defs.join(QStringLiteral(", "))));
    bd.ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(BaseDatos::nombre(provisoria), nombres.join(QStringLiteral(", ")), BaseDatos::nombre(real)));
    bd.ejecutar(QStringLiteral("DROP TABLE %1").arg(BaseDatos::nombre(real)));
    bd.ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(BaseDatos::nombre(provisoria), BaseDatos::nombre(real)));
    for (const auto& i : indices) bd.ejecutar(i[0].toString());
    t.confirmar();
}

void ActualizarEsquema(BaseDatos& bd, const std::function<void(const QString&)>& avisarError) {
    // 1. Código postal y teléfono del contribuyente pueden quedar vacíos.
    paso([&] {
        DefinicionTabla d = leerDefinicion(bd, QStringLiteral("8264Con"));
        bool cambia = false;
        for (auto& c : d.columnas)
            if ((c.nombre.compare(QLatin1String("cEstPostal"), Qt::CaseInsensitive) == 0 ||
                 c.nombre.compare(QLatin1String("cTel"), Qt::CaseInsensitive) == 0) &&
                c.requerida) {
                c.requerida = false;
                cambia = true;
            }
        if (cambia) rehacerTabla(bd, QStringLiteral("8264Con"), d);
    });
    // 2. La clave de las percepciones lleva también el concepto.
    paso([&] {
        const QStringList clavePercep = bd.camposIndice(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey"));
        if (clavePercep.size() != 3) return;
        const QString motor = bd.indiceMotor(QStringLiteral("8264Percep"), QStringLiteral("PrimaryKey"));
        const QStringList nueva{QStringLiteral("nCuit"), QStringLiteral("cTipoComp"), QStringLiteral("cComp"), QStringLiteral("nCodConcepto")};
        if (motor.startsWith(QLatin1String("sqlite_autoindex"))) {
            DefinicionTabla d = leerDefinicion(bd, QStringLiteral("8264Percep"));
            d.clavePrimaria = nueva;
            rehacerTabla(bd, QStringLiteral("8264Percep"), d);
        } else {
            Transaccion t(bd);
            bd.ejecutar(QStringLiteral("DROP INDEX %1").arg(BaseDatos::nombre(motor)));
            bd.ejecutar(QStringLiteral("CREATE UNIQUE INDEX [8264Percep_PrimaryKey] ON [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto)"));
            t.confirmar();
        }
    });
    // 3. Último certificado por agente y sucursal: la sucursal 0 hereda el correlativo del agente.
    try {
        if (!bd.existeTabla(QStringLiteral("ULTRET"))) {
            Transaccion t(bd);
            bd.ejecutar(kCrearUltRet);
            bd.ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nCorrela, nSucursal) "
                                       "SELECT [8264ParAgen].nCuit, [8264ParAgen].nCorrela, 0 FROM [8264ParAgen] WHERE nCorrela > 0"));
            t.confirmar();
        }
    } catch (const ErrorBD& e) {
        if (avisarError) avisarError(e.descripcion());
    }
    // 4. Las retenciones llevan la fecha de pago (el listado del detalle la lee; la importación de
    // agentes la deja vacía).
    paso([&] {
        if (!tieneCampo(bd, QStringLiteral("8264Reten"), QStringLiteral("FecPago")))
            bd.ejecutar(QStringLiteral("ALTER TABLE [8264Reten] ADD COLUMN FecPago TEXT"));
    });
    // 5. Las actividades tienen su clave.
    paso([&] { claveActividades(bd); });
}

namespace {

class Conversion {
public:
    Conversion(BaseDatos& bd) : bd_(bd) {}

    bool existeAnterior(const QString& tabla) { return !nombreAnterior(tabla).isEmpty(); }

    QString nombreAnterior(const QString& tabla) {
        return bd_.escalar(QStringLiteral("SELECT name FROM anterior.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                           {tabla})
            .toString();
    }

    // Copia las filas por nombre de campo: los campos que la versión nueva ya no tiene quedan atrás.
    int copiar(const QString& tabla) {
        const QString origen = nombreAnterior(tabla);
        if (origen.isEmpty()) return 0;
        QStringList viejos;
        for (const auto& f : bd_.filas(QStringLiteral("PRAGMA anterior.table_info(%1)").arg(BaseDatos::literal(origen))))
            viejos << f[1].toString().toUpper();
        // Un campo obligatorio con valor por omisión que la versión vieja dejaba vacío toma ese valor
        // (el tipo de contribuyente 'D', el código de actividad 0): un solo nulo no frena la conversión.
        QStringList destino, lectura;
        for (const auto& c : leerDefinicion(bd_, tabla).columnas) {
            if (!viejos.contains(c.nombre.toUpper())) continue;
            const QString campo = BaseDatos::nombre(c.nombre);
            destino << campo;
            lectura << (c.requerida && !c.porOmision.isEmpty() ? QStringLiteral("coalesce(%1, %2)").arg(campo, c.porOmision) : campo);
        }
        return bd_.ejecutar(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM anterior.%4")
                                .arg(BaseDatos::nombre(bd_.nombreReal(tabla)), destino.join(QStringLiteral(", ")),
                                     lectura.join(QStringLiteral(", ")), BaseDatos::nombre(origen)));
    }

private:
    BaseDatos& bd_;
};

}  // namespace

void ConvertirBaseAnterior(const QString& carpeta, const QString& claveActual, const QString& claveAnterior,
                           const std::function<void(const QString&)>& progreso) {
    if (progreso) progreso(QStringLiteral("Actualizando..."));
    const QString anterior = rutaBaseEn(carpeta);
    const QString entregada = buscarArchivo(carpeta, kNombreEntregada);
    if (entregada.isEmpty())
        throw ErrorBD(errbd::ArchivoNoEncontrado, textoErrorBD(errbd::ArchivoNoEncontrado, QDir(carpeta).filePath(kNombreEntregada)));
    const QString conexion = QStringLiteral(";PWD=") + claveActual;

    // La base del usuario se lee con la clave actual o, si todavía tiene la anterior, con esa; no se
    // escribe nada en ella, así que una conversión fallida la deja como estaba.
    QString claveVieja = claveActual;
    try {
        BaseDatos::abrir(anterior, false, conexion)->cerrar();
    } catch (const ErrorBD& e) {
        if (e.numero() != errbd::BaseDanada) throw;
        claveVieja = claveAnterior;
    }
    hacerCopia(anterior, QStringLiteral(";PWD=") + claveVieja);

    // La base entregada tampoco se toca: se trabaja sobre una copia que la reemplaza al final.
    const QString trabajo = QDir(carpeta).filePath(QStringLiteral("RVX-Provi.convirtiendo"));
    const QString respaldoNuevo = QDir(carpeta).filePath(QStringLiteral("BD.OLD.nuevo"));
    QFile::remove(trabajo);
    QFile::remove(respaldoNuevo);
    copiarArchivoEntero(entregada, trabajo);
    try {
        {
            auto bd = BaseDatos::abrir(trabajo, true, conexion);
            bd->adjuntar(QStringLiteral("anterior"), anterior, QStringLiteral(";PWD=") + claveVieja);
            Conversion c(*bd);
            Transaccion t(*bd);
            // Cada paso por separado: un 3380 o 3381 pasa por alto solo ese paso.
            paso([&] { c.copiar(QStringLiteral("8264Con")); });
            paso([&] {
                bd->ejecutar(QStringLiteral("INSERT INTO main.[8264ParAgen] (nCuit) "
                                            "SELECT DISTINCT nCuit FROM anterior.[8264Con] WHERE cTipoCont = 'D'"));
            });
            paso([&] { c.copiar(QStringLiteral("8264Bol")); });
            // Las actividades repetidas de una versión vieja entran todas; la clave se rehace después.
            bd->ejecutar(QStringLiteral("DROP INDEX IF EXISTS %1").arg(BaseDatos::nombre(kClaveActividades)));
            paso([&] { c.copiar(QStringLiteral("8264Det")); });
            claveActividades(*bd);
            for (const char* tabla : {"8264PagCta", "8264Pagos", "8264Percep", "8264Reten"})
                paso([&] { c.copiar(QString::fromLatin1(tabla)); });
            paso([&] {
                if (!bd->existeTabla(QStringLiteral("ULTRET"))) bd->ejecutar(kCrearUltRet);
            });
            paso([&] {
                bd->ejecutar(QStringLiteral("DELETE FROM main.ULTRET"));
                const int copiadas = c.existeAnterior(QStringLiteral("ULTRET")) ? c.copiar(QStringLiteral("ULTRET")) : 0;
                if (copiadas == 0) {
                    // Por agente y sucursal (los dos primeros de los ocho dígitos del certificado), el mayor
                    // correlativo (los seis últimos).
                    bd->ejecutar(QStringLiteral(
                        "INSERT INTO main.ULTRET (nCuit, nSucursal, nCorrela) "
                        "SELECT nCuit, CAST(substr(printf('%08d', CAST(nRet AS INTEGER)), 1, 2) AS INTEGER) AS Suc, "
                        "MAX(CAST(substr(printf('%08d', CAST(nRet AS INTEGER)), 3, 6) AS INTEGER)) AS NroRet "
                        "FROM main.[8264Reten] GROUP BY nCuit, Suc"));
                }
            });
            for (const char* tabla : {"InicioActiv", "ContSocio", "ContribImpuesto", "8264ReP"})
                paso([&] { c.copiar(QString::fromLatin1(tabla)); });
            // Los nombres de calle se toman del catálogo que trae la base entregada.
            paso([&] {
                bd->ejecutar(QStringLiteral(
                    "UPDATE main.[8264Con] SET cNomCalle = (SELECT c.cNomCalle FROM main.[8264Call] c WHERE c.nCodCalle = [8264Con].nCodCalle) "
                    "WHERE nCodCalle IN (SELECT nCodCalle FROM main.[8264Call])"));
            });
            t.confirmar();
            bd->separar(QStringLiteral("anterior"));
            bd->cerrar();
        }
        if (progreso) progreso(QStringLiteral("Compactando..."));
        compactarArchivo(trabajo, conexion);

        // Recién ahora los nombres: la base del usuario pasa a ser BD.OLD y la convertida la de trabajo.
        renombrarArchivo(anterior, respaldoNuevo);
        try {
            renombrarArchivo(trabajo, QDir(carpeta).filePath(kNombreBase));
        } catch (...) {
            renombrarArchivo(respaldoNuevo, anterior);
            throw;
        }
    } catch (...) {
        QFile::remove(trabajo);
        throw;
    }
    const QString viejoRespaldo = buscarArchivo(carpeta, kNombreAnterior);
    if (!viejoRespaldo.isEmpty()) QFile::remove(viejoRespaldo);
    renombrarArchivo(respaldoNuevo, QDir(carpeta).filePath(kNombreAnterior));
    QFile::remove(entregada);
}

}  // namespace rvx
