#pragma once
// La grilla de certificados del agente: los que no están anulados, por número, leídos de a páginas
// a medida que se recorren (un agente puede tener cientos de miles; abrir la grilla lee solo la
// primera página, por el índice de la clave).
#include <QAbstractTableModel>
#include <QDate>
#include <QList>

#include "common/importes.h"

namespace rvx {
class BaseDatos;
}

namespace rvx::retenciones {

struct FilaGrilla {
    qint64 numero = 0;  // nRet
    QDate fecha;
    QString proveedor;
    double impuesto = 0;  // impuesto + adicional
};

// Hasta "cantidad" certificados no anulados del agente con número mayor que "despuesDe", por número.
QList<FilaGrilla> PaginaRetenciones(BaseDatos& bd, Cuit agente, qint64 despuesDe, int cantidad);

// Columnas "Comprobante" ("SS-NNNNNN"), "Fecha" ("dd/mmm/aaaa"), "Proveedor", "Impuesto".
class ModeloRetenciones : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPagina = 200;

    explicit ModeloRetenciones(QObject* padre = nullptr);
    // Vuelve a leer desde el principio los certificados del agente; un error de la base sube y la
    // grilla queda como estaba.
    void mostrar(BaseDatos& bd, Cuit agente);
    void vaciar();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    const FilaGrilla& fila(int i) const { return filas_[i]; }

private:
    BaseDatos* bd_ = nullptr;
    Cuit agente_;
    QList<FilaGrilla> filas_;
    bool completo_ = true;
};

}  // namespace rvx::retenciones
