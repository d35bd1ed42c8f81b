#include "exchange/datosfijos.h"

#include <QDir>
#include <QFile>

#include "core/archivos.h"
#include "core/basedatos.h"
#include "core/copias.h"
#include "core/errorbd.h"
#include "core/errordisco.h"

namespace rvx::intercambio {

const QString kArchivoTransferencia = QStringLiteral("TRANSF.MDB");

namespace {

const QString kAdjunta = QStringLiteral("transf");

// Las tablas de la base adjunta, con el nombre tal como está guardado.
QStringList tablasAdjuntas(BaseDatos& bd) {
    QStringList r;
    for (const QVariantList& f : bd.filas(QStringLiteral("SELECT name FROM transf.sqlite_master WHERE type = 'table'"))) r << f.value(0).toString();
    return r;
}

void adjuntar(BaseDatos& bd, const QString& archivo) {
    // Sin clave: la transferencia no está cifrada. La ruta va como valor, nunca dentro del texto.
    bd.ejecutar(QStringLiteral("ATTACH DATABASE ? AS transf KEY ''"), {archivo});
    try {
        tablasAdjuntas(bd);  // una base cifrada o un archivo que no es una base fallan aquí
    } catch (...) {
        bd.ejecutar(QStringLiteral("DETACH DATABASE transf"));
        throw;
    }
}

}  // namespace

const QList<TablaFija>& TablasFijas() {
    static const QList<TablaFija> tablas{
        {QStringLiteral("8264Loca"), QStringLiteral("8264Loca"), 1},
        {QStringLiteral("8264Call"), QStringLiteral("8264Call"), 2},
        {QStringLiteral("8264Rub"), QStringLiteral("8264Rub"), 3},
        {QStringLiteral("8264CalFis"), QStringLiteral("8264CalFis"), 4},
        {QStringLiteral("8264Pref"), QStringLiteral("8264Pref"), 5},
        {QStringLiteral("8264Conceptos"), QStringLiteral("8264Conceptos"), 6},
        {QStringLiteral("Categorias"), QStringLiteral("Categorias"), 7},
        {QStringLiteral("DivisionCategorias"), QStringLiteral("DivisionCategorias"), 8},
        {QStringLiteral("Impuestos"), QStringLiteral("Impuesto"), 9},
        {QStringLiteral("Producto"), QStringLiteral("PRODUCTO"), 10},
    };
    return tablas;
}

QString BuscarTransferencia(const QString& carpeta) {
    const QDir d(carpeta);
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden))
        if (n.compare(kArchivoTransferencia, Qt::CaseInsensitive) == 0) return d.filePath(n);
    return {};
}

Transferencia::Transferencia(BaseDatos& bd, const QString& archivo) : bd_(bd) { adjuntar(bd_, archivo); }

Transferencia::~Transferencia() {
    try {
        bd_.ejecutar(QStringLiteral("DETACH DATABASE transf"));
    } catch (const ErrorBD&) {  // NOLINT(bugprone-empty-catch): al cerrar, la base ya no la usa nadie
    }
}

QString Transferencia::tabla(const QString& nombre) const {
    for (const QString& t : tablasAdjuntas(bd_))
        if (t.compare(nombre, Qt::CaseInsensitive) == 0) return t;
    return {};
}

int Transferencia::reemplazar(const TablaFija& t) {
    const QString origen = tabla(t.transferencia);
    if (origen.isEmpty()) throw ErrorBD(errbd::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
    // Campo i de la transferencia al campo i de la tabla de trabajo: se nombran los primeros campos
    // de trabajo, tantos como tenga la transferencia (si tiene más, el motor lo rechaza).
    const int campos = int(bd_.filas(QStringLiteral("PRAGMA transf.table_info(%1)").arg(BaseDatos::nombre(origen))).size());
    QStringList destino = bd_.camposTabla(t.trabajo);
    if (destino.isEmpty()) throw ErrorBD(errbd::TablaNoEncontrada, QStringLiteral("No se encuentra la tabla '%1'.").arg(t.trabajo));
    if (campos > destino.size())
        throw ErrorBD(errbd::CampoNoExiste, QStringLiteral("La tabla '%1' de la transferencia tiene %2 campos y la de trabajo %3.")
                                           .arg(origen).arg(campos).arg(destino.size()));
    destino = destino.mid(0, campos);
    for (QString& c : destino) c = BaseDatos::nombre(c);
    Transaccion tx(bd_);
    bd_.ejecutar(QStringLiteral("DELETE FROM %1").arg(BaseDatos::nombre(t.trabajo)));
    const int filas = bd_.ejecutar(QStringLiteral("INSERT INTO main.%1 (%2) SELECT * FROM transf.%3")
                                       .arg(BaseDatos::nombre(t.trabajo), destino.join(QStringLiteral(", ")), BaseDatos::nombre(origen)));
    tx.confirmar();
    return filas;
}

QList<ResultadoTabla> ActualizarDatosFijos(BaseDatos& bd, const QString& archivo, const CorredorTabla& correr,
                                           const std::function<void(int)>& progreso) {
    Transferencia transferencia(bd, archivo);
    hacerCopia(bd);
    // Las tablas se reemplazan cada una en su tramo (la que falla queda como estaba y las demás siguen)
    // dentro de una sola transacción: un corte a la fuerza no deja datos fijos mezclados de dos versiones.
    Transaccion todas(bd);
    QList<ResultadoTabla> r;
    for (const TablaFija& t : TablasFijas()) {
        ResultadoTabla res{t, !transferencia.tabla(t.transferencia).isEmpty(), false, 0};
        if (res.presente) {
            res.reemplazada = correr(t, [&] { res.filas = transferencia.reemplazar(t); });
            if (progreso) progreso(t.paso);
        }
        r << res;
    }
    todas.confirmar();
    return r;
}

QString ExportarDatosFijos(BaseDatos& bd, const QString& carpeta, bool reemplazar) {
    const QDir d(carpeta);
    if (!d.exists()) throw ErrorDisco(errdisco::RutaNoEncontrada, QStringLiteral("No existe la carpeta %1.").arg(QDir::toNativeSeparators(carpeta)));
    const QString existente = BuscarTransferencia(carpeta);
    const QString destino = existente.isEmpty() ? d.filePath(kArchivoTransferencia) : existente;
    if (!existente.isEmpty() && !reemplazar)
        throw ErrorDisco(errdisco::YaExiste, QStringLiteral("Ya existe %1; no se reemplaza.").arg(QDir::toNativeSeparators(existente)));
    // Se arma en un temporal de la misma carpeta y se renombra al final: entero o nada.
    const QString temporal = nombreTemporal(carpeta);
    try {
        BaseDatos::crear(temporal, QStringLiteral(";PWD="))->cerrar();
        Transferencia t(bd, temporal);
        for (const TablaFija& f : TablasFijas()) {
            QStringList campos = bd.camposTabla(f.trabajo);
            for (QString& c : campos) c = BaseDatos::nombre(c);
            bd.ejecutar(QStringLiteral("CREATE TABLE transf.%1 AS SELECT %2 FROM main.%3")
                            .arg(BaseDatos::nombre(f.transferencia), campos.join(QStringLiteral(", ")), BaseDatos::nombre(f.trabajo)));
        }
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    try {
        renombrarArchivo(temporal, destino);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    return destino;
}

}  // namespace rvx::intercambio
