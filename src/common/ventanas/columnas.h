#pragma once
// El ancho de las columnas de una grilla de solo lectura (ver PrepararGrilla en armado.h).
class QTableView;

namespace rvx {

// Todas las columnas a la vista sin barra horizontal: cada una del ancho de su contenido y la pedida
// (la de un nombre) con lo que sobra. La cabecera no vuelve a medir sola cuando cambian las filas: se
// llama otra vez después de cargarlas (resizeColumnsToContents() fijaría también la elástica).
void ColumnaElastica(QTableView* grilla, int columna);

}  // namespace rvx
