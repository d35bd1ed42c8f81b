/*
 * Reads an agent's certificates whose cCodComp is not 'A' in pages keyed by number and feeds them
 * to a Qt table model that grows as the view asks for more. mostrar loads the first page and
 * remembers the database and the agent. fetchMore reads the next page after the last number held.
 * completo_ stops further reads once a short page or an error arrives, and vaciar sets it the same
 * way.
 */
#include "agents/grillaretenciones.h"

#include <QLocale>

#include "agents/retenciones.h"
#include "core/basedatos.h"
#include "core/errorbd.h"

namespace rvx::retenciones {

QList<FilaGrilla> PaginaRetenciones(BaseDatos& bd, Cuit agente, qint64 despuesDe, int cantidad) {
    QList<FilaGrilla> r;
    // cCodComp IS NULL is listed separately because a NULL would fail the <> test and drop the
    // row.
    const auto filas = bd.filas(QStringLiteral("SELECT nRet, FecRet, cRazSoc, nImpuesto + IFNULL(nAdicional, 0) FROM [8264Reten] "
                                               "WHERE nCuit = ? AND nRet > ? AND (cCodComp <> 'A' OR cCodComp IS NULL) "
                                               "ORDER BY nRet LIMIT ?"),
                                {agente.columna(), double(despuesDe), cantidad});
    for (const auto& f : filas)
        r.append({qint64(f.value(0).toDouble()), QDate::fromString(f.value(1).toString().left(10), Qt::ISODate), f.value(2).toString(),
                  f.value(3).toDouble()});
    return r;
}

ModeloRetenciones::ModeloRetenciones(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloRetenciones::mostrar(BaseDatos& bd, Cuit agente) {
    // The page is read before the reset, so a database error thrown here leaves the model as it
    // was.
    const QList<FilaGrilla> primera = PaginaRetenciones(bd, agente, -1, kPagina);
    beginResetModel();
    bd_ = &bd;
    agente_ = agente;
    filas_ = primera;
    // A full page of 200 leaves completo_ false even if nothing follows; the next fetch then
    // returns empty and ends the reading.
    completo_ = primera.size() < kPagina;
    endResetModel();
}

void ModeloRetenciones::vaciar() {
    beginResetModel();
    filas_.clear();
    completo_ = true;
    endResetModel();
}

int ModeloRetenciones::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }
int ModeloRetenciones::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : 4; }

QVariant ModeloRetenciones::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= filas_.size()) return {};
    const FilaGrilla& f = filas_[i.row()];
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(i.column() == 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return FormatoNumeroRetencion(f.numero);
    case 1: return QLocale(QLocale::Spanish).toString(f.fecha, QStringLiteral("dd/MMM/yyyy"));
    case 2: return f.proveedor;
    default: return FormatoImporte(f.impuesto);
    }
}

QVariant ModeloRetenciones::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    static const QStringList titulos{QStringLiteral("Comprobante"), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                                     QStringLiteral("Impuesto")};
    return titulos.value(seccion);
}

bool ModeloRetenciones::canFetchMore(const QModelIndex& padre) const { return !padre.isValid() && !completo_ && bd_; }

void ModeloRetenciones::fetchMore(const QModelIndex& padre) {
    if (!canFetchMore(padre)) return;
    QList<FilaGrilla> mas;
    try {
        // -1 starts from the beginning when no row is held; otherwise the last number is used,
        // since rows arrive in ascending order.
        mas = PaginaRetenciones(*bd_, agente_, filas_.isEmpty() ? -1 : filas_.last().numero, kPagina);
    } catch (const ErrorBD&) {
        // La grilla se queda con lo que ya mostraba.
        completo_ = true;
        return;
    }
    completo_ = mas.size() < kPagina;
    if (mas.isEmpty()) return;
    // With 200 rows held and 150 fetched, rows 200 to 349 are inserted.
    beginInsertRows({}, int(filas_.size()), int(filas_.size() + mas.size() - 1));
    filas_ << mas;
    endInsertRows();
}

}  // namespace rvx::retenciones
