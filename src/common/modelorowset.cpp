/*
 * Presents a RowSet as a flat Qt table model. Each Columna gives the field, title, format,
 * alignment and whether the column can be edited. The display role formats the stored value, while
 * the edit role returns it raw. Edits go through the rowset's cursor and are committed one cell at
 * a time.
 */
#include "common/modelorowset.h"

#include <QBrush>
#include <QDate>
#include <QLocale>

#include "common/importes.h"

namespace rvx {

void ModeloRowSet::setRowSet(std::shared_ptr<RowSet> rs, QList<Columna> columnas) {
    beginResetModel();
    rs_ = std::move(rs);
    columnas_ = std::move(columnas);
    // With no columns given, each rowset field becomes a left-aligned, unformatted, read-only
    // column titled with its name.
    if (columnas_.isEmpty() && rs_)
        for (const QString& c : rs_->campos()) columnas_.append(Columna{c, c, QString(), Qt::AlignLeft | Qt::AlignVCenter, false});
    endResetModel();
}

void ModeloRowSet::recargar() {
    beginResetModel();
    // The requery happens inside the reset, so views drop their old row count before it can
    // change.
    if (rs_) rs_->reconsultar();
    endResetModel();
}

int ModeloRowSet::rowCount(const QModelIndex& padre) const { return padre.isValid() || !rs_ ? 0 : rs_->cantidad(); }
int ModeloRowSet::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(columnas_.size()); }

// Null or invalid values give an empty string. A format starting with 'd' is a date pattern
// applied to the first ten characters read as ISO. A value that is not a date is shown as it is.
QString ModeloRowSet::formatear(const QVariant& v, const QString& formato) {
    if (v.isNull() || !v.isValid()) return QString();
    if (formato.isEmpty()) return v.toString();
    if (formato.startsWith(QLatin1Char('d'))) {
        const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QLocale(QLocale::Spanish).toString(d, formato) : v.toString();
    }
    if (formato == QLatin1String("00-00000000-0")) return Cuit::deColumna(v).conGuiones();
    return formatearNumero(v.toDouble(), formato);
}

QVariant ModeloRowSet::data(const QModelIndex& i, int rol) const {
    if (!rs_ || !i.isValid() || i.row() >= rs_->cantidad()) return {};
    const Columna& c = columnas_[i.column()];
    // Lo guardado de la fila, sin mover el cursor del que usa el conjunto (puede estar editando otra).
    const QVariant v = rs_->valor(i.row(), c.campo);
    switch (rol) {
    case Qt::DisplayRole: return formatear(v, c.formato);
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole: return QVariant::fromValue(c.alineacion);
    case Qt::ForegroundRole:
        // Only formats containing "0.00" paint negative amounts in red.
        if (c.formato.contains(QLatin1String("0.00")) && v.toDouble() < 0) return QBrush(Qt::red);
        return {};
    default: return {};
    }
}

QVariant ModeloRowSet::headerData(int s, Qt::Orientation o, int rol) const {
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < columnas_.size()) return columnas_[s].titulo;
    // Row headers are numbered from 1.
    if (o == Qt::Vertical && rol == Qt::DisplayRole) return s + 1;
    return {};
}

Qt::ItemFlags ModeloRowSet::flags(const QModelIndex& i) const {
    auto f = QAbstractTableModel::flags(i);
    if (i.isValid() && columnas_[i.column()].editable && rs_ && rs_->actualizable()) f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloRowSet::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    // Refuses unless flags() allows editing, which requires both an editable column and an
    // updatable rowset.
    if (!rs_ || !i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    rs_->setPosicion(i.row());
    rs_->editar();
    // On any failure the pending edit is cancelled before rethrowing, so the rowset is not left in
    // edit mode.
    try {
        rs_->setCampo(columnas_[i.column()].campo, valor);
        rs_->actualizar();
    } catch (...) {
        rs_->cancelar();
        throw;
    }
    // The whole row is reported as changed, not just the edited cell.
    emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    return true;
}

}  // namespace rvx
