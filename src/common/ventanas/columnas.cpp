/*
 * Sizes every column to its contents and gives the requested column the leftover width, turning
 * off last-section stretching so only that column grows.
 */
#include "common/ventanas/columnas.h"

#include <QHeaderView>
#include <QTableView>

namespace rvx {

void ColumnaElastica(QTableView* grilla, int columna) {
    QHeaderView* cabecera = grilla->horizontalHeader();
    cabecera->setSectionResizeMode(QHeaderView::ResizeToContents);
    cabecera->setSectionResizeMode(columna, QHeaderView::Stretch);
    cabecera->setStretchLastSection(false);
}

}  // namespace rvx
