#pragma once
// Modelo de tabla sobre un conjunto de filas, para las grillas de los diálogos.
#include <QAbstractTableModel>
#include <memory>

#include "core/rowset.h"

namespace rvx {

class ModeloRowSet : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Columna {
        QString campo;
        QString titulo;
        QString formato;  // "" texto tal cual; "#,##0.00" importe; "dd/MM/yyyy" fecha; "00-00000000-0" CUIT
        Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
        bool editable = false;
    };

    explicit ModeloRowSet(QObject* padre = nullptr) : QAbstractTableModel(padre) {}
    void setRowSet(std::shared_ptr<RowSet> rs, QList<Columna> columnas = {});
    std::shared_ptr<RowSet> rowSet() const { return rs_; }
    void recargar();  // vuelve a leer el conjunto de filas

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    // Texto que muestra una celda con el formato de su columna.
    static QString formatear(const QVariant& v, const QString& formato);

private:
    std::shared_ptr<RowSet> rs_;
    QList<Columna> columnas_;
};

}  // namespace rvx
